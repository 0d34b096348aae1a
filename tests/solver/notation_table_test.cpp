// notation_table_test.cpp -- korvex-solve reads the table of notation texts as the table says
//
// The same table (tests/fixtures/notation_table.txt) is read by the page's case notation
// (tests/web/notation_cases.py), in the headless browser: both must agree with it, so they
// agree with each other. Here korvex-solve runs in-process, as its main runs it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "solver/notation.h"
#include "solver/solve_command.h"
#include "tests/support/fixtures.h"

namespace {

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

struct CommandRun {
    int status;
    std::string out, err;
};

CommandRun RunWith(const std::vector<std::string>& args) {
    CommandRun run;
    run.status = RunSolveCommand(args, run.out, run.err);
    return run;
}

} // namespace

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
        const CommandRun run = RunWith({"--json", c.text});
        if (c.message == "-") {
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, RunWith({"--json", "--keys", c.codes}).out);
            EXPECT_EQ(NotationOfKeys(codes), c.log);
        } else {
            EXPECT_EQ(run.status, kSolveUsageError);
            EXPECT_EQ(run.err, "korvex-solve: " + c.message + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
}
