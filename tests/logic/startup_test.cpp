// startup_test.cpp -- the start-up sequence, the help text and the projection
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/frame.h"
#include "app/globals.h"
#include "app/keyboard.h"
#include "app/startup.h"
#include "model/cube_block.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/fixtures.h"
#include "tests/support/korvex_test.h"

namespace {

// Start-up runs from the state the program is loaded in, not from the harness's reset.
class StartUpTest : public KorvexTest {
protected:
    void SetUp() override { RestoreLoadState(); }
};

using ReshapeTest = KorvexTest;

// The help text exactly as the program prints it: the fixed key help, our three credit
// lines and the two empty lines that close it. The same file serves the window tests.
std::string ExpectedHelpText() { return ReadFixture("help_text.txt"); }

void ExpectHelpText(const std::string& text) {
    const std::string expected = ExpectedHelpText();
    ASSERT_FALSE(expected.empty()) << "fixture help_text.txt not found";
    EXPECT_EQ(text, expected);
}

char g_arg0[] = "vantrel";
char g_arg1[] = "-display";
char g_arg2[] = ":7";

} // namespace

namespace {

// Whether the puzzle stood in its starting position when the first callback was
// registered: the kite of column 0 starts at bearing 30 with its shape built.
bool g_resetBeforeCallbacks = false;
void NoteResetAtFirstCallback(const GlEvent& event) {
    if (event.call == GlCall::GlutDisplayFunc) {
        g_resetBeforeCallbacks = Blocks[1][0].Angle == 30 && Blocks[1][0].Unit == 1.0f;
    }
}

} // namespace

