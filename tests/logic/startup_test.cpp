// startup_test.cpp -- the start-up sequence, the help text and the projection
#include <gtest/gtest.h>

#include "ground/gl_headers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "app/frame.h"
#include "app/keyboard.h"
#include "app/startup.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "tests/support/fixtures.h"
#include "tests/support/gl_recorder.h"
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

namespace {

// What start-up leaves in force, folded from the recorded calls whatever their order:
// the window asked for, the fixed GL state, the callbacks; and the positions of the calls
// whose order matters.
struct StartUpEffect {
    long argc = -1, displayMode = -1, width = -1, height = -1;
    const void* argv = nullptr;
    const char* caption = nullptr;
    const char *instance = nullptr, *windowClass = nullptr;
    std::set<long> enabled;
    double clear[4] = {-1, -1, -1, -1};
    long blend[2] = {-1, -1}, polygon[2] = {-1, -1};
    const void *display = nullptr, *reshape = nullptr, *keyboard = nullptr, *idle = nullptr;
    std::size_t init = 0, mode = 0, size = 0, window = 0, named = 0, loop = 0;
    std::size_t firstGl = SIZE_MAX, lastGl = 0, firstCallback = SIZE_MAX, lastCallback = 0;
    std::size_t others = 0; // calls of any other kind (drawing, projection, swaps)
};

StartUpEffect FoldStartUp() {
    StartUpEffect e;
    for (std::size_t k = 0; k < gl_recorder::Size(); ++k) {
        const GlEvent& ev = gl_recorder::At(k);
        const auto gl = [&] {
            e.firstGl = std::min(e.firstGl, k);
            e.lastGl = std::max(e.lastGl, k);
        };
        const auto callback = [&](const void*& slot) {
            slot = ev.pointer;
            e.firstCallback = std::min(e.firstCallback, k);
            e.lastCallback = std::max(e.lastCallback, k);
        };
        switch (ev.call) {
        case GlCall::GlutInit:
            e.init = k;
            e.argc = ev.i[0];
            e.argv = ev.pointer;
            break;
        case GlCall::GlutInitDisplayMode:
            e.mode = k;
            e.displayMode = ev.i[0];
            break;
        case GlCall::GlutInitWindowSize:
            e.size = k;
            e.width = ev.i[0];
            e.height = ev.i[1];
            break;
        case GlCall::GlutCreateWindow:
            e.window = k;
            e.caption = static_cast<const char*>(ev.pointer);
            break;
        case GlCall::NameWindowClass:
            e.named = k;
            e.instance = static_cast<const char*>(ev.pointer);
            e.windowClass = static_cast<const char*>(ev.pointer2);
            break;
        case GlCall::Enable:
            gl();
            e.enabled.insert(ev.i[0]);
            break;
        case GlCall::ClearColor:
            gl();
            for (int c = 0; c < 4; ++c) e.clear[c] = ev.f[c];
            break;
        case GlCall::BlendFunc:
            gl();
            e.blend[0] = ev.i[0];
            e.blend[1] = ev.i[1];
            break;
        case GlCall::PolygonMode:
            gl();
            e.polygon[0] = ev.i[0];
            e.polygon[1] = ev.i[1];
            break;
        case GlCall::GlutDisplayFunc: callback(e.display); break;
        case GlCall::GlutReshapeFunc: callback(e.reshape); break;
        case GlCall::GlutKeyboardFunc: callback(e.keyboard); break;
        case GlCall::GlutIdleFunc: callback(e.idle); break;
        case GlCall::GlutMainLoop: e.loop = k; break;
        default: ++e.others; break;
        }
    }
    return e;
}

} // namespace

