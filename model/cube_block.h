// cube_block.h -- one block of the puzzle, and the table of all sixteen
//
// z is the puzzle's axis: the upper layer (Level 0) lies at z > 0, the bottom layer
// (Level 1) at z < 0. Bearings count in degrees from +y towards +x. A block's sector
// begins at Angle, a multiple of 30; its slot is AnglePosition = Angle / 30.
#pragma once

#include <cstdint>

#include "model/vertex_turn.h"

struct Vec3 {
    double x, y, z;
};

struct Color {
    float r, g, b;
};

constexpr int kRows = 2; // row = Type: 0 wedges, 1 kites
constexpr int kColumns = 8;
constexpr int kMaxCorners = 8; // a kite's; a wedge uses six
constexpr int kColorSlots = 7;
constexpr int kSlotsPerLayer = 12;
constexpr int32_t kDegreesPerSlot = 30; // Angle = kDegreesPerSlot x AnglePosition

// Colour slots of FaceColor, named by where the face lies before placement.
enum ColorSlot {
    kOuterCap = 0,   // z = Unit
    kInnerCap = 1,   // z = InnerZ
    kSideY = 2,      // kite side built at y = Unit
    kSideX = 3,      // side built at x = Unit
    kSpareSide1 = 4, // not drawn: a side colour the reset moves into 2 or 3
    kSpareSide2 = 5,
    kCutFace = 6,
};

class CubeBlock {
public:
    struct AnimationState {
        bool bMove = false;
        bool DoRotate = false;
        bool DoRevolve = false;
        bool bAnim = false;
        float CurrentRotateAngle = 0.0f;
        float TargetRotateAngle = 0.0f;
        float ChangeRotateAngle = 0.0f;
        float CurrentRevolveAngle = 0.0f;
        float TargetRevolveAngle = 0.0f;
    };

    int32_t No = 0;
    int32_t NoAll = 0;
    int32_t Type = 0;
    float Apex = 0.0f;
    float Unit = 0.0f;
    float EdgeOffset = 0.0f;
    float InnerZ = 0.0f;
    Vec3 Vertex[kMaxCorners] = {};
    Color FaceColor[kColorSlots] = {};
    Color SavedColor[kColorSlots] = {};
    int32_t Frame = 0;
    AnimationState State;
    int32_t Level = 0;
    int32_t Angle = 0;
    int32_t AnglePosition = 0;
    int32_t AngleNumber = 0;
    // Corners as they stood when the current motion began; the motion's last step
    // re-seats the corners from these, so per-frame rounding never accumulates.
    Vec3 RestVertex[kMaxCorners] = {};

    constexpr explicit CubeBlock(int no) : No(no) {}

    int VertexCount() const { return Type == 0 ? 6 : (Type == 1 ? 8 : 0); }

    // Records the block at `slot`: AnglePosition and Angle together, so they never differ.
    void SetSlot(int32_t slot) {
        AnglePosition = slot;
        Angle = kDegreesPerSlot * slot;
    }

    // geometry.cpp
    void InitType0();
    void InitType1();

    // reset.cpp
    void PlaceAt0();
    void PlaceAt90();
    void PlaceAt180();
    void PlaceAt270();
    void SwapColor(int i, int j);
    void CopyColor(int dst, int src);
    void FlipLevel();
    void SwapCaps();
    void AllRotateAngleZ();
    // Turns one corner about z by whole degrees in single precision (vertex_turn.h);
    // the second form takes the factors of a turn looked up once for many corners.
    void RotateVertexZ(int degrees, Vec3& corner);
    static void RotateVertexZ(const TurnFactors& turn, Vec3& corner);

    // drawing.cpp
    void DrawType0() const;
    void DrawType1() const;

    // marking.cpp
    void MarkOn();
    void MarkOff();

    // moves/rotation.cpp
    bool IsUpperLevel() const;
    bool IsBottomLevel() const;
    void BeginRotate(float degrees);

    // moves/revolve.cpp
    bool AtEdge();
    bool CanRevolve() const;
    void BeginRevolve();

    // moves/animation.cpp
    void Animate();
    void StepRotate(int degrees);
    void StepRevolve(int degrees);
    // The revolve's turn about x, the same single-precision step on (y, z).
    void RotateVertexX(int degrees, Vec3& corner);
    static void RotateVertexX(const TurnFactors& turn, Vec3& corner);

private:
    void SaveRestVertices();
};

// The puzzle: row = Type, column = No. The block in row r, column c has NoAll r + 2c.
extern CubeBlock Blocks[kRows][kColumns];

static_assert(kRows * kColumns == 16, "the puzzle has sixteen blocks");

// True while any block has bMove or bAnim set.
bool IsCubeMoving();
