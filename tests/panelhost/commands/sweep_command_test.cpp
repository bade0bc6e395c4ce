// `panelhost sweep` through the real program: the table of what every
// element shows at each step, the sheet of pictures, and the passes that
// each step takes to settle.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/picture.h"
#include "tests/support/probe_runner.h"

namespace {

using test_support::run_panelhost;
using test_support::TempFolder;

using Row = std::vector<std::string>;

// The CSV as rows of fields; the sweeps here write no quoted field.
std::vector<Row> read_table(const std::filesystem::path& file)
{
    // A file that cannot be opened gives no rows, not an error, so callers check the row count
    // before they index.
    std::vector<Row> rows;
    std::ifstream    in(file);
    std::string      line;
    while (std::getline(in, line)) {
        Row                row;
        std::istringstream fields(line);
        // A comma at the very end of a line adds no empty last field, so such a row would come out
        // one field shorter than its header.
        std::string        field;
        while (std::getline(fields, field, ',')) row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

// Looks a column up by its header name, so that tests need not count fields. A missing name fails
// the test without stopping it, and the caller goes on with column 0.
std::size_t column(const Row& header, const std::string& name)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return i;
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// The attitude director, powered, across the bank range in 10-degree steps.
class attdir_bank_sweep : public testing::Test {
protected:
    // Runs again for each test of the fixture. A failed ASSERT here keeps the test body from
    // running, so the bodies can rely on a finished sweep and a table that is not empty.
    void SetUp() override
    {
        // The 13 steps include both ends, which leaves 12 gaps over 120 degrees: 10 degrees each.
        run = run_panelhost({"sweep", test_support::module_file("qlm_attdir"), "attdir", "bank", "-60", "60", "13",
                             "--out", "out", "--set", "adi_power", "1"},
                            {.from = folder.path()});
        ASSERT_EQ(run.status, 0) << run.err;
        rows = read_table(folder.path() / "out" / "sweep.csv");
        ASSERT_FALSE(rows.empty());
    }

    // A member and not a local of SetUp, since the sheet test reads out/sweep.png from it later.
    TempFolder           folder;
    test_support::Result run;
    std::vector<Row>     rows;
};

TEST_F(attdir_bank_sweep, the_table_has_a_header_and_one_row_a_step_with_a_group_for_every_element)
{
    ASSERT_EQ(rows.size(), 14u); // the header and 13 steps
    const Row& header = rows[0];
    // clang-format off
    const Row first = {"value", "passes", "settled", "e0_static_image_drawn", "e1_icon_drawn", "e1_icon_picture",
                       "e2_slider_drawn", "e2_slider_shift_x", "e2_slider_shift_y"};
    // clang-format on
    ASSERT_GE(header.size(), first.size());
    // The size check above keeps this range inside the header; only the leading fields are
    // compared.
    EXPECT_EQ(Row(header.begin(), header.begin() + first.size()), first);
    // The angle is the fourth field of a sprite's group, so three columns back must be the field
    // that opens the group.
    EXPECT_EQ(header[column(header, "e9_sprite_angle") - 3], "e9_sprite_drawn");
    EXPECT_EQ(header.back(), "e32_icon_picture"); // the chain's 33 elements, the DH lamp last
    // Starts past the header. Field 2 is the settled column.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].size(), header.size()) << "row " << r;
        EXPECT_EQ(rows[r][2], "yes") << "row " << r;
    }
}

TEST_F(attdir_bank_sweep, the_bank_pointer_turns_against_the_bank_step_by_step)
{
    const std::size_t angle = column(rows[0], "e9_sprite_angle");
    // With the header at row 0, a bank stands at row 1 + (bank + 60) / 10: bank 30 gives 1 + 9 =
    // 10.
    const struct {
        std::size_t row;
        const char* value;
        const char* angle; // degrees counterclockwise: the pointer turns against the bank
    } steps[] = {
        {1, "-60", "60"}, {4, "-30", "30"}, {7, "0", "0"}, {10, "30", "-30"}, {13, "60", "-60"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(rows[s.row][0], s.value);
        EXPECT_EQ(rows[s.row][angle], s.angle) << "at bank " << s.value;
    }
    // Covers the steps the list above leaves out: each angle must be strictly below the one
    // before. It starts at row 2 because row 1 has only the header above it, which is no number.
    for (std::size_t r = 2; r < rows.size(); ++r)
        EXPECT_LT(std::stod(rows[r][angle]), std::stod(rows[r - 1][angle])) << "row " << r;
}

TEST_F(attdir_bank_sweep, the_sheet_holds_every_step_four_to_a_row_under_its_label)
{
    const test_support::Picture sheet(folder.path() / "out" / "sweep.png");
    ASSERT_TRUE(sheet.ok());
    // The dial is 297 x 299; each cell adds a 16-pixel label band above it.
    EXPECT_EQ(sheet.width(), 4 * 297);
    // Thirteen pictures at four to a row need four rows, the last holding a single one: 4 x 315 =
    // 1260 pixels high.
    EXPECT_EQ(sheet.height(), 4 * (16 + 299));
}

// Two steps are just the two ends, 0 and 16384, so the second makes the needle travel the whole
// way and shows that a step runs on until the needle rests.
TEST(sweep, a_lagging_needle_takes_passes_until_it_stands_still)
{
    const TempFolder folder;
    const auto       run = run_panelhost(
              {"sweep", test_support::module_file("QR410_Instruments"), "Torque", "torque", "0", "16384", "2", "--out", "."},
              {.from = folder.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Row> rows = read_table(folder.path() / "sweep.csv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][0], "16384");
    EXPECT_GT(std::stoi(rows[2][1]), 18) << "a lag of 0.8 a pass is far from still after a second's passes";
    EXPECT_EQ(rows[2][2], "yes");
    // Compared as text, so both the resting angle and the way the number is written out must stay
    // the same to the last digit.
    EXPECT_EQ(rows[2][column(rows[0], "e1_needle_angle")], "167.30769230769226"); // 100 % torque
}

TEST(sweep, a_gauge_that_never_settles_is_marked_at_the_cap_and_said)
{
    // The text of Phased Gauge counts its passes: no two passes draw the same.
    const TempFolder folder;
    // The bank values only give the sweep something to step through; the gauge would go on
    // changing without them.
    const auto       run = run_panelhost(
              {"sweep", test_support::module_file("fixture"), "Phased Gauge", "bank", "0", "1", "2", "--out", "."},
              {.from = folder.path()});
    // Reaching the cap is reported but is no failure: the status stays 0 and the table is still
    // written.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Row> rows = read_table(folder.path() / "sweep.csv");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Row(rows[1].begin(), rows[1].begin() + 3), (Row{"0", "500", "no"}));
    EXPECT_EQ(Row(rows[2].begin(), rows[2].begin() + 3), (Row{"1", "500", "no"}));
    // One line gathers every unsettled step, with the values joined by a comma, instead of a line
    // for each.
    EXPECT_EQ(run.err, "panelhost: sweep: Phased Gauge had not settled after 500 passes at bank 0, 1\n");
}

TEST(sweep, refuses_what_it_cannot_sweep_before_writing_anything)
{
    const std::string attdir = test_support::module_file("qlm_attdir");
    // Status 2 goes with arguments that are missing or malformed, status 1 with a well-formed line
    // whose gauge or variable name is unknown.
    const struct {
        std::vector<std::string> args;
        int                      status; // a wrong command line, or a sweep that cannot run
        const char*              message;
    } cases[] = {
        {{attdir, "attdir", "bank", "-60", "60"},
         2,
         "sweep: needs MODULE_FILE GAUGE VARIABLE FROM TO STEPS (see 'panelhost sweep --help')"},
        {{attdir, "attdir", "bank", "-60", "60", "13"}, 2, "sweep: needs --out DIR"},
        {{attdir, "attdir", "bank", "-60", "60", "0", "--out", "out"},
         2,
         "sweep: STEPS is a whole number from 1 to 100, not '0'"},
        {{attdir, "attdir", "bank", "-60", "60", "2.5", "--out", "out"},
         2,
         "sweep: STEPS is a whole number from 1 to 100, not '2.5'"},
        {{attdir, "attdir", "bank", "nan", "60", "2", "--out", "out"},
         2,
         "sweep: FROM and TO: not a finite number 'nan'"},
        {{attdir, "adi", "bank", "-60", "60", "2", "--out", "out"}, 1, "sweep: unknown gauge 'adi'"},
        {{attdir, "attdir", "bnak", "-60", "60", "2", "--out", "out"},
         1,
         "sweep: unknown variable 'bnak'; did you mean 'bank'?"},
        {{attdir, "attdir", "bank", "-60", "60", "2", "--out", "out", "--set", "adi_power"},
         2,
         "sweep: --set needs a variable and a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new folder for each case, so an out folder made by one could not be blamed on the
        // next.
        const TempFolder         folder;
        std::vector<std::string> args = {"sweep"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = run_panelhost(args, {.from = folder.path()});
        EXPECT_EQ(run.status, c.status);
        // The whole of standard error is compared, so a refusal is this single line and nothing
        // else.
        EXPECT_EQ(run.err, "panelhost: " + std::string(c.message) + "\n");
        // Tells most in the cases that pass --out out: even a name that turns out to be unknown
        // must be refused before the folder is made.
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
    }
}

} // namespace
