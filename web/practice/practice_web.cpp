// practice_web.cpp -- what the page's practice panel asks of C++: home and the notation
//
// A module of its own, loaded when the practice panel first opens, so that the first visit
// carries none of it. Home is the solver's home, read from the text of the program's
// KorvexPosition. The scrambles come from the solver's worker (web/solver/solver_web.cpp).
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "solver/colour_position.h"
#include "solver/notation.h"
#include "solver/position.h"

namespace {

std::string answerText; // the last text answer; the page copies it at once

// 1: both layers in the home shape; 2: also every block in its own set's layer; 4: home
// in four colours (every block, the whole puzzle turned by a multiple of 90 degrees).
int HomeBits(const SolverPosition& position) {
    if (StartMasks(position) != StartMasks(HomePosition())) {
        return 0;
    }
    for (const PlacedBlock& block : position.blocks) {
        if (block.upperSet != (block.layer == 0)) {
            return 1;
        }
    }
    return IsColourHome(position) ? 7 : 3;
}

} // namespace

// HomeBits of the program's position text; -1 when the text is no position.
extern "C" EMSCRIPTEN_KEEPALIVE int PracticeHome(const char* text) {
    SolverPosition position{};
    std::string error;
    return ReadPositionText(text, position, error) ? HomeBits(position) : -1;
}

// Keys 1..5 in the notation, as korvex-solve and the move log write them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* PracticeNotation(const char* keys) {
    answerText = NotationOfKeys(keys);
    return answerText.c_str();
}
