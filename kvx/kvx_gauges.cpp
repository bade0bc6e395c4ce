// kvx_gauges.cpp - the KVX module: its descriptor, the three gauges and their
// callbacks.
//
//   select1   the selector: airfield code and point name, each with a pair
//             of step buttons (upper steps forward, lower steps back)
//   display1  magnetic bearing and distance from the aircraft to the chosen
//             point, dashes beyond 99 NM
//   display2  the aircraft's magnetic ground track over the last second
//
// The gauges share the module's state, so a step on select1 changes what
// display1 shows. The first update of the airfield code or of display1 reads
// "kvx.dat"; a panel with display2 alone never reads it.
#include <cstdint>

#include "host/gauges.h"
#include "host/records.h"
#include "kvx/kvx_geometry.h"
#include "kvx/navigation.h"
#include "kvx/reporting_file.h"

namespace {

using namespace kvx;

// ---- the pilot's selection ---------------------------------------------------

int32_t sel_airfield = 0;
int32_t sel_point    = 0;

// The number of points of the selected airfield; 0 when it has none.
int32_t point_count() { return last_point[sel_airfield] + 1; }

int32_t GAUGE_CALL next_airfield(PIXPOINT*, uint32_t)
{
    const int32_t count = last_airfield + 1;
    sel_airfield        = count > 0 ? (sel_airfield + 1) % count : 0;
    sel_point           = 0;
    return 0;
}

int32_t GAUGE_CALL prev_airfield(PIXPOINT*, uint32_t)
{
    const int32_t count = last_airfield + 1;
    sel_airfield        = count > 0 ? (sel_airfield + last_airfield) % count : 0;
    sel_point           = 0;
    return 0;
}

int32_t GAUGE_CALL next_point(PIXPOINT*, uint32_t)
{
    const int32_t count = point_count();
    sel_point           = count > 0 ? (sel_point + 1) % count : 0;
    return 0;
}

int32_t GAUGE_CALL prev_point(PIXPOINT*, uint32_t)
{
    const int32_t count = point_count();
    sel_point           = count > 0 ? (sel_point + count - 1) % count : 0;
    return 0;
}

// ---- the texts -------------------------------------------------------------------

constexpr double display_range_nm = 99.0;

// The value every string callback returns: it flips while the element's
// first variable is not read by the host, so the text is drawn anew.
double redraw_toggle(const ELEMENT_STRING* element) { return element->source_var[0].var_value.n == 0.0 ? 1.0 : 0.0; }

void load_once()
{
    if (!load_pending) return;
    reset_ground_track();
    load_reporting_points();
}

double GAUGE_CALL airfield_code_cb(ELEMENT_STRING* element)
{
    const double result = redraw_toggle(element);
    load_once();
    element_string_printf(element, "%4s", airfield_code[sel_airfield]);
    return result;
}

double GAUGE_CALL point_name_cb(ELEMENT_STRING* element)
{
    const double result = redraw_toggle(element);
    element_string_printf(element, "%s", point_name[sel_airfield][sel_point]);
    return result;
}

// "\xB0" is the degree sign of the Windows code page; the literal is split
// after it so that no following hex digit joins the escape.
double GAUGE_CALL bearing_distance_cb(ELEMENT_STRING* element)
{
    const double result = redraw_toggle(element);
    load_once();
    const double aircraft_lat  = stored_double(read_latitude() * degrees_to_radians);
    const double aircraft_lon  = stored_double(read_longitude() * -degrees_to_radians);
    const double point_lat_rad = stored_double(double(point_lat[sel_airfield][sel_point]) * degrees_to_radians);
    const double point_lon_rad = stored_double(double(point_lon[sel_airfield][sel_point]) * degrees_to_radians);

    const double distance = great_circle_distance_nm(aircraft_lat, aircraft_lon, point_lat_rad, point_lon_rad);
    if (!(distance <= display_range_nm)) { // also a distance that is not a number
        // clang-format off
        element_string_printf(element, "KVX BRG ---\xB0" " DIST ----NM");
        // clang-format on
        return result;
    }
    const int32_t bearing = rhumb_bearing_deg(aircraft_lat, aircraft_lon, point_lat_rad, point_lon_rad);
    // clang-format off
    element_string_printf(element, "KVX BRG %03i\xB0" " DIST %3.1fNM", int(bearing), distance);
    // clang-format on
    return result;
}

double GAUGE_CALL current_bearing_cb(ELEMENT_STRING* element)
{
    const double  result = redraw_toggle(element);
    const int32_t track  = ground_track_deg();
    element_string_printf(element, "CURRENT BEARING %03i\xB0", int(track));
    return result;
}

void GAUGE_CALL module_init() {}
void GAUGE_CALL module_deinit() {}

// ---- the element trees -------------------------------------------------------------

using namespace gauge_records;
using namespace kvx_geometry;

constexpr uint32_t background_flags = IMAGE_TRANSPARENT | IMAGE_ERASE;
constexpr uint32_t text_flags       = IMAGE_TRANSPARENT | IMAGE_ERASE | IMAGE_BRIGHT;
constexpr int32_t  clock_second     = 5;
constexpr uint32_t default_width_mm = 250;
constexpr int32_t  header_version   = 0x320;

// Orange segment digits on near-black glass, centred in their window.
constexpr text_style display_text{
    .fg_color        = GAUGE_RGB(208, 96, 0),
    .bg_color        = GAUGE_RGB(2, 2, 2),
    .hilite_color    = GAUGE_RGB(92, 92, 92),
    .font_name       = "Quartz",
    .font_weight     = 400,
    .font_charset    = 1,
    .draw_text_flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
};

constexpr ELEMENT_STRING text(const TextWindow& window, int32_t characters, int32_t token, STRING_CALLBACK callback)
{
    return string_element(window.at, text_flags, nullptr, nullptr, window.box, characters, display_text,
                          text_sources{token}, callback);
}

constexpr ELEMENT_STATIC_IMAGE background(int32_t bitmap, ELEMENT_LIST* texts)
{
    return static_image(bitmap, PIXPOINT{0, 0}, background_flags, nullptr, texts);
}

// Each gauge's tree, in the order it is drawn, from the root up: the texts
// declared first, the lists that name them, the backgrounds, then the texts.
extern ELEMENT_STRING airfield_code_text;
extern ELEMENT_STRING point_name_text;
extern ELEMENT_STRING bearing_distance_text;
extern ELEMENT_STRING current_bearing_text;

// clang-format off
ELEMENT_LIST select1_texts[]  = {&airfield_code_text.header, &point_name_text.header, nullptr};
ELEMENT_LIST display1_texts[] = {&bearing_distance_text.header, nullptr};
ELEMENT_LIST display2_texts[] = {&current_bearing_text.header,  nullptr};

//                                                    bitmap           texts
ELEMENT_STATIC_IMAGE select1_background  = background(selector_bitmap, select1_texts);
ELEMENT_STATIC_IMAGE display1_background = background(display_bitmap,  display1_texts);
ELEMENT_STATIC_IMAGE display2_background = background(display_bitmap,  display2_texts);

//                                          window                 chars  token         callback
ELEMENT_STRING airfield_code_text    = text(airfield_code_window,   4,    0,            airfield_code_cb);
ELEMENT_STRING point_name_text       = text(point_name_window,     10,    0,            point_name_cb);
ELEMENT_STRING bearing_distance_text = text(display_window,        25,    0,            bearing_distance_cb);
ELEMENT_STRING current_bearing_text  = text(display_window,        25,    clock_second, current_bearing_cb);

ELEMENT_LIST select1_elements[]  = {&select1_background.header,  nullptr};
ELEMENT_LIST display1_elements[] = {&display1_background.header, nullptr};
ELEMENT_LIST display2_elements[] = {&display2_background.header, nullptr};
// clang-format on

// ---- the click areas ------------------------------------------------------------------

// clang-format off
MOUSERECT select1_mouse[] = {
    mouse_parent(),
    //          box                   cursor            help  flags             callback
    mouse_child(point_down_button,    CURSOR_DOWNARROW, 0,    MOUSE_LEFTSINGLE, prev_point),
    mouse_child(point_up_button,      CURSOR_UPARROW,   0,    MOUSE_LEFTSINGLE, next_point),
    mouse_child(airfield_down_button, CURSOR_DOWNARROW, 0,    MOUSE_LEFTSINGLE, prev_airfield),
    mouse_child(airfield_up_button,   CURSOR_UPARROW,   0,    MOUSE_LEFTSINGLE, next_airfield),
    mouse_end_parent(),
    mouse_end(),
};
// clang-format on

// The displays take no clicks.
MOUSERECT display1_mouse[] = {mouse_parent(), mouse_end_parent(), mouse_end()};
MOUSERECT display2_mouse[] = {mouse_parent(), mouse_end_parent(), mouse_end()};

// ---- the gauges -------------------------------------------------------------------------

constexpr GAUGEHDR kvx_gauge(const char* name, ELEMENT_LIST* elements, MOUSERECT* mouse)
{
    return gauge_header(header_version, name, default_width_mm, elements, mouse);
}

// clang-format off
GAUGEHDR select1  = kvx_gauge("select1",  select1_elements,  select1_mouse);
// clang-format on
GAUGEHDR display1 = kvx_gauge("display1", display1_elements, display1_mouse);
GAUGEHDR display2 = kvx_gauge("display2", display2_elements, display2_mouse);

GAUGEHDR* kvx_gauges[] = {&select1, &display1, &display2, nullptr};

constexpr uint32_t kvx_module_version = 0x800;

} // namespace

// ---- the module descriptor -----------------------------------------------------------------

GAUGE_EXPORT GAUGESLINKAGE Linkage     = module_linkage(module_init, module_deinit, kvx_module_version, kvx_gauges);
GAUGE_EXPORT GAUGESIMPORT  ImportTable = import_table();
