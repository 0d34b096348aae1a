// solver_shape_cases_test.cpp -- the trainer's cases: the list, the names, and the set-ups
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "automation/random_numbers.h"
#include "model/num_lists.h"
#include "solver/colour_position.h"
#include "solver/position_index.h"
#include "solver/shape_cases.h"
#include "solver/solver.h"
#include "tests/logic/report_fixtures.h"
#include "tests/support/korvex_test.h"

namespace {

using SolverShapeCasesTest = KorvexTest;

int Count(const std::string& text, char c) {
    int n = 0;
    for (char x : text) {
        n += x == c ? 1 : 0;
    }
    return n;
}

} // namespace

// Cycles of 1s and 2s summing to twelve, up to rotation, counted by hand: with 2 kites 5,
// 3 kites 10, 4 kites 10, 5 kites 3, 6 kites 1; a case pairs an upper cycle with a bottom
// one that holds the remaining blocks.
TEST_F(SolverShapeCasesTest, ListsEveryPairOfLayerCyclesOnceInItsGroups) {
    const auto& cases = GetShapeCases();
    ASSERT_EQ(cases.size(), 170u);
    const std::map<int, size_t> perUpperKites = {{2, 5}, {3, 30}, {4, 100}, {5, 30}, {6, 5}};
    std::map<int, size_t> seen;
    std::set<std::pair<std::string, std::string>> pairs;
    int lastKites = 0;
    size_t shapes = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const ShapeCase& c = cases[i];
        EXPECT_EQ(c.number, static_cast<int>(i) + 1);
        const int kites = Count(c.upper, '2');
        EXPECT_GE(kites, lastKites) << c.number;
        lastKites = kites;
        ++seen[kites];
        EXPECT_EQ(Count(c.upper, '2') + Count(c.bottom, '2'), 8) << c.number;
        EXPECT_EQ(Count(c.upper, '1') + Count(c.bottom, '1'), 8) << c.number;
        EXPECT_TRUE(pairs.insert({c.upper, c.bottom}).second) << c.number;
        EXPECT_FALSE(c.shapes.empty()) << c.number;
        EXPECT_GE(c.keys, 1) << c.number;
        EXPECT_GE(c.twists, 1) << c.number;
        EXPECT_LE(c.twists, c.keys) << c.number;
        shapes += c.shapes.size();
        for (int shape : c.shapes) {
            EXPECT_EQ(ShapeCaseOf(ShapePositionAt(shape)), c.number);
        }
    }
    EXPECT_EQ(seen, perUpperKites);
    EXPECT_EQ(shapes, static_cast<size_t>(kShapeCount - 1)); // all but the home shape
    // The home shape belongs to Square | Square, whose other shapes are a layer turn away.
    const int home = ShapeCaseOf(HomePosition());
    ASSERT_GT(home, 0);
    EXPECT_EQ(cases[home - 1].upper, "12121212");
    EXPECT_EQ(cases[home - 1].bottom, "12121212");
    EXPECT_EQ(cases[home - 1].keys, 1);
    EXPECT_EQ(cases[home - 1].shapes.size(), 8u);
}

// The trainer's names agree with the program's recognition for every layer of every case,
// read at each turn of the cycle.
TEST_F(SolverShapeCasesTest, NamesAgreeWithTheProgramsRecognition) {
    std::map<std::string, int> named;
    for (const ShapeCase& c : GetShapeCases()) {
        for (int turn = 0; turn < static_cast<int>(c.upper.size()); ++turn) {
            const std::string upper = c.upper.substr(turn) + c.upper.substr(0, turn);
            const NumLists lists = report_fixtures::ListsOfKinds(upper.c_str(), c.bottom.c_str());
            const std::string name = NameOfCycle(c.upper);
            EXPECT_EQ(lists.IsSquare(0), name == "Square") << c.upper;
            EXPECT_EQ(lists.IsStar(0), name == "Star") << c.upper;
            EXPECT_EQ(lists.IsEye(0), name == "Eye") << c.upper;
        }
        ++named[NameOfCycle(c.upper)];
    }
    // Cases by their upper layer: Square over each of the ten cycles of four kites, Star
    // over each of the five of two kites, Eye over the one of six.
    EXPECT_EQ(named["Square"], 10);
    EXPECT_EQ(named["Star"], 5);
    EXPECT_EQ(named["Eye"], 1);
}

// Every case's set-up, of each parity and of either, played on the solver's model of the
// keys from the start, reaches the drawn position: of the case, not the home shape, of the
// parity asked for, at least as far from the home shape as the case.
TEST_F(SolverShapeCasesTest, SetupsReachAPositionOfTheCaseAndParityAsked) {
    SeedRandomNumbers(27);
    std::map<int, int> parities;
    for (const ShapeCase& c : GetShapeCases()) {
        for (int parity : {-1, 0, 1}) {
            const ShapeSetup setup = DrawShapeSetup(c.number, parity);
            SolverPosition played = HomePosition();
            for (char key : setup.keys) {
                ASSERT_TRUE(ApplyKeyMove(played, key - '1')) << c.number << " " << setup.keys;
            }
            ASSERT_EQ(PositionText(played), PositionText(setup.position)) << c.number;
            EXPECT_EQ(ShapeCaseOf(played), c.number);
            EXPECT_NE(ShapeIndexOf(played), ShapeIndexOf(HomePosition())) << c.number;
            Arrangement arrangement;
            ASSERT_TRUE(ArrangementOf(played, arrangement));
            EXPECT_EQ(ArrangementParity(arrangement), setup.parity);
            if (parity >= 0) {
                EXPECT_EQ(setup.parity, parity) << c.number;
            } else {
                ++parities[setup.parity];
            }
            EXPECT_EQ(setup.keysDistance, ShapeDistance(ShapeIndexOf(played), SolverMetric::Key));
            EXPECT_GE(setup.keysDistance, c.keys);
            EXPECT_GE(setup.twistsDistance, c.twists);
        }
    }
    // Either parity is drawn, not one always: 170 draws of a fair coin.
    EXPECT_GT(parities[0], 40);
    EXPECT_GT(parities[1], 40);
}
