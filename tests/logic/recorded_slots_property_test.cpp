// recorded_slots_property_test.cpp -- long random play: the books always say where blocks are drawn
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "moves/animation.h"
#include "moves/revolve.h"
#include "moves/rotation.h"
#include "tests/logic/move_checks.h"
#include "tests/support/korvex_test.h"

using namespace move_checks;

namespace {

using RecordedSlotsPropertyTest = KorvexTest;

} // namespace

// Random moves from the four layer turns and the revolve, at random speeds, each run to
// rest. After every move the recorded Level and slots of all blocks must agree with the
// corners, and a started revolve must turn 3 to 6 blocks of each layer.
TEST_F(RecordedSlotsPropertyTest, RecordedSlotsMatchTheDrawnPlacesThroughLongRandomPlay) {
    const int kSpeeds[] = {2, 3, 6, 10, 30};
    for (unsigned seed : {1u, 2u, 3u, 20240u, 987654321u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RestoreStartUpState();
        CommandOn = false;
        std::mt19937 random(seed);
        int revolves = 0, refused = 0;
        for (int move = 1; move <= 2000; ++move) {
            UseSpeed(kSpeeds[random() % 5]);
            const int kind = static_cast<int>(random() % 5);
            switch (kind) {
            case 0: DoActionCubeRotateUp(30); break;
            case 1: DoActionCubeRotateUp(-30); break;
            case 2: DoActionCubeRotateBottom(30); break;
            case 3: DoActionCubeRotateBottom(-30); break;
            default: {
                DoActionCubeRevolve();
                if (!IsCubeMoving()) {
                    ++refused;
                    break;
                }
                ++revolves;
                int turning[2] = {0, 0};
                for (int r = 0; r < kRows; ++r)
                    for (int c = 0; c < kColumns; ++c)
                        if (Blocks[r][c].State.DoRevolve) ++turning[1 - Blocks[r][c].Level];
                ASSERT_TRUE(turning[0] >= 3 && turning[0] <= 6 && turning[1] >= 3 &&
                            turning[1] <= 6)
                    << "move " << move << ": " << turning[0] << " and " << turning[1];
                break;
            }
            }
            if (kind < 4) {
                ASSERT_TRUE(IsCubeMoving()) << "move " << move << ": turn refused";
            }
            ASSERT_LE(AnimateUntilRest(), 91) << "move " << move;
            ASSERT_TRUE(RecordedMatchesDrawn())
                << "after move " << move << " (kind " << kind << ")";
        }
        // The walk must actually have revolved often and met blocked cuts.
        EXPECT_GT(revolves, 40);
        EXPECT_GT(refused, 50);
    }
}
