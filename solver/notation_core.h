// notation_core.h -- the notation and the keys read into, and written from, a caller's arrays
//
// The notation writes the layers' turns since the last revolve as a pair (u,d) of
// twelfths, u clockwise seen from above, d clockwise seen from below, each reduced to
// -5..6, and a revolve as /; keys are the digits of the move codes. Pairs have no blanks
// inside; tokens may be separated by blanks. A move is its code of moves/move_table.h.
//
// No std::string and no container here: the page's program links this and counts every
// byte; korvex-solve wraps it (solver/notation.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "solver/position.h"

// One move as read: its code and its token, where the token begins (0-based) and its length.
struct ReadMove {
    int32_t at;
    int32_t length;
    int8_t code;
};

enum class ReadFault : int8_t { None, UnknownToken, UnknownKey, TooManyMoves };

// What a reading found: the moves written, or the fault and the text it names. The text
// named is the shortest from the fault on that cannot begin a token (x in (1,0)x(0,1),
// (1,x in (1,x)/), short of a blank or the end of the text.
struct MoveReading {
    ReadFault fault = ReadFault::None;
    int32_t count = 0;
    int32_t at = 0;
    int32_t length = 0;
};

// The most moves a text of `length` characters can hold: a pair takes at least five
// characters for at most twelve moves, a revolve one character.
constexpr int32_t MostMovesOf(size_t length) { return static_cast<int32_t>(length * 12 / 5 + 1); }

MoveReading ReadNotationMoves(std::string_view text, ReadMove* moves, int32_t capacity);
MoveReading ReadKeyMoves(std::string_view text, ReadMove* moves, int32_t capacity);

// Plays the moves from `position`; the index of the revolve the position refuses (the
// position as it was before that revolve), or -1 when every move was made.
int32_t PlayReadMoves(SolverPosition& position, const ReadMove* moves, int32_t count);

// The message of a reading's fault, or of the revolve at `moves[refused]` that `position`
// refuses (its token, and where it begins, 0-based), naming the block across the cut; written
// NUL-terminated into `out`, cut short to `capacity`. Returns the length written.
int32_t WriteReadFault(std::string_view text, const MoveReading& reading, char* out,
                       int32_t capacity);
int32_t WriteRefusedRevolve(std::string_view token, int32_t at, const SolverPosition& position,
                            char* out, int32_t capacity);

// A number of twelfths reduced to -5..6.
int32_t ReducedTwelfths(int32_t twelfths);

// The codes of the pair (u,d), reduced, upper layer first: at most kMostPairMoves.
constexpr int32_t kMostPairMoves = 12;
int32_t CodesOfPair(int32_t u, int32_t d, int8_t* codes);

// Writes moves in the notation, turns between revolves summed into one pair. The pair
// still open after the last code is carried in `open` to the next call, so that a long
// list can be written piece by piece; `last` writes it out. Writes at most
// NotationRoom(count) characters, NUL-terminated; returns the length written.
struct OpenPair {
    int32_t u = 0;
    int32_t d = 0;
};
constexpr int32_t NotationRoom(int32_t count) { return 8 * count + 9; }
int32_t WriteNotation(OpenPair& open, const int8_t* codes, int32_t count, bool last, char* out);
