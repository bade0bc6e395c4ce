// sweep.cpp - `panelhost sweep`: a gauge at every step of a variable, as a
// table and a sheet of pictures.
#include "panelhost/commands/sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "panelhost/core/angles.h"
#include "panelhost/core/command_line.h"
#include "panelhost/core/elements.h"
#include "panelhost/core/encoding.h"
#include "panelhost/core/gauge.h"
#include "panelhost/core/json.h"
#include "panelhost/core/message.h"
#include "panelhost/core/names.h"
#include "panelhost/core/script.h"
#include "panelhost/core/variables.h"
#include "panelhost/draw/output_file.h"
#include "panelhost/draw/png.h"
#include "panelhost/draw/render.h"
#include "panelhost/draw/text.h"

namespace fs = std::filesystem;

namespace panelhost {

namespace {

// Runs one gauge through evenly spaced values of a variable and records what it shows at each.
// sweep_command parses the words and hands them to Sweep, whose run loads the module, builds the
// gauge once, and for each value sets the variable, runs passes until the drawing stands still,
// adds a table row and draws a cell of the sheet. As the same gauge serves for the whole sweep,
// each value starts from the state the one before left. Table and sheet are gathered in memory and
// written after the last value, so a failure midway writes neither.
const std::string sweep_before =
    "usage: panelhost sweep MODULE_FILE GAUGE VARIABLE FROM TO STEPS --out DIR [--set VAR VALUE ...]\n"
    "\n"
    "Sets VARIABLE (a catalogue name or token, or a variable that the gauge\n"
    "registers by name) to STEPS values from FROM to TO, both ends included,\n"
    "and at each runs GAUGE's update passes until two in a row draw the same\n"
    "(at most " +
    std::to_string(max_settle_passes) +
    " passes; a value where the gauge had not settled by then is\n"
    "marked 'no' in the table and said on standard error). Writes\n"
    "  DIR/sweep.csv   a header row, then one row per value: the value, the\n"
    "                  passes run, whether it settled, and for every element\n"
    "                  (ePOS_KIND_...) whether it is drawn and what it shows:\n"
    "                  needle angle (degrees clockwise), string text, icon\n"
    "                  picture, moving image fractions, slider shift (dial\n"
    "                  pixels), sprite shift (texture pixels) and angle\n"
    "                  (degrees counterclockwise)\n"
    "  DIR/sweep.png   the gauge at every value, four to a row, each labelled\n"
    "                  with the variable and its value\n"
    "\n";

// A string rather than a literal, so that the highest STEPS comes from the constant that
// read_arguments checks against.
const std::string sweep_after =
    "\n"
    "STEPS is 1 to " +
    std::to_string(max_sweep_steps) +
    "; a gauge name with spaces is one argument (quote it in\n"
    "the shell). The other variables stand at their start values ('panelhost\n"
    "vars'). Values are passed as given, also beyond a variable's range, so\n"
    "that a sweep shows the module's own handling of them.\n";

// The help says "four to a row" in words, so a change here has to be made there as well.
constexpr int sheet_columns = 4;
// clang-format off
constexpr int label_height = 16;               // the band above each picture that names its value
// Cairo takes colours from 0 to 1; this is level 48 of 255, about 0.19.
constexpr double sheet_grey = 48.0 / 255.0;     // behind the gauges, so that their transparent parts show as such
// clang-format on

bool failed(std::string& error, std::string message)
{
    // Callers often build the message from the very string it replaces, as in failed(error,
    // "sweep: " + error). That works because the message is a finished string of its own before
    // error is overwritten.
    error = std::move(message);
    return false;
}

// Filled in two stages: the parser sets out and held, then read_arguments sets the rest. The 0 in
// steps is not a valid count, so the struct is only ready for Sweep once read_arguments has
// succeeded.
struct SweepOptions {
    std::string                                 module, gauge, variable, out;
    double                                      from = 0, to = 0;
    int                                         steps = 0;
    std::vector<std::pair<std::string, double>> held;
};

// --set VAR VALUE: a variable and its value by the scripts' number rule.
OptionValue held_variable(std::vector<std::pair<std::string, double>>& held)
{
    // Takes two words at each use and appends the pair, so the variables are later set in the
    // order they were given, and a repeated one is set again. Only the number is checked here;
    // whether the variable exists shows in Sweep::run, once there is a host to ask.
    return {2, "a variable and a value",
            [&held](const std::string& name, const std::vector<std::string>& values, std::string& error) {
                double v = 0;
                if (!read_number(values[1], v, error)) return failed(error, name + " " + values[0] + ": " + error);
                held.emplace_back(values[0], v);
                return true;
            }};
}

CommandSyntax sweep_syntax(SweepOptions& o)
{
    // --out has no help text of its own, as the usage text above already says what goes into DIR.
    // Both options write into the struct passed in, which must outlive the returned syntax.
    return {"sweep",
            sweep_before,
            20,
            {{"--out", "DIR", text(o.out, "a folder"), nullptr},
             {"--set", "VAR VALUE", held_variable(o.held),
              "a variable held at VALUE for the whole sweep (power,\n"
              "lights, ...); as often as needed"}},
            false,
            sweep_after};
}

// The arguments after the options: MODULE_FILE GAUGE VARIABLE FROM TO STEPS.
bool read_arguments(const std::vector<std::string>& positional, SweepOptions& o, std::string& error)
{
    // Exactly six words, because they are told apart by position alone. A gauge name with a space
    // that was not quoted arrives as two words and ends here.
    if (positional.size() != 6)
        return failed(error, "sweep: needs MODULE_FILE GAUGE VARIABLE FROM TO STEPS (see 'panelhost sweep --help')");
    if (o.out.empty()) return failed(error, "sweep: needs --out DIR");
    o.module   = positional[0];
    o.gauge    = positional[1];
    o.variable = positional[2];
    // The ends must be finite, since step_value spaces the values between them. FROM is read
    // first, so when both are wrong the message is about FROM.
    if (!read_finite(positional[3], o.from, error) || !read_finite(positional[4], o.to, error))
        return failed(error, "sweep: FROM and TO: " + error);
    double steps = 0;
    // The count is read as a double by the same number rule and then narrowed down. 12.5 differs
    // from its floor, a NaN differs even from itself, and infinity is above the maximum, so all of
    // them are refused before the cast to int below.
    if (!read_number(positional[5], steps, error) || steps != std::floor(steps) || steps < 1 || steps > max_sweep_steps)
        return failed(error, "sweep: STEPS is a whole number from 1 to " + std::to_string(max_sweep_steps) + ", not '" +
                                 positional[5] + "'");
    o.steps = static_cast<int>(steps);
    return true;
}

// The value of step i: FROM and TO at the ends, evenly between; where the
// span itself is beyond the doubles (-1e308 to 1e308), as the weighted
// mean of the two ends.
double step_value(const SweepOptions& o, int i)
{
    // Returns before the divisions below, which would be by zero for a single step; TO then plays
    // no part.
    if (o.steps == 1) return o.from;
    // TO itself instead of a computed value, which rounding could leave slightly off the number
    // the user typed.
    if (i == o.steps - 1) return o.to;
    // Overflows to infinity when the ends lie far enough apart: 1e308 - -1e308 is 2e308, above the
    // largest double of about 1.8e308.
    const double span = o.to - o.from;
    // From 0 to 10 in 5 steps the span is 10 and the divisor 4, so i = 1 gives 2.5 and i = 3 gives
    // 7.5.
    if (std::isfinite(span)) return o.from + span * i / (o.steps - 1);
    const double f = static_cast<double>(i) / (o.steps - 1);
    // Never forms the span, so it stays finite. From -1e308 to 1e308 in 5 steps, i = 1 has f =
    // 0.25 and gives -0.75e308 + 0.25e308 = -5e307.
    return o.from * (1.0 - f) + o.to * f;
}

// Two passes draw the same: the same elements with the same flags, values
// and texts. A string's values are left out: its callback's result is not
// drawn, only the text (some callbacks return a new number every pass).
bool same_drawing(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].element != b[i].element || a[i].flags != b[i].flags || a[i].text != b[i].text) return false;
        // The text of the string was already compared above, so nothing that is drawn goes
        // unchecked.
        if (a[i].element->element_type == ELEMENT_TYPE_STRING) continue;
        // An exact comparison without tolerance: a needle that still creeps by a tiny amount
        // counts as moving. A NaN is unequal to itself, so a gauge that holds one is not taken as
        // settled.
        if (!std::equal(std::begin(a[i].values), std::end(a[i].values), std::begin(b[i].values))) return false;
    }
    return true;
}

