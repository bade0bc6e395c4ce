// header_order.cpp - a module source that includes the boundary headers
// before <windows.h> (the test programs include them after it), and what it
// sees of them.
#include "host/records.h"

#include <windows.h>

#include "tests/windows/header_order.h"

uint32_t text_placement_before_windows()
{
    constexpr ELEMENT_STRING text =
        gauge_records::string_element({10, 12}, IMAGE_TRANSPARENT, nullptr, nullptr, {230, 21}, 25,
                                      {0, 0, 0, "Quartz", 400, 1, DT_CENTER | DT_VCENTER | DT_SINGLELINE}, {}, nullptr);
    return text.draw_text_flags;
}
