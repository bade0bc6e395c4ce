// reporting_file.cpp - reads "kvx.dat" into the reporting-point tables.
#include "kvx/reporting_file.h"

#include "host/data_file.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace kvx {

int32_t last_airfield = -1;
char    airfield_code[max_airfields][slot_size];
int32_t last_point[max_airfields];
char    point_name[max_airfields][max_points][slot_size];
float   point_lat[max_airfields][max_points];
float   point_lon[max_airfields][max_points];
bool    load_pending = true;

namespace {

constexpr const char* file_name        = "kvx.dat";
constexpr std::size_t line_buffer_size = 100; // at most 99 characters a line
constexpr std::size_t code_length      = 4;   // "A:" and then the code
constexpr std::size_t name_length      = slot_size - 1;

// Reading stops after this many characters, so that a file of gigabytes
// cannot stall the frame that loads it: every line of full tables at its
// longest (an airfield line and three lines a point), and a few megabytes of
// comments and blank lines besides. A real file never comes near it.
constexpr std::size_t full_tables_characters =
    std::size_t(max_airfields) * (1 + 3 * max_points) * (line_buffer_size - 1);
constexpr std::size_t slack_characters    = 4u << 20;
constexpr std::size_t max_file_characters = full_tables_characters + slack_characters;

enum class LineClass { comment, blank, airfield, data };

// What the next data line of a point is.
enum class ReaderState { name, latitude, longitude };

LineClass classify(const char* line)
{
    if (line[0] == ';' || line[0] == ' ') return LineClass::comment;
    if (line[0] == '/' && line[1] == '/') return LineClass::comment;
    if (std::strlen(line) <= 1) return LineClass::blank; // the newline alone, or one character at the end
    if (line[0] == 'A' && line[1] == ':') return LineClass::airfield;
    return LineClass::data;
}

// Back to the values at module start: no airfield, every slot zero.
void clear_tables()
{
    last_airfield = -1;
    std::memset(airfield_code, 0, sizeof airfield_code);
    std::memset(last_point, 0, sizeof last_point);
    std::memset(point_name, 0, sizeof point_name);
    for (int a = 0; a < max_airfields; ++a) {
        for (int p = 0; p < max_points; ++p) {
            point_lat[a][p] = 0.0f;
            point_lon[a][p] = 0.0f;
        }
    }
}

// A new airfield: the four bytes after "A:" as they stand, but never past
// the end of a shorter line; all its points unnamed and at the marker.
void start_airfield(const char* line)
{
    ++last_airfield;
    if (last_airfield >= max_airfields) return; // one too many: dropped
    const int a = last_airfield;
    for (std::size_t i = 0; i < code_length && line[2 + i] != '\0'; ++i) airfield_code[a][i] = line[2 + i];
    for (int p = 0; p < max_points; ++p) {
        point_lat[a][p] = missing_coordinate;
        point_lon[a][p] = missing_coordinate;
        std::memset(point_name[a][p], 0, slot_size);
    }
    last_point[a] = -1;
}

// The name is the line without its newline, cut to 19 characters.
void store_name(char* slot, const char* line)
{
    std::memset(slot, 0, slot_size);
    for (std::size_t i = 0; i < name_length && line[i] != '\0' && line[i] != '\n'; ++i) slot[i] = line[i];
}

void read_file(std::FILE* file)
{
    char        line[line_buffer_size];
    ReaderState state      = ReaderState::name;
    std::size_t characters = 0;
    for (std::size_t n; (n = read_text_line(file, line, sizeof line)) != 0;) {
        if (last_airfield >= max_airfields) break; // the line after the 101st airfield line ends reading
        characters += n;
        if (characters > max_file_characters) break;
        switch (classify(line)) {
        case LineClass::comment:
        case LineClass::blank: break;
        case LineClass::airfield:
            start_airfield(line);
            state = ReaderState::name;
            break;
        case LineClass::data: {
            if (last_airfield < 0 || last_airfield >= max_airfields) break; // belongs to no airfield
            const int a = last_airfield;
            switch (state) {
            case ReaderState::name:
                if (last_point[a] >= max_points - 1) break; // the airfield is full
                ++last_point[a];
                store_name(point_name[a][last_point[a]], line);
                state = ReaderState::latitude;
                break;
            case ReaderState::latitude:
                point_lat[a][last_point[a]] = to_stored_coordinate(parse_coordinate(line));
                state                       = ReaderState::longitude;
                break;
            case ReaderState::longitude:
                point_lon[a][last_point[a]] = to_stored_coordinate(parse_coordinate(line));
                state                       = ReaderState::name;
                break;
            }
            break;
        }
        }
    }
    if (last_airfield >= max_airfields) last_airfield = max_airfields - 1;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The decimal exponent of the leading significant digit of a number in the
// grammar of parse_coordinate (its exponent held within +-10^15), for
// telling an overflow from an underflow.
long long leading_exponent(const char* digits, const char* end)
{
    long long   exponent   = -1;
    bool        seen_point = false, seen_digit = false;
    const char* p = digits;
    for (; p < end && (is_digit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            seen_point = true;
        } else if (seen_digit) {
            if (!seen_point) ++exponent;
        } else if (*p != '0') {
            seen_digit = true;
            if (!seen_point) exponent = 0;
        } else if (seen_point) {
            --exponent;
        }
    }
    if (!seen_digit) return -1; // all zeros: the number is zero, never an overflow
    constexpr long long limit = 1000000000000000LL;
    long long           e     = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        for (; p < end && is_digit(*p); ++p)
            if (e < limit) e = e * 10 + (*p - '0');
        if (negative) e = -e;
    }
    return exponent + e;
}

} // namespace

