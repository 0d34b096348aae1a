// solver_command_test.cpp -- korvex-solve's answers and its refusals
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/solve_command.h"
#include "solver/solver.h"
#include "tests/solver/solver_checks.h"

using namespace solver_checks;

TEST(SolverCommand, BadInputNamesTheTokenAndExitsWithTwo) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--keys", "1237"}, "korvex-solve: unknown key '7' at character 4"},
        {{"--keys", "1 2 x"}, "korvex-solve: unknown key 'x' at character 5"},
        {{"--keys", "113"}, "korvex-solve: the revolve '3' at character 3 is refused"},
        {{"(1,0)/"}, "korvex-solve: the revolve '/' at character 6 is refused"},
        {{"/(2,0)", "/"}, "korvex-solve: the revolve '/' at character 8 is refused"},
        {{"(-1,0)x"}, "korvex-solve: unknown token 'x' at character 7"},
        {{"/", "(1", "0)"}, "korvex-solve: unknown token '(1' at character 3"},
        {{"(1,0,2)"}, "korvex-solve: unknown token '(1,0,2)'"},
        {{"--program", "vantrel-c", "/"}, "korvex-solve: unknown program 'vantrel-c'"},
        {{"--metric", "face", "/"}, "korvex-solve: unknown metric 'face'"},
        {{"--metric"}, "korvex-solve: option --metric needs a value"},
        {{"--fast", "/"}, "korvex-solve: unknown option '--fast'"},
        {{}, "korvex-solve: no moves given"},
        {{"--keys", "3", "/"}, "korvex-solve: give the moves either as --keys"},
    };
    for (const auto& c : cases) {
        const CommandRun run = RunSolver(c.args);
        EXPECT_EQ(run.status, kSolveUsageError) << c.message;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "") << c.message;
    }
}

// The same moves as keys and in the notation give the same answer; the JSON solution
// undoes the moves, and the notation of the keys is the notation printed.
TEST(SolverCommand, KeysAndNotationGiveTheSameOptimalAnswer) {
    const struct {
        const char* keys;
        const char* notation;
    } cases[] = {
        {"3", "/"},
        {"13 4443", "(-1,0)/ (0,3)/"},
        {"2222222", "(7,0)"}, // reduced to (-5,0): five keys back
        {"554443", "(0,1)/"},
    };
    for (const char* program : {"vantrel", "vantrel-b"}) {
        for (const char* metric : {"key", "twist"}) {
            for (const auto& c : cases) {
                const CommandRun byKeys = RunSolver(
                    {"--program", program, "--metric", metric, "--json", "--keys", c.keys});
                const CommandRun byNotation =
                    RunSolver({"--program", program, "--metric", metric, "--json", c.notation});
                ASSERT_EQ(byKeys.status, 0) << byKeys.err;
                ASSERT_EQ(byNotation.status, 0) << byNotation.err;
                EXPECT_EQ(byKeys.out, byNotation.out);
                const std::string keys = JsonString(byKeys.out, "solution_keys");
                EXPECT_EQ(JsonString(byKeys.out, "solution"), NotationOfKeys(keys));
                SolverPosition start = HomePosition();
                ASSERT_TRUE(PlayKeys(c.keys, start)) << c.keys;
                const SolverMetric m =
                    std::string(metric) == "key" ? SolverMetric::Key : SolverMetric::Twist;
                std::string why;
                EXPECT_TRUE(SolutionBringsHome(start, std::string(program) == "vantrel-b", m, keys,
                                               JsonNumber(byKeys.out, "distance"), why))
                    << program << " " << metric << " " << c.keys << ": " << why;
            }
        }
    }
    // A layer turned by three slots looks as it did: seven slots count as one.
    EXPECT_EQ(JsonNumber(RunSolver({"--json", "--keys", "2222222"}).out, "distance"), 1);
    EXPECT_EQ(JsonNumber(RunSolver({"--json", "--metric", "twist", "(7,0)"}).out, "distance"), 1);
    EXPECT_EQ(JsonNumber(RunSolver({"--json", "--shape", "--keys", "222"}).out, "distance"), 0);
}

TEST(SolverCommand, TextAnswerShowsTheLayersAndBothForms) {
    const CommandRun run = RunSolver({"--keys", "3"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "upper layer:  <>w<>ww<>w<>  sets BBBBBBUUUUUU\n"
                       "bottom layer: <>w<>ww<>w<>  sets UUUUUUBBBBBB\n"
                       "distance: 1 keys (what vantrel shows)\n"
                       "solution: /\n"
                       "keys:     3\n");
    EXPECT_EQ(RunSolver({"--help"}).out, kSolveHelp);
}
