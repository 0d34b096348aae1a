// solver_readme_test.cpp -- the figures the README records, against what the solver gives
//
// The README's tables (the reachable counts, the largest distances, the distribution of
// distances) and its farthest positions are read from the README itself, so that a
// search that goes wrong, or a README edited by hand, fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "solver/colour_position.h"
#include "solver/colour_record.h"
#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/solver.h"
#include "tests/solver/solver_checks.h"

using namespace solver_checks;

namespace {

std::string ReadReadme() {
    std::ifstream file(KORVEX_README, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The rows of the Markdown table whose header line begins with `header`, below the line
// of dashes, each as its trimmed cells between the outer bars; empty if there is no such
// table.
std::vector<std::vector<std::string>> TableRows(const std::string& text,
                                                const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    size_t at = text.find("\n" + header);
    if (at == std::string::npos) {
        return rows;
    }
    at = text.find('\n', text.find('\n', at + 1) + 1); // past the header and the dashes
    while (at != std::string::npos && at + 1 < text.size() && text[at + 1] == '|') {
        const size_t end = text.find('\n', at + 1);
        const std::string line = text.substr(at + 2, end - at - 2);
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, '|');) {
            cells.push_back(Trimmed(cell));
        }
        rows.push_back(cells);
        at = end;
    }
    return rows;
}

uint64_t NumberOf(const std::string& cell) {
    std::string digits;
    for (char c : cell) {
        if (c != ',') {
            digits += c;
        }
    }
    return std::stoull(digits);
}

std::string Grouped(uint64_t number) {
    std::string digits = std::to_string(number);
    for (size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

// The text between the `n`-th pair of backticks of `line` (0-based), or "".
std::string Quoted(const std::string& line, int n) {
    size_t open = line.find('`');
    for (int i = 0; i < n && open != std::string::npos; ++i) {
        const size_t close = line.find('`', open + 1);
        open = close == std::string::npos ? close : line.find('`', close + 1);
    }
    const size_t close = open == std::string::npos ? open : line.find('`', open + 1);
    return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

// The notation as its moves: each "/" and each "(u,d)".
std::vector<std::string> NotationMoves(const std::string& notation) {
    std::vector<std::string> moves;
    for (size_t at = 0; at < notation.size(); ++at) {
        if (notation[at] == '/') {
            moves.emplace_back("/");
        } else if (notation[at] == '(') {
            const size_t close = notation.find(')', at);
            moves.push_back(notation.substr(at, close - at + 1));
            at = close;
        }
    }
    return moves;
}

} // namespace

// The distribution table and the table of reachable counts and largest distances hold
// what the tables give, level by level.
TEST(SolverReadme, RecordedFiguresAreWhatTheTablesGive) {
    const std::string readme = ReadReadme();
    ASSERT_FALSE(readme.empty()) << KORVEX_README;
    const std::vector<uint64_t>* columns[4] = {
        &GetDistanceTable(SolverMetric::Key).histogram,
        &GetDistanceTable(SolverMetric::Twist).histogram,
        &GetShapeDistances(SolverMetric::Key).histogram,
        &GetShapeDistances(SolverMetric::Twist).histogram,
    };
    const auto rows =
        TableRows(readme, "| distance | vantrel, keys | vantrel, twists | shapes, keys "
                          "| shapes, twists |");
    ASSERT_FALSE(rows.empty());
    std::vector<uint64_t> recorded[4];
    for (size_t r = 0; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 5u) << "row " << r;
        ASSERT_EQ(NumberOf(rows[r][0]), r);
        for (int column = 0; column < 4; ++column) {
            const std::string& cell = rows[r][1 + static_cast<size_t>(column)];
            if (!cell.empty()) {
                ASSERT_EQ(recorded[column].size(), r) << "a gap in column " << column;
                recorded[column].push_back(NumberOf(cell));
            }
        }
    }
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(recorded[column], *columns[column]) << "column " << column;
    }

    const auto figures =
        TableRows(readme, "| | reachable | largest distance, keys | largest distance, twists |");
    ASSERT_EQ(figures.size(), 2u);
    const struct {
        const char* name;
        uint64_t count;
        const std::vector<uint64_t>* keys;
        const std::vector<uint64_t>* twists;
    } parts[] = {{"shapes", kShapeCount, columns[2], columns[3]},
                 {"what `vantrel` shows", kPositionCount, columns[0], columns[1]}};
    for (size_t p = 0; p < 2; ++p) {
        const std::vector<std::string>& row = figures[p];
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[0], parts[p].name);
        uint64_t reachable = 0;
        for (uint64_t count : *parts[p].keys) {
            reachable += count;
        }
        const size_t of = row[1].find(" of ");
        ASSERT_NE(of, std::string::npos) << row[1];
        EXPECT_EQ(NumberOf(row[1].substr(0, of)), reachable) << parts[p].name;
        EXPECT_EQ(NumberOf(row[1].substr(of + 4)), parts[p].count) << parts[p].name;
        EXPECT_EQ(NumberOf(row[2]), parts[p].keys->size() - 1) << parts[p].name;
        EXPECT_EQ(NumberOf(row[3]), parts[p].twists->size() - 1) << parts[p].name;
    }
}

