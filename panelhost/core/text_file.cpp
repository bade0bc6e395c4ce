// text_file.cpp - whole texts read to a bound, and their lines.
#include "panelhost/core/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace panelhost {

namespace {

// Reads a whole text into memory up to a fixed bound, refuses UTF-16, then cuts text into lines
// and words the mistakes found in them. A path goes through one of two platform versions of
// read_regular_file, and the Windows one hands its opened stream on to read_text_stream. Failures
// return false with the message in `error`, and `text` may then hold part of the input. Line
// reading is a separate, later step that works on a stream and keeps its own count.
constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
constexpr std::size_t      read_chunk           = 64 * 1024;

bool refuse(const std::string& name, const std::string& message, std::string& error)
{
    error = name + ": " + message;
    return false;
}

bool too_large(const std::string& name, const std::string& what, std::string& error)
{
    return refuse(
        name, "the " + what + " is larger than " + std::to_string(max_text_bytes) + " bytes, the most the host reads",
        error);
}

// UTF-16 text, with its byte-order mark (as Notepad saves "Unicode") or
// without one, where its first character is ASCII and so half NUL.
bool is_utf16(const std::string& text)
{
    if (text.size() < 2) return false;
    const std::string_view start(text.data(), 2);
    // Exactly one NUL in the first two bytes means UTF-16: 'A' is 41 00 or 00 41 depending on byte
    // order. Two NULs do not match.
    return start == "\xFF\xFE" || start == "\xFE\xFF" || ((text[0] == '\0') != (text[1] == '\0'));
}

// What every text is checked for once it is read.
bool check_text(const std::string& name, const std::string& what, const std::string& text, std::string& error)
{
    if (is_utf16(text))
        return refuse(name, "the " + what + " is UTF-16 text, which the host does not read; save it as UTF-8", error);
    return true;
}

#if !defined(_WIN32)
// Opens without waiting, then reads what is there up to one byte past the
// bound.
bool read_regular_file(const std::string& path, const std::string& what, std::string& text, std::string& error)
{
    // A plain read-only open of a FIFO would block until a writer came, before the type checks
    // below could refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(path, "cannot open the " + what + ": " + std::strerror(errno), error);
    // Closes the descriptor on the early returns too, and if append() throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return refuse(path, "cannot read the " + what + ": " + std::strerror(errno), error);
    if (S_ISDIR(st.st_mode)) return refuse(path, "is a folder, not a " + what, error);
    if (!S_ISREG(st.st_mode))
        return refuse(path, "is not a regular file (a device, FIFO or socket); a " + what + " is read from a file",
                      error);
    if (static_cast<unsigned long long>(st.st_size) > max_text_bytes) return too_large(path, what, error);
    text.clear();
    char buffer[read_chunk];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any byte was read; nothing is lost by reading again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(path, "cannot read the " + what + ": " + std::strerror(errno), error);
        if (n == 0) return true;
        // Tested before the append, so `text` never exceeds the bound: with 16777216 bytes held,
        // one more is refused.
        if (text.size() + std::size_t(n) > max_text_bytes) return too_large(path, what, error); // it grew
        text.append(buffer, std::size_t(n));
    }
}
#else
bool read_regular_file(const std::string& path, const std::string& what, std::string& text, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code       ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return refuse(path, "cannot open the " + what + ": " + ec.message(), error);
    if (fs::is_directory(status)) return refuse(path, "is a folder, not a " + what, error);
    if (!fs::is_regular_file(status))
        return refuse(path, "is not a regular file (a device or a pipe); a " + what + " is read from a file", error);
    // On failure file_size() returns the largest value of its type, which would pass for too
    // large; `ec` is therefore tested after the call, and the open below reports the trouble.
    if (fs::file_size(path, ec) > max_text_bytes && !ec) return too_large(path, what, error);
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse(path, "cannot open the " + what + ": " + std::strerror(errno), error);
    return read_text_stream(in, path, what, text, error);
}
#endif

} // namespace

bool read_text_file(const std::string& path, const std::string& what, std::string& text, std::string& error)
{
    return read_regular_file(path, what, text, error) && check_text(path, what, text, error);
}

bool read_text_stream(std::istream& in, const std::string& name, const std::string& what, std::string& text,
                      std::string& error)
{
    text.clear();
    char buffer[read_chunk];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and ends the loop, yet its bytes still count:
        // 100000 bytes arrive as 65536, then 34464.
        const auto n = static_cast<std::size_t>(in.gcount());
        if (text.size() + n > max_text_bytes) return too_large(name, what, error);
        text.append(buffer, n);
    }
    // Reaching the end sets failbit as well, so testing fail() here would refuse complete texts.
    if (in.bad()) return refuse(name, "cannot read the " + what, error);
    return check_text(name, what, text, error);
}

bool LineReader::next(std::string& line)
{
    using traits       = std::istream::traits_type;
    std::streambuf* in = in_.rdbuf();
    int             c  = in->sbumpc();
    // The end counts only before a line's first character: "a" and "a\n" both give one line,
    // "\n\n" gives two empty ones. At the end `line` and the number stay as they were.
    if (c == traits::eof()) return false;
    line.clear();
    while (c != traits::eof() && c != '\n' && c != '\r') {
        line += traits::to_char_type(c);
        c = in->sbumpc();
    }
    // Peeks before consuming, so in "a\rb" the 'b' is left for the next line.
    if (c == '\r' && in->sgetc() == '\n') in->sbumpc();
    ++number_;
    if (number_ == 1 && std::string_view(line).substr(0, utf8_byte_order_mark.size()) == utf8_byte_order_mark)
        line.erase(0, utf8_byte_order_mark.size());
    return true;
}

bool LineParser::fail_at(int line, const std::string& message)
{
    return fail_file_text(file_ + ":" + std::to_string(line) + ": " + message);
}

bool LineParser::fail_file(const std::string& message) { return fail_file_text(file_ + ": " + message); }

bool LineParser::fail_file_text(const std::string& mistake)
{
    // Recorded even when stopping at the first mistake, since each_line() and found_mistakes()
    // judge by whether this is empty.
    mistakes_.add(mistake);
    error_ = every_mistake_ ? mistakes_.text() : mistake;
    return false;
}

} // namespace panelhost
