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
#include <string>
#include <vector>

namespace bench {

namespace {

struct Callback {
    std::string name;             // after callback/MODULE/GAUGE/
    std::function<double()> call; // its result, for the benchmark to keep
};

// The element's callbacks, with the slot after the kind where it has several.
void element_callbacks(ELEMENT_HEADER* e, int pos, std::vector<Callback>& out)
{
    const std::string at = std::to_string(pos) + ".";
    const auto add = [&](const char* name, auto callback, auto* element) {
        if (callback != nullptr) out.push_back({at + name, [callback, element] { return callback(element); }});
    };
    switch (e->element_type) {
    case ELEMENT_TYPE_NEEDLE: {
        auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(e);
        add("needle", n->update_cb, n);
        break;
    }
    case ELEMENT_TYPE_STRING: {
        auto* s = reinterpret_cast<ELEMENT_STRING*>(e);
        add("string", s->update_cb, s);
        break;
    }
    case ELEMENT_TYPE_SLIDER: {
        auto* s = reinterpret_cast<ELEMENT_SLIDER*>(e);
        add("slider.x", s->update_x_cb, s);
        add("slider.y", s->update_y_cb, s);
        break;
    }
    case ELEMENT_TYPE_ICON: {
        auto* i = reinterpret_cast<ELEMENT_ICON*>(e);
        add("icon", i->update_cb, i);
        break;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        auto* m = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
        add("moving_image.x", m->update_x_cb, m);
        add("moving_image.y", m->update_y_cb, m);
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        auto* s = reinterpret_cast<ELEMENT_SPRITE*>(e);
        add("sprite.x", s->update_x_cb, s);
        add("sprite.y", s->update_y_cb, s);
        add("sprite.angle", s->update_angle_cb, s);
        break;
    }
    default:
        break;
    }
}

std::vector<Callback> gauge_callbacks(panelhost::Gauge& gauge)
{
    std::vector<Callback> found;
    GAUGEHDR& header = const_cast<GAUGEHDR&>(gauge.header());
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
    if (GENERATE_ROUTINE generate = header.generate_routine) every_frame("generate_routine", [generate] { generate(0); });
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
        panelhost::Gauge* gauge = instance.gauge.get();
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
