// solver_all_test.cpp -- korvex-solve --all against every shortest path found by brute force
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "solver/notation.h"
#include "solver/position.h"
#include "tests/solver/solver_checks.h"

using namespace solver_checks;

namespace {

enum class Goal { Shape, OneColour, FourColours };

// The slot strings with, in place of the sets, what the goal tells apart: nothing, the
// sets, or every block by name.
SlotStrings StringsFor(const SolverPosition& position, Goal goal) {
    SlotStrings strings =
        goal == Goal::FourColours ? NamedStringsOf(position) : SlotStringsOf(position);
    if (goal == Goal::Shape) {
        strings.sets.assign(24, '-');
    }
    return strings;
}

std::string TextOf(const SlotStrings& strings) { return strings.kinds + strings.sets; }

// The goal's homes: the start (a layer turned by three slots makes the same strings); for
// four colours also the whole puzzle turned.
std::set<std::string> HomesOf(Goal goal) {
    if (goal != Goal::FourColours) {
        return {TextOf(StringsFor(HomePosition(), goal))};
    }
    std::set<std::string> homes;
    for (const SlotStrings& home : FourColourHomeStrings()) {
        homes.insert(TextOf(home));
    }
    return homes;
}

// A sequence of keys as the notation counts it: the layers' turns since the last revolve
// summed modulo twelve, written only when not zero.
std::string TurnsOf(const std::string& keys) {
    std::string form;
    int u = 0;
    int d = 0;
    auto close = [&] {
        if (u != 0 || d != 0) {
            form += "(" + std::to_string(u) + "," + std::to_string(d) + ")";
        }
        u = d = 0;
    };
    for (char key : keys) {
        if (key == '3') {
            close();
            form += "/";
            continue;
        }
        u = (u + (key == '1' ? 11 : key == '2' ? 1 : 0)) % 12;
        d = (d + (key == '4' ? 1 : key == '5' ? 11 : 0)) % 12;
    }
    close();
    return form;
}

// Every path home of exactly `left` moves, by trying every move (no pruning, no table), as
// TurnsOf writes it.
void PathsHome(const SlotStrings& from, SolverMetric metric, int left,
               const std::set<std::string>& homes, std::string& keys,
               std::set<std::string>& found) {
    if (left == 0) {
        if (homes.count(TextOf(from)) != 0) {
            found.insert(TurnsOf(keys));
        }
        return;
    }
    SlotStrings revolved = from;
    if (ApplyKeyToStrings(revolved, 2)) {
        keys += '3';
        PathsHome(revolved, metric, left - 1, homes, keys, found);
        keys.pop_back();
    }
    if (metric == SolverMetric::Key) {
        for (int key : {0, 1, 3, 4}) {
            SlotStrings turned = from;
            ApplyKeyToStrings(turned, key);
            keys += static_cast<char>('1' + key);
            PathsHome(turned, metric, left - 1, homes, keys, found);
            keys.pop_back();
        }
        return;
    }
    SlotStrings upper = from;
    for (int u = 0; u < 12; ++u) {
        SlotStrings both = upper;
        for (int d = 0; d < 12; ++d) {
            if (u != 0 || d != 0) {
                keys += std::string(static_cast<size_t>(u), '2') +
                        std::string(static_cast<size_t>(d), '4');
                PathsHome(both, metric, left - 1, homes, keys, found);
                keys.resize(keys.size() - static_cast<size_t>(u + d));
            }
            ApplyKeyToStrings(both, 3);
        }
        ApplyKeyToStrings(upper, 1);
    }
}

// The shortest paths home of the position `keys` make, deduplicated by notation, and
// their length: the first length with any.
std::set<std::string> ShortestPathsHome(const std::string& keys, Goal goal, SolverMetric metric,
                                        int& distance) {
    SolverPosition position = HomePosition();
    EXPECT_TRUE(PlayKeys(keys, position)) << keys;
    const SlotStrings start = StringsFor(position, goal);
    const std::set<std::string> homes = HomesOf(goal);
    std::set<std::string> found;
    for (distance = 0; distance < 8 && found.empty(); ++distance) {
        std::string path;
        PathsHome(start, metric, distance, homes, path, found);
    }
    --distance;
    return found;
}

// Every "solution_keys" and every "solution" of korvex-solve --all --json, in order.
std::vector<std::string> Listed(const std::string& json, const std::string& name) {
    std::vector<std::string> values;
    const std::string key = "\"" + name + "\": \"";
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        const size_t start = at + key.size();
        values.push_back(json.substr(start, json.find('"', start) - start));
    }
    return values;
}

std::vector<std::string> AllArgs(Goal goal, SolverMetric metric, const std::string& keys) {
    std::vector<std::string> args{"--all",    "--json",
                                  "--limit",  "1000",
                                  "--metric", metric == SolverMetric::Key ? "key" : "twist"};
    if (goal == Goal::Shape) {
        args.push_back("--shape");
    }
    args.push_back("--program");
    args.push_back(goal == Goal::FourColours ? "vantrel-b" : "vantrel");
    args.push_back("--keys");
    args.push_back(keys);
    return args;
}

} // namespace

