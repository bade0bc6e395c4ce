// Damage tracking between frames: a gauge is drawn again only where what it
// shows changed (its elements' values, texts, flags and failure actions, or
// the panel lights), and a window none of whose gauges changed is not drawn
// again (one with no gauges changes with the panel lights alone); through the real program, such a window's frame is
// the previous frame's bytes.
//
// The gauges: the fixture's Knobs (a scale needle on token 614 whose failure
// key 20 zeroes it, a status text of token 279 whose callback returns one
// more at every pass while the text stays) and KVX's select1, whose text
// callbacks flip their result at every pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "panelhost/compose/compositing.h"
#include "panelhost/core/host.h"
#include "panelhost/draw/png.h"
#include "panelhost/output/window_frame_files.h"
#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"

namespace {

namespace fs = std::filesystem;

using namespace panelhost;

// Two gauges on one window, drawn frame after frame as render draws them.
class damage : public testing::Test {
protected:
    void SetUp() override
    {
        window_.width = window_.own_width = window_.frame_width = 100;
        window_.height = window_.own_height = window_.frame_height = 60;
        std::string error;
        fixture_ = host_.load_module(test_support::module_file("fixture"), error);
        ASSERT_NE(fixture_, nullptr) << error;
        Module* kvx = host_.load_module(test_support::module_file("KVX"), error);
        ASSERT_NE(kvx, nullptr) << error;
        install(*fixture_, "Knobs");
        install(*kvx, "select1");
    }

    void install(Module& module, const char* name)
    {
        GAUGEHDR* header = module.find_gauge(name);
        ASSERT_NE(header, nullptr) << name;
        PanelInstance& i = instances_.emplace_back();
        i.gauge_name     = name;
        i.gauge          = std::make_unique<Gauge>(host_, module, *header);
        placements_.push_back(Placement{&window_, &i, 50 * int(placements_.size()), 0, 50, 30, nullptr});
    }

    void set(const char* token, double value)
    {
        std::string error;
        ASSERT_TRUE(host_.set_variable(token, value, error)) << error;
    }

    // The next frame begun: every gauge updated.
    void next_frame()
    {
        for (PanelInstance& i : instances_) i.gauge->update();
        RenderOptions look;
        look.panel_lights = host_.panel_lights();
        look.kept         = &kept_;
        pictures_.next_frame(look);
    }

    // One frame: the window asked whether it changed, and every gauge's
    // picture taken. How many gauges were drawn for it.
    long long frame()
    {
        next_frame();
        window_changed_        = pictures_.window_changed(window_, placements_);
        const long long before = pictures_.gauges_drawn();
        std::string     error;
        for (const Placement& p : placements_)
            EXPECT_NE(pictures_.picture(*p.instance, frame_box(p), error), nullptr) << error;
        return pictures_.gauges_drawn() - before;
    }

