// The one option parser of the commands, on a command of the tests' own:
// what each kind of option takes, the message for each mistake, and the
// help laid out from the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panelhost/core/command_line.h"

namespace {

using panelhost::Parsed;

// What the parser fills, one field of each kind.
struct Taken {
    // The starting values matter to the tests: bind is not empty, so a replaced address can be
    // told from an untouched one, and fps starts at 4, which later checks expect to find again
    // after a request for help or a refused value.
    std::string              out, bind = "127.0.0.1";
    int                      fps   = 4;
    double                   scale = 0.0;
    bool                     print = false;
    std::vector<std::string> held; // --pair A B, as "A=B"
};

// The returned option keeps a reference to held, so the vector must outlive it and every parse
// that uses it.
panelhost::OptionValue pair_of_words(std::vector<std::string>& held)
{
    // The option takes two words, which reach the function as values[0] and values[1]. The text
    // beside the count goes into the message when they are missing: "try: --pair needs two words".
    return {2, "two words",
            [&held](const std::string& name, const std::vector<std::string>& values, std::string& error) {
                // Only the first word must have something in it; an empty second word is kept, so
                // "x" and "" become "x=". The message is written without the command's name, which
                // the parser puts in front: "try: --pair needs a first word".
                if (values[0].empty()) {
                    error = name + " needs a first word";
                    return false;
                }
                held.push_back(values[0] + "=" + values[1]);
                return true;
            }};
}

panelhost::CommandSyntax tried(Taken& t)
{
    // The 14 is the column at which the help starts its descriptions. The option values refer to
    // the fields of t, so t must live as long as this syntax is used. --bind has no description,
    // which keeps it out of the help although it is parsed like the others.
    return {"try",
            "usage: panelhost try [WORD] [options]\n\n",
            14,
            {{"WORD", nullptr, panelhost::listed_argument(), "any word"},
             {"--out", "DIR", panelhost::text(t.out, "a folder"), "where it goes;\nmade if missing"},
             {"--fps", "N", panelhost::whole(t.fps, 1, 60), "frames a second"},
             {"--scale", "FACTOR", panelhost::decimal(t.scale, 0.5, 2.0, "a number 0.5 to 2"), "times the units"},
             {"--print", nullptr, panelhost::flag(t.print), "print it"},
             {"--bind", "ADDRESS", panelhost::nonempty_text(t.bind, "an address"), nullptr},
             {"--pair", "A B", pair_of_words(t.held), "two words kept"}},
            true,
            "\nThat is all.\n"};
}

TEST(command_line, each_kind_of_option_sets_its_target_and_the_other_words_are_arguments)
{
    Taken                    t;
    std::vector<std::string> arguments;
    std::string              error;
    // The words are read from left to right, and an option takes its values before the next word
    // is judged. So the first "--fps" is the value of --out, the second is an option that takes
    // "60", and "-z" goes to the second --pair instead of being refused as an unknown option.
    ASSERT_EQ(panelhost::parse_command_line(tried(t), {"a",   "--out", "--fps",   "--fps",  "60",  "-",      "--scale",
                                                       "0.5", "-5",    "--print", "--bind", "::1", "--pair", "x",
                                                       "",    "-.5",   "--pair",  "y",      "-z",  "-inf",   "-NaN"},
                                            arguments, error),
              Parsed::run)
        << error;
    EXPECT_EQ(t.out, "--fps"); // a value is the next word, whatever it looks like
    // 60 is the upper limit given to --fps and 0.5 the lower limit of --scale, so both ends of a
    // range count as inside it.
    EXPECT_EQ(t.fps, 60);
    EXPECT_EQ(t.scale, 0.5);
    EXPECT_TRUE(t.print);
    EXPECT_EQ(t.bind, "::1");
    // A repeated --pair adds to the list, in the order given, and does not replace the earlier
    // pair.
    EXPECT_EQ(t.held, (std::vector<std::string>{"x=", "y=-z"}));
    // A lone dash (standard input) and negative numbers, strtod's -inf and
    // -nan among them, are arguments.
    EXPECT_EQ(arguments, (std::vector<std::string>{"a", "-", "-5", "-.5", "-inf", "-NaN"}));
}

TEST(command_line, help_anywhere_is_help_and_nothing_else_is_read)
{
    // Without the request for help, "--bogus", "--fps 0" and the final "--out" with no value would
    // each be a usage error. Help wins whether it stands before or after the mistake.
    const std::vector<std::vector<std::string>> asked = {
        {"--help"}, {"-h"}, {"--bogus", "--help"}, {"--fps", "0", "-h"}, {"a", "b", "--help", "--out"}};
    for (const auto& words : asked) {
        Taken                    t;
        std::vector<std::string> arguments;
        std::string              error;
        EXPECT_EQ(panelhost::parse_command_line(tried(t), words, arguments, error), Parsed::help) << words[0];
        EXPECT_EQ(error, "");
        // In the row with "--fps 0" this also shows that the value before -h was not stored.
        EXPECT_EQ(t.fps, 4);
    }
}

TEST(command_line, every_mistake_is_a_usage_error_that_names_the_word)
{
    // Each message is given whole, so a change of wording has to be made here too. Some rows sit
    // just beside an accepted form: "-info" is an unknown option though "-inf" is an argument,
    // "--out=o" is not split at the equals sign, and "0000004" is refused although its value, 4,
    // is in range.
    const struct {
        std::vector<std::string> words;
        const char*              error;
        // clang-format off
    } cases[] = {
        // unknown options, with the nearest names (the listed argument is none)
        {{"--fsp", "4"},          "try: unknown option '--fsp'; did you mean '--fps'? (see 'panelhost try --help')"},
        {{"--hepl"},              "try: unknown option '--hepl'; did you mean '--help'? (see 'panelhost try --help')"},
        {{"--pint"},              "try: unknown option '--pint'; did you mean '--print'? (see 'panelhost try --help')"},
        {{"--bogus"},             "try: unknown option '--bogus' (see 'panelhost try --help')"},
        {{"-x"},                  "try: unknown option '-x' (see 'panelhost try --help')"},
        {{"-info"},               "try: unknown option '-info' (see 'panelhost try --help')"},
        {{"--out=o"},             "try: unknown option '--out=o' (see 'panelhost try --help')"},
        // values missing
        {{"--out"},               "try: --out needs a folder"},
        {{"--fps"},               "try: --fps needs a value"},
        {{"--pair", "x"},         "try: --pair needs two words"},
        {{"--bind", ""},          "try: --bind needs an address"},
        {{"--pair", "", "y"},     "try: --pair needs a first word"},
        // numbers: digits alone for a whole number, fixed notation for a decimal, and in range
        {{"--fps", "0"},          "try: --fps must be a whole number 1 to 60, got \"0\""},
        {{"--fps", "61"},         "try: --fps must be a whole number 1 to 60, got \"61\""},
        {{"--fps", "+4"},         "try: --fps must be a whole number 1 to 60, got \"+4\""},
        {{"--fps", "4.0"},        "try: --fps must be a whole number 1 to 60, got \"4.0\""},
        {{"--fps", " 4"},         "try: --fps must be a whole number 1 to 60, got \" 4\""},
        {{"--fps", "0000004"},    "try: --fps must be a whole number 1 to 60, got \"0000004\""},
        {{"--fps", ""},           "try: --fps must be a whole number 1 to 60, got \"\""},
        {{"--scale", "1e0"},      "try: --scale must be a number 0.5 to 2, got \"1e0\""},
        {{"--scale", "nan"},      "try: --scale must be a number 0.5 to 2, got \"nan\""},
        {{"--scale", "inf"},      "try: --scale must be a number 0.5 to 2, got \"inf\""},
        {{"--scale", "2.01"},     "try: --scale must be a number 0.5 to 2, got \"2.01\""},
        {{"--scale", "1x"},       "try: --scale must be a number 0.5 to 2, got \"1x\""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // A new target for each case, so nothing stored by one row can affect the check of fps in
        // the next.
        Taken                    t;
        std::vector<std::string> arguments;
        std::string              error;
        EXPECT_EQ(panelhost::parse_command_line(tried(t), c.words, arguments, error), Parsed::usage_error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(t.fps, 4); // a refused number leaves the target as it was
    }
}

TEST(command_line, the_help_lists_the_table_at_its_column_between_the_texts_around_it)
{
    Taken t;
    // "  --out DIR" is 11 characters wide and gets three spaces to reach column 14; "  --scale
    // FACTOR" is 16 wide, already past it, and gets a single space. A line break in a description
    // continues at the same column. The --help row comes from help_text itself, as the table has
    // none.
    EXPECT_EQ(panelhost::help_text(tried(t)),
              "usage: panelhost try [WORD] [options]\n"
              "\n"
              "  WORD        any word\n"
              "  --out DIR   where it goes;\n"
              "              made if missing\n"
              "  --fps N     frames a second\n"
              "  --scale FACTOR times the units\n"
              "  --print     print it\n"
              "  --pair A B  two words kept\n"
              "  --help      this text\n"
              "\n"
              "That is all.\n");
}

TEST(command_line, a_usage_error_and_a_refused_run_end_with_statuses_of_their_own)
{
    EXPECT_EQ(panelhost::usage_error_status, 2);
    EXPECT_EQ(panelhost::run_failed_status, 1);
    // The capture must begin before the two calls, because they write their messages to standard
    // error as well as returning a status.
    testing::internal::CaptureStderr();
    EXPECT_EQ(panelhost::usage_failed("try: a \x1b[2J word"), panelhost::usage_error_status);
    EXPECT_EQ(panelhost::command_failed("try: cannot open 'a\\b'"), panelhost::run_failed_status);
    // Both messages gain the "panelhost: " prefix and a line end. The escape byte comes out as the
    // four characters \x1B, so it cannot act on a terminal, and the single backslash in a\b is
    // doubled.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "panelhost: try: a \\x1B[2J word\npanelhost: try: cannot open 'a\\\\b'\n");
}

} // namespace
