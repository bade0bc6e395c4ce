/* header_order.c - a C source that includes <windows.h> and then the
   boundary header, and what it sees of them. */
#include <windows.h>

#include "host/gauges.h"

#include "tests/windows/header_order.h"

uint32_t text_placement_in_c_after_windows(void)
{
    const ELEMENT_STRING text = {{ELEMENT_TYPE_STRING, -1, {10, 12}, {0, 0}, IMAGE_TRANSPARENT, 0, 0, 0, 0},
                                 {{0, 0, {0.0}, {0.0}}, {0, 0, {0.0}, {0.0}}, {0, 0, {0.0}, {0.0}}},
                                 0, {230, 21}, 25, 0, 0, 0, "Quartz", 400, 1, {0, 0, 0},
                                 DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, 0, 0, 0};
    return text.draw_text_flags;
}
