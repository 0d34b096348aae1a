// solver_colour_reach_test.cpp -- every four-colour position near the homes, asked of korvex-solve
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/solver/solver_checks.h"

using namespace solver_checks;

// Every four-colour position within a few moves of the four homes, by the named slot
// strings' own breadth-first search (not the solver's moves, tables or homes), is asked of
// korvex-solve as the page's position text, as a user asks: the distance it prints is the
// search's (and --all's), and its solution, played in the strings' moves, comes to a home
// in exactly that many moves. Every position, not a sample: a fault in one position's answer shows.
TEST(SolverColourReach, EveryNearPositionGetsItsDistanceAndASolutionThatLong) {
    const struct {
        SolverMetric metric;
        int depth;
    } cases[] = {{SolverMetric::Key, 8}, {SolverMetric::Twist, 3}};
    std::set<std::string> homes;
    for (const SlotStrings& home : FourColourHomeStrings()) {
        homes.insert(home.kinds + home.sets);
    }
    ASSERT_EQ(homes.size(), 4u);
    for (const auto& c : cases) {
        const bool keys = c.metric == SolverMetric::Key;
        SCOPED_TRACE(keys ? "keys" : "twists");
        const std::map<std::string, int> distances = SearchNamedStrings(c.metric, c.depth);
        std::vector<int> perDistance(static_cast<size_t>(c.depth) + 1, 0);
        int wrong = 0;
        for (const auto& [text, distance] : distances) {
            const SlotStrings named{text.substr(0, 24), text.substr(24)};
            const std::string position = PositionTextOfNames(named);
            const CommandRun run = RunSolver({"--program", "vantrel-b", "--json", "--metric",
                                              keys ? "key" : "twist", "--position", position});
            const std::string solution = JsonString(run.out, "solution_keys");
            SlotStrings played = named;
            bool playable = true;
            for (char key : solution) {
                playable = playable && ApplyKeyToStrings(played, key - '1');
            }
            // --all asks the same search to go on at its depth: the same distance.
            const CommandRun all =
                RunSolver({"--all", "--limit", "1", "--program", "vantrel-b", "--json", "--metric",
                           keys ? "key" : "twist", "--position", position});
            const bool right = run.status == 0 && JsonNumber(run.out, "distance") == distance &&
                               all.status == 0 && JsonNumber(all.out, "distance") == distance &&
                               JsonNumber(all.out, "count") == 1 &&
                               run.out.find("\"optimal\": true") != std::string::npos && playable &&
                               homes.count(played.kinds + played.sets) == 1 &&
                               CountMoves(solution, c.metric) == distance;
            // A few failures tell enough; thousands would bury them.
            if (!right && ++wrong <= 5) {
                ADD_FAILURE() << "--position " << position << " (" << distance
                              << " from a home): " << run.out << run.err << all.out << all.err;
            }
            ++perDistance[static_cast<size_t>(distance)];
        }
        EXPECT_EQ(wrong, 0);
        for (int distance = 0; distance <= c.depth; ++distance) {
            EXPECT_GT(perDistance[static_cast<size_t>(distance)], 0) << distance;
        }
        EXPECT_EQ(perDistance[0], 4);
    }
}
