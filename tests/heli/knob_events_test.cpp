// The knobs of Altimeter, Clock and Radio_Alt through `panelhost probe` on
// the built module: each answers the mouse events its flags name and no
// other, so a knob whose flags named another button would be dead here as
// in the simulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/heli/heli_probe.h"

namespace {

using namespace heli_test;

TEST(knob_events, each_knob_answers_a_left_press_its_repeats_where_its_flags_name_them_and_no_other_button)
{
    // clang-format off
    struct Case {
        const char* gauge;
        int x, y;
        uint32_t event;  // the knob half's event id
        bool repeats;    // its flags name the held button's repeats
    };
    const Case cases[] = {
        {"Altimeter", 40, 270, 0x1015B, true},
        {"Altimeter", 20, 270, 0x1015C, true},
        {"Radio_Alt", 20, 250, 0x10312, true},
        {"Radio_Alt", 50, 250, 0x10311, true},
        {"Clock",     20, 95,  0x1007A, false},
        {"Clock",     5,  95,  0x10079, false},
        {"Clock",     70, 65,  0x100FD, false},
        {"Clock",     40, 65,  0x100FE, false},
    };
    struct Mouse {
        const char* word;
        bool left_press;  // a press of the left button: every knob answers it
        bool repeat;      // a repeat of the left press: only knobs whose flags name it
    };
    const Mouse mice[] = {
        {"left", true, false}, {"left_repeat", false, true}, {"right", false, false}, {"right_repeat", false, false},
        {"middle", false, false}, {"left_double", false, false}, {"left_drag", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const Mouse& m : mice) {
            SCOPED_TRACE(std::string(c.gauge) + " " + std::to_string(c.x) + "," + std::to_string(c.y) + " " + m.word);
            const std::string g        = c.gauge;
            const Json        print    = print_of("update " + g + "\nclick " + g + " " + std::to_string(c.x) + " " +
                                                  std::to_string(c.y) + " " + m.word + "\nprint " + g + "\n");
            const bool        answered = m.left_press || (m.repeat && c.repeats);
            EXPECT_EQ(events(print), answered ? std::vector<double>{double(c.event)} : std::vector<double>{});
        }
    }
}

} // namespace
