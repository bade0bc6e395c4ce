// module_bench.cpp - every callback of every module, and each gauge's
// update pass, on the modules as the host loads them and as a flight has
// left them.
//
//   update/MODULE/GAUGE                    gauge callback 6 and one update pass
//   callback/MODULE/GAUGE/gauge(6)         the gauge callback before a pass
//   callback/MODULE/GAUGE/ROUTINE          the header's update, generate and draw routines:
//                                          the module's own code; the element-list phase
//                                          that a routine asks for runs only within a pass
//                                          of the host's, and is in update/
//   callback/MODULE/GAUGE/POS.KIND[.SLOT]  an element's callback (POS as `print` numbers it)
//   callback/MODULE/GAUGE/mouseN           the callback of child rectangle N of the mouse list
//
// A callback is called as the host calls it during a pass, with the records
// holding the gauge's latest pass; a mouse callback with a left click at its
// rectangle's centre.
#include "bench/module_bench.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace bench {

namespace {

struct Callback {
    std::string             name; // after callback/MODULE/GAUGE/
    std::function<double()> call; // its result, for the benchmark to keep
};

// The callbacks of an element of kind Element in the named slots.
template <typename Element, typename Slot>
void slot_callbacks(ELEMENT_HEADER* e, const std::string& at,
                    std::initializer_list<std::pair<const char*, Slot Element::*>> slots, std::vector<Callback>& out)
{
    auto* element = reinterpret_cast<Element*>(e);
    for (const auto& [name, member] : slots) {
        if (Slot callback = element->*member)
            out.push_back({at + name, [callback, element] { return callback(element); }});
    }
}

// The element's callbacks, with the slot after the kind where it has several.
void element_callbacks(ELEMENT_HEADER* e, int pos, std::vector<Callback>& out)
{
    const std::string at = std::to_string(pos) + ".";
    switch (e->element_type) {
    case ELEMENT_TYPE_NEEDLE:
        slot_callbacks<ELEMENT_NEEDLE, NEEDLE_CALLBACK>(e, at, {{"needle", &ELEMENT_NEEDLE::update_cb}}, out);
        break;
    case ELEMENT_TYPE_STRING:
        slot_callbacks<ELEMENT_STRING, STRING_CALLBACK>(e, at, {{"string", &ELEMENT_STRING::update_cb}}, out);
        break;
    case ELEMENT_TYPE_SLIDER:
        slot_callbacks<ELEMENT_SLIDER, SLIDER_CALLBACK>(
            e, at, {{"slider.x", &ELEMENT_SLIDER::update_x_cb}, {"slider.y", &ELEMENT_SLIDER::update_y_cb}}, out);
        break;
    case ELEMENT_TYPE_ICON:
        slot_callbacks<ELEMENT_ICON, ICON_CALLBACK>(e, at, {{"icon", &ELEMENT_ICON::update_cb}}, out);
        break;
    case ELEMENT_TYPE_MOVING_IMAGE:
        slot_callbacks<ELEMENT_MOVING_IMAGE, MOVING_IMAGE_CALLBACK>(
            e, at,
            {{"moving_image.x", &ELEMENT_MOVING_IMAGE::update_x_cb},
             {"moving_image.y", &ELEMENT_MOVING_IMAGE::update_y_cb}},
            out);
        break;
    case ELEMENT_TYPE_SPRITE:
        slot_callbacks<ELEMENT_SPRITE, SPRITE_CALLBACK>(e, at,
                                                        {{"sprite.x", &ELEMENT_SPRITE::update_x_cb},
                                                         {"sprite.y", &ELEMENT_SPRITE::update_y_cb},
                                                         {"sprite.angle", &ELEMENT_SPRITE::update_angle_cb}},
                                                        out);
        break;
    default: break;
    }
}

std::vector<Callback> gauge_callbacks(panelhost::Gauge& gauge)
{
    std::vector<Callback> found;
    GAUGEHDR&             header = const_cast<GAUGEHDR&>(gauge.header());
    if (GAUGE_CALLBACK callback = header.gauge_callback) {
        found.push_back({"gauge(6)", [callback, &header] {
                             callback(&header, GAUGE_SERVICE_PRE_UPDATE, 0);
                             return 0.0;
                         }});
    }
    // The routines of every frame; install, initialize, query and kill belong to the gauge's lifetime.
    const auto every_frame = [&found](const char* name, std::function<void()> routine) {
        found.push_back({name, [routine = std::move(routine)] {
                             routine();
                             return 0.0;
                         }});
    };
    if (UPDATE_ROUTINE update = header.update_routine) every_frame("update_routine", [update] { update(); });
    if (GENERATE_ROUTINE generate = header.generate_routine)
        every_frame("generate_routine", [generate] { generate(0); });
    if (DRAW_ROUTINE draw = header.draw_routine) every_frame("draw_routine", [draw] { draw(); });
    const std::vector<panelhost::ElementState> elements = gauge.elements();
    for (std::size_t pos = 0; pos < elements.size(); ++pos)
        element_callbacks(const_cast<ELEMENT_HEADER*>(elements[pos].element), static_cast<int>(pos), found);
    int child = 0;
    for (MOUSERECT* r = header.mouse_rect; r != nullptr && r->rect_type != MOUSE_RECT_EOL; ++r) {
        if (r->rect_type != MOUSE_RECT_CHILD) continue;
        const int index = child++;
        if (MOUSE_FUNCTION callback = r->mouse_function) {
            const PIXPOINT centre{r->box.x + r->box.w / 2, r->box.y + r->box.h / 2};
            found.push_back({"mouse" + std::to_string(index), [callback, centre] {
                                 PIXPOINT point = centre;
                                 return static_cast<double>(callback(&point, MOUSE_LEFTSINGLE));
                             }});
        }
    }
    return found;
}

} // namespace

void register_module_figures(FlownPanel& panel)
{
    for (panelhost::PanelInstance& instance : panel.playback().instances()) {
        const std::string gauge_path = instance.module_name + "/" + instance.gauge_name;
        panelhost::Gauge* gauge      = instance.gauge.get();
        benchmark::RegisterBenchmark(("update/" + gauge_path).c_str(), [gauge](benchmark::State& state) {
            for (auto _ : state) gauge->update();
        });
        for (Callback& c : gauge_callbacks(*gauge)) {
            benchmark::RegisterBenchmark(("callback/" + gauge_path + "/" + c.name).c_str(),
                                         [call = std::move(c.call)](benchmark::State& state) {
                                             for (auto _ : state) benchmark::DoNotOptimize(call());
                                         });
        }
    }
}

} // namespace bench
