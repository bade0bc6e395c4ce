/* header_order.h - the DrawText flags of a string element as sources see
   them that include host/gauges.h before <windows.h> (C++) and after it (C). */
#ifndef TESTS_WINDOWS_HEADER_ORDER_H
#define TESTS_WINDOWS_HEADER_ORDER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint32_t text_placement_before_windows(void);
uint32_t text_placement_in_c_after_windows(void);

#ifdef __cplusplus
}
#endif

#endif
