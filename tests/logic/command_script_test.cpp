// command_script_test.cpp -- the built-in script: one code per finished move, reported first
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "automation/command_script.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "moves/revolve.h"
#include "moves/rotation.h"
#include "tests/logic/report_fixtures.h"
#include "tests/support/korvex_test.h"

namespace {

using report_fixtures::kStartLists;
using report_fixtures::kTwoSquares;
using report_fixtures::MaskStamps;
using CommandScriptTest = KorvexTest;

// Checks how the script plays: frame by frame from the start-up state, by direct CommandCube calls
// on short arrays, and through the v and i keys. A step reads the code at CommandIndex, prints its
// report, starts the move for that code and advances the index; while a move is under way the
// script waits. The checks compare captured text, CommandIndex, ActionCount and the shared Blocks
// array. What is printed depends on KeyMessages and DebugPrint, so a test sets them before it
// captures.
std::vector<CubeBlock> SaveBlocks() {
    return std::vector<CubeBlock>(&Blocks[0][0], &Blocks[0][0] + kRows * kColumns);
}

// Expects the full set that SaveBlocks returned: a longer vector would write past the array. Just
// the blocks come back; ActionCount, CommandIndex and the print flags keep their values.
void RestoreBlocks(const std::vector<CubeBlock>& saved) {
    std::copy(saved.begin(), saved.end(), &Blocks[0][0]);
}

bool AnyBlockRevolving() {
    for (const auto& row : Blocks)
        for (const CubeBlock& block : row)
            if (block.State.DoRevolve) return true;
    return false;
}

// The tests expect this banner with DebugPrint on and a code other than 0. With KeyMessages alone
// the Action line follows the Count line directly.
std::string Banner(int code) {
    return "\n--------------------\nDoCommandCube " + std::to_string(code) +
           "\n--------------------\n\n";
}

// Runs frames until the frame step has switched the script off; returns the frames run.
int RunScriptToItsEnd(int limit = 20000) {
    int frames = 0;
    // The limit keeps a script that never ends from hanging the test. Reaching it is not reported
    // here, so callers check CommandOn afterwards.
    while (CommandOn && frames < limit) {
        RunFrames(1);
        ++frames;
    }
    return frames;
}

int CountOf(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(CommandScriptTest, WholeScriptFromStartUpCountsSixtyMovesSilently) {
    RestoreStartUpState(); // the script on, as the program starts
    ASSERT_TRUE(CommandOn);
    int revolvesStarted = 0;
    bool wasRevolving = false;
    const std::string out = CaptureOutput([&] {
        for (int frame = 0; CommandOn && frame < 20000; ++frame) {
            RunFrames(1);
            const bool revolving = AnyBlockRevolving();
            // Counts the change from still to revolving, so a revolve lasting many frames counts
            // once. Two revolves are told apart only if some sampled frame between them shows no
            // block revolving.
            if (revolving && !wasRevolving) ++revolvesStarted;
            wasRevolving = revolving;
        }
    });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(CommandOn);
    // The frame step rewinds the index when the script ends; a direct CommandCube call leaves it
    // on the terminator.
    EXPECT_EQ(CommandIndex, 0);
    EXPECT_EQ(ActionCount, 60);
    const int revolveCodes =
        static_cast<int>(std::count(CommandList, CommandList + kCommandListLength, 3));
    // The script is laid out so that every one of its revolves finds the cut free; a
    // refused one would still be counted (see RefusedRevolveIsCountedAndAnnounced).
    EXPECT_EQ(revolvesStarted, revolveCodes);
    EXPECT_FALSE(IsCubeMoving());
}

TEST_F(CommandScriptTest, WholeScriptReportsEveryCodeInOrder) {
    RestoreStartUpState();
    KeyMessages = true;
    const std::string out = CaptureOutput([] { RunScriptToItsEnd(); });
    ASSERT_FALSE(CommandOn);
    std::istringstream lines(out);
    std::string line;
    std::vector<int> codes;
    int revolveMessages = 0;
    while (std::getline(lines, line)) {
        int count = -1;
        int code = -1;
        if (std::sscanf(line.c_str(), "CommandCube: Count %d %d ", &count, &code) == 2) {
            // The printed count is ActionCount before the move. It equals the position in the list
            // here because the run starts at zero and each entry before the terminator adds one.
            EXPECT_EQ(count, static_cast<int>(codes.size())) << line;
            codes.push_back(code);
        }
        if (line.find(" : Revolve ") != std::string::npos) ++revolveMessages;
    }
    EXPECT_EQ(codes, std::vector<int>(CommandList, CommandList + kCommandListLength));
    EXPECT_EQ(revolveMessages,
              static_cast<int>(std::count(CommandList, CommandList + kCommandListLength, 3)));
    // This piece does not match the "CommandCube: Count" lines, and the terminator prints no such
    // line, so 60 is the number of moves.
    EXPECT_EQ(CountOf(out, "Command: Count "), 60);
    // Layers are read before each of the 60 moves and once more at the end.
    EXPECT_EQ(CountOf(out, "PrintNumLists: [Type] "), 61);
}

TEST_F(CommandScriptTest, FirstStepAfterStartUpReadsTheStartingPosition) {
    RestoreStartUpState();
    KeyMessages = true;
    int stamps = 0;
    const std::string out = MaskStamps(CaptureOutput([] { RunFrames(1); }), &stamps);
    EXPECT_EQ(out, "CommandCube: Count 0 3 \n" + kStartLists + kTwoSquares + "<stamp>\n" +
                       "Command: Count 0\n"
                       "Action: 1 : Revolve \n");
    EXPECT_EQ(stamps, 1);
    EXPECT_EQ(CommandIndex, 1);
    EXPECT_TRUE(AnyBlockRevolving());
}

TEST_F(CommandScriptTest, CodeZeroReportsTheLayersOnlyAndEndsTheScript) {
    CommandOn = true;
    // Puts the index on the last entry, the 0 that ends the list, so one frame is enough to reach
    // the end.
    CommandIndex = kCommandListLength - 1;
    KeyMessages = true;
    DebugPrint = true;
    const std::string out = MaskStamps(CaptureOutput([] { RunFrames(1); }));
    EXPECT_EQ(out, "CommandCube: Count 0 0 \n" + kStartLists + kTwoSquares + "<stamp>\n");
    EXPECT_FALSE(CommandOn);
    EXPECT_EQ(CommandIndex, 0);
    EXPECT_EQ(ActionCount, 0);
    EXPECT_FALSE(IsCubeMoving());

    // Straight from CommandCube: false, and the index stays on the terminator.
    const int32_t endOnly[] = {0};
    // Starts as true so that the false checked below must come from the call.
    bool more = true;
    CaptureOutput([&] { more = CommandCube(endOnly); });
    EXPECT_FALSE(more);
    EXPECT_EQ(CommandIndex, 0);
}

namespace {

struct CodeCase {
    int32_t code;
    void (*operation)(); // nullptr: the code moves nothing
    const char* message; // with the new ActionCount
};

// Each message is compared byte for byte, including the space in "- 30" that code 5 prints and
// code 2 does not. The number 1 holds because every case starts with ActionCount at 0.
const CodeCase kCodeCases[] = {
    {1, [] { DoActionCubeRotateUp(30); }, "Action: 1 : RotateUp 30 \n"},
    {2, [] { DoActionCubeRotateUp(-30); }, "Action: 1 : RotateUp -30 \n"},
    {3, [] { DoActionCubeRevolve(); }, "Action: 1 : Revolve \n"},
    {4, [] { DoActionCubeRotateBottom(30); }, "Action: 1 : RotateDown 30 \n"},
    {5, [] { DoActionCubeRotateBottom(-30); }, "Action: 1 : RotateDown - 30 \n"},
    {7, nullptr, ""},
};

class CommandCodeTable : public CommandScriptTest,
                         public ::testing::WithParamInterface<CodeCase> {};

} // namespace

TEST_P(CommandCodeTable, OneStepPrintsEveryLineInOrder) {
    const CodeCase& c = GetParam();
    const int32_t script[] = {c.code, 0};
    KeyMessages = true;
    DebugPrint = true;
    const std::vector<CubeBlock> before = SaveBlocks();
    bool more = false;
    int stamps = 0;
    const std::string out = MaskStamps(CaptureOutput([&] { more = CommandCube(script); }), &stamps);
    const std::vector<CubeBlock> after = SaveBlocks();

    // The move's own traces, from the same position, told apart from the step's lines.
    std::string trace;
    if (c.operation != nullptr) {
        // The step has already moved the blocks, so they go back first; otherwise the second run
        // would start from another position and its trace could differ.
        RestoreBlocks(before);
        trace = CaptureOutput(c.operation);
        // An empty trace would make the comparison below pass without showing that the move's own
        // lines appear in the right place.
        ASSERT_FALSE(trace.empty());
        RestoreBlocks(after);
    }
    EXPECT_EQ(out, "CommandCube: Count 0 " + std::to_string(c.code) + " \n" + kStartLists +
                       kTwoSquares + "<stamp>\n" + "Command: Count 0\n" + Banner(c.code) + trace +
                       c.message);
    EXPECT_EQ(stamps, 1);
    EXPECT_TRUE(more);
    EXPECT_EQ(CommandIndex, 1);
    // Still 1 although the move function ran a second time above: the script step does the
    // counting, not the move function.
    EXPECT_EQ(ActionCount, c.operation != nullptr ? 1 : 0);
    EXPECT_EQ(IsCubeMoving(), c.operation != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Codes, CommandCodeTable, ::testing::ValuesIn(kCodeCases),
                         [](const ::testing::TestParamInfo<CodeCase>& info) {
                             // Test names must be unique within the suite, so a code can appear
                             // only once in the table.
                             return "Code" + std::to_string(info.param.code);
                         });

TEST_F(CommandScriptTest, RefusedRevolveIsCountedAndAnnounced) {
    // After two upper turns two kites reach across the cut.
    const int32_t script[] = {1, 1, 3, 0};
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(CommandCube(script));
        // CommandCube does nothing while the cube moves, so each turn must finish before the next
        // call can play a code.
        AnimateUntilRest();
    }
    const std::vector<CubeBlock> before = SaveBlocks();
    KeyMessages = true;
    const std::string out = MaskStamps(CaptureOutput([&] { CommandCube(script); }));
    EXPECT_FALSE(IsCubeMoving());
    EXPECT_EQ(ActionCount, 3);
    EXPECT_EQ(CommandIndex, 3);
    // Count is the value before the step and Action the value after it, so the third step prints 2
    // and then 3.
    EXPECT_NE(out.find("Command: Count 2\nAction: 3 : Revolve \n"), std::string::npos) << out;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // SaveBlocks copies row after row, so block [r][c] sits at r * kColumns + c; with 8
            // columns, [1][2] is entry 10.
            EXPECT_EQ(Blocks[r][c].Level, before[r * kColumns + c].Level);
            EXPECT_EQ(Blocks[r][c].AnglePosition, before[r * kColumns + c].AnglePosition);
        }
    // The next call plays the next code: the end.
    bool more = true;
    CaptureOutput([&] { more = CommandCube(script); });
    EXPECT_FALSE(more);
    EXPECT_EQ(CommandIndex, 3);
}

TEST_F(CommandScriptTest, BusyFrameDoesNothing) {
    KeyboardInput('4', 0, 0);
    ASSERT_TRUE(IsCubeMoving());
    // A place in the middle of the list, so that both an advance and a rewind would show.
    CommandIndex = 5;
    KeyMessages = true;
    DebugPrint = true;
    bool more = false;
    EXPECT_EQ(CaptureOutput([&] { more = CommandCube(CommandList); }), "");
    EXPECT_TRUE(more);
    EXPECT_EQ(CommandIndex, 5);
    EXPECT_EQ(ActionCount, 0);
}

TEST_F(CommandScriptTest, PauseResumeReplayAndRewind) {
    CommandOn = true;
    // The index reaches 3 when the third move starts, not when it ends. Running on to rest
    // finishes that move, and the asserts confirm that entry 3 has not been played yet.
    for (int frame = 0; frame < 500 && CommandIndex < 3; ++frame) RunFrames(1);
    RunFramesUntilRest();
    ASSERT_EQ(CommandIndex, 3);
    ASSERT_EQ(ActionCount, 3);

    KeyboardInput('v', 0, 0); // pause: the place is kept
    EXPECT_FALSE(CommandOn);
    RunFrames(100);
    EXPECT_EQ(CommandIndex, 3);
    EXPECT_EQ(ActionCount, 3);
    EXPECT_FALSE(IsCubeMoving());

    KeyboardInput('v', 0, 0); // resume at entry 3 in the next frame
    KeyMessages = true;
    std::string out = CaptureOutput([] { RunFrames(1); });
    // rfind with position 0 can match only at the start of the text, so this checks the first line
    // and ignores what follows.
    EXPECT_EQ(out.rfind("CommandCube: Count 3 4 \n", 0), 0u) << out;
    EXPECT_EQ(CommandIndex, 4);
    KeyMessages = false;

    KeyboardInput('i', 0, 0); // reset during a move: back to entry 0, still on
    EXPECT_TRUE(CommandOn);
    EXPECT_EQ(CommandIndex, 0);
    EXPECT_FALSE(IsCubeMoving());
    KeyMessages = true;
    out = CaptureOutput([] { RunFrames(1); });
    // Reset rewinds the index but keeps ActionCount: four moves were counted before it, so entry 0
    // with code 3 prints "4 3". The start lists show that the blocks are back in place.
    EXPECT_EQ(out.rfind("CommandCube: Count 4 3 \n" + kStartLists, 0), 0u) << out;
    EXPECT_EQ(CommandIndex, 1);
    EXPECT_TRUE(AnyBlockRevolving());
    KeyMessages = false;

    RunScriptToItsEnd();
    EXPECT_FALSE(CommandOn);
    EXPECT_EQ(CommandIndex, 0);
    // Four moves before the reset plus the full 60 of the replay, whose first move had already
    // started above.
    EXPECT_EQ(ActionCount, 4 + 60);

    KeyboardInput('v', 0, 0); // after the end: plays from the beginning again
    RunFrames(1);
    EXPECT_EQ(CommandIndex, 1);
    EXPECT_EQ(ActionCount, 65);
    EXPECT_TRUE(CommandOn);
}
