// compositing.h - a window of the panel drawn on its frame: its background
// colour, its background bitmap scaled over the whole frame (the bitmap's
// pure black is where the outside view shows through the panel: the host
// fills it with outside_view_colour), then each gauge, drawn scaled from
// its dial size into its box, later gauges on top. A
// placeholder is a box of placeholder_fill with an edge and its gauge's
// name. Boxes go from window units to frame pixels, each edge rounded to
// the nearest pixel. Under the panel lights the background bitmap is
// dimmed as the gauges' unlit parts are; the outside view is not.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "panelhost/draw/render.h"
#include "panelhost/draw/task_crew.h"
#include "panelhost/panel/playback.h"

namespace panelhost {

constexpr uint8_t outside_view_colour[3] = {138, 172, 206}; // a hazy sky beyond the windscreen
constexpr uint8_t placeholder_fill[3]    = {58, 58, 62};
// clang-format off
constexpr uint8_t placeholder_edge[3] = {232, 164, 40};     // amber, as a caution label
// clang-format on

// How a moving element's bitmaps are sampled where a gauge is drawn at the
// size of its box: bilinearly, in one pass from the bitmap. A box filter as
// wide as the scale shrinks the bitmap comes no nearer to the look of a
// needle drawn at the dial's size and scaled down, and costs twice the
// drawing.
constexpr cairo_filter_t box_sampling = CAIRO_FILTER_BILINEAR;

// A placement's box in frame pixels, each edge rounded to the nearest pixel.
struct FrameBox {
    int left, top, right, bottom;
    int w() const { return right - left; }
    int h() const { return bottom - top; }
};
FrameBox frame_box(const Placement& p);

// The gauges' pictures and the windows' backgrounds, frame after frame. A
// gauge is drawn when a window first needs it in a frame, and kept for the
// other windows of the frame and for the frames after it, until what it
// shows changes: its draw list (each element drawn, with its flags, slot
// values and text, after the failure actions: a hidden or undrawn element
// is not on it) or the look. The texts are compared, not the callbacks'
// results, which may change while the text stays. One made for a single
// frame draws every gauge that frame needs.
//
// A gauge's picture is kept at the size of its box and drawn there, its
// elements scaled from the dial onto it, so that a window is made of 1:1
// copies onto its backdrop (its colour and background bitmap, kept while
// the look lasts). Its static images are kept as layers, each run of them
// between moving elements drawn once at the dial size and scaled bilinearly
// onto a layer of the box's size, drawn again only when the run or the look
// changes. Each text is drawn at the dial's size and scaled onto the box,
// as the lettering has always looked; the other moving elements (needles,
// sprites, moving images, sliders, icons) are drawn straight at the box's
// size, their bitmaps sampled with box_sampling. What changed is drawn
// again alone: in the box, the tiles that the pixels the changed elements
// covered and cover fall in; in the window, those of its boxes' pixels that
// came out otherwise (none where a needle moved less than a pixel of its
// box). Every pixel comes out as drawing the frame afresh makes it, to the
// last bit, whatever the frames before it.
//
// With a crew, the gauges of a window that must be drawn again are drawn
// on the crew's threads at once, each gauge by one thread, before the
// window is put together on the caller's: the same pixels as drawing them
// one after another. What each gauge shows is taken from it on the caller's
// thread, before anything is drawn.
class GaugePictureCache {
public:
    explicit GaugePictureCache(const RenderOptions& look, TaskCrew* crew = nullptr) : look_(look), crew_(crew) {}

    // Begins the next frame, in its look (the panel lights may have changed).
    void next_frame(const RenderOptions& look);

    // Drops every picture kept, as a new cache would start, for a panel
    // whose windows or gauges were laid out again.
    void forget();

    // The gauge's picture at the size of the box (box.w() x box.h() pixels,
    // the whole dial drawn scaled onto it); null with a message when the
    // gauge cannot be drawn.
    cairo_surface_t* picture(const PanelInstance& instance, const FrameBox& box, std::string& error);

    // The window's background bitmap in this frame's look; null where the
    // window has none or it cannot be drawn.
    cairo_surface_t* background(const PanelWindow& window);

    // Whether the window would now be drawn otherwise than when this was last
    // asked of it: the first time, after a change of look, or when a gauge on
    // it shows something else. Asking takes the window as drawn now.
    bool window_changed(const PanelWindow& window, const std::vector<Placement>& placements);

    // What the gauge shows in this frame, as a number that changes with it
    // (from 1), for a caller that keeps track of its own windows.
    long long version(const PanelInstance& instance) { return shown(instance).version; }