// Near home, the list is every shortest path that a brute-force search of the slot strings
// finds, each notation once, for the shape, for vantrel and for vantrel-b, in both metrics;
// each listed solution, played, comes home in exactly the distance.
TEST(SolverAll, ListsEveryShortestPathOnceAndEachComesHome) {
    const struct {
        Goal goal;
        SolverMetric metric;
        const char* keys;
    } cases[] = {
        {Goal::OneColour, SolverMetric::Key, ""},
        {Goal::OneColour, SolverMetric::Key, "1144"},
        {Goal::OneColour, SolverMetric::Key, "13444"},
        {Goal::OneColour, SolverMetric::Key, "4312"},
        {Goal::OneColour, SolverMetric::Key, "43244"},
        {Goal::OneColour, SolverMetric::Key, "132435"},
        {Goal::OneColour, SolverMetric::Key, "435132"},
        {Goal::OneColour, SolverMetric::Twist, "13444"},
        {Goal::Shape, SolverMetric::Key, "43"},
        {Goal::Shape, SolverMetric::Key, "434"},
        {Goal::Shape, SolverMetric::Twist, "4352"},
        {Goal::FourColours, SolverMetric::Key, "2223"},
        {Goal::FourColours, SolverMetric::Key, "1144"},
        {Goal::FourColours, SolverMetric::Key, "43222"},
        {Goal::FourColours, SolverMetric::Key, "1111"},
        {Goal::FourColours, SolverMetric::Key, "44431"},
        {Goal::FourColours, SolverMetric::Key, "22551"},
        {Goal::FourColours, SolverMetric::Twist, "2223"},
        {Goal::FourColours, SolverMetric::Twist, "4325"},
    };
    int several = 0; // cases with more than one solution: the dedup and the walk's breadth
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.metric == SolverMetric::Key ? " keys" : " twists") +
                     " goal " + std::to_string(static_cast<int>(c.goal)));
        int distance = 0;
        const std::set<std::string> expected =
            ShortestPathsHome(c.keys, c.goal, c.metric, distance);
        ASSERT_FALSE(expected.empty());
        const CommandRun run = RunSolver(AllArgs(c.goal, c.metric, c.keys));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(JsonNumber(run.out, "distance"), distance) << run.out;
        EXPECT_EQ(JsonNumber(run.out, "count"), static_cast<int>(expected.size())) << run.out;
        EXPECT_NE(run.out.find("\"complete\": true"), std::string::npos) << run.out;
        const std::vector<std::string> keys = Listed(run.out, "solution_keys");
        const std::vector<std::string> notations = Listed(run.out, "solution");
        ASSERT_EQ(keys.size(), notations.size()) << run.out;
        std::set<std::string> listed;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(listed.insert(TurnsOf(keys[i])).second) << "twice: " << keys[i];
            // The notation says the same moves as the keys.
            std::vector<MoveToken> tokens;
            std::string error;
            ASSERT_TRUE(ReadNotation(notations[i], tokens, error)) << error;
            std::string read;
            for (const MoveToken& token : tokens) {
                read += token.keys;
            }
            EXPECT_EQ(TurnsOf(read), TurnsOf(keys[i])) << notations[i];
            // Played from the position, in the solver's model and in the strings'.
            SolverPosition position = HomePosition();
            ASSERT_TRUE(PlayKeys(c.keys, position));
            if (c.goal != Goal::FourColours) {
                std::string why;
                EXPECT_TRUE(SolutionBringsHome(position, c.goal == Goal::Shape, c.metric, keys[i],
                                               distance, why))
                    << why;
            }
            SlotStrings strings = StringsFor(position, c.goal);
            for (char key : keys[i]) {
                ASSERT_TRUE(ApplyKeyToStrings(strings, key - '1')) << keys[i];
            }
            EXPECT_EQ(HomesOf(c.goal).count(TextOf(strings)), 1u) << keys[i];
            EXPECT_EQ(CountMoves(keys[i], c.metric), distance) << keys[i];
        }
        EXPECT_EQ(listed, expected);
        several += expected.size() > 1 ? 1 : 0;
    }
    EXPECT_GE(several, 10);
}

// --limit N lists the first N of the whole list and says that it is not whole; a limit the
// list fits in lists it all. The text form says the same.
TEST(SolverAll, TheLimitCutsTheListAndSaysSo) {
    for (Goal goal : {Goal::OneColour, Goal::FourColours}) {
        std::vector<std::string> args =
            AllArgs(goal, SolverMetric::Twist, goal == Goal::FourColours ? "43222" : "13444");
        const CommandRun whole = RunSolver(args);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const std::vector<std::string> all = Listed(whole.out, "solution_keys");
        ASSERT_GE(all.size(), 3u) << whole.out;
        for (size_t limit : {size_t{1}, size_t{2}, all.size() - 1, all.size(), all.size() + 5}) {
            args[3] = std::to_string(limit);
            const CommandRun cut = RunSolver(args);
            ASSERT_EQ(cut.status, 0) << cut.err;
            const std::vector<std::string> keys = Listed(cut.out, "solution_keys");
            const size_t count = std::min(limit, all.size());
            EXPECT_EQ(keys, std::vector<std::string>(all.begin(), all.begin() + count));
            EXPECT_EQ(JsonNumber(cut.out, "count"), static_cast<int>(count));
            EXPECT_NE(
                cut.out.find(limit < all.size() ? "\"complete\": false" : "\"complete\": true"),
                std::string::npos)
                << cut.out;
        }
        args.erase(args.begin() + 1); // the text
        args[2] = "2";
        const CommandRun text = RunSolver(args);
        EXPECT_NE(text.out.find("solutions: 2 (not all: --limit N lists more)\n  " +
                                NotationOfKeys(all[0]) + "  keys " + all[0] + "\n"),
                  std::string::npos)
            << text.out;
    }
    // Home: one solution, no moves.
    const CommandRun home = RunSolver({"--all", "--program", "vantrel-b", "--keys", ""});
    EXPECT_NE(home.out.find("distance: 0 keys (every block home)\nsolutions: 1 (all of them)\n"
                            "  (none needed)\n"),
              std::string::npos)
        << home.out << home.err;
}
