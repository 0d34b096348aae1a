// frame_step_test.cpp -- one call of the frame step: GL calls, camera, counters, turn order
#include <gtest/gtest.h>

#include "ground/gl_headers.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/frame.h"
#include "app/keyboard.h"
#include "automation/command_script.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/korvex_test.h"

namespace {

using FrameStepTest = KorvexTest;

// Index of the n-th (0-based) event of `call` in the log, or the log size.
std::size_t NthEvent(GlCall call, int n) {
    // n drops only on a matching event, since && stops at a mismatch. For Rotate with n = 2, the
    // first two rotations take n to 1 and then 0, and the third is returned.
    for (std::size_t k = 0; k < gl_recorder::Size(); ++k)
        if (gl_recorder::At(k).call == call && n-- == 0) return k;
    // No event has this index, so ExpectEvent fails at its bounds check when the call is missing.
    return gl_recorder::Size();
}

// The numbers are compared exactly, and arguments left out must be recorded as 0. A failed ASSERT
// here leaves this helper but not the test that called it.
void ExpectEvent(std::size_t k, GlCall call, double a = 0, double b = 0, double c = 0,
                 double d = 0) {
    ASSERT_LT(k, gl_recorder::Size());
    const GlEvent& e = gl_recorder::At(k);
    ASSERT_EQ(e.call, call) << "event " << k << " is " << gl_recorder::Name(e.call) << ", expected "
                            << gl_recorder::Name(call);
    EXPECT_EQ(e.f[0], a) << "event " << k << " " << gl_recorder::Name(call);
    EXPECT_EQ(e.f[1], b) << "event " << k << " " << gl_recorder::Name(call);
    EXPECT_EQ(e.f[2], c) << "event " << k << " " << gl_recorder::Name(call);
    EXPECT_EQ(e.f[3], d) << "event " << k << " " << gl_recorder::Name(call);
}

// A whole-degree angle in [0, 360), for comparing rotations.
double Turn(double degrees) {
    // fmod keeps the sign of its first argument, so -361 gives -1 and the next line lifts it to
    // 359; 361 gives 1.
    double t = std::fmod(degrees, 360.0);
    return t < 0 ? t + 360.0 : t;
}

} // namespace