// Runs passes until the gauge settles; the passes run, and whether it did.
std::pair<int, bool> settle(Gauge& gauge)
{
    // The first pass only gives the drawing to compare with. It runs after the variable was set,
    // so the comparison never involves the drawing of the previous value.
    gauge.update();
    std::vector<DrawItem> before = gauge.draw_items();
    for (int passes = 2; passes <= max_settle_passes; ++passes) {
        gauge.update();
        std::vector<DrawItem> now = gauge.draw_items();
        // The count includes the pass that confirmed the stillness: a gauge that reaches its final
        // drawing at once is reported with 2 passes, not 1.
        if (same_drawing(before, now)) return {passes, true};
        // Compares neighbouring passes only, so a gauge that changes at every pass, such as one
        // that flickers, runs to the limit.
        before = std::move(now);
    }
    // Not an error. The gauge stays as the last pass left it, and that state is what the table and
    // the sheet then show.
    return {max_settle_passes, false};
}

std::string csv_field(const std::string& text)
{
    // Quotes a field only where a comma, a quote or a line break would split or end it; other text
    // goes out unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside the field is doubled, as CSV readers expect: 5" dial becomes "5"" dial".
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// What an element shows, as the columns of its group: the names after
// "ePOS_KIND_" and the values.
struct Shown {
    // The two lists run in parallel: names[i] heads the column of values[i]. Filling them through
    // add keeps them the same length, which header_row and the rows written in Sweep::run depend
    // on.
    std::vector<std::string> names;
    std::vector<std::string> values;
    void                     add(const char* name, const std::string& value)
    {
        names.emplace_back(name);
        values.push_back(value);
    }
};

// A number as the table writes it: -0 as 0.
std::string number(double v) { return format_number(v + 0.0); }

// Turns the state of one element into its columns. Which columns there are depends on the
// element's type alone, never on its value or on whether it is drawn; otherwise later rows would
// no longer fit the header, which is written once at the first value.
Shown shown_by(const ElementState& s)
{
    Shown      shown;
    // An element can be left out of the drawing by its hidden flag or by a failure whose action is
    // not to draw. Its other columns are filled all the same.
    const bool drawn = (s.flags & IMAGE_HIDDEN) == 0 && s.failure != FAILURE_ACTION_NO_DRAW;
    shown.add("drawn", drawn ? "1" : "0");
    const ELEMENT_HEADER* e = s.element;
    switch (e->element_type) {
    case ELEMENT_TYPE_NEEDLE: shown.add("angle", number(s.angle)); break;
    // Gauge text is in code page 1252 while the table is UTF-8, so it is converted before quoting.
    // It is the one column with free text, hence the one that goes through csv_field.
    case ELEMENT_TYPE_STRING: shown.add("text", csv_field(utf8_from_cp1252(s.text))); break;
    case ELEMENT_TYPE_ICON:
        // The element type picks the struct to cast the header to, here and in the cases below, so
        // a cast must not be moved out of its case.
        shown.add("picture", std::to_string(icon_picture(*reinterpret_cast<const ELEMENT_ICON*>(e), s.drawn(0))));
        break;
    case ELEMENT_TYPE_MOVING_IMAGE: {
        const auto* m = reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(e);
        // Shows where the value lies between the image's own limits rather than the value itself,
        // separately for each axis.
        shown.add("fraction_x", number(moving_image_fraction(s.drawn(0), m->min_x, m->max_x)));
        shown.add("fraction_y", number(moving_image_fraction(s.drawn(1), m->min_y, m->max_y)));
        break;
    }
    case ELEMENT_TYPE_SLIDER: {
        const auto* l = reinterpret_cast<const ELEMENT_SLIDER*>(e);
        // Value times scale gives the shift: a drawn value of 10 with a scale_x of 0.5 is written
        // as 5.
        shown.add("shift_x", number(s.drawn(0) * l->scale_x));
        shown.add("shift_y", number(s.drawn(1) * l->scale_y));
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        const auto* p = reinterpret_cast<const ELEMENT_SPRITE*>(e);
        shown.add("shift_x", number(s.drawn(0) * p->scale_x));
        shown.add("shift_y", number(s.drawn(1) * p->scale_y));
        // The third value of a sprite is its turn; the first two are the shifts above.
        shown.add("angle", number(s.drawn(2) * p->scale_angle));
        break;
    }
    // The remaining kinds have just the "drawn" column.
    default: break;
    }
    return shown;
}

// The sheet: one cell per value, the label band above the gauge.
class SweepSheet {
public:
    // Sizes the sheet and paints its background. It has to succeed before add or write is called,
    // since both work on the surface made here.
    bool begin(int cells, int dial_w, int dial_h, std::string& error)
    {
        // With fewer than four values the sheet is only as wide as they need. At least one cell is
        // required, as the next lines divide by this number; read_arguments sees to that.
        columns_         = std::min(sheet_columns, cells);
        cell_w_          = dial_w;
        cell_h_          = dial_h + label_height;
        const int width  = columns_ * cell_w_;
        // The division rounds up so that a part-filled last row gets its space: 10 cells in 4
        // columns give (10 + 3) / 4 = 3 rows.
        const int height = (cells + columns_ - 1) / columns_ * cell_h_;
        sheet_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        // Cairo reports a failure through the status of the surface it returns, not through a null
        // pointer. Many steps of a tall gauge can exceed the size it supports, hence the hint in
        // the message.
        if (cairo_surface_status(sheet_.get()) != CAIRO_STATUS_SUCCESS) {
            error = "sweep: the sheet of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels cannot be made: " + cairo_status_to_string(cairo_surface_status(sheet_.get())) +
                    " (take fewer STEPS)";
            return false;
        }
        const Context cr(cairo_create(sheet_.get()));
        cairo_set_source_rgb(cr.get(), sheet_grey, sheet_grey, sheet_grey);
        cairo_paint(cr.get());
        return true;
    }

    // Draws one value into its cell. Cells are numbered from 0, left to right and then down, and
    // the number has to be below the count given to begin.
    void add(int cell, cairo_surface_t* picture, const std::string& label)
    {
        // A new context for each cell, so that the translation below starts from the sheet's
        // corner and does not add up from cell to cell.
        const Context cr(cairo_create(sheet_.get()));
        // In a sheet of four columns, cell 5 lands in column 1 of row 1, one cell to the right and
        // one down.
        cairo_translate(cr.get(), static_cast<double>(cell % columns_) * cell_w_,
                        static_cast<double>(cell / columns_) * cell_h_);
        // Without the font the label is left out, but the picture is still drawn.
        if (const FontPair* font = fonts_for("DejaVu Sans", 400)) {
            cairo_set_source_rgb(cr.get(), 1.0, 1.0, 0.4);
            // At the face's own proportions, cut where the cell ends.
            font->draw(cr.get(), decode_cp1252(label), TextBox{3.0, 2.0, cell_w_ - 3.0, label_height - 4.0}, 0,
                       DT_SINGLELINE | DT_VCENTER);
        }
        // Placed below the label band. A cairo surface used as a source is transparent outside its
        // own area, so the paint that follows leaves the label and the other cells alone.
        cairo_set_source_surface(cr.get(), picture, 0, label_height);
        cairo_paint(cr.get());
    }

    bool write(const fs::path& file, std::string& error) { return write_png(sheet_.get(), file.string(), error); }

private:
    Surface sheet_;
    int     columns_ = 1, cell_w_ = 1, cell_h_ = 1;
};

// Holds what one sweep needs: the options by reference, which therefore must outlive it, the host,
// and the gauge. The gauge is optional because it can be built only after run has loaded its
// module.
class Sweep {
public:
    explicit Sweep(const SweepOptions& o) : o_(o) {}

    bool run(std::string& error)
    {
        Module* module = host_.load_module(o_.module, error);
        if (module == nullptr) return false;
        // The file name without folder and extension, so gauges/KVX.so gives KVX.
        const std::string module_name = fs::path(o_.module).stem().string();
        GAUGEHDR*         header      = find_script_gauge(*module, module_name, o_.gauge, error);
        if (header == nullptr) return failed(error, "sweep: " + error);
        // Set before the gauge is built, so that power or lights already stand at their held
        // values when it starts.
        for (const auto& [name, value] : o_.held)
            if (!host_.set_variable(name, value, error)) return failed(error, "sweep: --set: " + error);
        gauge_.emplace(host_, *module, *header);
        // Has to come after the gauge is built, since a variable that the gauge registers by name
        // does not exist earlier. It also finds an unknown VARIABLE before any folder is made.
        if (!set(o_.from, error)) return false;

        SweepSheet sheet;
        // Made before the folder, so a sheet that is too large fails without leaving an empty DIR
        // behind.
        if (!sheet.begin(o_.steps, gauge_->dial_width(), gauge_->dial_height(), error)) return false;
        std::error_code ec;
        fs::create_directories(o_.out, ec);
        // An existing folder is fine and sets no error code. The second test makes sure that DIR
        // really is a folder, and in that case the message has no system reason to add.
        if (ec || !fs::is_directory(o_.out))
            return failed(error, "sweep: " + o_.out + ": cannot make the folder" + (ec ? ": " + ec.message() : ""));
        std::string              table;
        std::vector<std::string> unsettled;
        for (int i = 0; i < o_.steps; ++i) {
            const double value = step_value(o_, i);
            if (!set(value, error)) return false;
            const auto [passes, settled] = settle(*gauge_);
            // Remembered for one message at the end, so that a long sweep does not warn once per
            // value.
            if (!settled) unsettled.push_back(format_number(value));
            // Written after the gauge has run its first passes, from the same elements as the
            // first row.
            if (i == 0) table += header_row();
            table += format_number(value) + "," + std::to_string(passes) + "," + (settled ? "yes" : "no");
            // Walks elements and columns in the same order as header_row; a change to one has to
            // be made in the other.
            for (const ElementState& s : gauge_->elements())
                for (const std::string& v : shown_by(s).values) table += "," + v;
            table += "\n";
            RenderOptions look;
            // Read anew for each value, because the swept variable may be the one that works the
            // lights.
            look.panel_lights     = host_.panel_lights();
            const Surface picture = draw_gauge_surface(*gauge_, look, error);
            if (picture == nullptr) return false;
            sheet.add(i, picture.get(), o_.variable + " " + format_number(value));
        }
        // The table goes first: if the sheet then cannot be written, sweep.csv is already in
        // place.
        if (!write_table(fs::path(o_.out) / "sweep.csv", table, error)) return false;
        if (!sheet.write(fs::path(o_.out) / "sweep.png", error)) return false;
        if (!unsettled.empty())
            say("sweep: " + o_.gauge + " had not settled after " + std::to_string(max_settle_passes) + " passes at " +
                o_.variable + " " + join(unsettled));
        return true;
    }

private:
    // The catalogue takes precedence over a registered name. A name that neither knows goes to
    // set_variable, whose error the user then sees.
    bool set(double value, std::string& error)
    {
        // A catalogue variable, or else one that the gauge registered by name.
        const bool named = find_variable(o_.variable) == nullptr && host_.read_named(o_.variable);
        if (named ? host_.write_named(o_.variable, value, error) : host_.set_variable(o_.variable, value, error))
            return true;
        return failed(error, "sweep: " + error);
    }

    std::string header_row() const
    {
        std::string                     row      = "value,passes,settled";
        const std::vector<ElementState> elements = gauge_->elements();
        for (std::size_t pos = 0; pos < elements.size(); ++pos) {
            // The position keeps two elements of the same kind apart: needles at 0 and 3 get
            // columns that begin with e0_ and e3_.
            const std::string group = "e" + std::to_string(pos) + "_" + kind_name(elements[pos].element) + "_";
            for (const std::string& name : shown_by(elements[pos]).names) row += "," + group + name;
        }
        return row + "\n";
    }

    static bool write_table(const fs::path& file, const std::string& table, std::string& error)
    {
        // Opened, written and then committed. A failed write returns without the commit, so the
        // order must stay.
        OutputFile out;
        if (!out.open(file.string(), error)) return false;
        if (!out.write(table.data(), table.size())) return out.fail("", error);
        return out.commit(error);
    }

    static std::string join(const std::vector<std::string>& values)
    {
        std::string all;
        for (const std::string& v : values) all += (all.empty() ? "" : ", ") + v;
        return all;
    }

    const SweepOptions&  o_;
    Host                 host_;
    std::optional<Gauge> gauge_; // after the host: removed before the host unloads the module
};

} // namespace