    long long gauges_drawn() const { return gauges_drawn_.load(); } // drawings of a gauge so far

    // The window as it is drawn now, on a surface of its own (null with a
    // message): drawn where it changed since this last drew it, kept for
    // the next time, and copied for the caller.
    Surface draw_window(const PanelWindow& window, const std::vector<Placement>& placements, std::string& error);

    // The same drawing on the window's kept surface itself, which stays the
    // cache's and is drawn on again the next time (null with a message); the
    // rectangles drawn again, in frame pixels, go to `redrawn`: none where
    // nothing changed, the whole frame where the window was drawn afresh.
    cairo_surface_t* redraw_window(const PanelWindow& window, const std::vector<Placement>& placements,
                                   std::vector<FrameBox>& redrawn, std::string& error);

private:
    using Size     = std::pair<int, int>;                                     // width and height in pixels
    using Elements = std::vector<std::pair<const ELEMENT_HEADER*, uint32_t>>; // each with its flags

    // A run of static images drawn on a clear surface of the box's size:
    // what it was drawn from and in which look.
    struct Layer {
        Elements elements;
        bool     panel_lights = false;
        Surface  picture;
    };
    struct Picture {
        Surface            surface;
        long long          version = 0;         // of the gauge's drawing it shows
        long long          before  = 0;         // the version it showed before its last drawing
        FrameBox           changed{0, 0, 0, 0}; // the pixels that the last drawing changed
        std::vector<Layer> layers;              // its runs of static images, bottom first
    };
    struct Shown {
        std::vector<DrawItem>   items;                 // as the gauge was drawn last, or last found changed
        bool                    panel_lights = false;  // the look it was drawn in
        std::map<Size, Picture> pictures;              // by box size
        DialRect                changed;               // the dial pixels that the last change can have changed
        bool                    changed_known = false; // false: the whole dial
        long long               version       = 0;     // counts the changes
        long long               frame         = -1;    // the frame in which items were taken
    };
    struct WindowShown {
        std::vector<long long> versions; // of the gauges on it, in placement order
        bool                   panel_lights = false;
    };
    // A window as this last drew it, with what each of its boxes showed.
    struct WindowDrawn {
        Surface                                                surface;
        bool                                                   panel_lights = false;
        std::vector<std::pair<const PanelInstance*, FrameBox>> boxes;    // each placement's, in order
        std::vector<long long>                                 versions; // of the gauges in the boxes
    };

    Shown& shown(const PanelInstance& instance); // brought up to this frame
    // The picture of the gauge, brought up to this frame, at the box size
    // (picture()); it touches only `s` and the shared bitmaps and fonts.
    cairo_surface_t* picture(const PanelInstance& instance, Shown& s, const Size& size, std::string& error);
    // The gauges of the boxes whose pictures are not up to this frame,
    // drawn on the crew's threads.
    void draw_pictures_together(const std::vector<std::pair<const PanelInstance*, FrameBox>>& boxes);
    // The window's colour with its background bitmap scaled over it, at its
    // frame size, kept while the look lasts; null with a message.
    cairo_surface_t* backdrop(const PanelWindow& window, std::string& error);
    // The tiles of the box picture that meet `where` drawn again from the
    // gauge's items; false with a message.
    bool draw_box(const PanelInstance& instance, const Shown& s, Picture& picture, const Size& box,
                  const FrameBox& where, std::string& error);
    // The pixels of the box picture, brought up to this frame, that came
    // out otherwise than in the gauge's drawing `since`; everything where
    // that is not known.
    FrameBox changed_in_box(const Shown& s, long long since, const Size& box) const;

    RenderOptions                             look_;
    TaskCrew*                                 crew_         = nullptr; // null: every gauge on the caller's thread
    long long                                 frame_        = 0;
    std::atomic<long long>                    gauges_drawn_ = 0;
    std::map<const PanelInstance*, Shown>     shown_;
    std::map<const PanelWindow*, WindowShown> windows_;
    std::map<const PanelWindow*, WindowDrawn> drawn_;
    std::map<const PanelWindow*, Surface>     backgrounds_; // in this look, where the look keeps no surfaces
    std::map<const PanelWindow*, Surface>     backdrops_;   // in this look: colour and background bitmap
};

// The window on a new surface of its frame size; null with a message.
Surface draw_window(const PanelWindow& window, const std::vector<Placement>& placements, GaugePictureCache& pictures,
                    std::string& error);

} // namespace panelhost
