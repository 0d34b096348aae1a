// solver_command_test.cpp -- korvex-solve's answers and its refusals
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "solver/colour_position.h"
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
        std::string message;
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
        {{"--faster", "/"}, "korvex-solve: unknown option '--faster'"},
        {{"--position", "0a1U"}, "korvex-solve: --position: the position text has 4 characters"},
        {{"--position", std::string(64, 'x')}, "korvex-solve: --position: block 0 'xxxx' is not"},
        {{"--scramble", "--count", "0"}, "korvex-solve: option --count: '0' is not a number"},
        {{"--scramble", "--seed", "4294967296"}, "korvex-solve: option --seed: '4294967296'"},
        {{"--scramble", "--count", "2x"}, "korvex-solve: option --count: '2x' is not"},
        {{"--scramble", "--keys", "1"},
         "korvex-solve: --scramble and --keys cannot go together: --scramble takes no moves\n"},
        {{"--scramble", "--position", std::string(64, 'x')},
         "korvex-solve: --scramble and --position cannot go together"},
        {{"--count", "3", "--keys", "1"}, "korvex-solve: --count goes with --scramble\n"},
        {{"--scramble", "--program", "vantrel-b", "--min-distance", "99"},
         "korvex-solve: --min-distance 99: no position is that far"},
        {{"--all", "--limit", "0", "/"}, "korvex-solve: option --limit: '0' is not a number"},
        {{"--all", "--limit", "x", "/"}, "korvex-solve: option --limit: 'x' is not a number"},
        {{"--all", "--limit=1000001", "/"}, "korvex-solve: option --limit: '1000001' is not"},
        {{"--limit", "3", "--keys", "1"}, "korvex-solve: --limit goes with --all\n"},
        {{"--all", "--stats"}, "korvex-solve: --all and --stats cannot go together"},
        {{"--scramble", "--all"}, "korvex-solve: --all and --scramble cannot go together"},
        {{"--all", "--fast", "/"},
         "korvex-solve: --all and --fast cannot go together: --all lists optimal solutions only\n"},
        {{"--all", "--all", "/"}, "korvex-solve: --all is given twice: give it once\n"},
        {{"-x", "/"}, "korvex-solve: unknown option '-x'"},
        {{"--json=yes", "/"}, "korvex-solve: unknown option '--json=yes'"},
        {{}, "korvex-solve: no moves given"},
        {{"--json"}, "korvex-solve: no moves given"},
        // Bare keys where the notation goes.
        {{"13444"}, "korvex-solve: '13444' is keys, not the notation: give them as --keys '13444'"},
        {{"1", "3"}, "korvex-solve: '1 3' is keys, not the notation: give them as --keys '1 3'"},
        // Every option once, whatever its value.
        {{"--json", "--json", "/"}, "korvex-solve: --json is given twice: give it once\n"},
        {{"-h", "--help"}, "korvex-solve: --help is given twice: give it once\n"},
        {{"--keys", "1", "--keys", "2"},
         "korvex-solve: --keys is given twice, as '1' and as '2': give it once\n"},
        {{"--keys=1", "--keys", "1"}, "korvex-solve: --keys is given twice, as '1' and as '1'"},
        {{"--metric", "key", "--metric", "twist", "/"},
         "korvex-solve: --metric is given twice, as 'key' and as 'twist'"},
        {{"--program", "vantrel", "--program=vantrel-b", "/"},
         "korvex-solve: --program is given twice, as 'vantrel' and as 'vantrel-b'"},
        // Options that cannot go together, both named.
        {{"--keys", "3", "/"},
         "korvex-solve: --keys and the notation '/' cannot go together: give the moves one way\n"},
        {{"--stats", "--keys", "1"},
         "korvex-solve: --stats and --keys cannot go together: --stats takes no moves\n"},
        {{"/", "--stats"}, "korvex-solve: --stats and the notation '/' cannot go together"},
        {{"--stats", "--metric", "twist"}, "korvex-solve: --stats and --metric cannot go together"},
        {{"--shape", "--stats"}, "korvex-solve: --stats and --shape cannot go together"},
        {{"--stats", "--program", "vantrel"}, "korvex-solve: --stats and --program cannot go"},
        {{"--version", "--help"}, "korvex-solve: --help and --version cannot go together"},
        // Input quoted whole and safe: a UTF-8 character, control bytes and bytes that are
        // no UTF-8 escaped, a character that turns the text's direction named; a token is
        // named by the shortest text that cannot begin one, so a 60,000-byte one stays short.
        {{"--keys", "12\xEF\xBC\x91"}, "korvex-solve: unknown key '\xEF\xBC\x91' at character 3"},
        {{"--keys", "4 \xC3\xA9"
                    "4"},
         "korvex-solve: unknown key '\xC3\xA9' at character 3"},
        {{"--keys", "1\x1B[2J"}, "korvex-solve: unknown key '\\x1B' at character 2"},
        {{"--keys", "1\xFF"}, "korvex-solve: unknown key '\\xFF' at character 2"},
        {{"\xC3\xA9(1,x)"}, "korvex-solve: unknown token '\xC3\xA9' at character 1"},
        {{"/(0,1)\xE2\x80\xAE/"}, "korvex-solve: unknown token '\\u202E' at character 7"},
        {{std::string(60000, '(')}, "korvex-solve: unknown token '((' at character 1"},
        {{"--program", "a\nb", "/"}, "korvex-solve: unknown program 'a\\nb'"},
        {{"--bad'\t", "/"}, "korvex-solve: unknown option '--bad\\'\\t'"},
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
                if (std::string(program) == "vantrel-b") {
                    // Four colours: home by name, in as many moves as the answer says.
                    SolverPosition position = start;
                    ASSERT_TRUE(PlayKeys(keys, position)) << keys;
                    EXPECT_TRUE(IsColourHome(position)) << metric << " " << c.keys;
                    if (std::string(metric) == "key") {
                        EXPECT_EQ(static_cast<int>(keys.size()), JsonNumber(byKeys.out, "moves"))
                            << c.keys;
                    }
                } else {
                    const SolverMetric m =
                        std::string(metric) == "key" ? SolverMetric::Key : SolverMetric::Twist;
                    std::string why;
                    EXPECT_TRUE(SolutionBringsHome(start, false, m, keys,
                                                   JsonNumber(byKeys.out, "distance"), why))
                        << program << " " << metric << " " << c.keys << ": " << why;
                }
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
                       "distance: 1 key (what vantrel shows)\n"
                       "solution: /\n"
                       "keys:     3\n");
    EXPECT_EQ(RunSolver({"--help"}).out, kSolveHelp);
    EXPECT_EQ(RunSolver({"--version"}).out, kSolveVersion);
    // One move in the singular, in both metrics; the rest in the plural.
    EXPECT_NE(RunSolver({"--metric", "twist", "/"}).out.find("distance: 1 twist (what"),
              std::string::npos);
    EXPECT_NE(RunSolver({"--keys", "13"}).out.find("distance: 2 keys (what"), std::string::npos);
    EXPECT_NE(RunSolver({"--shape", "--keys", "222"}).out.find("distance: 0 keys (the shape)"),
              std::string::npos);
    // A value joined to its option is the same as a value after it.
    EXPECT_EQ(RunSolver({"--keys=13", "--metric=twist"}).out,
              RunSolver({"--keys", "13", "--metric", "twist"}).out);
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
        } else if (c.text.find_first_not_of("12345 ") == std::string::npos) {
            // Bare keys on korvex-solve's command line are pointed to --keys instead.
            EXPECT_EQ(run.status, kSolveUsageError);
            EXPECT_EQ(run.err, "korvex-solve: '" + c.text +
                                   "' is keys, not the notation: give "
                                   "them as --keys '" +
                                   c.text + "'\n");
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

// What a message may show of the input: well-formed UTF-8 as it is, every byte of a
// malformed sequence escaped on its own, and exactly `limit` characters before a cut.
TEST(SolverCommand, MessagesQuoteInputSafely) {
    const struct {
        std::string text;
        size_t limit;
        std::string quoted;
    } cases[] = {
        {"(1,0)/", 40, "(1,0)/"},
        {"a\\b'c", 40, "a\\\\b\\'c"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", 40, "\xE2\x82\xAC\xF0\x9F\x98\x80"}, // euro, emoji
        {"\xC0\xAF", 40, "\\xC0\\xAF"},                                       // overlong '/'
        {"\xED\xA0\x80", 40, "\\xED\\xA0\\x80"},                              // a surrogate
        {"\xF4\x90\x80\x80", 40, "\\xF4\\x90\\x80\\x80"},                     // past U+10FFFF
        {"\xE2\x82", 40, "\\xE2\\x82"},                                       // cut short
        {"\xC2\x85|\x7F|\r\n\t", 40, "\\u0085|\\x7F|\\r\\n\\t"},
        {"\xE2\x81\xA6x\xE2\x80\xA8", 40, "\\u2066x\\u2028"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedForMessage(c.text, c.limit), c.quoted) << c.quoted;
    }
}

// vantrel-b's answers bring every block home, from moves or from the page's position text,
// and say whether they are the fewest: optimal unless the search gives up or --fast, and
// otherwise exactly when they meet the lower bound.
TEST(SolverCommand, FourColourAnswersBringEveryBlockHome) {
    for (const char* metric : {"key", "twist"}) {
        const SolverMetric m =
            std::string(metric) == "key" ? SolverMetric::Key : SolverMetric::Twist;
        for (const char* keys :
             {"2223", "13444", "4", "222555", "435222", "4355553222322234443534423"}) {
            SolverPosition position = HomePosition();
            for (char key : std::string(keys)) {
                ASSERT_TRUE(ApplyKeyMove(position, key - '1'));
            }
            const CommandRun run =
                RunSolver({"--program", "vantrel-b", "--metric", metric, "--json", "--keys", keys});
            ASSERT_EQ(run.status, 0) << run.err;
            const CommandRun fast =
                RunSolver({"--fast", "--metric", metric, "--json", "--keys", keys});
            // Optimal (these are near enough for the search); the fast solution no shorter.
            EXPECT_NE(run.out.find("\"optimal\": true"), std::string::npos) << run.out;
            EXPECT_GE(JsonNumber(fast.out, "moves"), JsonNumber(run.out, "moves")) << fast.out;
            EXPECT_EQ(RunSolver({"--program", "vantrel-b", "--metric", metric, "--json",
                                 "--position", PositionText(position)})
                          .out,
                      run.out);
            const std::string solution = JsonString(run.out, "solution_keys");
            const int moves = JsonNumber(run.out, "moves");
            EXPECT_EQ(JsonString(run.out, "solution"), NotationOfKeys(solution));
            for (char key : solution) {
                ASSERT_TRUE(ApplyKeyMove(position, key - '1')) << solution;
            }
            EXPECT_TRUE(IsColourHome(position)) << keys << " " << solution;
            const bool optimal = run.out.find("\"optimal\": true") != std::string::npos;
            if (optimal) {
                EXPECT_EQ(JsonNumber(run.out, "distance"), moves) << run.out;
            } else {
                EXPECT_LT(JsonNumber(run.out, "lower_bound"), moves) << run.out;
                EXPECT_NE(run.out.find("\"optimal\": false"), std::string::npos) << run.out;
            }
            EXPECT_EQ(solver_checks::CountMoves(solution, m), moves) << solution;
        }
    }
    EXPECT_EQ(RunSolver({"--program", "vantrel-b", "--keys", "4"}).out,
              "upper layer:  w<>w<>w<>w<>  blocks AaaBbbCccDdd\n"
              "bottom layer: <>w<>w<>w<>w  blocks eeFffGggHhhE\n"
              "moves: 1 key (every block home; the fewest)\n"
              "solution: (0,-1)\n"
              "keys:     5\n");
    EXPECT_EQ(
        JsonNumber(RunSolver({"--shape", "--program", "vantrel-b", "--json", "--keys", "4"}).out,
                   "distance"),
        1);
}

// Scrambles: the same seed gives the same text, each one played from the start has the
// distance it states, and --min-distance keeps only positions at least that far.
TEST(SolverCommand, ScramblesRepeatWithTheirSeedAndStateTheirDistance) {
    for (const char* program : {"vantrel", "vantrel-b"}) {
        // --fast: vantrel-b's lower bounds, not its optimal distances (seconds each).
        const std::vector<std::string> args = {
            "--scramble", "--program", program,          "--count", "3",      "--seed", "9",
            "--metric",   "key",       "--min-distance", "20",      "--json", "--fast"};
        const CommandRun run = RunSolver(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(RunSolver(args).out, run.out);
        EXPECT_EQ(run.out.front(), '[');
        const bool colours = std::string(program) == "vantrel-b";
        size_t at = 0;
        int count = 0;
        while ((at = run.out.find("{\"scramble\"", at)) != std::string::npos) {
            const std::string item = run.out.substr(at, run.out.find('}', at) - at);
            const std::string keys = JsonString(item, "scramble_keys");
            EXPECT_EQ(JsonString(item, "scramble"), NotationOfKeys(keys));
            SolverPosition position = HomePosition();
            for (char key : keys) {
                ASSERT_TRUE(ApplyKeyMove(position, key - '1')) << keys;
            }
            const int distance = colours ? JsonNumber(item, "lower_bound")
                                         : DistanceOf(GetDistanceTable(SolverMetric::Key),
                                                      PositionIndexOf(position));
            EXPECT_GE(distance, 20) << item;
            if (!colours) {
                EXPECT_EQ(JsonNumber(item, "distance"), distance) << item;
                EXPECT_EQ(JsonNumber(item, "moves"), distance) << item;
            }
            ++count;
            ++at;
        }
        EXPECT_EQ(count, 3) << run.out;
        std::vector<std::string> other = args;
        other[6] = "10";
        EXPECT_NE(RunSolver(other).out, run.out);
    }
    const CommandRun text =
        RunSolver({"--scramble", "--program", "vantrel-b", "--seed", "3", "--fast"});
    EXPECT_EQ(text.out.rfind("seed: 3\n", 0), 0u) << text.out;
}

// One seed's four-colour scrambles, recorded from the Linux build: this test runs natively,
// under Wine and, in the browser build, as WebAssembly under node, so each of them draws
// the same text byte for byte.
TEST(SolverCommand, ASeedsScramblesAreTheRecordedText) {
    const CommandRun run = RunSolver({"--scramble", "--program", "vantrel-b", "--count", "20",
                                      "--seed", "7", "--fast", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ReadFixture("scrambles_seed_7.txt"));
}