int sweep_command(const std::vector<std::string>& args)
{
    // Declared before the syntax, which refers to its fields, and before Sweep, which keeps a
    // reference to it.
    SweepOptions             options;
    const CommandSyntax      syntax = sweep_syntax(options);
    std::vector<std::string> positional;
    std::string              error;
    const Parsed             parsed = parse_command_line(syntax, args, positional, error);
    // The six arguments are checked only when a run was asked for, so --help works without them.
    // Both kinds of error end the same way.
    if (parsed == Parsed::usage_error || (parsed == Parsed::run && !read_arguments(positional, options, error)))
        return usage_failed(error);
    if (parsed == Parsed::help) {
        std::fputs(help_text(syntax).c_str(), stdout);
        return 0;
    }
    Sweep sweep(options);
    if (!sweep.run(error)) return command_failed(error);
    std::printf("swept %s from %s to %s in %d step%s: %s and %s\n", escaped(options.gauge).c_str(),
                format_number(options.from).c_str(), format_number(options.to).c_str(), options.steps,
                options.steps == 1 ? "" : "s", escaped((fs::path(options.out) / "sweep.csv").string()).c_str(),
                escaped((fs::path(options.out) / "sweep.png").string()).c_str());
    // Values that did not settle do not change the exit status; they show in the table and in the
    // message from run.
    return 0;
}

} // namespace panelhost