std::size_t read_text_line(std::FILE* file, char* buffer, std::size_t size)
{
    if (size == 0) return 0;
    std::size_t n = 0;
    while (n + 1 < size) {
        int c = std::getc(file);
        if (c == EOF) break;
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, file);
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (std::ferror(file)) n = 0;
    buffer[n] = '\0';
    return n;
}

double parse_coordinate(const char* line)
{
    const char* p = line;
    while (is_space(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    const char* digits    = p;
    bool        any_digit = false;
    while (is_digit(*p)) {
        ++p;
        any_digit = true;
    }
    if (*p == '.') {
        ++p;
        while (is_digit(*p)) {
            ++p;
            any_digit = true;
        }
    }
    if (!any_digit) return 0.0;
    const char* end = p;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (is_digit(*q)) {
            while (is_digit(*q)) ++q;
            end = q;
        }
    }

    // from_chars takes no '+', and stops nowhere inside [digits, end).
    double                       magnitude = 0.0;
    const std::from_chars_result r         = std::from_chars(digits, end, magnitude, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) magnitude = leading_exponent(digits, end) >= 0 ? HUGE_VAL : 0.0;
    else if (r.ec != std::errc()) magnitude = 0.0;
    return negative ? -magnitude : magnitude;
}

float to_stored_coordinate(double value)
{
    if (value > double(FLT_MAX)) return FLT_MAX;
    if (value < -double(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(value); // NaN cannot come from the file; it would stay NaN
}

void load_missing_file_entry()
{
    last_airfield = 0;
    std::memset(airfield_code[0], 0, slot_size);
    std::memcpy(airfield_code[0], "FILE", 4);
    last_point[0] = 0;
    std::memset(point_name[0][0], 0, slot_size);
    std::memcpy(point_name[0][0], "NOT FOUND", 9);
    point_lat[0][0] = 0.0f;
    point_lon[0][0] = 0.0f;
}

void load_reporting_points_from(std::FILE* file)
{
    clear_tables();
    if (file == nullptr) load_missing_file_entry();
    else read_file(file);
    load_pending = false;
}

void load_reporting_points()
{
    // Binary mode: read_text_line takes the CR of a CR-LF pair itself, so a
    // file saved on either kind of system reads alike everywhere. Anything
    // but a regular file of that name (a FIFO, a device, a folder) counts as
    // missing: it could block the open or never end.
    std::FILE* file = gauge_platform::open_regular_file(file_name);
    load_reporting_points_from(file);
    if (file != nullptr) std::fclose(file);
}

} // namespace kvx
