// drawing_test.cpp -- the faces one frame sends, their order, and the per-block frame count
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "app/frame.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/drawing.h"
#include "model/marking.h"
#include "model/reset.h"
#include "moves/rotation.h"
#include "tests/logic/face_log.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/korvex_test.h"

namespace {

using DrawingTest = KorvexTest;

// Compares the colours and vertices that DrawCube sends, as kept by gl_recorder, with face tables
// and with the current contents of Blocks. The tables name a colour slot and four corner indices
// for each face, and ExpectFaces looks both up in the block. The recorder gathers calls until it
// is cleared, so a test clears it between drawings it wants to tell apart. Other tests follow the
// Frame counter, which rises with each drawing, and the effect of marking a block.
struct FaceLayout {
    int slot;
    int corners[4];
};

// Rows stand in the order the faces are sent. A repeated last corner, as in 0 4 2 2, is a triangle
// sent as four vertices. The last two faces share slot 6.
const FaceLayout kWedge[5] = {
    {0, {0, 4, 2, 2}}, {1, {1, 3, 5, 5}}, {3, {3, 5, 4, 2}}, {6, {0, 1, 5, 4}}, {6, {0, 1, 3, 2}},
};
const FaceLayout kKite[6] = {
    {0, {0, 2, 4, 6}}, {1, {1, 3, 5, 7}}, {3, {2, 3, 5, 4}},
    {2, {4, 5, 7, 6}}, {6, {0, 1, 3, 2}}, {6, {0, 1, 7, 6}},
};

// Every slot of every block a colour of its own, so a wrong slot or block shows.
void GiveEverySlotItsOwnColour() {
    // Red is (r + 2c) / 16, so the 16 blocks get 0/16 to 15/16: block [1][2] gets 5/16. Green
    // tells the slots apart. These fractions are exact in a float, so they can be compared for
    // equality.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            for (int s = 0; s < kColorSlots; ++s)
                Blocks[r][c].FaceColor[s] = {static_cast<float>(r + 2 * c) / 16.0f,
                                             static_cast<float>(s) / 8.0f, 0.25f};
}

// A copy of the recorded call, so that a drawing can still be compared after the recorder is
// cleared.
struct Event {
    GlCall call;
    double f[3];
};

std::vector<Event> LoggedEvents() {
    std::vector<Event> events;
    for (std::size_t k = 0; k < gl_recorder::Size(); ++k) {
        const GlEvent& e = gl_recorder::At(k);
        events.push_back({e.call, {e.f[0], e.f[1], e.f[2]}});
    }
    return events;
}

bool SameEvents(const std::vector<Event>& a, const std::vector<Event>& b) {
    // Checked first because the loop indexes both lists by the length of a.
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].call != b[k].call || a[k].f[0] != b[k].f[0] || a[k].f[1] != b[k].f[1] ||
            a[k].f[2] != b[k].f[2])
            return false;
    return true;
}

// Checks `count` faces of `block` from `faces[first]` against the face table.
void ExpectFaces(const std::vector<DrawnFace>& faces, std::size_t first, const CubeBlock& block,
                 const FaceLayout* table, int count) {
    // The caller must make sure that `faces` holds at least first + count entries; nothing here
    // checks it.
    for (int k = 0; k < count; ++k) {
        const DrawnFace& f = faces[first + static_cast<std::size_t>(k)];
        const Color& want = block.FaceColor[table[k].slot];
        SCOPED_TRACE("block NoAll " + std::to_string(block.NoAll) + " face " +
                     std::to_string(k + 1));
        EXPECT_EQ(f.color[0], static_cast<double>(want.r));
        EXPECT_EQ(f.color[1], static_cast<double>(want.g));
        EXPECT_EQ(f.color[2], static_cast<double>(want.b));
        for (int j = 0; j < 4; ++j) {
            const Vec3& v = block.Vertex[table[k].corners[j]];
            // The expected corner is rounded to float first, then widened, because the recorded
            // value has been through a float; an unrounded double could differ in its last digits.
            EXPECT_EQ(f.corner[j][0], static_cast<double>(static_cast<float>(v.x)));
            EXPECT_EQ(f.corner[j][1], static_cast<double>(static_cast<float>(v.y)));
            EXPECT_EQ(f.corner[j][2], static_cast<double>(static_cast<float>(v.z)));
        }
    }
}

} // namespace