TEST_F(FrameStepTest, CallsComeInTheFixedOrderAndSwapComesLast) {
    CamSpinXYZ = true;
    CamSpinX = true;
    CamSpinZ = true;
    CamAngleXYZ = 10.0f;
    CamAngleX = 20.0f;
    CamAngleY = 30.0f;
    CamAngleZ = 40.0f;
    CamStepXYZ = 1.0f;
    CamStepX = -3.0f;
    CamStepZ = 0.5f;
    DisplayFrame();

    // Events 0 to 9 come before the faces, then 88 faces of one colour and four corners make 440,
    // and 4 calls close the frame: 454 in all.
    ASSERT_EQ(gl_recorder::Size(), 10u + 88u * 5u + 4u);
    ASSERT_EQ(gl_recorder::At(0).call, GlCall::Clear);
    EXPECT_EQ(gl_recorder::At(0).i[0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ExpectEvent(1, GlCall::LoadIdentity);
    ExpectEvent(2, GlCall::Translate, 0, 0, -7);
    // The spins advance before drawing, so each rotation shows angle plus step: 10 + 1, 20 - 3, 30
    // + 2 and 40 + 0.5. The Y spin and its step of 2 come from the start-up state.
    ExpectEvent(3, GlCall::Rotate, 11, 1, 1, 1);
    ExpectEvent(4, GlCall::Rotate, 17, 1, 0, 0);
    ExpectEvent(5, GlCall::Rotate, 32, 0, 1, 0);
    ExpectEvent(6, GlCall::Rotate, 40.5, 0, 0, 1);
    // Issued after the rotations, this shift runs along the turned Y axis of the model, not the
    // vertical of the screen.
    ExpectEvent(7, GlCall::Translate, 0, -static_cast<double>(BobValue), 0);
    ExpectEvent(8, GlCall::PushMatrix);
    ASSERT_EQ(gl_recorder::At(9).call, GlCall::Begin);
    EXPECT_EQ(gl_recorder::At(9).i[0], GL_QUADS);
    // Event 10 is a colour and 11 to 14 are its corners; the pattern repeats up to event 449.
    for (std::size_t k = 10; k < 10u + 440u; ++k) {
        const GlCall want = (k - 10) % 5 == 0 ? GlCall::Color : GlCall::Vertex;
        ASSERT_EQ(gl_recorder::At(k).call, want) << "event " << k;
    }
    ExpectEvent(450, GlCall::End);
    ExpectEvent(451, GlCall::PopMatrix);
    ExpectEvent(452, GlCall::Flush);
    ExpectEvent(453, GlCall::GlutSwapBuffers);
}

TEST_F(FrameStepTest, FirstFrameIsDrawnWithTheYSpinAlreadyAdvanced) {
    DisplayFrame();
    ExpectEvent(NthEvent(GlCall::Rotate, 2), GlCall::Rotate, 2.0, 0, 1, 0);
    EXPECT_EQ(CamAngleY, 2.0f);
    EXPECT_EQ(CamAngleX, 0.0f);
}

TEST_F(FrameStepTest, NegatingAStepWhileItsSpinIsOffChangesNothing) {
    struct Axis {
        unsigned char key;
        bool* spin;
        float* angle;
        float* step;
        int rotate; // which of the four rotations shows it
    };
    const Axis kAxes[] = {
        {'T', &CamSpinXYZ, &CamAngleXYZ, &CamStepXYZ, 0},
        {'X', &CamSpinX, &CamAngleX, &CamStepX, 1},
        {'Y', &CamSpinY, &CamAngleY, &CamStepY, 2},
        {'Z', &CamSpinZ, &CamAngleZ, &CamStepZ, 3},
    };
    for (const Axis& a : kAxes) {
        SCOPED_TRACE(std::string("key ") + static_cast<char>(a.key));
        // Each key starts afresh, or the spin and the reversed step of the previous key would leak
        // into this one. The script and the Y spin are on at start-up, so both are switched off
        // next.
        RestoreStartUpState();
        CommandOn = false;
        CamSpinY = false;
        *a.angle = 5.0f;
        KeyboardInput(a.key, 0, 0);
        EXPECT_EQ(*a.step, -2.0f);
        RunFrames(10);
        DisplayFrame();
        EXPECT_EQ(*a.angle, 5.0f);
        EXPECT_EQ(gl_recorder::At(NthEvent(GlCall::Rotate, a.rotate)).f[0], 5.0);
        *a.spin = true;
        DisplayFrame();
        // 5 plus the reversed step of -2 gives 3 after a single frame.
        EXPECT_EQ(*a.angle, 3.0f) << "the reversed step applies once the spin is on";
    }
}

// The angles are kept within one turn either way (an agreed change), so the rotation
// shown is the same as with an ever-growing angle.
TEST_F(FrameStepTest, SpinningAnglesStayWithinOneTurnAndShowTheSameRotation) {
    CamSpinXYZ = CamSpinX = CamSpinY = CamSpinZ = true;
    CamStepXYZ = 2.0f;
    CamStepX = -2.0f;
    CamStepY = 7.0f;
    CamStepZ = -0.5f;
    // Starting at 359 with step -2, X passes zero at frame 180 and would reach -361 at frame 360,
    // so the negative limit is tested too.
    CamAngleX = 359.0f;
    float* const angles[4] = {&CamAngleXYZ, &CamAngleX, &CamAngleY, &CamAngleZ};
    const double steps[4] = {2.0, -2.0, 7.0, -0.5};
    const double starts[4] = {0.0, 359.0, 0.0, 0.0};
    for (int n = 1; n <= 3000; ++n) {
        // Without clearing, NthEvent would keep finding the rotations of the first frame.
        gl_recorder::Clear();
        DisplayFrame();
        for (int a = 0; a < 4; ++a) {
            const double angle = *angles[a];
            ASSERT_GT(angle, -360.0) << "axis " << a << " frame " << n;
            ASSERT_LT(angle, 360.0) << "axis " << a << " frame " << n;
            // Exact equality works because the steps are whole or half degrees, which float and
            // double hold without rounding at these sizes.
            ASSERT_EQ(Turn(angle), Turn(starts[a] + n * steps[a]))
                << "axis " << a << " frame " << n;
            ASSERT_EQ(gl_recorder::At(NthEvent(GlCall::Rotate, a)).f[0], angle);
        }
    }
}

TEST_F(FrameStepTest, FrameCountAddsOnePerCallAndWrapsAtTheLimit) {
    RunFrames(25);
    EXPECT_EQ(FrameCount, 25);
    // Plain signed addition past INT32_MAX is undefined in C++, so the frame step has to produce
    // this wrap deliberately.
    FrameCount = INT32_MAX;
    DisplayFrame();
    EXPECT_EQ(FrameCount, INT32_MIN);
    DisplayFrame();
    EXPECT_EQ(FrameCount, INT32_MIN + 1);
}

TEST_F(FrameStepTest, ModelSitsASmallStepBelowTheCentreEveryFrame) {
    for (int n = 0; n < 2000; ++n) {
        gl_recorder::Clear();
        DisplayFrame();
        ASSERT_GT(BobValue, 0.09f) << "frame " << n;
        ASSERT_LT(BobValue, 0.11f) << "frame " << n;
        // Translate number 0 is the camera's move to -7; number 1 is the model's offset.
        const GlEvent& t = gl_recorder::At(NthEvent(GlCall::Translate, 1));
        ASSERT_EQ(t.f[1], -static_cast<double>(BobValue)) << "frame " << n;
        ASSERT_EQ(t.f[0], 0.0);
        ASSERT_EQ(t.f[2], 0.0);
    }
}

TEST_F(FrameStepTest, EndOfTheScriptSwitchesItOffAndRewindsItInTheSameStep) {
    CommandOn = true;
    int frames = 0;
    int32_t indexBefore = -1;
    // The frame limit makes a script that never ends fail the test instead of hanging it.
    while (CommandOn && frames < 20000) {
        // Saved before the step, because the last step rewinds CommandIndex to 0 and the entry it
        // ended on would be lost.
        indexBefore = CommandIndex;
        DisplayFrame();
        ++frames;
    }
    ASSERT_FALSE(CommandOn) << "the script did not end within " << frames << " frames";
    EXPECT_EQ(indexBefore, kCommandListLength - 1) << "it ended on the terminator";
    EXPECT_EQ(CommandIndex, 0);
    EXPECT_EQ(ActionCount, 60);
    // Further frames show that the rewound script stays at rest while CommandOn is false.
    RunFrames(3);
    EXPECT_FALSE(CommandOn);
    EXPECT_EQ(CommandIndex, 0);
    EXPECT_EQ(ActionCount, 60);
}

TEST_F(FrameStepTest, DemoScriptAndAutoTakeTheirTurnsInThatOrder) {
    // All three print in one step: the demo its progress line at frame 0, the script its
    // terminator (which starts no move), the auto mode its draw.
    DemoOn = true;
    DemoFrame = 0;
    CommandOn = true;
    // A real move here would keep the auto mode waiting, and its line would be missing from the
    // output.
    CommandIndex = kCommandListLength - 1;
    AutoOn = true;
    KeyMessages = true;
    const std::string out = CaptureOutput([] { DisplayFrame(); });
    const std::size_t demo = out.find("DemoUpdate: Frame");
    const std::size_t script = out.find("CommandCube: Count");
    const std::size_t autoMode = out.find("Action: Randome Seed");
    // These checks must precede the comparisons: npos is the largest size_t, so a missing auto
    // line would still pass as coming last.
    ASSERT_NE(demo, std::string::npos) << out;
    ASSERT_NE(script, std::string::npos) << out;
    ASSERT_NE(autoMode, std::string::npos) << out;
    EXPECT_LT(demo, script);
    EXPECT_LT(script, autoMode);
}

TEST_F(FrameStepTest, DemoSwitchesAutoOnForTheSameStepAndAScriptMoveLeavesAutoIdle) {
    DemoOn = true;
    DemoFrame = 60; // the frame at which the demo hands the moves to the auto mode
    DisplayFrame();
    EXPECT_TRUE(AutoOn);
    EXPECT_EQ(AutoCount, 2) << "the auto mode drew in the step that switched it on";

    // AutoCount has to return to 0 here, or the draws of the first half would spoil the last
    // check.
    RestoreStartUpState();
    CommandOn = true; // from its first entry
    AutoOn = true;
    DisplayFrame();
    EXPECT_EQ(ActionCount, 1);
    EXPECT_TRUE(IsCubeMoving());
    EXPECT_EQ(AutoCount, 0) << "the script's move came first; the auto mode waited";
}
