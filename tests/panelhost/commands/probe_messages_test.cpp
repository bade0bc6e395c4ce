// What a user sees for a probe script's names and mistakes: one rule for
// module and gauge names (either case, MODULE!GAUGE where the module is the
// probe's), the quoted form for a name with spaces, the nearest names for
// an unknown one, and every mistake of a script at once before anything runs.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/probe_runner.h"

namespace {

using test_support::TempFolder;

// Runs each row's script against its module in a folder of its own and compares the exit status
// and the whole of standard error, so a missing line, an extra line or a changed word fails the
// row.
TEST(probe_messages, names_match_in_either_case_and_each_mistake_is_said_in_words_a_user_can_act_on)
{
    // The first three rows succeed; between them they give a gauge name quoted and in capitals,
    // and a module name in lower case. Each other row holds one mistake, and the number that opens
    // its text is the script line of that mistake, counted from 1.
    const struct {
        const char* module;
        const char* script;
        int         status;
        const char* said; // standard error, after "panelhost: script.txt:"
    } cases[] = {
        {"QR410_Instruments", "update \"delta ng\"\nprint \"DELTA NG\"\n", 0, ""},
        {"QR410_Instruments", "update qr410_instruments!Attitude\nremove QR410_Instruments!attitude\n", 0, ""},
        {"KVX", "update KVX!select1\n", 0, ""},
        {"KVX", "update qlm_attdir!attdir\n", 1,
         "1: 'qlm_attdir!attdir' names module qlm_attdir; this is module KVX\n"},
        {"QR410_Instruments", "update Delta NG\n", 1,
         "1: usage: update GAUGE (a gauge name with spaces is quoted: update \"Delta NG\")\n"},
        {"QR410_Instruments", "click Delta NG 10 12\n", 1,
         "1: usage: click GAUGE X Y [EVENT] (a gauge name with spaces is quoted: click \"Delta NG\" 10 12)\n"},
        {"QR410_Instruments", "update Delta\n", 1, "1: unknown gauge 'Delta'; did you mean 'Delta NG'?\n"},
        {"qlm_attdir", "update attdir\nnamed radalt 200\n", 1,
         "2: unknown named variable 'radalt'; did you mean 'radalt_adi'?\n"},
        {"qlm_attdir", "fail pitot on\n", 1, "1: unknown failure key 'pitot'; did you mean 'pitot_static'?\n"},
        {"qlm_attdir", "updte attdir\n", 1, "1: unknown command 'updte'; did you mean 'update'?\n"},
        {"qlm_attdir", "update attdir\nrender attdir attdir.jpg\n", 1,
         "2: render writes only PNG files, named FILE.png, not 'attdir.jpg'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const TempFolder folder;
        const auto       run = test_support::run_probe(test_support::module_file(c.module), c.script, folder);
        EXPECT_EQ(run.status, c.status);
        // A row with status 0 must leave standard error empty, so the prefix is added only where a
        // mistake is expected.
        EXPECT_EQ(run.err, c.status == 0 ? std::string() : "panelhost: script.txt:" + std::string(c.said));
    }
}

TEST(probe_messages, a_script_with_several_mistakes_says_each_and_runs_nothing)
{
    const TempFolder folder;
    const auto       run = test_support::run_probe(test_support::module_file("qlm_attdir"),
                                                   "update attdir\n"
                                                         "print attdir\n"
                                                         "set bnak 10\n"
                                                         "fail pitot on\n"
                                                         "render attdir attdir.png\n"
                                                         "updte attdir\n",
                                                   folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "panelhost: script.txt:3: unknown variable 'bnak'; did you mean 'bank'?\n"
              "panelhost: script.txt:4: unknown failure key 'pitot'; did you mean 'pitot_static'?\n"
              "panelhost: script.txt:6: unknown command 'updte'; did you mean 'update'?\n");
    EXPECT_EQ(run.out, "") << "no line runs in a script with a mistake";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "attdir.png"));
}

TEST(probe_messages, the_mistakes_said_stop_at_a_bound_and_the_rest_are_counted)
{
    std::string script;
    for (int i = 1; i <= 23; ++i) script += "set nothing" + std::to_string(i) + " 1\n";
    const TempFolder folder;
    const auto       run = test_support::run_probe(test_support::module_file("qlm_attdir"), script, folder);
    EXPECT_EQ(run.status, 1);
    // The line break straight after the quoted name means that no similar name is suggested for
    // it.
    EXPECT_NE(run.err.find("script.txt:20: unknown variable 'nothing20'\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("nothing21"), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with("panelhost: and 3 more mistakes\n")) << run.err;
}

} // namespace