TEST_F(DrawingTest, OneDrawingSends88FacesColumnByColumnWedgeThenKite) {
    GiveEverySlotItsOwnColour();
    // Mid-turn corners, so the drawing is seen to use where the blocks are now.
    DoActionCubeRotateUp(30);
    RunFrames(4);
    // Drops what the four frames drew, so the counts below belong to a single drawing.
    gl_recorder::Clear();

    DrawCube();
    // Eight columns of 5 + 6 faces make 88, and each face is one colour and four vertices.
    EXPECT_EQ(gl_recorder::Size(), 88u * 5u) << "colours and vertices only";
    EXPECT_EQ(gl_recorder::CountOf(GlCall::Color), 88u);
    EXPECT_EQ(gl_recorder::CountOf(GlCall::Vertex), 352u);
    bool complete = false;
    const std::vector<DrawnFace> faces = DrawnFaces(&complete);
    ASSERT_TRUE(complete);
    ASSERT_EQ(faces.size(), 88u);
    for (int c = 0; c < kColumns; ++c) {
        // A column takes 11 faces, so column 2 has its wedge at 22 to 26 and its kite at 27 to 32.
        const std::size_t first = static_cast<std::size_t>(c) * 11u;
        ExpectFaces(faces, first, Blocks[0][c], kWedge, 5);
        ExpectFaces(faces, first + 5u, Blocks[1][c], kKite, 6);
    }
}

TEST_F(DrawingTest, TheRowDecidesTheFacesNotTheType) {
    DrawCube();
    const std::vector<Event> normal = LoggedEvents();
    // Choosing faces by Type would change what these three blocks send, and the event lists would
    // no longer match.
    Blocks[0][3].Type = 1;
    Blocks[1][3].Type = 0;
    Blocks[1][6].Type = 5;
    gl_recorder::Clear();
    DrawCube();
    EXPECT_TRUE(SameEvents(LoggedEvents(), normal));
}

TEST_F(DrawingTest, FrameCountsEveryDrawingOfEveryBlockMovingOrNot) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) EXPECT_EQ(Blocks[r][c].Frame, 0);
    DoActionCubeRotateBottom(30); // the bottom layer moves, the upper does not
    RunFrames(7);
    DoActionCubeRotateUp(30); // refused: still busy; the counts go on regardless
    RunFrames(30);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            EXPECT_EQ(Blocks[r][c].Frame, 37) << "block [" << r << "][" << c << "]";
    ResetCube();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) EXPECT_EQ(Blocks[r][c].Frame, 0);

    Blocks[1][7].Frame = INT32_MAX; // wraps instead of overflowing
    DrawCube();
    // Signed overflow is undefined in C++, so the counter cannot rely on a plain int32_t increment
    // to get this result.
    EXPECT_EQ(Blocks[1][7].Frame, INT32_MIN);
    EXPECT_EQ(Blocks[0][0].Frame, 1);
}

TEST_F(DrawingTest, AMarkedBlockIsDrawnBlackAndNoOtherChanges) {
    DrawCube();
    const std::vector<DrawnFace> before = DrawnFaces();
    // Six presses pass over blocks 0 to 4 before reaching 5; the check that all other faces keep
    // their colours also shows that those were restored.
    for (int press = 0; press < 6; ++press) MarkCubeBlock(); // NoAll 5: the kite of column 2
    gl_recorder::Clear();
    DrawCube();
    const std::vector<DrawnFace> after = DrawnFaces();
    ASSERT_EQ(after.size(), 88u);
    ASSERT_EQ(before.size(), 88u);
    // Two full columns of 11 faces and the 5 wedge faces of column 2 come first, so the black
    // faces are 27 to 32.
    const std::size_t firstBlack = 2u * 11u + 5u;
    for (std::size_t k = 0; k < after.size(); ++k) {
        const bool black = k >= firstBlack && k < firstBlack + 6u;
        SCOPED_TRACE("face " + std::to_string(k));
        for (int j = 0; j < 3; ++j) EXPECT_EQ(after[k].color[j], black ? 0.0 : before[k].color[j]);
        for (int c = 0; c < 4; ++c)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(after[k].corner[c][j], before[k].corner[c][j]);
    }
}
