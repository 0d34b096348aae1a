// animation.cpp -- turning the moving blocks' corners a few degrees per frame
//
// A motion of n turning steps keeps its block busy for n + 1 steps: the step that finds
// the done angle equal to the target turns nothing, clears the flags and re-seats the
// corners from where the motion began, turned by the whole move at once in double, so
// the single-precision rounding of the per-frame steps never accumulates.
#include <cstdio>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/vertex_turn.h"
#include "moves/animation.h"

void AnimateCube() {
    // A speed that could not end every motion is never adopted.
    if (!IsCubeMoving() && IsKnownSpeed(PendingSpeed)) {
        RotateSpeed = PendingSpeed;
    }
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Blocks[row][column].Animate();
        }
    }
}

void CubeBlock::Animate() {
    if (!State.bMove) {
        return;
    }
    if (State.DoRevolve) {
        StepRevolve(RotateSpeed);
    }
    if (State.DoRotate) {
        StepRotate(static_cast<int>(State.ChangeRotateAngle));
    }
}

void CubeBlock::StepRevolve(int degrees) {
    if (!State.bMove) {
        return;
    }
    const int phase = static_cast<int>(State.CurrentRevolveAngle) % 30;
    if (phase >= -5 && phase < 5 && DebugPrint) {
        std::printf("Revolve Check (F %5d) No.%d Type.%d %f == %f \n", Frame, No, Type,
                    State.CurrentRevolveAngle, State.TargetRevolveAngle);
    }
    const int corners = VertexCount();
    if (State.CurrentRevolveAngle == State.TargetRevolveAngle) {
        if (DebugPrint) {
            std::printf("Revolve End (F %5d) No.%d Type.%d %f == %f \n", Frame, No, Type,
                        State.CurrentRevolveAngle, State.TargetRevolveAngle);
        }
        State.bMove = false;
        State.bAnim = false;
        State.DoRevolve = false;
        for (int i = 0; i < corners; ++i) {
            Vertex[i] = {RestVertex[i].x, -RestVertex[i].y, -RestVertex[i].z};
        }
        return;
    }
    // One look-up of the factors for all corners: each would get the same ones.
    const TurnFactors turn = TurnFactorsFor(degrees);
    for (int i = 0; i < corners; ++i) {
        RotateVertexX(turn, Vertex[i]);
    }
    State.CurrentRevolveAngle += static_cast<float>(degrees);
}

void CubeBlock::StepRotate(int degrees) {
    if (!State.bMove) {
        return;
    }
    if (static_cast<int>(State.CurrentRotateAngle) % 3 == 0 && DebugPrint) {
        std::printf("Rotate Check (F %5d) No.%d Type.%d %f == %f \n", Frame, No, Type,
                    State.CurrentRotateAngle, State.TargetRotateAngle);
    }
    const int corners = VertexCount();
    if (State.CurrentRotateAngle == State.TargetRotateAngle) {
        if (DebugPrint) {
            // No line end: the next output continues on this line.
            std::printf("Rotate End No.%d Type.%d (F %5d) No.%d Type.%d %f == %f ", No, Type, Frame,
                        No, Type, State.CurrentRotateAngle, State.TargetRotateAngle);
        }
        State.bMove = false;
        State.bAnim = false;
        State.DoRotate = false;
        const RestTurnFactors turn = RestTurnFactorsFor(State.TargetRotateAngle);
        for (int i = 0; i < corners; ++i) {
            const Vec3& rest = RestVertex[i];
            Vertex[i] = {rest.x * turn.c - rest.y * turn.s, rest.x * turn.s + rest.y * turn.c,
                         rest.z};
        }
        return;
    }
    State.CurrentRotateAngle += static_cast<float>(degrees);
    const TurnFactors turn = TurnFactorsFor(degrees); // looked up once for all corners
    for (int i = 0; i < corners; ++i) {
        RotateVertexZ(turn, Vertex[i]);
    }
}

void CubeBlock::RotateVertexX(int degrees, Vec3& corner) {
    RotateVertexX(TurnFactorsFor(degrees), corner);
}

void CubeBlock::RotateVertexX(const TurnFactors& turn, Vec3& corner) {
    TurnPair(turn, corner.y, corner.z);
}
