// command_line_test.cpp -- --help and --version are answered, unknown options refused, the rest
// goes to GLUT
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/version.h"
#include "ground/platform.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/korvex_test.h"

namespace {

#if KORVEX_TEST_PALETTE == 1
// The expected usage, version and refusal texts are built from this name, which differs between
// the two palette builds.
const std::string kProgram = "vantrel";
#else
const std::string kProgram = "vantrel-b";
#endif

// What a case expects. Help and Version are kept apart here because both come back as
// CommandLineAnswer::Answered and differ only in the text printed.
enum class Answer { None, Help, Version, Refused };

struct Outcome {
    CommandLineAnswer answer;
    std::string out;
    std::string err;
};

// Runs AnswerCommandLine on a main-style argument list and collects its result, standard output
// and standard error. The list is taken by value because the program path is added to it and argv
// needs writable characters.
Outcome AnswerWith(std::vector<std::string> args) {
    // The path must go in before the pointers are collected, since inserting moves the strings.
    // Its directory part also checks that messages use the bare program name.
    args.insert(args.begin(), "/usr/games/" + kProgram);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // As in main, argv ends with a null pointer that the count leaves out: {"--help"} gives a
    // count of 2 and three entries.
    argv.push_back(nullptr);
    Outcome o{};
    ::testing::internal::CaptureStderr();
    o.out = CaptureOutput(
        [&] { o.answer = AnswerCommandLine(static_cast<int>(args.size()), argv.data()); });
    o.err = ::testing::internal::GetCapturedStderr();
    return o;
}

// Text without a newline comes back whole, because substr accepts npos as a length.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

} // namespace

TEST(CommandLineTest, AnswersItsTwoOptionsRefusesUnknownOnesAndLeavesGlutsToGlut) {
    struct Case {
        std::vector<std::string> args;
        Answer answer;
        // The default lets cases that are not refusals leave this out.
        std::string refused = ""; // the option named in the refusal
    };
    const Case kCases[] = {
        {{}, Answer::None},
        {{"--help"}, Answer::Help},
        {{"--version"}, Answer::Version},
        {{"-display", ":0", "--help"}, Answer::Help},
        {{"-iconic", "--version"}, Answer::Version},
        {{"--version", "--help"}, Answer::Version}, // the first one counts
        {{"-display", "--help"}, Answer::None},     // a display of that name
        {{"-geometry", "--version"}, Answer::None}, // a geometry of that name
        {{"-display", ":7", "-indirect", "-gldebug"}, Answer::None},
        {{"-geometry", "640x480+10+10", "-direct", "-iconic", "-sync"}, Answer::None},
        {{"word", "another"}, Answer::None}, // not options: GLUT ignores them
        {{"-geometry"}, Answer::None},       // the missing value is GLUT's to report
        {{"--bogus"}, Answer::Refused, "--bogus"},
        {{"-help"}, Answer::Refused, "-help"},
        {{"--helpme"}, Answer::Refused, "--helpme"},
        {{"-version"}, Answer::Refused, "-version"},
        {{"-"}, Answer::Refused, "-"},
        {{"--"}, Answer::Refused, "--"},
        {{"-Display", ":0"}, Answer::Refused, "-Display"}, // GLUT's names are case-sensitive
        {{"-display=:0"}, Answer::Refused, "-display=:0"},
        {{"-iconic", "-x", "--help"}, Answer::Refused, "-x"}, // the first one counts
        {{"--help", "--bogus"}, Answer::Help},
        {{"-geometry", "-1x-1", "-gldebug"}, Answer::None}, // a value, not an option
    };
    for (const Case& c : kCases) {
        std::string line;
        for (const std::string& a : c.args) line += " " + a;
        SCOPED_TRACE("args:" + line);
        // The recorder is emptied for each case, so the size checked below counts only calls made
        // while this command line was being answered.
        gl_recorder::Clear();
        const Outcome o = AnswerWith(c.args);
        EXPECT_EQ(gl_recorder::Size(), 0u) << "no GL or GLUT call before the answer";
        switch (c.answer) {
        case Answer::None:
            EXPECT_EQ(o.answer, CommandLineAnswer::RunProgram);
            EXPECT_EQ(o.out, "");
            break;
        case Answer::Help:
            EXPECT_EQ(o.answer, CommandLineAnswer::Answered);
            EXPECT_EQ(FirstLine(o.out), "Usage: " + kProgram + " [GLUT option]...");
            break;
        case Answer::Version:
            EXPECT_EQ(o.answer, CommandLineAnswer::Answered);
            EXPECT_EQ(FirstLine(o.out), kProgram + " (Korvex) " + KORVEX_VERSION);
            break;
        case Answer::Refused:
            EXPECT_EQ(o.answer, CommandLineAnswer::Refused);
            EXPECT_EQ(o.out, "");
            // The entire error output is compared, so a second complaint or a stray line would
            // fail too. For "-iconic -x --help" it must name -x alone, with no help text following
            // on standard output.
            EXPECT_EQ(o.err, kProgram + ": unknown option '" + c.refused + "' (see " + kProgram +
                                 " --help)\n");
            break;
        }
        // Every answer but a refusal must leave standard error empty, including a lone -geometry,
        // which is passed on without comment.
        if (c.answer != Answer::Refused) {
            EXPECT_EQ(o.err, "");
        }
    }
}