    Host                      host_;
    Module*                   fixture_ = nullptr;
    KeptSurfaces              kept_;
    GaugePictureCache         pictures_{RenderOptions{}};
    std::deque<PanelInstance> instances_;
    PanelWindow               window_;
    std::vector<Placement>    placements_;
    bool                      window_changed_ = false;
};

TEST_F(damage, gauges_that_show_the_same_are_not_drawn_again_though_their_callbacks_return_anew)
{
    EXPECT_EQ(frame(), 2);
    EXPECT_TRUE(window_changed_);
    const std::vector<DrawItem> before = instances_[0].gauge->draw_items();
    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(window_changed_);
    EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(window_changed_);
    // The status text's callback result moved on; its text did not.
    const std::vector<DrawItem> after = instances_[0].gauge->draw_items();
    ASSERT_EQ(before.size(), after.size());
    bool a_text_callback_moved = false;
    for (std::size_t n = 0; n < before.size(); ++n) {
        if (before[n].element->element_type != ELEMENT_TYPE_STRING) continue;
        EXPECT_EQ(before[n].text, after[n].text);
        a_text_callback_moved = a_text_callback_moved || before[n].values[0] != after[n].values[0];
    }
    EXPECT_TRUE(a_text_callback_moved);
}

// Each change of what Knobs shows draws Knobs again and not select1; the
// panel lights draw both.
TEST_F(damage, a_gauge_is_drawn_again_when_what_it_shows_changes)
{
    enum class Act { set, fail, flags };
    struct Step {
        const char* what;
        Act         act;
        const char* token; // set before the frame
        double      value; // its value, or the image flags turned over on Knobs' face
        long long   drawn;
    };
    // clang-format off
    const Step steps[] = {
        {"the first frame",                 Act::set,   "614",           0,            2},
        {"the scale needle's value",        Act::set,   "614",          50,            1},
        {"nothing",                         Act::set,   "614",          50,            0},
        {"the status text",                 Act::set,   "279",           7,            1},
        {"the needle zeroed by failure 20", Act::fail,  nullptr,         0,            1},
        {"the face's flags alone",          Act::flags, nullptr,         IMAGE_BRIGHT, 1},
        {"nothing after the flags",         Act::set,   "614",          50,            0},
        {"the panel lights",                Act::set,   "panel_lights",  1,            2},
        {"nothing at night",                Act::set,   "panel_lights",  1,            0},
        {"the face lit alone at night",     Act::flags, nullptr,         IMAGE_LIT,    1},
    };
    // clang-format on
    ELEMENT_HEADER& face       = *instances_[0].gauge->header().elements[0];
    const uint32_t  face_flags = face.image_flags;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::string error;
        if (s.act == Act::set) set(s.token, s.value);
        else if (s.act == Act::fail) ASSERT_TRUE(host_.set_failure("20", true, error)) << error;
        else face.image_flags ^= static_cast<uint32_t>(s.value);
        EXPECT_EQ(frame(), s.drawn);
        EXPECT_EQ(window_changed_, s.drawn != 0);
    }
    face.image_flags = face_flags; // the module's own record, as it was
}

// A window of a background bitmap and a placeholder, no gauge: drawn
// again under the panel lights, and then not again while they stay.
TEST_F(damage, a_window_without_gauges_changes_with_the_panel_lights)
{
    PanelWindow bare;
    bare.width = bare.own_width = bare.frame_width = 40;
    bare.height = bare.own_height = bare.frame_height = 20;
    auto bitmap                                       = std::make_shared<Image>();
    bitmap->width                                     = 4;
    bitmap->height                                    = 2;
    bitmap->pixels = {0x808080, 0x406080, 0, 0xC0C0C0, 0x808080, 0x406080, 0, 0xC0C0C0}; // black: the outside view
    bare.bitmap    = bitmap;
    PanelGauge missing;
    missing.module                          = "nowhere";
    missing.gauge                           = "gone";
    const std::vector<Placement> placements = {Placement{&bare, nullptr, 20, 0, 20, 20, &missing}};
    const auto                   drawn      = [&] {
        std::string   error;
        const Surface s = draw_window(bare, placements, pictures_, error);
        EXPECT_NE(s, nullptr) << error;
        return s != nullptr ? rgba_pixels(s.get()) : std::string();
    };
    struct Step {
        const char* what;
        double      lights;
        bool        changed;
    };
    // clang-format off
    const Step steps[] = {
        {"the first frame",    0, true},
        {"nothing",            0, false},
        {"the panel lights",   1, true},
        {"nothing at night",   1, false},
        {"the lights off",     0, true},
    };
    // clang-format on
    std::string before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        set("panel_lights", s.lights);
        next_frame();
        EXPECT_EQ(pictures_.window_changed(bare, placements), s.changed);
        const std::string now = drawn();
        if (!before.empty()) {
            EXPECT_EQ(now != before, s.changed);
        }
        before = now;
    }
}

