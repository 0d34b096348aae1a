// palette_test.cpp -- the colours of the assembled puzzle, read from what a frame draws
//
// Which side a face shows is worked out from the drawn corners (its outward normal), not
// from the reset's colour moves, so a colour landing on the wrong side is caught.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/cube_block.h"
#include "model/drawing.h"
#include "model/vertex_turn.h"
#include "tests/logic/face_log.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/korvex_test.h"

#ifndef KORVEX_TEST_PALETTE
#error "KORVEX_TEST_PALETTE must be 1 or 2"
#endif

namespace {

using PaletteTest = KorvexTest;

struct Rgb {
    float r, g, b;
};

const Rgb kLightGrey = {0.9f, 0.9f, 0.9f};
const Rgb kGreen = {0.0f, 0.9f, 0.0f};

#if KORVEX_TEST_PALETTE == 1
const Rgb kAmber = {1.0f, 0.72f, 0.13f};
// The sides facing bearings 15, 105, 195 and 285, then the cut faces.
const Rgb kSides[4] = {kAmber, kAmber, kAmber, kAmber};
const Rgb kCut = kAmber;
#else
const Rgb kSides[4] = {
    {1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.7f}, {1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.8f}};
const Rgb kCut = {0.3f, 0.3f, 0.3f};
#endif

const double kSideBearings[4] = {15.0, 105.0, 195.0, 285.0};

bool ColorIs(const DrawnFace& f, const Rgb& c) {
    return f.color[0] == static_cast<double>(c.r) && f.color[1] == static_cast<double>(c.g) &&
           f.color[2] == static_cast<double>(c.b);
}

std::string Describe(const DrawnFace& f) {
    std::string s = "colour (" + std::to_string(f.color[0]) + ", " + std::to_string(f.color[1]) +
                    ", " + std::to_string(f.color[2]) + ") corners";
    for (const auto& c : f.corner)
        s += " (" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " +
             std::to_string(c[2]) + ")";
    return s;
}

double Distance2d(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

} // namespace

TEST_F(PaletteTest, EachSideCapAndCutFaceShowsItsPaletteColour) {
    DrawCube();
    bool complete = false;
    const std::vector<DrawnFace> faces = DrawnFaces(&complete);
    ASSERT_TRUE(complete);
    ASSERT_EQ(faces.size(), 88u);

    int sideFaces[4] = {0, 0, 0, 0};
    int cutFaces = 0;
    int caps[4] = {0, 0, 0, 0}; // top, upper inner, lower inner, bottom
    for (const DrawnFace& f : faces) {
        SCOPED_TRACE(Describe(f));
        double zMin = f.corner[0][2], zMax = f.corner[0][2];
        bool throughAxis = false;
        for (const auto& c : f.corner) {
            zMin = std::fmin(zMin, c[2]);
            zMax = std::fmax(zMax, c[2]);
            throughAxis = throughAxis || std::hypot(c[0], c[1]) < 1e-6;
        }
        if (zMax - zMin < 1e-9) {
            // A cap: the outer caps of the upper layer form the top of the puzzle, those
            // of the bottom layer its bottom; inner caps face the other layer.
            const double z = zMax;
            const bool outer = std::fabs(z) > 0.9;
            if (z > 0) {
                EXPECT_TRUE(ColorIs(f, outer ? kLightGrey : kGreen));
                ++caps[outer ? 0 : 1];
            } else {
                EXPECT_TRUE(ColorIs(f, outer ? kGreen : kLightGrey));
                ++caps[outer ? 3 : 2];
            }
            continue;
        }
        if (throughAxis) {
            EXPECT_TRUE(ColorIs(f, kCut));
            ++cutFaces;
            continue;
        }
        // An outer side: the horizontal direction at right angles to its top edge,
        // pointing away from the axis.
        const double* p = f.corner[0];
        const double* q = nullptr;
        for (const auto& c : f.corner)
            if (Distance2d(p, c) > 0.1) q = c;
        ASSERT_NE(q, nullptr);
        double nx = q[1] - p[1], ny = -(q[0] - p[0]);
        const double cx = (p[0] + q[0]) / 2, cy = (p[1] + q[1]) / 2;
        if (nx * cx + ny * cy < 0) {
            nx = -nx;
            ny = -ny;
        }
        double bearing = std::atan2(nx, ny) * 180.0 / kPi;
        if (bearing < 0) bearing += 360.0;
        int side = -1;
        for (int s = 0; s < 4; ++s)
            if (std::fabs(bearing - kSideBearings[s]) < 1e-3) side = s;
        ASSERT_NE(side, -1) << "a side facing bearing " << bearing;
        EXPECT_TRUE(ColorIs(f, kSides[side])) << "side facing bearing " << kSideBearings[side];
        ++sideFaces[side];
    }
    // Per layer and side: one wedge side and the two kite sides beside it.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(sideFaces[s], 6) << "bearing " << kSideBearings[s];
    EXPECT_EQ(cutFaces, 32);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(caps[k], 8) << "cap group " << k;
}
