// The reporting-point file: line classes, cuts, the 100-byte line buffer,
// CR-LF files, full tables, missing coordinates, the missing file, a file of
// that name that is none, and the bound on reading.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kvx/reporting_file.h"
#include "tests/kvx/working_folder.h"

namespace {

using namespace kvx;

// Loads the text as the file and returns what ftell says afterwards.
long load_text(const std::string& text)
{
    // tmpfile opens in binary update mode, so CR-LF pairs reach the loader as written on all
    // platforms.
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    // An update stream must be repositioned between writing and reading. This also puts the loader
    // at the first byte.
    std::rewind(file);
    load_reporting_points_from(file);
    // The loader leaves the stream open, so the position can still be asked for and closing it is
    // this function's job. The test of the 101st airfield line uses the position to see how far
    // reading went.
    const long position = std::ftell(file);
    std::fclose(file);
    return position;
}

// Takes the whole slot, bytes after the first zero included, so leftovers of an earlier code would
// show. name() below stops at the first zero instead.
std::string code(int a) { return std::string(airfield_code[a], slot_size); }
std::string name(int a, int p) { return point_name[a][p]; }

// A code slot as it must be: the given bytes, then zeros to the end.
std::string code_slot(const std::string& bytes) { return bytes + std::string(slot_size - bytes.size(), '\0'); }

struct ExpectedPoint {
    const char* name;
    float       lat;
    float       lon;
};

// An airfield with an empty point list expects last_point to be -1.
struct ExpectedAirfield {
    std::string                code; // the full 20-byte slot is compared
    std::vector<ExpectedPoint> points;
};

// A file's text and the complete tables it must produce; an empty airfield list expects
// last_airfield to be -1.
struct FileCase {
    const char*                   label;
    std::string                   text;
    std::vector<ExpectedAirfield> airfields;
};

// Compares the module's tables with the expected ones up to the last used index. Slots beyond that
// are not looked at, so tests that care about them check them separately.
void expect_tables(const FileCase& c)
{
    SCOPED_TRACE(c.label);
    // The tables hold the index of the last entry, not a count. A mismatch ends this function at
    // once, so the loop does not go on to compare entries that were not loaded.
    ASSERT_EQ(last_airfield, int(c.airfields.size()) - 1);
    for (int a = 0; a < int(c.airfields.size()); ++a) {
        const auto& want = c.airfields[std::size_t(a)];
        EXPECT_EQ(code(a), code_slot(want.code)) << "airfield " << a;
        ASSERT_EQ(last_point[a], int(want.points.size()) - 1) << "airfield " << a;
        for (int p = 0; p < int(want.points.size()); ++p) {
            const auto& pt = want.points[std::size_t(p)];
            EXPECT_EQ(name(a, p), pt.name) << "airfield " << a << " point " << p;
            // Exact comparison works because the stored value is the float nearest to the decimal
            // in the file, just as the literal 50.1f is.
            EXPECT_EQ(point_lat[a][p], pt.lat) << "airfield " << a << " point " << p;
            EXPECT_EQ(point_lon[a][p], pt.lon) << "airfield " << a << " point " << p;
        }
    }
    // A load clears the pending flag whatever it found, an empty file and a missing one included.
    EXPECT_FALSE(load_pending);
}

// A code is the four bytes after "A:", whatever they are, so "A:EDF" takes its newline as the
// fourth. A line that begins with a space is a comment even between a name and its latitude, while
// one that begins with a tab is read as a coordinate. A line of a single character counts as
// blank, which is why a lone X at the end of the file makes no point.
TEST(reporting_file, line_classes_fill_the_tables)
{
    // clang-format off
    const std::vector<FileCase> cases = {
        {"airfield with one point",
         "A:EDDF Frankfurt\nNOVEMBER\n50.1\n-8.6\n",
         {{"EDDF", {{"NOVEMBER", 50.1f, -8.6f}}}}},
        {"comments and blank lines anywhere, also inside a point",
         "; top\n\nA:EDDF\n// c\nNOVEMBER 1\n 50.9 is a comment\n\n50.1\n;x\n-8.6\n\n",
         {{"EDDF", {{"NOVEMBER 1", 50.1f, -8.6f}}}}},
        {"names may hold spaces and any text",
         "A:EDFE\nSIERRA 1 (W of twr)\n49.9\n-8.6\n",
         {{"EDFE", {{"SIERRA 1 (W of twr)", 49.9f, -8.6f}}}}},
        {"a name of 30 characters keeps its first 19",
         "A:EDFM\nABCDEFGHIJKLMNOPQRSTUVWXYZ0123\n1\n2\n",
         {{"EDFM", {{"ABCDEFGHIJKLMNOPQRS", 1.0f, 2.0f}}}}},
        {"a three-letter code takes the newline along",
         "A:EDF\nX1\n1\n2\n",
         {{"EDF\n", {{"X1", 1.0f, 2.0f}}}}},
        {"a code cut by the end of the file has no stale bytes",
         "A:EDDF\nLONGER NAME LINE\n1\n2\nA:E",
         {{"EDDF", {{"LONGER NAME LINE", 1.0f, 2.0f}}}, {"E", {}}}},
        {"the bare A: line gives a code of its newline alone",
         "A:\nP\n1\n2\n",
         {{"\n", {{"P", 1.0f, 2.0f}}}}},
        {"a lower-case a: line is a name",
         "A:EDDF\na:EDFE\n1\n2\n",
         {{"EDDF", {{"a:EDFE", 1.0f, 2.0f}}}}},
        {"coordinates: N50.1 gives 0, 50.1 deg gives 50.1, a tab is skipped",
         "A:EDDF\nP\nN50.1\n\t-8.5\nQ\n50.1 deg\n-8.5E\n",
         {{"EDDF", {{"P", 0.0f, -8.5f}, {"Q", 50.1f, -8.5f}}}}},
        {"no inf, nan or hex numbers",
         "A:EDDF\nP\ninfinity\nnan\nQ\n0x1A\n-0x10p2\n",
         {{"EDDF", {{"P", 0.0f, 0.0f}, {"Q", 0.0f, -0.0f}}}}},
        {"beyond the float range held at the float's ends",
         "A:EDDF\nP\n1e39\n-1e400\nQ\n1e-400\n3.5e38\n",
         {{"EDDF", {{"P", FLT_MAX, -FLT_MAX}, {"Q", 0.0f, FLT_MAX}}}}},
        {"a missing longitude stays at the marker",
         "A:EDDF\nP\n50.1\nA:EDFE\nQ\n",
         {{"EDDF", {{"P", 50.1f, 200.0f}}}, {"EDFE", {{"Q", 200.0f, 200.0f}}}}},
        {"an airfield without points",
         "A:EDDF\nA:EDFE\nP\n1\n2\n",
         {{"EDDF", {}}, {"EDFE", {{"P", 1.0f, 2.0f}}}}},
        {"one character at the end of the file is a blank line",
         "A:EDDF\nX",
         {{"EDDF", {}}}},
        {"data lines before the first airfield write nothing",
         "STRAY\n1\n2\nA:EDDF\nP\n3\n4\n",
         {{"EDDF", {{"P", 3.0f, 4.0f}}}}},
        {"no airfield line at all",
         "P\n50.1\n-8.6\n",
         {}},
        {"an empty file",
         "",
         {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The cases share the module's global tables, so each one also relies on the load clearing
        // what the case before it filled.
        load_text(c.text);
        expect_tables(c);
    }
}

TEST(reporting_file, unsupplied_slots_of_an_airfield_hold_the_marker_and_no_name)
{
    load_text("A:EDDF\nP\n1\n2\n");
    // Slot 0 holds the point P; the rest of the airfield's slots were prepared when its line was
    // read but never filled.
    for (int p = 1; p < max_points; ++p) {
        EXPECT_EQ(point_lat[0][p], 200.0f) << p;
        EXPECT_EQ(point_lon[0][p], 200.0f) << p;
        EXPECT_EQ(std::string(point_name[0][p], slot_size), std::string(slot_size, '\0')) << p;
    }
    // Beyond the loaded airfield everything is as at module start.
    EXPECT_EQ(code(1), std::string(slot_size, '\0'));
    // The 200 marker is put only into airfields that the file names. Airfield 1 was not reached,
    // so its coordinates are 0 and not 200.
    EXPECT_EQ(point_lat[1][0], 0.0f);
    EXPECT_EQ(point_lon[1][0], 0.0f);
}

TEST(reporting_file, a_new_load_starts_from_empty_tables)
{
    load_text("A:EDDF\nP\n1\n2\nA:EDFE\nQ\n3\n4\n");
    // The second file is shorter than the first, so airfield 1 would still show EDFE and its point
    // Q if the load merely wrote over the old entries.
    load_text("A:EDFM\nR\n5\n6\n");
    expect_tables({"second load", "", {{"EDFM", {{"R", 5.0f, 6.0f}}}}});
    EXPECT_EQ(code(1), std::string(slot_size, '\0'));
    EXPECT_EQ(name(1, 0), "");
    EXPECT_EQ(point_lat[1][0], 0.0f);
}

TEST(reporting_file, line_of_150_characters_is_read_as_99_then_51)
{
    // The name line runs on for 150 characters; its last 51 stand where the
    // latitude belongs, so they are read as the latitude.
    const std::string first_99 = std::string("N").append(98, 'x');
    // 4 + 47 = 51 characters. The 100-byte buffer holds 99 characters and a closing zero, so the
    // next read starts exactly at "12.5", and the number ends at the first y.
    const std::string rest_51  = std::string("12.5").append(47, 'y');
    load_text("A:EDDF\n" + first_99 + rest_51 + "\n-8.0\n");
    expect_tables({"long line", "", {{"EDDF", {{"Nxxxxxxxxxxxxxxxxxx", 12.5f, -8.0f}}}}});
}

struct LineCase {
    const char*              label;
    std::string              input;
    std::vector<std::string> lines; // what each read gives, until the end
};

// The carriage return of a CR-LF pair is dropped before it counts against the room: 98 characters,
// CR and LF come out as 99 and fit. With 99 characters the buffer is already full, and the newline
// comes alone in the next read.
TEST(reporting_file, line_reader_reads_as_text_mode_fgets_with_100_bytes)
{
    const std::string x98(98, 'x'), x99(99, 'x');
    // clang-format off
    const std::vector<LineCase> cases = {
        {"LF lines", "ab\ncd\n", {"ab\n", "cd\n"}},
        {"CR-LF lines", "ab\r\ncd\r\n", {"ab\n", "cd\n"}},
        {"a lone CR stays a character", "a\rb\r\n\r", {"a\rb\n", "\r"}},
        {"CR CR LF keeps the first CR", "a\r\r\n", {"a\r\n"}},
        {"the last line without newline", "ab\ncd", {"ab\n", "cd"}},
        {"150 characters read as 99 and 51", std::string(99, 'a') + std::string(51, 'b') + "\n",
         {std::string(99, 'a'), std::string(51, 'b') + "\n"}},
        {"98 characters and CR-LF fit in one read", x98 + "\r\nz\n", {x98 + "\n", "z\n"}},
        {"99 characters and CR-LF leave the newline for the next read", x99 + "\r\nz\n", {x99, "\n", "z\n"}},
        {"an empty file", "", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(c.input.data(), 1, c.input.size(), file);
        std::rewind(file);
        std::vector<std::string> got;
        char                     buffer[100];
        // The reader returns the number of characters stored, and 0 at the end of the file, which
        // ends the loop. A blank line still returns 1 for its newline.
        while (const std::size_t n = read_text_line(file, buffer, sizeof buffer)) {
            EXPECT_EQ(buffer[n], '\0');
            // Built from the returned length and not from the closing zero, so the comparison
            // covers exactly the characters the reader counted.
            got.emplace_back(buffer, n);
        }
        std::fclose(file);
        EXPECT_EQ(got, c.lines);
    }
}

// Every table of the module, as bytes, for comparing two loads.
std::string table_bytes()
{
    // Raw bytes are compared so that differences the accessors hide also count: leftovers behind a
    // name's closing zero, or the sign of a zero coordinate.
    std::string s;
    auto        add = [&s](const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); };
    add(&last_airfield, sizeof last_airfield);
    add(airfield_code, sizeof airfield_code);
    add(last_point, sizeof last_point);
    add(point_name, sizeof point_name);
    add(point_lat, sizeof point_lat);
    add(point_lon, sizeof point_lon);
    return s;
}

TEST(reporting_file, crlf_file_loads_exactly_as_the_lf_file)
{
    // The file mixes comments, blank lines, a three-letter code and a line of 120 characters. That
    // last one is cut into 99 and 21, so its line end falls into the second read.
    const std::string lf =
        "; demo\n\nA:EDDF Frankfurt\nNOVEMBER\n50.1650\n-8.6330\n"
        "SIERRA 1\n49.98\n-8.55\n\n"
        "A:EDF\nECHO\n 49.9 comment\n49.96\n-8.74\n"
        "// end\nA:EDFM\n" +
        std::string(120, 'L') + "\n1\n2\n";
    // Turns each LF into CR-LF and copies the other characters, so the two texts differ in nothing
    // but their line ends.
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    load_text(lf);
    // The copy has to be taken before the next load, which overwrites the same tables.
    const std::string from_lf = table_bytes();
    ASSERT_EQ(last_airfield, 2);
    EXPECT_EQ(code(1), code_slot("EDF\n"));
    EXPECT_EQ(name(0, 0), "NOVEMBER");

    load_text(crlf);
    // The three-letter code takes the character after it along. In the CR-LF file this must still
    // be the newline and not the carriage return.
    EXPECT_EQ(code(1), code_slot("EDF\n"));
    EXPECT_EQ(name(0, 1), "SIERRA 1");
    // EXPECT_TRUE on the comparison keeps the whole tables, mostly zero bytes, out of the failure
    // message.
    EXPECT_TRUE(table_bytes() == from_lf) << "the CR-LF file loads other tables";
}

// n points named P0, P1, ... with latitude n.5 and longitude -n.
std::string points(int first, int count)
{
    std::string s;
    // For i = 3 this appends the lines P3, 3.5 and -3, so a point's number can be recognised in
    // its name and in both coordinates.
    for (int i = first; i < first + count; ++i) {
        const std::string n = std::to_string(i);
        s.append("P").append(n).append("\n").append(n).append(".5\n-").append(n).append("\n");
    }
    return s;
}

TEST(reporting_file, full_airfield_drops_the_51st_point_with_its_coordinates)
{
    load_text("A:EDDF\n" + points(0, 51) + "A:EDFE\n" + points(100, 1));
    ASSERT_EQ(last_airfield, 1);
    // 51 points were offered and indices 0 to 49 are filled.
    EXPECT_EQ(last_point[0], 49);
    EXPECT_EQ(name(0, 49), "P49");
    EXPECT_EQ(point_lat[0][49], 49.5f);
    EXPECT_EQ(point_lon[0][49], -49.0f);
    for (int p = 0; p < max_points; ++p) EXPECT_NE(name(0, p), "P50") << p;
    // If only the dropped point's name line were skipped, its latitude line would be taken for the
    // next name, and "50.5" would appear in a slot.
    for (int p = 0; p < max_points; ++p) EXPECT_NE(name(0, p), "50.5") << p;
    // The next airfield starts afresh.
    EXPECT_EQ(last_point[1], 0);
    EXPECT_EQ(name(1, 0), "P100");
    EXPECT_EQ(point_lat[1][0], 100.5f);
    EXPECT_EQ(point_lon[1][0], -100.0f);
}

TEST(reporting_file, airfield_line_101_ends_reading_with_99_as_last)
{
    std::string text;
    // Adding 1000 and cutting the first digit pads the number to three places: 7 becomes 1007,
    // then 007, giving the four-byte code F007.
    for (int a = 0; a < 100; ++a)
        text += "A:F" + std::to_string(1000 + a).substr(1) + "\nP" + std::to_string(a) + "\n1\n2\n";
    // Ends with the line after the 101st airfield line, so its length is the position where
    // reading must stop.
    const std::string through_101st = text + "A:LATE\nDROPPED\n";
    const long        position      = load_text(through_101st + "AFTER\n1\n2\nMORE\n");
    ASSERT_EQ(last_airfield, 99);
    EXPECT_EQ(code(0), code_slot("F000"));
    EXPECT_EQ(code(99), code_slot("F099"));
    EXPECT_EQ(name(99, 0), "P99");
    // Airfield 99 keeps its single point: DROPPED, the line after the surplus airfield, is not
    // added to it as a name.
    EXPECT_EQ(last_point[99], 0);
    // One more line is read after the 101st airfield line, and no more.
    EXPECT_EQ(position, long(through_101st.size()));
}

// The counterpart of the test above: with no 101st airfield line, reading goes to the end of the
// file and the last entry is complete.
TEST(reporting_file, exactly_100_airfields_are_all_loaded)
{
    std::string text;
    for (int a = 0; a < 100; ++a) text += "A:K" + std::to_string(100 + a).substr(1) + "X\nP\n1\n2\n";
    load_text(text);
    ASSERT_EQ(last_airfield, 99);
    EXPECT_EQ(code(99), code_slot("K99X"));
    EXPECT_EQ(last_point[99], 0);
}

struct NumberCase {
    const char* line;
    double      value;
};

// The longest valid number at the start of the line counts and the rest is ignored. An exponent
// without digits is left out, so "1e+" is 1, a comma ends the number, so "50,1" is 50, and "12x34"
// is 12. A line that does not start with a number gives 0. The zero with a huge exponent stays 0,
// as no exponent can scale it up.
TEST(reporting_file, coordinate_lines_follow_the_decimal_grammar)
{
    // clang-format off
    const std::vector<NumberCase> cases = {
        {"50.1\n", 50.1},         {"-8.5\n", -8.5},      {"+7.25\n", 7.25},
        {"\t 49.5\n", 49.5},      {".5\n", 0.5},         {"5.\n", 5.0},
        {"1e2\n", 100.0},         {"2.5E-1\n", 0.25},    {"1e+1x\n", 10.0},
        {"1e\n", 1.0},            {"1e+\n", 1.0},        {"3.e1\n", 30.0},
        {"50.1 deg\n", 50.1},     {"50,1\n", 50.0},      {"--5\n", 0.0},
        {"N50.1\n", 0.0},         {".\n", 0.0},          {"-\n", 0.0},
        {"inf\n", 0.0},           {"-infinity\n", 0.0},  {"nan\n", 0.0},
        {"0x1A\n", 0.0},          {"0X1p3\n", 0.0},      {"12x34\n", 12.0},
        {"0.000e99999999999999999999\n", 0.0},
        {"", 0.0},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(parse_coordinate(c.line), c.value) << '"' << c.line << '"';

    // Out of the double range: infinity above, zero below, as strtod gives.
    EXPECT_EQ(parse_coordinate("1e400"), HUGE_VAL);
    // The exponent has more digits than a 64-bit integer can hold, so reading it must not wrap
    // round and turn the overflow into a small number.
    EXPECT_EQ(parse_coordinate("-123456e99999999999999999999"), -HUGE_VAL);
    EXPECT_EQ(parse_coordinate("0.0001e-400"), 0.0);
    // Negative zero compares equal to zero, so the kept sign has to be asked for with signbit.
    EXPECT_TRUE(std::signbit(parse_coordinate("-1e-400")));
}

// Values beyond the float range, infinities included, are held at plus or minus FLT_MAX; those
// inside it become the nearest float.
TEST(reporting_file, stored_coordinates_stay_finite)
{
    // clang-format off
    const std::vector<std::pair<double, float>> cases = {
        {HUGE_VAL, FLT_MAX}, {-HUGE_VAL, -FLT_MAX}, {1e39, FLT_MAX}, {-1e300, -FLT_MAX},
        {double(FLT_MAX), FLT_MAX}, {50.25, 50.25f}, {-8.5, -8.5f}, {0.0, 0.0f},
    };
    // clang-format on
    for (const auto& [in, out] : cases) EXPECT_EQ(to_stored_coordinate(in), out) << in;
}

// Runs the body in a fresh folder as the working directory.
using working_folder = kvx_test::working_folder;

TEST_F(working_folder, missing_file_gives_the_fallback_entry)
{
    // Fills two airfields first, so the test also shows that the fallback entry replaces the old
    // tables and does not merely overwrite slot 0.
    load_text("A:EDDF\nP\n1\n2\nA:EDFE\n");
    // Raised by hand because expect_tables wants the flag down afterwards, and the load above has
    // already lowered it.
    load_pending = true;
    load_reporting_points();
    expect_tables({"missing file", "", {{"FILE", {{"NOT FOUND", 0.0f, 0.0f}}}}});
    EXPECT_EQ(code(1), std::string(slot_size, '\0'));
}

TEST_F(working_folder, file_is_read_by_its_bare_name_in_the_working_directory)
{
    {
        std::ofstream("kvx.dat", std::ios::binary) << "A:EDDS Stuttgart\r\nNOVEMBER\r\n48.78\r\n-9.21\r\n";
    }
    // Where file names tell case apart (Linux), a file named in other case
    // is not the one read; where they do not (Windows), it is the same file.
    if (!std::filesystem::exists("KVX.DAT")) std::ofstream("KVX.DAT", std::ios::binary) << "A:WRNG\nP\n1\n2\n";
    load_pending = true;
    load_reporting_points();
    expect_tables({"kvx.dat", "", {{"EDDS", {{"NOVEMBER", 48.78f, -9.21f}}}}});
}

TEST_F(working_folder, anything_but_a_regular_file_of_that_name_counts_as_missing)
{
    // None of these may be read: a folder reads as nothing, /dev/null as an
    // empty file, /dev/zero without end, and a FIFO blocks while its writer
    // stays (here the test holds one, with a whole airfield in the pipe).
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. One that opens a
        // descriptor hands it back through held for the loop to close.
        void (*make)(int& held);
    };
    // clang-format off
    const Case cases[] = {
        {"a folder", [](int&) { std::filesystem::create_directory("kvx.dat"); }},
#if !defined(_WIN32) // devices, FIFOs and links are this platform's own
        {"a link to /dev/null", [](int&) { std::filesystem::create_symlink("/dev/null", "kvx.dat"); }},
        {"a link to /dev/zero", [](int&) { std::filesystem::create_symlink("/dev/zero", "kvx.dat"); }},
        {"a FIFO with a writer", [](int& held) {
             ASSERT_EQ(::mkfifo("kvx.dat", 0600), 0);
             // Opening a FIFO for reading and writing succeeds on Linux without waiting for a
             // partner. As this descriptor can write, a reader would never see the end of the file
             // while it is open.
             held = ::open("kvx.dat", O_RDWR | O_NONBLOCK);
             ASSERT_GE(held, 0);
             const char text[] = "A:FIFO\nPIPE\n1\n2\n";
             // The closing zero of the array is left out of the write and of the expected count.
             ASSERT_EQ(::write(held, text, sizeof text - 1), ssize_t(sizeof text - 1));
         }},
#endif
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays -1 in the cases that open nothing, so the close below is skipped for them.
        int held = -1;
        c.make(held);
        load_pending = true;
        load_reporting_points();
        expect_tables({c.what, "", {{"FILE", {{"NOT FOUND", 0.0f, 0.0f}}}}});
#if !defined(_WIN32)
        if (held >= 0) ::close(held);
#endif
        // Each case creates the same name, so it must be free again for the next one. For a link
        // this removes the link and leaves its target alone.
        std::filesystem::remove("kvx.dat");
    }
#if !defined(_WIN32)
    // A link to a regular file is that file.
    {
        std::ofstream("real.dat", std::ios::binary) << "A:LINK\nLINKED\n1\n2\n";
    }
    // The target is a relative name, which is resolved from the folder that holds the link.
    std::filesystem::create_symlink("real.dat", "kvx.dat");
    load_pending = true;
    load_reporting_points();
    expect_tables({"a link to a file", "", {{"LINK", {{"LINKED", 1.0f, 2.0f}}}}});
#endif
}

TEST_F(working_folder, reading_stops_at_a_bound_that_a_real_file_never_reaches)
{
    // An airfield, then more than 5.7 million characters that a real file
    // never holds, then another airfield that is not reached.
    const std::string early = "A:EARL\nP\n1\n2\n";
    const std::string late  = "A:LATE\nQ\n3\n4\n";
    std::string       comments;
    // A line has 1 + 97 + 1 = 99 characters, so 60000 of them make 5940000, and each fits into a
    // single read.
    for (int i = 0; i < 60000; ++i) comments += ";" + std::string(97, 'x') + "\n";
    struct Case {
        const char* what;
        void (*make)(const std::string& early, const std::string& middle, const std::string& late);
        // Refers to the string built above instead of copying nearly 6 MB; that string outlives
        // the table.
        const std::string& middle;
    };
    // clang-format off
    const Case cases[] = {
        {"comment lines", [](const std::string& e, const std::string& m, const std::string& l) {
             std::ofstream("kvx.dat", std::ios::binary) << e << m << l;
         }, comments},
        {"64 MB of NUL bytes (sparse)", [](const std::string& e, const std::string&, const std::string& l) {
             { std::ofstream("kvx.dat", std::ios::binary) << e; }
             // Growing the file fills it with zero bytes: 64 << 20 is 67108864. The data added
             // next starts with a newline, so the late airfield line stands at the start of its
             // own line.
             std::filesystem::resize_file("kvx.dat", 64u << 20);
             std::ofstream("kvx.dat", std::ios::binary | std::ios::app) << "\n" << l;
         }, comments},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(early, c.middle, late);
        load_pending = true;
        load_reporting_points();
        // Stopping at the bound is not treated as a failure: what was read before it is kept, and
        // no fallback entry takes its place.
        expect_tables({c.what, "", {{"EARL", {{"P", 1.0f, 2.0f}}}}});
    }
    // Full tables with every line at its longest and comments between fit.
    std::string       full;
    const std::string padding(80, ' ');
    for (int a = 0; a < max_airfields; ++a) {
        // 6 + 92 characters and the newline fill one read of 99. The codes repeat after ten
        // airfields, and all 100 are still stored, because equal codes are not merged.
        full += "A:F" + std::to_string(a % 10) + "XX" + std::string(92, '-') + "\n";
        // The three lines of a point have 99 characters before their newline, so the newline
        // arrives in a read of its own and is skipped as a blank line. This doubles the number of
        // reads, the worst case for the bound. The whole file comes to 100 * (99 + 50 * 300 + 100)
        // = 1519900 characters.
        for (int p = 0; p < max_points; ++p)
            full += "POINT" + std::string(94, 'p') + "\n" + "1.5" + std::string(96, '0') + "\n" + "-2" +
                    std::string(97, ' ') + "\n";
        full += ";" + std::string(98, 'c') + "\n";
    }
    {
        std::ofstream("kvx.dat", std::ios::binary) << full;
    }
    load_pending = true;
    load_reporting_points();
    EXPECT_EQ(last_airfield, max_airfields - 1);
    EXPECT_EQ(last_point[max_airfields - 1], max_points - 1);
    // The very last coordinate of the last point is in place, so the bound did not cut the file
    // short.
    EXPECT_EQ(point_lon[max_airfields - 1][max_points - 1], -2.0f);
}

TEST(reporting_file, null_file_stands_for_a_missing_file)
{
    // No file is opened here, so the fallback entry can be checked without a working folder.
    load_reporting_points_from(nullptr);
    expect_tables({"null file", "", {{"FILE", {{"NOT FOUND", 0.0f, 0.0f}}}}});
}

} // namespace