// The farthest positions, as sequences from the start: each is as far as the line says,
// and so, through korvex-solve's own query, is every prefix of it (a prefix of a shortest
// way is a shortest way); every solution korvex-solve prints for them comes home in as
// many moves as its distance.
TEST(SolverReadme, RecordedFarthestPositionsAreAsFarAsTheySay) {
    const std::string readme = ReadReadme();
    const size_t list = readme.find("Positions that need the most");
    ASSERT_NE(list, std::string::npos);
    std::istringstream lines(readme.substr(readme.find("\n- ", list) + 1));
    std::string line;
    int checked = 0;
    while (std::getline(lines, line) && line.rfind("- ", 0) == 0) {
        const bool shape = line.rfind("- shape, ", 0) == 0;
        const bool twist = line.find(" twists: ") != std::string::npos;
        const size_t number = line.find(", ") + 2;
        const int distance = std::stoi(line.substr(number));
        const SolverMetric metric = twist ? SolverMetric::Twist : SolverMetric::Key;
        // The prefixes as arguments: the keys one by one, or the notation move by move.
        std::vector<std::vector<std::string>> prefixes;
        const std::string sequence = Quoted(line, shape ? 0 : 1);
        if (twist) {
            const std::vector<std::string> moves = NotationMoves(sequence);
            EXPECT_EQ(static_cast<int>(moves.size()), distance) << line;
            std::string notation;
            for (const std::string& move : moves) {
                notation += move;
                prefixes.push_back({notation});
            }
        } else {
            EXPECT_EQ(static_cast<int>(sequence.size()), distance) << line;
            EXPECT_EQ(NotationOfKeys(sequence), Quoted(line, shape ? 1 : 2)) << line;
            for (size_t k = 1; k <= sequence.size(); ++k) {
                prefixes.push_back({"--keys", sequence.substr(0, k)});
            }
        }
        for (size_t k = 0; k < prefixes.size(); ++k) {
            std::vector<std::string> args = {"--json", "--metric", twist ? "twist" : "key"};
            if (shape) {
                args.emplace_back("--shape");
            }
            args.insert(args.end(), prefixes[k].begin(), prefixes[k].end());
            const CommandRun run = RunSolver(args);
            ASSERT_EQ(run.status, 0) << run.err;
            const int found = JsonNumber(run.out, "distance");
            EXPECT_EQ(found, static_cast<int>(k) + 1) << line << "\nprefix " << prefixes[k].back();
            SolverPosition start = HomePosition();
            if (twist) {
                std::vector<MoveToken> tokens;
                std::string error;
                ASSERT_TRUE(ReadNotation(prefixes[k].back(), tokens, error)) << error;
                ASSERT_TRUE(PlayTokens(start, tokens, error)) << error;
            } else {
                ASSERT_TRUE(PlayKeys(prefixes[k].back(), start));
            }
            std::string why;
            EXPECT_TRUE(SolutionBringsHome(start, shape, metric,
                                           JsonString(run.out, "solution_keys"), found, why))
                << prefixes[k].back() << ": " << why;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

// vantrel-b's figures are the recorded sample's: the summary table, the distribution by
// distance (a row for every distance that any sampled position has; none missing or
// added) and the hardest
// positions found, each as the record has them.
TEST(SolverReadme, ColourFiguresAreTheRecordedSample) {
    const std::string readme = ReadReadme();
    const struct {
        const char* name;
        const ColourRecordMetric& record;
    } metrics[] = {{"keys", kColourRecordKey}, {"twists", kColourRecordTwist}};
    const auto summary = TableRows(readme, "| vantrel-b | positions | sampled (seed ");
    ASSERT_EQ(summary.size(), 2u);
    for (size_t m = 0; m < 2; ++m) {
        const ColourRecordMetric& r = metrics[m].record;
        EXPECT_EQ(summary[m], (std::vector<std::string>{
                                  metrics[m].name, Grouped(kColourPositionCount),
                                  Grouped(r.sampled), Grouped(static_cast<uint64_t>(r.solved)),
                                  r.mean, std::to_string(r.largest)}));
    }
    EXPECT_NE(readme.find("| vantrel-b | positions | sampled (seed " +
                          std::to_string(kColourRecordSeed) + ") |"),
              std::string::npos);

    const auto rows =
        TableRows(readme, "| distance | vantrel-b sample, keys | vantrel-b sample, twists |");
    ASSERT_FALSE(rows.empty());
    std::vector<int> seen[2] = {std::vector<int>(kColourRecordMostDistance, 0),
                                std::vector<int>(kColourRecordMostDistance, 0)};
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        const int d = static_cast<int>(NumberOf(row[0]));
        ASSERT_LT(static_cast<size_t>(d), kColourRecordMostDistance);
        for (size_t m = 0; m < 2; ++m) {
            seen[m][static_cast<size_t>(d)] =
                row[1 + m].empty() ? 0 : static_cast<int>(NumberOf(row[1 + m]));
        }
    }
    for (size_t m = 0; m < 2; ++m) {
        for (size_t d = 0; d < kColourRecordMostDistance; ++d) {
            EXPECT_EQ(seen[m][d], metrics[m].record.histogram[d])
                << metrics[m].name << ", distance " << d;
        }
    }

    for (size_t m = 0; m < 2; ++m) {
        const ColourRecordMetric& r = metrics[m].record;
        const std::string line = "- `vantrel-b`, " + std::to_string(r.largest) + " " +
                                 metrics[m].name + ", the hardest found: `" + r.hardestKeys +
                                 "` = `" + r.hardestNotation + "`\n";
        EXPECT_NE(readme.find(line), std::string::npos) << line;
    }
}
