// key_entry.cpp -- the page's ways in: typed characters, a drag of the view, and what it reads
//
// The page reads the character typed (event.key), so Shift+1 arrives as '!' and Caps Lock
// works as on the desktop; its on-screen buttons come through here too. The other calls
// are the page's own and print nothing: a drag of the view, an undo's move, a shared
// position played from the start, and the state the status line puts into words.
#include <emscripten.h>

#include "app/keyboard.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/num_lists.h"
#include "model/reset.h"
#include "moves/start_move.h"

namespace {

// Keeps a camera angle within one turn either way, as the spins do.
float WrapAngle(float angle) {
    while (angle >= 360.0f) angle -= 360.0f;
    while (angle <= -360.0f) angle += 360.0f;
    return angle;
}

// 0 none, 1 Square, 2 Star, 3 Eye.
int ShapeOf(const NumLists& lists, int level) {
    if (lists.IsSquare(level)) return 1;
    if (lists.IsStar(level)) return 2;
    if (lists.IsEye(level)) return 3;
    return 0;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void PressKey(int key) {
    KeyboardInput(static_cast<unsigned char>(key), 0, 0);
}

// Bits: 1 script, 2 auto mode, 4 demo, 8 a move under way; bits 4-5 the upper layer's
// shape, bits 6-7 the bottom layer's (see ShapeOf). The shapes are read as the script
// reads them, but the one field that reading writes into the blocks is put back, so that
// a later dump shows what it would have shown without the page.
extern "C" EMSCRIPTEN_KEEPALIVE int PageState() {
    int state =
        (CommandOn ? 1 : 0) | (AutoOn ? 2 : 0) | (DemoOn ? 4 : 0) | (IsCubeMoving() ? 8 : 0);
    int32_t kept[kRows][kColumns];
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            kept[row][column] = Blocks[row][column].AngleNumber;
        }
    }
    NumLists lists;
    lists.MakeNumLists();
    state |= ShapeOf(lists, 0) << 4;
    state |= ShapeOf(lists, 1) << 6;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Blocks[row][column].AngleNumber = kept[row][column];
        }
    }
    return state;
}

// A drag turns the view: across about the screen's vertical, up and down about X.
extern "C" EMSCRIPTEN_KEEPALIVE void PageOrbit(float across, float upDown) {
    CamAngleY = WrapAngle(CamAngleY + across);
    CamAngleX = WrapAngle(CamAngleX + upDown);
}

// The move of a code of the move table, without its key's echo: undo, redo and shared
// links.
extern "C" EMSCRIPTEN_KEEPALIVE void PageMove(int code) { StartMove(code); }

// Before a shared position is played: the script, auto mode, demo and spins stop, the
// puzzle is reset as key i does, and the moves run at the top speed. After it
// (fast = 0) the speed last chosen comes back.
extern "C" EMSCRIPTEN_KEEPALIVE void PagePlayShared(int fast) {
    if (fast) {
        CommandOn = false;
        AutoOn = false;
        DemoOn = false;
        CamSpinXYZ = CamSpinX = CamSpinY = CamSpinZ = false;
        ResetCube();
        CommandIndex = 0;
        PendingSpeed = SpeedTable[kMaxSpeedIndex];
    } else {
        PendingSpeed = SpeedTable[SpeedIndex];
    }
}

// The kind starting at a slot of a layer (0 upper, 1 bottom): 1 wedge, 2 kite, 0 none.
// The page checks a shared link against the position with it before playing any of it.
extern "C" EMSCRIPTEN_KEEPALIVE int PageBlockAt(int level, int slot) {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CubeBlock& block = Blocks[row][column];
            if (block.Level == level && block.AnglePosition == slot) {
                return block.Type + 1;
            }
        }
    }
    return 0;
}
