// key_entry.cpp -- the page's ways in: typed characters, a drag of the view, and what it reads
//
// The page reads the character typed (event.key), so Shift+1 arrives as '!' and Caps Lock
// works as on the desktop; its on-screen buttons come through here too. The other calls
// are the page's own and print nothing: a drag of the view, an undo's move, a shared
// position played from the start, the view a shared link carries, and the state the
// status line puts into words, and the matrices of the last frame, from which the page's
// swipes find what lies under the pointer.
#include <emscripten.h>

#include "app/keyboard.h"
#include "ground/gl_headers.h"
#include "ground/globals.h"
#include "ground/platform.h"
#include "model/cube_block.h"
#include "model/num_lists.h"
#include "model/reset.h"
#include "moves/start_move.h"
#include "web/page_numbers.h"

namespace {

// Keeps a camera angle within one turn either way, as the spins do.
float WrapAngle(float angle) {
    while (angle >= 360.0f) angle -= 360.0f;
    while (angle <= -360.0f) angle += 360.0f;
    return angle;
}

static_assert(static_cast<int>(MoveNote::Started) == PageNumber::MoveStarted &&
                  static_cast<int>(MoveNote::Refused) == PageNumber::MoveRefused,
              "the page reads the move notes as ground/platform.h numbers them");

int ShapeOf(const NumLists& lists, int level) {
    if (lists.IsSquare(level)) return PageNumber::ShapeSquare;
    if (lists.IsStar(level)) return PageNumber::ShapeStar;
    if (lists.IsEye(level)) return PageNumber::ShapeEye;
    return PageNumber::ShapeNone;
}

// The recorded places of all blocks, which are all the layer lists read.
struct RecordedPlaces {
    int32_t level[kRows][kColumns];
    int32_t slot[kRows][kColumns];
};

RecordedPlaces ReadRecordedPlaces() {
    RecordedPlaces places{};
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            places.level[row][column] = Blocks[row][column].Level;
            places.slot[row][column] = Blocks[row][column].AnglePosition;
        }
    }
    return places;
}

bool SamePlaces(const RecordedPlaces& a, const RecordedPlaces& b) {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (a.level[row][column] != b.level[row][column] ||
                a.slot[row][column] != b.slot[row][column]) {
                return false;
            }
        }
    }
    return true;
}

// The shape bits of PageState, built again only when a block's recorded place has changed:
// the page asks for the state several times a frame, the places change at most once a
// move. Private to this file.
bool shapesKnown = false;
RecordedPlaces shapesPlaces{};
int shapeBits = 0;

// The shapes are read as the script reads them, but the one field that reading writes
// into the blocks is put back, so that a later dump shows what it would have shown without
// the page.
int ReadShapeBits() {
    int32_t kept[kRows][kColumns];
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            kept[row][column] = Blocks[row][column].AngleNumber;
        }
    }
    NumLists lists;
    lists.MakeNumLists();
    const int bits = ShapeOf(lists, 0) << PageNumber::StateUpperShapeShift |
                     ShapeOf(lists, 1) << PageNumber::StateBottomShapeShift;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Blocks[row][column].AngleNumber = kept[row][column];
        }
    }
    return bits;
}

// The last answer of PageViewMatrices, private to this file; the page reads it at once.
float viewMatrices[32];

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void PressKey(int key) {
    KeyboardInput(static_cast<unsigned char>(key), 0, 0);
}

// The state bits and the layers' shapes (web/page_numbers.h).
extern "C" EMSCRIPTEN_KEEPALIVE int PageState() {
    const RecordedPlaces places = ReadRecordedPlaces();
    if (!shapesKnown || !SamePlaces(places, shapesPlaces)) {
        shapeBits = ReadShapeBits();
        shapesPlaces = places;
        shapesKnown = true;
    }
    return (CommandOn ? PageNumber::StateScript : 0) | (AutoOn ? PageNumber::StateAuto : 0) |
           (DemoOn ? PageNumber::StateDemo : 0) | (IsCubeMoving() ? PageNumber::StateMoving : 0) |
           shapeBits;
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

// The camera's angles for a shared link: 0 about x, 1 about y, 2 about z, 3 about the
// diagonal (keys x, y, z and t).
extern "C" EMSCRIPTEN_KEEPALIVE float PageViewAngle(int which) {
    switch (which) {
    case 0: return CamAngleX;
    case 1: return CamAngleY;
    case 2: return CamAngleZ;
    default: return CamAngleXYZ;
    }
}

// A shared link's view: the spins stop, so that the view stays the one the sender saw.
extern "C" EMSCRIPTEN_KEEPALIVE void PageSetView(float x, float y, float z, float diagonal) {
    CamSpinXYZ = CamSpinX = CamSpinY = CamSpinZ = false;
    CamAngleX = WrapAngle(x);
    CamAngleY = WrapAngle(y);
    CamAngleZ = WrapAngle(z);
    CamAngleXYZ = WrapAngle(diagonal);
}

// The model-view and the projection matrix the last frame was drawn with, in that order,
// each column by column as GL keeps them: between frames the model-view is the camera's.
extern "C" EMSCRIPTEN_KEEPALIVE const float* PageViewMatrices() {
    glGetFloatv(GL_MODELVIEW_MATRIX, viewMatrices);
    glGetFloatv(GL_PROJECTION_MATRIX, viewMatrices + 16);
    return viewMatrices;
}
