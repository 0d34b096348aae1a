// move_table.h -- every move of the puzzle: its code, layer, turn, inverse, notation step, text
//
// The one list of the moves. The keyboard's move keys, the built-in script, auto mode, the
// console's "Action" lines and the page (its move log, undo, pad and shared links) all read
// it; the build reads it too (cmake/move_table.cmake) for the page's pad and move map. So
// that plain CMake can read it, every row stays on one line, with strings free of quotes
// and backslashes.
//
//   MOVE(code, name, key, layer, degrees, inverse, u, d, action)
//     code     the script's code and the page's, 1..5 (0 ends the script)
//     name     how the program's own code names the move (auto mode draws by name)
//     key      the row of app/key_table.h whose key makes the move: the function named
//              there, which the keyboard defines from this column (the key itself is
//              written only in the key table; app/keyboard.cpp ties the two tables)
//     layer    Upper or Bottom for a layer turn, Half for the revolve of the right half
//     degrees  the turn asked for: +-30 about the axis for a layer, 180 for the revolve
//     inverse  the code of the move that undoes this one
//     u, d     the move's step in the notation: twelfths added to the pair (u,d) since
//              the last revolve (the revolve itself is written "/")
//     action   what the "Action: n : ..." line says after the count, blanks and all
#pragma once

#include <cstdint>

// clang-format off
#define KORVEX_MOVES(MOVE) \
    MOVE(1, UpPlus, RotateUpperForward, Upper, 30, 2, -1, 0, "RotateUp 30") \
    MOVE(2, UpMinus, RotateUpperBack, Upper, -30, 1, 1, 0, "RotateUp -30") \
    MOVE(3, Revolve, RevolveRightHalf, Half, 180, 3, 0, 0, "Revolve") \
    MOVE(4, DownPlus, RotateBottomForward, Bottom, 30, 5, 0, 1, "RotateDown 30") \
    MOVE(5, DownMinus, RotateBottomBack, Bottom, -30, 4, 0, -1, "RotateDown - 30")
// clang-format on

enum class MoveLayer : int8_t { Upper, Bottom, Half };

// The codes by name, as plain numbers: MoveCode::Revolve is 3.
namespace MoveCode {
enum : int32_t {
#define KORVEX_MOVE_CODE(code, name, key, layer, degrees, inverse, u, d, action) name = code,
    KORVEX_MOVES(KORVEX_MOVE_CODE)
#undef KORVEX_MOVE_CODE
};
} // namespace MoveCode

struct MoveRow {
    int32_t code;
    MoveLayer layer;
    int32_t degrees;
    int32_t inverse;
    int32_t u; // twelfths of the notation's pair, upper layer
    int32_t d; // and bottom layer
    const char* action;
};

// The rows in the order of their codes: kMoveRows[code - 1].
constexpr MoveRow kMoveRows[] = {
#define KORVEX_MOVE_ROW(code, name, key, layer, degrees, inverse, u, d, action) \
    {code, MoveLayer::layer, degrees, inverse, u, d, action},
    KORVEX_MOVES(KORVEX_MOVE_ROW)
#undef KORVEX_MOVE_ROW
};
constexpr int32_t kMoveCount = static_cast<int32_t>(sizeof kMoveRows / sizeof kMoveRows[0]);

constexpr bool IsMoveCode(int32_t code) { return code >= 1 && code <= kMoveCount; }

// The row of a code; IsMoveCode(code) must hold.
constexpr const MoveRow& MoveRowOf(int32_t code) { return kMoveRows[code - 1]; }

// The code of the layer turn by `degrees`, or 0 where no move of the table turns so.
constexpr int32_t MoveCodeOfTurn(MoveLayer layer, int32_t degrees) {
    for (const MoveRow& row : kMoveRows) {
        if (row.layer == layer && row.degrees == degrees) {
            return row.code;
        }
    }
    return 0;
}

// What the rest of the program takes for granted: codes 1..n in order, each undone by its
// inverse, the notation's step of a layer turn one twelfth of its own layer, against the
// degrees (a turn by +30 about the axis lowers the bearings: key 1 is (-1,0), key 4 (0,1),
// since d counts clockwise seen from below).
constexpr bool MoveTableIsSound() {
    int revolves = 0;
    for (int32_t i = 0; i < kMoveCount; ++i) {
        const MoveRow& row = kMoveRows[i];
        if (row.code != i + 1 || !IsMoveCode(row.inverse) ||
            MoveRowOf(row.inverse).inverse != row.code ||
            MoveRowOf(row.inverse).layer != row.layer) {
            return false;
        }
        switch (row.layer) {
        case MoveLayer::Upper:
            if ((row.degrees != 30 && row.degrees != -30) || row.d != 0 ||
                row.u != -row.degrees / 30 || MoveRowOf(row.inverse).degrees != -row.degrees) {
                return false;
            }
            break;
        case MoveLayer::Bottom:
            if ((row.degrees != 30 && row.degrees != -30) || row.u != 0 ||
                row.d != row.degrees / 30 || MoveRowOf(row.inverse).degrees != -row.degrees) {
                return false;
            }
            break;
        case MoveLayer::Half:
            if (row.degrees != 180 || row.inverse != row.code || row.u != 0 || row.d != 0) {
                return false;
            }
            ++revolves;
            break;
        }
    }
    return revolves == 1;
}
static_assert(kMoveCount == 5, "four layer turns and the revolve");
static_assert(MoveTableIsSound(), "a row of the move table contradicts the others");
