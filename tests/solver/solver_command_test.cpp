// solver_command_test.cpp -- korvex-solve's answers and its refusals
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/solve_command.h"
#include "solver/solver.h"
#include "tests/solver/solver_checks.h"
#include "tests/support/fixtures.h"

using namespace solver_checks;

namespace {

// The table of notation texts (tests/fixtures/notation_table.txt) that the page's case
// notation (tests/web/notation_cases.py) reads too: both must agree with it, so they agree
// with each other.
struct NotationCase {
    int line;
    std::string text, codes, message, log;
};

std::vector<NotationCase> ReadNotationTable() {
    std::vector<NotationCase> cases;
    std::istringstream in(ReadFixture("notation_table.txt"));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        for (size_t from = 0;;) {
            const size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        EXPECT_EQ(fields.size(), 4u) << "notation_table.txt:" << number;
        if (fields.size() != 4) continue;
        for (size_t at = fields[0].find("\\t"); at != std::string::npos;
             at = fields[0].find("\\t", at)) {
            fields[0].replace(at, 2, "\t");
        }
        cases.push_back({number, fields[0], fields[1], fields[2], fields[3]});
    }
    return cases;
}

} // namespace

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
        {{"(1,0,2)"}, "korvex-solve: unknown token '(1,0,' at character 1"},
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

// Each text: the moves read (the tokens' keys, in order), korvex-solve's refusal word for
// word, and for a text it plays, the same answer as its keys give and the notation the
// page's log would show.
TEST(NotationTable, KorvexSolveReadsEveryTextAsTheTableSays) {
    const std::vector<NotationCase> cases = ReadNotationTable();
    ASSERT_GT(cases.size(), 30u);
    for (const NotationCase& c : cases) {
        SCOPED_TRACE("notation_table.txt:" + std::to_string(c.line) + " '" + c.text.substr(0, 40) +
                     "'");
        std::vector<MoveToken> tokens;
        std::string error;
        const bool read = ReadNotation(c.text, tokens, error);
        std::string codes;
        for (const MoveToken& token : tokens) codes += token.keys;
        if (c.codes == "-") {
            EXPECT_FALSE(read);
            EXPECT_EQ(error, c.message);
        } else {
            EXPECT_TRUE(read) << error;
            EXPECT_EQ(codes, c.codes);
        }
        const CommandRun run = RunSolver({"--json", c.text});
        if (c.message == "-") {
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, RunSolver({"--json", "--keys", c.codes}).out);
            EXPECT_EQ(NotationOfKeys(codes), c.log);
            SolverPosition start = HomePosition();
            ASSERT_TRUE(PlayKeys(c.codes, start)) << c.codes;
            std::string why;
            EXPECT_TRUE(SolutionBringsHome(start, false, SolverMetric::Key,
                                           JsonString(run.out, "solution_keys"),
                                           JsonNumber(run.out, "distance"), why))
                << why;
        } else {
            EXPECT_EQ(run.status, kSolveUsageError);
            EXPECT_EQ(run.err, "korvex-solve: " + c.message + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
}

// The one writer of the answer's JSON: the three fields korvex-solve --json prints, then a
// caller's own in their order (the page's worker adds built_seconds).
TEST(SolverCommand, AnswerJsonTakesFurtherFieldsInOrder) {
    SolverAnswer answer;
    answer.distance = 2;
    answer.keys = "35";
    answer.notation = "/(0,-1)";
    EXPECT_EQ(AnswerJson(answer),
              "{\"distance\": 2, \"solution_keys\": \"35\", \"solution\": \"/(0,-1)\"}");
    EXPECT_EQ(AnswerJson(answer, {{"built_seconds", "-1"}, {"note", "\"x\""}}),
              "{\"distance\": 2, \"solution_keys\": \"35\", \"solution\": \"/(0,-1)\", "
              "\"built_seconds\": -1, \"note\": \"x\"}");
}
