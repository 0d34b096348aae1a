// keyboard_test.cpp -- every key: its effect, its echo, and the codes that do nothing
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <unistd.h> // getpid
#endif

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/keyboard.h"
#include "automation/random_numbers.h"
#include "diagnostics/dump.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/marking.h"
#include "moves/animation.h"
#include "tests/logic/move_checks.h"
#include "tests/support/korvex_test.h"

using namespace move_checks;

namespace {

using KeyboardTest = KorvexTest;
using KeyboardDeathTest = KorvexTest;

using Globals = GlobalValues;

::testing::AssertionResult SameGlobals(const Globals& actual, const Globals& expected) {
    std::ostringstream diff;
#define KORVEX_COMPARE(type, name, start) \
    if (!(actual.name == expected.name))  \
        diff << " " #name " is " << +actual.name << ", expected " << +expected.name << ";";
    KORVEX_GLOBALS(KORVEX_COMPARE)
#undef KORVEX_COMPARE
    if (diff.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff.str();
}

// A state in which every switch a key can flip is visibly set one way, and every value
// a key can write differs from what the key writes.
TableSnapshot g_startTable; // the starting position, as Arrange leaves the table

void Arrange() {
    RestoreStartUpState();
    g_startTable = Snapshot();
    CamSpinXYZ = CamSpinX = CamSpinY = CamSpinZ = true;
    CamAngleXYZ = 10.0f;
    CamAngleX = 20.0f;
    CamAngleY = 30.0f;
    CamAngleZ = 40.0f;
    CamStepX = -2.0f;
    SpeedIndex = 2;
    PendingSpeed = 3;
    CommandOn = true;
    CommandIndex = 7;
    AutoOn = true;
    DemoOn = false;
    DemoFrame = 100;
    DemoCycle = 3;
    FrameCount = 500;
    ActionCount = 9;
    AutoCount = 4;
    Seed = 12345;
    DebugPrint = false;
    KeyMessages = false;
}

std::string Echo(unsigned char key) {
    char line[32];
    std::snprintf(line, sizeof line, "Keyboard: '%c'\n", key);
    return line;
}

std::string Press(unsigned char key) {
    return CaptureOutput([key] { KeyboardInput(key, 0, 0); });
}

std::string HelpText() {
    return CaptureOutput([] { PrintTitle(); });
}

struct KeyCase {
    unsigned char key;
    bool echo;
    std::function<void(Globals&)> expect;        // the change to the globals
    std::function<bool()> blocksMoved = nullptr; // null: the table must stay as it is
    std::function<void()> extraArrange = nullptr;
    std::function<void()> reference = nullptr; // what the key prints besides its echo
};

void SpeedIs(Globals& g, int index, int speed) {
    g.SpeedIndex = index;
    g.PendingSpeed = speed;
}

void SpinsOff(Globals& g) { g.CamSpinXYZ = g.CamSpinX = g.CamSpinY = g.CamSpinZ = false; }

const std::vector<KeyCase>& KeyTable() {
    static const std::vector<KeyCase> table = {
        {'1', true, [](Globals&) {},
         [] {
             return Blocks[0][0].Angle == 330 && Blocks[1][0].State.DoRotate &&
                    Blocks[0][4].Angle == 0 && !Blocks[0][4].State.bMove;
         }},
        {'2', true, [](Globals&) {},
         [] {
             return Blocks[0][0].Angle == 30 && Blocks[1][3].Angle == 330 &&
                    !Blocks[1][4].State.bMove;
         }},
        {'3', true, [](Globals&) {},
         [] {
             return Blocks[0][0].State.DoRevolve && Blocks[1][5].State.DoRevolve &&
                    !Blocks[0][2].State.bMove && Blocks[0][0].Level == 1;
         }},
        {'4', true, [](Globals&) {},
         [] {
             return Blocks[0][4].Angle == 330 && Blocks[1][7].Angle == 270 &&
                    !Blocks[0][0].State.bMove;
         }},
        {'5', true, [](Globals&) {},
         [] {
             return Blocks[0][4].Angle == 30 && Blocks[1][7].Angle == 330 &&
                    !Blocks[1][0].State.bMove;
         }},
        {'T', true, [](Globals& g) { g.CamStepXYZ = -2.0f; }},
        {'X', true, [](Globals& g) { g.CamStepX = 2.0f; }},
        {'Y', true, [](Globals& g) { g.CamStepY = -2.0f; }},
        {'Z', true, [](Globals& g) { g.CamStepZ = -2.0f; }},
        {'a', true, [](Globals& g) { g.AutoOn = false; }},
        {'b', true, [](Globals& g) { SpeedIs(g, 1, 2); }},
        {'c', true,
         [](Globals& g) {
             SpinsOff(g);
             g.CamAngleXYZ = g.CamAngleX = g.CamAngleY = g.CamAngleZ = 0.0f;
             SpeedIs(g, 1, 2);
         }},
        {'d', true,
         [](Globals& g) {
             g.DemoOn = true;
             g.DemoFrame = 0;
             g.CamAngleXYZ = g.CamAngleX = g.CamAngleY = g.CamAngleZ = 0.0f;
             g.AutoOn = false;
             g.PendingSpeed = 2;
             g.CamSpinXYZ = true;
             g.CamSpinX = g.CamSpinY = g.CamSpinZ = false;
         }},
        {'h', true, [](Globals&) {}, nullptr, nullptr, [] { PrintTitle(); }},
        {'i', true,
         [](Globals& g) {
             SpinsOff(g);
             g.CommandIndex = 0;
         },
         [] {
             // At rest, in place; the per-frame step of the dropped turn is left as it was.
             TableSnapshot want = g_startTable;
             for (int r = 0; r < kRows; ++r)
                 for (int c = 0; c < kColumns; ++c)
                     want.e[r][c].ChangeRotate = Blocks[r][c].State.ChangeRotateAngle;
             return static_cast<bool>(SameTable(Snapshot(), want));
         },
         [] {
             KeyboardInput('1', 0, 0);
             for (int i = 0; i < 5; ++i) AnimateCube();
         }},
        {'j', true, [](Globals& g) { g.KeyMessages = true; }},
        {'k', true, [](Globals& g) { g.Seed = ::Seed; }}, // the value is checked on its own
        {'l', true, [](Globals& g) { g.Seed = 0; }},
        {'m', true, [](Globals& g) { SpeedIs(g, 5, 30); }},
        {'n', true, [](Globals& g) { SpeedIs(g, 3, 6); }},
        {'o', true, [](Globals&) {}, nullptr, nullptr, [] { DumpCubeInfo(); }},
        {'p', true, [](Globals& g) { g.DebugPrint = true; }},
        {'q', true, [](Globals& g) { SpeedIs(g, 3, 6); }},
        {'s', true,
         [](Globals& g) {
             g.AutoOn = g.DemoOn = g.CommandOn = false;
             SpinsOff(g);
         }},
        {'t', true, [](Globals& g) { g.CamSpinXYZ = false; }},
        {'u', false, [](Globals& g) { g.MarkCursor = 1; }, nullptr, nullptr,
         [] { MarkCubeBlock(); }},
        {'v', true, [](Globals& g) { g.CommandOn = false; }},
        {'w', true, [](Globals& g) { SpeedIs(g, 1, 2); }},
        {'x', true, [](Globals& g) { g.CamSpinX = false; }},
        {'y', true, [](Globals& g) { g.CamSpinY = false; }},
        {'z', true, [](Globals& g) { g.CamSpinZ = false; }},
    };
    return table;
}

bool IsTableKey(int code) {
    if (code == 27) return true;
    for (const KeyCase& k : KeyTable())
        if (k.key == code) return true;
    return false;
}

} // namespace

// Each key of the table, from the same arranged state: what it changes, and what it
// prints with the key messages off (only h's help) and on (its echo first, but u's).
TEST_F(KeyboardTest, EveryKeyOfTheTableActsAndEchoes) {
    ASSERT_EQ(KeyTable().size(), 31u); // 32 keys with Esc, which ends the process
    for (const KeyCase& kc : KeyTable()) {
        SCOPED_TRACE(std::string("key ") + static_cast<char>(kc.key));
        Arrange();
        if (kc.extraArrange) kc.extraArrange();
        Globals expected = ReadGlobals();
        const TableSnapshot table = Snapshot();
        const std::string quiet = Press(kc.key);
        kc.expect(expected);
        EXPECT_TRUE(SameGlobals(ReadGlobals(), expected));
        if (kc.blocksMoved) {
            EXPECT_TRUE(kc.blocksMoved());
        } else {
            EXPECT_TRUE(SameTable(Snapshot(), table));
        }
        EXPECT_EQ(quiet, kc.key == 'h' ? HelpText() : "");

        // Messages on: the echo, then whatever the key itself prints.
        std::string besides;
        if (kc.reference) {
            Arrange();
            if (kc.extraArrange) kc.extraArrange();
            KeyMessages = true;
            besides = CaptureOutput(kc.reference);
        }
        Arrange();
        if (kc.extraArrange) kc.extraArrange();
        KeyMessages = true;
        const std::string loud = Press(kc.key);
        if (kc.key == 'k' || kc.key == 'l')
            besides = "Seed Changed: Seed = " + std::to_string(Seed) + "\n";
        EXPECT_EQ(loud, (kc.echo ? Echo(kc.key) : std::string()) + besides);
        if (kc.key == 'o' || kc.key == 'u') {
            EXPECT_FALSE(besides.empty());
        }
    }
}

// Every other code, in either case and among the controls, does nothing and prints
// nothing, with both trace switches on.
TEST_F(KeyboardTest, CodesOutsideTheTableDoNothing) {
    int unlisted = 0;
    for (int code = 0; code < 256; ++code) {
        if (IsTableKey(code)) continue;
        ++unlisted;
        SCOPED_TRACE("code " + std::to_string(code));
        Arrange();
        KeyMessages = true;
        DebugPrint = true;
        const Globals before = ReadGlobals();
        const TableSnapshot table = Snapshot();
        EXPECT_EQ(Press(static_cast<unsigned char>(code)), "");
        EXPECT_TRUE(SameGlobals(ReadGlobals(), before));
        EXPECT_TRUE(SameTable(Snapshot(), table));
    }
    EXPECT_EQ(unlisted, 256 - 32);
}

TEST_F(KeyboardTest, SpeedKeysStopAtTheEndsOfTheTable) {
    SpeedIndex = 1;
    PendingSpeed = 2;
    for (int expected : {0, 1, 0, 1}) {
        KeyboardInput('w', 0, 0);
        EXPECT_EQ(SpeedIndex, expected);
        EXPECT_EQ(PendingSpeed, 2);
    }
    const int upwards[][2] = {{2, 3}, {3, 6}, {4, 10}, {5, 30}, {5, 30}, {5, 30}};
    for (const auto& step : upwards) {
        KeyboardInput('q', 0, 0);
        EXPECT_EQ(SpeedIndex, step[0]);
        EXPECT_EQ(PendingSpeed, step[1]);
    }
    EXPECT_EQ(RotateSpeed, 2) << "keys only ask; the animation adopts";
}

// j tests the switch before it flips it: on is silent, off is echoed.
TEST_F(KeyboardTest, MessageSwitchEchoesOnlyWhenTurningOff) {
    EXPECT_EQ(Press('j'), "");
    EXPECT_TRUE(KeyMessages);
    EXPECT_EQ(Press('j'), "Keyboard: 'j'\n");
    EXPECT_FALSE(KeyMessages);
    EXPECT_EQ(Press('j'), "");
    EXPECT_TRUE(KeyMessages);
}

// k seeds from the clock, takes the next number as the seed and seeds again with it;
// l clears the seed and gives the sequence of seed 0. The seed changes with messages off too.
TEST_F(KeyboardTest, SeedKeysReseedTheGenerator) {
    Seed = 777;
    const std::time_t before = std::time(nullptr);
    EXPECT_EQ(Press('k'), "");
    const std::time_t after = std::time(nullptr);
    const int seed = Seed;
    std::vector<int> drawn;
    for (int i = 0; i < 5; ++i) drawn.push_back(DrawRandomNumber());
    bool fromClock = false;
    for (std::time_t t = before; t <= after; ++t) {
        SeedRandomNumbers(static_cast<uint32_t>(t));
        fromClock = fromClock || DrawRandomNumber() == seed;
    }
    EXPECT_TRUE(fromClock) << "Seed " << seed;
    SeedRandomNumbers(static_cast<uint32_t>(seed));
    for (int value : drawn) EXPECT_EQ(DrawRandomNumber(), value);

    KeyMessages = true;
    EXPECT_EQ(Press('l'), "Keyboard: 'l'\nSeed Changed: Seed = 0\n");
    EXPECT_EQ(Seed, 0);
    drawn.clear();
    for (int i = 0; i < 5; ++i) drawn.push_back(DrawRandomNumber());
    SeedRandomNumbers(0);
    for (int value : drawn) EXPECT_EQ(DrawRandomNumber(), value);
}

TEST_F(KeyboardTest, CameraResetIsNotTheStartUpView) {
    RunFrames(10);
    ASSERT_NE(CamAngleY, 0.0f);
    KeyboardInput('m', 0, 0);
    KeyboardInput('Y', 0, 0);
    KeyboardInput('c', 0, 0);
    EXPECT_FALSE(CamSpinY) << "the Y spin, on at start-up, is off after c";
    EXPECT_EQ(CamAngleY, 0.0f);
    EXPECT_EQ(CamStepY, -2.0f) << "the steps keep their signs";
    EXPECT_EQ(SpeedIndex, 1);
    EXPECT_EQ(PendingSpeed, 2);
    RunFrames(3);
    EXPECT_EQ(CamAngleY, 0.0f);
}

// i in the middle of a move, with the script on: the script starts again from its first
// entry on the next frame, and the camera keeps its angles.
TEST_F(KeyboardTest, ResetKeepsTheScriptOnAndRestartsIt) {
    CommandOn = true;
    RunFrames(30); // the script's first move is under way
    ASSERT_TRUE(IsCubeMoving());
    ASSERT_EQ(CommandIndex, 1);
    const float angle = CamAngleY;
    KeyboardInput('i', 0, 0);
    EXPECT_FALSE(IsCubeMoving());
    EXPECT_TRUE(CommandOn);
    EXPECT_EQ(CommandIndex, 0);
    EXPECT_EQ(CamAngleY, angle);
    RunFrames(1);
    EXPECT_EQ(CommandIndex, 1);
    EXPECT_TRUE(IsCubeMoving());
    EXPECT_EQ(CamAngleY, angle) << "no spin after i";
}

// s stops the modes but a move under way finishes.
TEST_F(KeyboardTest, StopLetsTheRunningMoveFinish) {
    KeyboardInput('1', 0, 0);
    AnimateCube();
    KeyboardInput('s', 0, 0);
    EXPECT_EQ(AnimateUntilRest(), 15);
    EXPECT_EQ(Blocks[0][0].Angle, 330);
    EXPECT_TRUE(RecordedMatchesDrawn());
}

// s clears DemoOn but keeps the demo's frame; d then starts the demo from frame 0.
TEST_F(KeyboardTest, DemoAfterStopStartsFromFrameZero) {
    KeyboardInput('d', 0, 0);
    ASSERT_TRUE(DemoOn);
    RunFrames(100);
    ASSERT_EQ(DemoFrame, 100);
    KeyboardInput('s', 0, 0);
    EXPECT_FALSE(DemoOn);
    EXPECT_EQ(DemoFrame, 100);
    KeyboardInput('d', 0, 0);
    EXPECT_TRUE(DemoOn);
    EXPECT_EQ(DemoFrame, 0);
}

// After the demo has asked for speed 30, q goes on from the key's own index.
TEST_F(KeyboardTest, SpeedUpAfterTheDemoWorksFromTheKeysIndex) {
    KeyboardInput('d', 0, 0);
    int frames = 0;
    while (PendingSpeed != 30 && frames < 4000) {
        DisplayFrame();
        ++frames;
    }
    ASSERT_EQ(PendingSpeed, 30) << "the demo's fast phase never came";
    ASSERT_EQ(SpeedIndex, 1);
    KeyboardInput('q', 0, 0);
    EXPECT_EQ(SpeedIndex, 2);
    EXPECT_EQ(PendingSpeed, 3);
}

// Once the script has run to its end, v plays it again from its first entry.
TEST_F(KeyboardTest, ScriptToggleAfterTheEndReplaysFromTheStart) {
    KeyboardInput('m', 0, 0); // fast, so the 60 moves take few frames
    CommandOn = true;
    int frames = 0;
    while (CommandOn && frames < 20000) {
        DisplayFrame();
        ++frames;
    }
    ASSERT_FALSE(CommandOn) << "the script did not end";
    ASSERT_EQ(CommandIndex, 0);
    RunFramesUntilRest();
    const int actions = ActionCount;
    KeyboardInput('v', 0, 0);
    EXPECT_TRUE(CommandOn);
    RunFrames(1);
    EXPECT_EQ(CommandIndex, 1);
    EXPECT_EQ(ActionCount, actions + 1);
}

#if GTEST_HAS_DEATH_TEST // not under node, which runs one process without fork
// Esc ends the process at once with status 0, printing nothing on either stream,
// whatever is running.
TEST_F(KeyboardDeathTest, EscapeEndsTheProcessSilently) {
    // Named per process: both palette binaries run this test, possibly at the same time.
    // On Windows the death test's child is a new run of this program with a process id of
    // its own, so the name there is the binary's palette instead.
#if defined(_WIN32)
    const std::string owner = "palette" + std::to_string(KORVEX_TEST_PALETTE);
#else
    const std::string owner = std::to_string(static_cast<long>(getpid()));
#endif
    const std::string path = ::testing::TempDir() + "korvex_escape_stdout_" + owner + ".txt";
    std::remove(path.c_str());
    std::fflush(stdout);
    EXPECT_EXIT(
        {
            if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::abort();
            KeyMessages = true;
            DebugPrint = true;
            AutoOn = true;
            CommandOn = true;
            KeyboardInput('1', 0, 0); // a move under way, with its trace
            std::fflush(stdout);
            std::printf("MARK"); // what was printed before the key stays in the file
            KeyboardInput(27, 0, 0);
        },
        ::testing::ExitedWithCode(0), ::testing::Matcher<const std::string&>(std::string()));
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "the child never reached the key";
    std::ostringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    const std::size_t mark = written.rfind("MARK");
    ASSERT_NE(mark, std::string::npos);
    EXPECT_EQ(written.substr(mark), "MARK") << "Esc printed something";
    std::remove(path.c_str());
}
#endif