TEST_F(StartUpTest, SetsUpGlutAndGlThenResetsAndRegistersTheCallbacks) {
    ASSERT_EQ(Blocks[1][0].Angle, 0) << "the table is as loaded";
    char* argv[] = {g_arg0, g_arg1, g_arg2, nullptr};
    g_resetBeforeCallbacks = false;
    gl_recorder::SetObserver(NoteResetAtFirstCallback);
    const std::string out = CaptureOutput([&] { InitApplication(3, argv); });
    gl_recorder::SetObserver(nullptr);
    const StartUpEffect e = FoldStartUp();

    // The window: GLUT gets the command line, an RGBA double-buffered window with a depth
    // buffer of 800 x 600 and a caption.
    EXPECT_EQ(e.argc, 3);
    EXPECT_EQ(e.argv, static_cast<const void*>(argv));
    EXPECT_EQ(e.displayMode, GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    EXPECT_EQ(e.width, 800);
    EXPECT_EQ(e.height, 600);
    ASSERT_NE(e.caption, nullptr);

    // The caption and the window class tell the two programs apart, and the class is the
    // one their desktop entries name as StartupWMClass.
    ASSERT_NE(e.instance, nullptr);
    ASSERT_NE(e.windowClass, nullptr);
#if KORVEX_TEST_PALETTE == 1
    EXPECT_STREQ(e.caption, "Korvex");
    EXPECT_STREQ(e.instance, "vantrel");
    EXPECT_STREQ(e.windowClass, "Vantrel");
#else
    EXPECT_STREQ(e.caption, "Korvex (four colours)");
    EXPECT_STREQ(e.instance, "vantrel-b");
    EXPECT_STREQ(e.windowClass, "Vantrel-b");
#endif

    // The fixed GL state in force afterwards.
    EXPECT_EQ(e.enabled, (std::set<long>{GL_DEPTH_TEST, GL_POINT_SMOOTH, GL_BLEND}));
    EXPECT_EQ(e.clear[0], static_cast<double>(0.1f));
    EXPECT_EQ(e.clear[1], static_cast<double>(0.1f));
    EXPECT_EQ(e.clear[2], static_cast<double>(0.1f));
    EXPECT_EQ(e.clear[3], 0.0);
    EXPECT_EQ(e.blend[0], GL_SRC_ALPHA);
    EXPECT_EQ(e.blend[1], GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(e.polygon[0], GL_FRONT_AND_BACK);
    EXPECT_EQ(e.polygon[1], GL_FILL);

    // The callbacks: one frame step as display and idle callback, the reshape, the keys.
    const void* frame = reinterpret_cast<const void*>(&DisplayFrame);
    EXPECT_EQ(e.display, frame);
    EXPECT_EQ(e.idle, frame);
    EXPECT_EQ(e.reshape, reinterpret_cast<const void*>(&ReshapeWindow));
    EXPECT_EQ(e.keyboard, reinterpret_cast<const void*>(&KeyboardInput));
    EXPECT_EQ(e.others, 0u) << "start-up draws nothing and sets no projection itself";

    // The order the calls depend on: GLUT first; the window's kind and size before the
    // window; GL state only once the window (and so a context) exists; the puzzle reset
    // before any callback that could draw it; every callback before the main loop, which
    // comes last and never returns.
    EXPECT_EQ(e.init, 0u);
    EXPECT_LT(e.mode, e.window);
    EXPECT_LT(e.size, e.window);
    EXPECT_EQ(e.named, e.window + 1) << "the class is named as soon as the window exists";
    EXPECT_GT(e.firstGl, e.window);
    EXPECT_TRUE(g_resetBeforeCallbacks) << "the reset must come before the callbacks";
    EXPECT_LT(e.lastGl, e.firstCallback);
    EXPECT_LT(e.lastCallback, e.loop);
    EXPECT_EQ(e.loop, gl_recorder::Size() - 1);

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

TEST_F(ReshapeTest, AWindowLargerThanTheGlCanPresentIsAskedToShrinkAndNotProjected) {
    struct Case {
        int width, height;
        int askedWidth, askedHeight; // 0: fits, projected as usual
    };
    const Case kCases[] = {
        {32767, 32767, 1024, 768}, {2000, 600, 1024, 600}, {800, 5000, 800, 768},
        {1025, 769, 1024, 768},    {1024, 768, 0, 0},      {800, 600, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ReshapeWindow(800, 600);
        gl_recorder::Clear();
        gl_recorder::SetPresentableSize(1024, 768);
        ReshapeWindow(c.width, c.height);
        if (c.askedWidth == 0) {
            ASSERT_EQ(gl_recorder::Size(), 6u);
            EXPECT_EQ(gl_recorder::CountOf(GlCall::GlutReshapeWindow), 0u);
            ASSERT_EQ(gl_recorder::At(4).call, GlCall::Viewport);
            EXPECT_EQ(gl_recorder::At(4).i[2], c.width);
            EXPECT_EQ(gl_recorder::At(4).i[3], c.height);
        } else {
            // Nothing but the request: projection, viewport and point size stay as they were.
            ASSERT_EQ(gl_recorder::Size(), 1u);
            EXPECT_EQ(gl_recorder::At(0).call, GlCall::GlutReshapeWindow);
            EXPECT_EQ(gl_recorder::At(0).i[0], c.askedWidth);
            EXPECT_EQ(gl_recorder::At(0).i[1], c.askedHeight);
        }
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