TEST_F(StartUpTest, SetsUpGlutAndGlThenResetsAndRegistersTheCallbacks) {
    ASSERT_EQ(Blocks[1][0].Angle, 0) << "the table is as loaded";
    char* argv[] = {g_arg0, g_arg1, g_arg2, nullptr};
    g_resetBeforeCallbacks = false;
    gl_recorder::SetObserver(NoteResetAtFirstCallback);
    const std::string out = CaptureOutput([&] { InitApplication(3, argv); });
    gl_recorder::SetObserver(nullptr);
    EXPECT_TRUE(g_resetBeforeCallbacks) << "the reset must come before the callbacks";

    struct Want {
        GlCall call;
        long i0, i1;
    };
    const Want kSequence[] = {
        {GlCall::GlutInit, 3, 0},
        {GlCall::GlutInitDisplayMode, 18, 0},
        {GlCall::GlutInitWindowSize, 800, 600},
        {GlCall::GlutCreateWindow, 0, 0},
        {GlCall::Enable, GL_DEPTH_TEST, 0},
        {GlCall::ClearColor, 0, 0},
        {GlCall::Enable, GL_POINT_SMOOTH, 0},
        {GlCall::Enable, GL_BLEND, 0},
        {GlCall::BlendFunc, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {GlCall::PolygonMode, GL_FRONT_AND_BACK, GL_FILL},
        {GlCall::GlutDisplayFunc, 0, 0},
        {GlCall::GlutReshapeFunc, 0, 0},
        {GlCall::GlutKeyboardFunc, 0, 0},
        {GlCall::GlutIdleFunc, 0, 0},
        {GlCall::GlutMainLoop, 0, 0},
    };
    ASSERT_EQ(gl_recorder::Size(), sizeof kSequence / sizeof kSequence[0]);
    for (std::size_t k = 0; k < gl_recorder::Size(); ++k) {
        const GlEvent& e = gl_recorder::At(k);
        ASSERT_EQ(e.call, kSequence[k].call) << "event " << k << " is " << gl_recorder::Name(e.call);
        EXPECT_EQ(e.i[0], kSequence[k].i0) << "event " << k << " " << gl_recorder::Name(e.call);
        EXPECT_EQ(e.i[1], kSequence[k].i1) << "event " << k << " " << gl_recorder::Name(e.call);
    }
    EXPECT_EQ(gl_recorder::At(0).pointer, static_cast<const void*>(argv));
    const char* caption = static_cast<const char*>(gl_recorder::At(3).pointer);
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(std::strlen(caption), 0u);
    const GlEvent& clear = gl_recorder::At(5);
    EXPECT_EQ(clear.f[0], static_cast<double>(0.1f));
    EXPECT_EQ(clear.f[1], static_cast<double>(0.1f));
    EXPECT_EQ(clear.f[2], static_cast<double>(0.1f));
    EXPECT_EQ(clear.f[3], 0.0);
    const void* display = reinterpret_cast<const void*>(&DisplayFrame);
    EXPECT_EQ(gl_recorder::At(10).pointer, display);
    EXPECT_EQ(gl_recorder::At(11).pointer, reinterpret_cast<const void*>(&ReshapeWindow));
    EXPECT_EQ(gl_recorder::At(12).pointer, reinterpret_cast<const void*>(&KeyboardInput));
    EXPECT_EQ(gl_recorder::At(13).pointer, display);

    // Nothing but the help text is printed, and the cube stands in its starting position.
    ExpectHelpText(out);
    EXPECT_EQ(Blocks[1][0].Angle, 30);
    EXPECT_EQ(Blocks[0][4].Level, 1);
    EXPECT_EQ(Blocks[1][7].NoAll, 15);
    EXPECT_EQ(FrameCount, 0);
}

TEST_F(StartUpTest, HelpTextComesBeforeTheResetAndKeyHPrintsItAgain) {
    char* argv[] = {g_arg0, nullptr};
    const std::string help = CaptureOutput([&] { InitApplication(1, argv); });
    ExpectHelpText(help);
    EXPECT_EQ(CaptureOutput([] { PrintTitle(); }), help);

    // With the reset's trace on, its sixteen lines follow the whole help text.
    RestoreLoadState();
    DebugPrint = true;
    std::string traced = help;
    for (int i = 0; i < 16; ++i) traced += "AllRotateAngleZ-XY-15\n";
    EXPECT_EQ(CaptureOutput([&] { InitApplication(1, argv); }), traced);
}

TEST_F(ReshapeTest, ProjectionFollowsTheWindowShape) {
    struct Case {
        int width, height;
        double aspect;
        float pointSize;
    };
    const Case kCases[] = {
        {800, 600, 800.0 / 600.0, 4.0f},
        {400, 600, 2.0 / 3.0, 2.0f},
        {801, 600, 801.0 / 600.0, 4.005f}, // an integer division would give 1
        {600, 800, 0.75, 3.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        gl_recorder::Clear();
        ReshapeWindow(c.width, c.height);
        ASSERT_EQ(gl_recorder::Size(), 6u);
        const GlEvent* e = &gl_recorder::At(0);
        ASSERT_EQ(e[0].call, GlCall::MatrixMode);
        EXPECT_EQ(e[0].i[0], GL_PROJECTION);
        ASSERT_EQ(e[1].call, GlCall::LoadIdentity);
        ASSERT_EQ(e[2].call, GlCall::Perspective);
        EXPECT_EQ(e[2].f[0], 40.0);
        EXPECT_NEAR(e[2].f[1], c.aspect, c.aspect * 1e-7);
        EXPECT_EQ(e[2].f[2], 0.5);
        EXPECT_EQ(e[2].f[3], 20.0);
        ASSERT_EQ(e[3].call, GlCall::MatrixMode);
        EXPECT_EQ(e[3].i[0], GL_MODELVIEW);
        ASSERT_EQ(e[4].call, GlCall::Viewport);
        EXPECT_EQ(e[4].i[0], 0);
        EXPECT_EQ(e[4].i[1], 0);
        EXPECT_EQ(e[4].i[2], c.width);
        EXPECT_EQ(e[4].i[3], c.height);
        ASSERT_EQ(e[5].call, GlCall::PointSize);
        EXPECT_FLOAT_EQ(static_cast<float>(e[5].f[0]), c.pointSize);
    }
}

TEST_F(ReshapeTest, AnEmptyWindowMakesNoGlCall) {
    const int kSizes[][2] = {{0, 600}, {800, 0}, {0, 0}};
    for (const auto& s : kSizes) {
        ReshapeWindow(800, 600);
        gl_recorder::Clear();
        ReshapeWindow(s[0], s[1]);
        EXPECT_EQ(gl_recorder::Size(), 0u) << s[0] << "x" << s[1];
    }
}
