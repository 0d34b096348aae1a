// turn_tables_test.cpp -- the sines and cosines of whole degrees, the same on every build
//
// C libraries differ in the last bits of some sines and cosines: MinGW-w64's x87 code at
// multiples of 90 degrees, glibc by one unit in the last place at a few other angles.
// The single-precision turn factors take the C library's values (every one of them
// rounds to the same float everywhere it was tried); the double turn that ends a layer
// turn takes a table of correctly rounded values. Both are checked against tables
// computed in 60-digit arithmetic by scripts/generate_turn_tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/vertex_turn.h"
#include "moves/rotation.h"
#include "tests/logic/turn_factor_reference.h"
#include "tests/support/korvex_test.h"

namespace {

using TurnTablesTest = KorvexTest;

double LibraryCos(int degrees) { return std::cos(static_cast<double>(degrees) * kPi / 180.0); }
double LibrarySin(int degrees) { return std::sin(static_cast<double>(degrees) * kPi / 180.0); }

} // namespace

// Where this fails, the platform's sin or cos is not correctly rounded at that angle
// after the rounding to float, and the program would print other coordinates there.
TEST_F(TurnTablesTest, TurnFactorsOfEveryWholeDegreeAreTheCorrectlyRoundedOnes) {
    int wrong = 0;
    for (int degrees = -360; degrees <= 360; ++degrees) {
        const TurnFactors f = TurnFactorsFor(degrees);
        const TurnFactorReference& want = kTurnFactorReference[degrees + 360];
        if (static_cast<double>(f.c) != want.c || static_cast<double>(f.s) != want.s) {
            ++wrong;
            ADD_FAILURE() << degrees << " degrees: cos " << std::hexfloat << f.c << " sin " << f.s
                          << ", correctly rounded: cos " << want.c << " sin " << want.s;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TurnTablesTest, RestTurnsTakeTheCorrectlyRoundedValuesWhereLibrariesDiffer) {
    struct Case {
        float degrees;
        double c, s;
    };
    const Case kCases[] = {
        // x87 code (MinGW-w64) gets these wrong after 20 or more bits.
        {90.0f, 0x1.1a62633145c07p-54, 1.0},
        {-90.0f, 0x1.1a62633145c07p-54, -1.0},
        {180.0f, -1.0, 0x1.1a62633145c07p-53},
        {270.0f, -0x1.a79394c9e8a0ap-53, -1.0},
        {360.0f, 1.0, -0x1.1a62633145c07p-52},
        // glibc is one unit in the last place off at these.
        {297.0f, 0x1.d0e2e2b44ddfep-2, -0x1.c83201d3d2c6dp-1},
        {-351.0f, 0x1.f9b24942fe45bp-1, 0x1.4060b67a8537dp-3},
        {0.0f, 1.0, 0.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees");
        const RestTurnFactors f = RestTurnFactorsFor(c.degrees);
        EXPECT_EQ(f.c, c.c);
        EXPECT_EQ(f.s, c.s);
    }
}

// The table is checked against an independent computation, the C library's, which is
// within one unit in the last place of it (1.1e-16 for values up to 1) everywhere.
TEST_F(TurnTablesTest, RestTurnTableIsCloseToTheLibraryEverywhereAndEqualWhereItIsUsed) {
    for (int degrees = -360; degrees <= 360; ++degrees) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        const RestTurnFactors f = RestTurnFactorsFor(static_cast<float>(degrees));
        EXPECT_NEAR(f.c, LibraryCos(degrees), 1.2e-16);
        EXPECT_NEAR(f.s, LibrarySin(degrees), 1.2e-16);
    }
    // The layer turns that the program makes: exactly what every library gives.
    for (int degrees : {30, -30}) {
        const RestTurnFactors f = RestTurnFactorsFor(static_cast<float>(degrees));
        EXPECT_EQ(f.c, LibraryCos(degrees));
        EXPECT_EQ(f.s, LibrarySin(degrees));
    }
    // Angles off the table still turn.
    const RestTurnFactors half = RestTurnFactorsFor(22.5f);
    EXPECT_EQ(half.c, std::cos(22.5 * kPi / 180.0));
    EXPECT_EQ(half.s, std::sin(22.5 * kPi / 180.0));
}

// A quarter turn of the upper layer ends with the corners at rest turned by the table's
// cos 90 and sin 90, bit for bit.
TEST_F(TurnTablesTest, QuarterTurnEndsOnTheTablesValues) {
    Vec3 before[kColumns][kMaxCorners];
    for (int column = 0; column < kColumns; ++column)
        for (int i = 0; i < kMaxCorners; ++i) before[column][i] = Blocks[0][column].Vertex[i];
    DoActionCubeRotateUp(90);
    ASSERT_TRUE(Blocks[0][0].State.DoRotate);
    AnimateUntilRest();
    const double c = 0x1.1a62633145c07p-54;
    const double s = 1.0;
    for (int column = 0; column < 4; ++column) { // the upper layer's blocks
        const CubeBlock& block = Blocks[0][column];
        for (int i = 0; i < block.VertexCount(); ++i) {
            const Vec3& v = before[column][i];
            EXPECT_EQ(block.Vertex[i].x, v.x * c - v.y * s) << column << "." << i;
            EXPECT_EQ(block.Vertex[i].y, v.x * s + v.y * c) << column << "." << i;
        }
    }
}
