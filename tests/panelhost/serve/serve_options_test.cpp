// The command line of `panelhost serve`: what each option sets, and the
// message for each mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panelhost/commands/serve_options.h"

namespace {

using panelhost::Parsed;
using panelhost::ServeCommandOptions;

// The numeric and address values differ from the defaults that the next test pins (port 0 against
// 8410, 60 fps against 30), so an option that was read but not stored would fail here. Port 0 and
// 60 fps are also ends of their accepted ranges.
TEST(serve_options, each_option_sets_its_field)
{
    ServeCommandOptions o;
    std::string         error;
    // --paused takes no value: the word after it, --bind, must still be read as an option. The
    // assertion ends the test on a failed parse, since the fields checked below would then mean
    // nothing.
    ASSERT_EQ(panelhost::parse_serve_options({"p.cfg", "--flight", "f.txt", "--gauges", "g", "--cwd", "c", "--port",
                                              "0", "--fps", "60", "--paused", "--bind", "0.0.0.0", "--allow-host",
                                              "panel.example", "--allow-host", "[fd00::1]"},
                                             o, error),
              Parsed::run)
        << error;
    EXPECT_EQ(o.panel, "p.cfg");
    EXPECT_EQ(o.flight, "f.txt");
    EXPECT_EQ(o.gauges, "g");
    EXPECT_EQ(o.cwd, "c");
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.fps, 60);
    EXPECT_TRUE(o.paused);
    EXPECT_EQ(o.address, "0.0.0.0");
    // A repeated --allow-host adds to the list in command-line order, and an IPv6 address keeps
    // its brackets.
    EXPECT_EQ(o.allowed_hosts, (std::vector<std::string>{"panel.example", "[fd00::1]"}));
}

TEST(serve_options, by_default_the_loopback_address_at_30_fps_playing)
{
    ServeCommandOptions o;
    std::string         error;
    ASSERT_EQ(panelhost::parse_serve_options({"p.cfg"}, o, error), Parsed::run) << error;
    EXPECT_EQ(o.address, "127.0.0.1");
    EXPECT_EQ(o.port, 8410);
    EXPECT_EQ(o.fps, 30);
    EXPECT_FALSE(o.paused);
    EXPECT_TRUE(o.flight.empty());
}

// The numbers lie just outside the ranges (65536, 0 and 61 fps), and "80x" shows that a number
// with trailing characters is refused. A missing value and an empty one are separate mistakes:
// --allow-host as the last word "needs a host name", while an empty word after it is quoted back
// as "".
TEST(serve_options, mistakes_are_named)
{
    struct Case {
        std::vector<std::string> words;
        const char*              error;
    };
    // clang-format off
    const Case cases[] = {
        {{},                              "serve: needs PANEL_CFG (see 'panelhost serve --help')"},
        {{"a.cfg", "b.cfg"},              "serve: more than one panel configuration: a.cfg, b.cfg"},
        {{"a.cfg", "--speed", "2"},       "serve: unknown option '--speed' (see 'panelhost serve --help')"},
        {{"a.cfg", "--flight"},           "serve: --flight needs a value"},
        {{"a.cfg", "--port", "65536"},    "serve: --port must be a whole number 0 to 65535, got \"65536\""},
        {{"a.cfg", "--port", "-1"},       "serve: --port must be a whole number 0 to 65535, got \"-1\""},
        {{"a.cfg", "--port", "80x"},      "serve: --port must be a whole number 0 to 65535, got \"80x\""},
        {{"a.cfg", "--fps", "0"},         "serve: --fps must be a whole number 1 to 60, got \"0\""},
        {{"a.cfg", "--fps", "61"},        "serve: --fps must be a whole number 1 to 60, got \"61\""},
        {{"a.cfg", "--bind", ""},         "serve: --bind needs an address"},
        {{"a.cfg", "--allow-host"},       "serve: --allow-host needs a host name"},
        {{"a.cfg", "--allow-host", ""},   "serve: --allow-host must be a host name or address, got \"\""},
        {{"a.cfg", "--allow-host", "a b"}, "serve: --allow-host must be a host name or address, got \"a b\""},
        {{"a.cfg", "--allow-host", "a:80/x"}, "serve: --allow-host must be a host name or address, got \"a:80/x\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Fresh for every case, so a message left by one case can't satisfy the next.
        ServeCommandOptions o;
        std::string         error;
        // A failed expectation lets the loop go on, so the expected message is printed to tell
        // which case it was.
        EXPECT_EQ(panelhost::parse_serve_options(c.words, o, error), Parsed::usage_error) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
