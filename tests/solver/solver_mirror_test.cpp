// solver_mirror_test.cpp -- the mirror image of positions and keys, on which the fast
// solver's twist search leans: moves map to moves, home to home turned back by a slot
#include <gtest/gtest.h>

#include <string>

#include "automation/random_numbers.h"
#include "solver/colour_position.h"
#include "solver/mirror_image.h"
#include "solver/scramble.h"
#include "solver/two_phase.h"

namespace {

bool Play(SolverPosition& position, const std::string& keys) {
    for (char key : keys) {
        if (!ApplyKeyMove(position, key - '1')) {
            return false;
        }
    }
    return true;
}

// Home's image is home after keys 1 and 4, and keys 2 and 5 take it back.
TEST(SolverMirror, HomesImageIsHomeTurnedBackByOneSlot) {
    SolverPosition turned = HomePosition();
    ASSERT_TRUE(Play(turned, "14"));
    EXPECT_EQ(PositionText(MirroredPosition(HomePosition())), PositionText(turned));
    SolverPosition back = MirroredPosition(HomePosition());
    ASSERT_TRUE(Play(back, kMirroredHomeBack));
    EXPECT_TRUE(IsColourHome(back));
    EXPECT_EQ(MirroredKeys("1234553"), "2135443");
}

// On random positions (refused revolves among them): each key and its mirrored key give
// images of each other, or are both refused; mirroring twice gives the position back.
TEST(SolverMirror, EachMoveOfTheImageIsTheImageOfTheMove) {
    SeedRandomNumbers(5);
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        const SolverPosition position = DrawColourPosition();
        const SolverPosition image = MirroredPosition(position);
        Arrangement arrangement;
        ASSERT_TRUE(ArrangementOf(image, arrangement)) << PositionText(position);
        EXPECT_EQ(PositionText(MirroredPosition(image)), PositionText(position));
        for (char key : std::string("12345")) {
            SolverPosition moved = position;
            SolverPosition imageMoved = image;
            const bool played = Play(moved, std::string(1, key));
            ASSERT_EQ(Play(imageMoved, MirroredKeys(std::string(1, key))), played)
                << PositionText(position) << " key " << key;
            refused += played ? 0 : 1;
            if (played) {
                EXPECT_EQ(PositionText(MirroredPosition(moved)), PositionText(imageMoved))
                    << PositionText(position) << " key " << key;
            }
        }
    }
    EXPECT_GT(refused, 0);
}

// A solution of the image, mirrored and followed by keys 2 and 5, solves the position.
TEST(SolverMirror, TheImagesSolutionMirroredSolvesThePosition) {
    SeedRandomNumbers(8);
    for (int i = 0; i < 6; ++i) {
        const SolverPosition position = DrawColourPosition();
        const FastAnswer image = SolveColoursFast(MirroredPosition(position), SolverMetric::Twist);
        SolverPosition played = position;
        ASSERT_TRUE(Play(played, MirroredKeys(image.keys) + kMirroredHomeBack)) << image.keys;
        EXPECT_TRUE(IsColourHome(played)) << image.keys;
    }
}

} // namespace
