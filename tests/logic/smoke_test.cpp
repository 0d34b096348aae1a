// smoke_test.cpp -- the test harness itself: start-up state and the GL log
#include <gtest/gtest.h>

#include "app/frame.h"
#include "app/globals.h"
#include "model/cube_block.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/korvex_test.h"

using HarnessTest = KorvexTest;

TEST_F(HarnessTest, FrameStepIsRecordedAndStateIsRestoredBetweenTests) {
    EXPECT_EQ(FrameCount, 0);
    DisplayFrame();
    EXPECT_EQ(FrameCount, 1);
    EXPECT_EQ(gl_recorder::CountOf(GlCall::Vertex), 88u * 4u);
    EXPECT_EQ(gl_recorder::CountOf(GlCall::GlutSwapBuffers), 1u);
    CamSpinX = true; // must not leak into the next test
}

TEST_F(HarnessTest, NextTestStartsFresh) {
    EXPECT_FALSE(CamSpinX);
    EXPECT_EQ(FrameCount, 0);
    EXPECT_EQ(gl_recorder::Size(), 0u);
    EXPECT_FALSE(IsCubeMoving());
}