// Distinct codes let a calling script tell a mistyped option, 2, from output that could not be
// written, 1.
TEST(CommandLineTest, ExitStatusIsZeroForAnswersOneForWriteErrorsTwoForRefusals) {
    EXPECT_EQ(ExitStatusOf(CommandLineAnswer::Answered), 0);
    EXPECT_EQ(ExitStatusOf(CommandLineAnswer::WriteFailed), 1);
    EXPECT_EQ(ExitStatusOf(CommandLineAnswer::Refused), 2);
}

TEST(CommandLineTest, VersionIsThreeNumbersAndNamesTheLicence) {
    const std::string version = KORVEX_VERSION;
    int dots = 0;
    for (char ch : version) {
        if (ch == '.') {
            ++dots;
        } else {
            // The cast matters because isdigit is undefined for negative values, which a plain
            // char may hold.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch))) << version;
        }
    }
    EXPECT_EQ(dots, 2) << version;
    const std::string out = AnswerWith({"--version"}).out;
    EXPECT_NE(out.find("the Korvex developers"), std::string::npos) << out;
    EXPECT_NE(out.find("MIT"), std::string::npos) << out;
}

TEST(CommandLineTest, HelpNamesTheOptionsThePaletteAndTheManualPage) {
    const std::string out = AnswerWith({"--help"}).out;
    // The list's elements must share one type, hence the explicit std::string around each literal.
    // Where manual pages exist the help has to point to section 6, otherwise to the README.
    for (const std::string& needle :
         {std::string("--help"), std::string("--version"), std::string("-geometry WxH+X+Y"),
          std::string("-iconic"), std::string("-gldebug"), std::string("Esc quits"),
          kHasManualPages ? kProgram + "(6)" : std::string("README.md beside the program"),
          std::string("Korvex ") + KORVEX_VERSION}) {
        EXPECT_NE(out.find(needle), std::string::npos) << needle << " missing from:\n" << out;
    }
    // X's options, and X itself, only where the window system is X.
    for (const std::string& needle :
         {std::string("-display DISPLAY"), std::string("-direct"), std::string("-indirect"),
          std::string("-sync"), std::string("X display"), std::string("X calls")}) {
        // Comparing with kWindowSystemIsX tests both directions: each text must be present in an X
        // build and absent from any other.
        EXPECT_EQ(out.find(needle) != std::string::npos, kWindowSystemIsX)
            << needle << " in the help of a build where X is " << kWindowSystemIsX << ":\n"
            << out;
    }
#if KORVEX_TEST_PALETTE == 1
    EXPECT_NE(out.find("amber sides"), std::string::npos) << out;
#else
    EXPECT_NE(out.find("red, pink, yellow and blue sides"), std::string::npos) << out;
#endif
    // The loop below depends on this final newline. Without it the last find would return npos,
    // and npos + 1 wraps to 0, starting the scan over without end; the ASSERT stops the test
    // first.
    ASSERT_EQ(out.back(), '\n');
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        // The length leaves out the newline, so 79 characters pass and 80 fail.
        EXPECT_LE(end - start, 79u)
            << "line too long for a terminal: " << out.substr(start, end - start);
        // Steps past the newline; after the last one start equals the size and the loop ends.
        start = end + 1;
    }
}