// The pixels of a window of the given width that differ between two of its
// drawings (rgba_pixels), each as its (x, y).
std::vector<std::pair<int, int>> differing_pixels(const std::string& a, const std::string& b, int width)
{
    std::vector<std::pair<int, int>> found;
    for (std::size_t n = 0; n + 4 <= std::min(a.size(), b.size()); n += 4)
        if (a.compare(n, 4, b, n, 4) != 0)
            found.emplace_back(int(n / 4 % std::size_t(width)), int(n / 4 / std::size_t(width)));
    return found;
}

// The window kept by the cache, drawn again frame after frame only where a
// box's pixels came out otherwise, against the same frame drawn afresh;
// what is drawn again lies in the boxes of the gauges that changed, holds
// every pixel that changed and no more than the least rectangle of those
// in each box, and a needle moved by less than a pixel draws nothing.
TEST_F(damage, a_kept_window_drawn_again_where_its_boxes_changed_shows_what_it_shows_drawn_afresh)
{
    window_.width = window_.own_width = window_.frame_width = 150;
    install(*fixture_, "Slow Needle"); // the third box, (100, 0) to (150, 30); it moves 10 degrees a pass at most
    enum Boxes { none = 0, knobs = 1, slow = 4, whole = 8 };
    struct Step {
        const char* what;
        const char* token; // set before the frame
        double      value;
        int         redrawn; // where it may be drawn again; none: nowhere
    };
    // clang-format off
    const Step steps[] = {
        {"the first frame",                       "614",           0,       whole},
        {"the scale needle",                      "614",          50,       knobs},
        {"the scale needle by a hair",            "614",          50 + 1e-9, none},
        {"the scale needle back where it was",    "614",           0,       knobs},
        {"the slow needle alone",                 "airspeed",      8,       slow},
        {"the scale needle in the frame after",   "614",          30,       knobs},
        {"the panel lights",                      "panel_lights",  1,       whole},
        {"the status text at night",              "279",           7,       knobs},
        {"the lights off",                        "panel_lights",  0,       whole},
    };
    // clang-format on
    const auto inside = [&](const FrameBox& r, int boxes) {
        if (boxes & whole) return r.left >= 0 && r.top >= 0 && r.right <= 150 && r.bottom <= 60;
        for (const int box : {0, 2}) {
            const FrameBox b = frame_box(placements_[std::size_t(box)]);
            if ((boxes & (1 << box)) && r.left >= b.left && r.top >= b.top && r.right <= b.right &&
                r.bottom <= b.bottom)
                return true;
        }
        return false;
    };
    std::string before; // the window's pixels in the frame before
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        set(s.token, s.value);
        next_frame();
        std::string           error;
        std::vector<FrameBox> redrawn;
        cairo_surface_t*      kept = pictures_.redraw_window(window_, placements_, redrawn, error);
        ASSERT_NE(kept, nullptr) << error;
        EXPECT_EQ(redrawn.empty(), s.redrawn == none);
        for (const FrameBox& r : redrawn)
            EXPECT_TRUE(inside(r, s.redrawn)) << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
        const std::string now = rgba_pixels(kept);
        if (s.redrawn != whole) {
            const std::vector<std::pair<int, int>> moved = differing_pixels(before, now, 150);
            for (const auto& [x, y] : moved)
                EXPECT_TRUE(std::any_of(
                    redrawn.begin(), redrawn.end(),
                    [&](const FrameBox& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }))
                    << "changed but not drawn again: " << x << "," << y;
            for (const FrameBox& r : redrawn) {
                FrameBox least{r.right, r.bottom, r.left, r.top};
                for (const auto& [x, y] : moved) {
                    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
                    least = {std::min(least.left, x), std::min(least.top, y), std::max(least.right, x + 1),
                             std::max(least.bottom, y + 1)};
                }
                EXPECT_TRUE(least.left == r.left && least.top == r.top && least.right == r.right &&
                            least.bottom == r.bottom)
                    << "drawn again " << r.left << "," << r.top << " to " << r.right << "," << r.bottom << ", changed "
                    << least.left << "," << least.top << " to " << least.right << "," << least.bottom;
            }
        }
        before = now;
        RenderOptions look;
        look.panel_lights = host_.panel_lights();
        look.kept         = &kept_;
        GaugePictureCache afresh(look);
        const Surface     fresh = draw_window(window_, placements_, afresh, error);
        ASSERT_NE(fresh, nullptr) << error;
        EXPECT_EQ(now, rgba_pixels(fresh.get()));
    }
}

