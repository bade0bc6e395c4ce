// reporting_file.h - the reporting-point tables of KVX and their loader.
//
// The pilot's reporting points come from one plain-text file, "kvx.dat", in
// the working directory of the simulator. It is read once per module
// lifetime into fixed tables of up to 100 airfields with up to 50 named
// points each; nothing is allocated.
//
// The file, line by line (a CR before the LF belongs to the line end):
//
//     ; comment            (also a line that begins with a space, or "//")
//     A:EDDF Frankfurt     an airfield: the four bytes after "A:" are its code
//     NOVEMBER             a point: its name (at most 19 characters kept),
//     50.0483              its latitude in degrees, positive north,
//     -8.7661              its longitude in degrees, positive WEST
//
// Blank lines and comments may stand anywhere. Lines are read 99 characters
// at a time, so a longer line counts as several. A coordinate line that holds
// no number gives 0.0; a coordinate that the file never supplies stays at the
// 200.0 marker. Too many airfields or points are dropped silently, and
// reading stops after some 5.7 million characters, more than full tables
// with megabytes of comments take. Without the file (or with anything but a
// regular file of that name: a folder, a FIFO, a device) the tables hold one
// airfield "FILE" with one point "NOT FOUND" at 0.0, 0.0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace kvx {

// clang-format off
constexpr int   max_airfields      = 100;
constexpr int   max_points         = 50;
constexpr int   slot_size          = 20;     // a code or a name: at most 19 characters and a NUL
constexpr float missing_coordinate = 200.0f; // a coordinate that the file did not supply

extern int32_t last_airfield;                                    // -1 = no airfield
extern char    airfield_code[max_airfields][slot_size];
extern int32_t last_point[max_airfields];                        // -1 = the airfield has no point
extern char    point_name[max_airfields][max_points][slot_size];
extern float   point_lat[max_airfields][max_points];             // degrees, positive north
extern float   point_lon[max_airfields][max_points];             // degrees, positive west
extern bool    load_pending;                                     // the file still has to be read
// clang-format on

// Reads "kvx.dat" from the current working directory into the tables (or
// builds the fallback entry when it cannot be opened or is no regular file)
// and clears load_pending.
void load_reporting_points();

// The same from an open file, read from its current position and left open;
// a null file stands for a file that cannot be opened.
void load_reporting_points_from(std::FILE* file);

// The fallback entry: one airfield "FILE" with one point "NOT FOUND" at
// latitude 0, longitude 0.
void load_missing_file_entry();

// Reads one line as a text-mode fgets with a buffer of `size` bytes would:
// at most size - 1 characters, up to and including the newline, where a CR
// directly before an LF is dropped (the pair is the one newline) and a lone
// CR stays a character. The buffer is NUL-terminated. Returns the number of
// characters stored; 0 at the end of the file or on a read error.
std::size_t read_text_line(std::FILE* file, char* buffer, std::size_t size);

// A coordinate line as a decimal number: leading white space, an optional
// sign, digits with an optional decimal point, an optional exponent; the
// number ends at the first character that does not fit, and a line without
// one gives 0.0. No "inf", "nan" or hexadecimal forms.
double parse_coordinate(const char* line);

// A number for the 32-bit float tables: beyond the float range it is held
// at -FLT_MAX or FLT_MAX, so that every stored coordinate is finite.
float to_stored_coordinate(double value);

} // namespace kvx