std::string file_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(damage, a_window_whose_gauges_did_not_change_is_not_drawn_again)
{
    const test_support::TempFolder out("damage_window");
    FrameEncoderPool               writer(2, PngCompression::quick);
    WindowFrameFiles               frames(writer, true);
    const long long                drawn[] = {1, 1, 2, 2}; // the needle moves before the third frame
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        if (n == 2) set("614", 50);
        next_frame();
        std::string    error;
        const fs::path file = out.path() / ("frame" + std::to_string(n) + ".png");
        ASSERT_TRUE(frames.write(window_, placements_, pictures_, file.string(), false, error)) << error;
        EXPECT_EQ(frames.windows_drawn(), drawn[n]);
        EXPECT_NE(frames.latest(window_), nullptr);
    }
    std::string error;
    ASSERT_TRUE(writer.finish(error)) << error;
    EXPECT_EQ(file_bytes(out.path() / "frame1.png"), file_bytes(out.path() / "frame0.png"));
    EXPECT_NE(file_bytes(out.path() / "frame2.png"), file_bytes(out.path() / "frame1.png"));
}

// The lower right quarter of a contact sheet's cell (away from its time
// label), pixel by pixel.
std::vector<uint32_t> cell_quarter(const test_support::Picture& sheet, int cell, int cell_w, int cell_h)
{
    std::vector<uint32_t> pixels;
    for (int y = cell_h / 2; y < cell_h; ++y)
        for (int x = cell_w / 2; x < cell_w; ++x) pixels.push_back(sheet.rgb(cell * cell_w + x, y));
    return pixels;
}

// Frames 0 and 1 show the same; at 0.5 s the needle moves (frame 2); frame 3
// shows what frame 2 showed. The contact sheet shows every frame, repeated
// ones included.
TEST(damage_frames, a_window_that_did_not_change_is_written_as_the_same_bytes)
{
    const test_support::TempFolder folder("damage_frames");
    const fs::path                 cfg =
        folder.write("panel.cfg", "[Window00]\nsize_mm=100,60\ngauge00=fixture!Knobs, 0, 0, 100, 60\n");
    const fs::path flight = folder.write("flight.txt",
                                         "at 0\n  set 614 0\nat 0.25\n  set 614 0\nat 0.5\n"
                                         "  set 614 50\nat 0.75\n  set 614 50\n");
    // clang-format off
    const test_support::Result run = test_support::run_panelhost(
        {"render", cfg.string(), "--gauges", test_support::gauges_dir(), "--flight", flight.string(), "--out",
         (folder.path() / "out").string(), "--sheet", "1"});
    // clang-format on
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> frames;
    for (const char* name : {"window00_0000.png", "window00_0001.png", "window00_0002.png", "window00_0003.png"}) {
        frames.push_back(file_bytes(folder.path() / "out" / name));
        ASSERT_FALSE(frames.back().empty()) << name;
    }
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_NE(frames[2], frames[1]);
    EXPECT_EQ(frames[3], frames[2]);

    const test_support::Picture sheet(folder.path() / "out" / "contact_sheet.png");
    ASSERT_TRUE(sheet.ok());
    ASSERT_EQ(sheet.width(), 4 * 50); // four cells of half the window's size
    ASSERT_EQ(sheet.height(), 30);
    EXPECT_EQ(cell_quarter(sheet, 1, 50, 30), cell_quarter(sheet, 0, 50, 30));
    EXPECT_NE(cell_quarter(sheet, 2, 50, 30), cell_quarter(sheet, 1, 50, 30));
    EXPECT_EQ(cell_quarter(sheet, 3, 50, 30), cell_quarter(sheet, 2, 50, 30));
}

} // namespace
