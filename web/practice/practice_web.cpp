// practice_web.cpp -- what the page's practice panel asks of C++: home, notation, the shape
// trainer's cases and set-ups
//
// A module of its own, loaded when the practice panel first opens, so that the first visit
// carries none of it. The trainer's set-ups are drawn with Korvex's own generator (this
// module's copy of its state, so the program's random play is never disturbed). Home is
// the solver's home, read from the text of the program's KorvexPosition. The timer's
// scrambles come from the solver's worker (web/solver/solver_web.cpp).
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "automation/random_numbers.h"
#include "solver/colour_position.h"
#include "solver/notation.h"
#include "solver/position.h"
#include "solver/shape_cases.h"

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

std::string NameOr(const std::string& cycle) {
    const std::string name = NameOfCycle(cycle);
    return name.empty() ? "-" : name;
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

// The trainer's cases, a line each: number, upper cycle, bottom cycle, distance in keys and
// in twists, and the recognition's names of the upper and the bottom layer ("-" for none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* PracticeTrainerCases() {
    answerText.clear();
    for (const ShapeCase& c : GetShapeCases()) {
        answerText += std::to_string(c.number) + " " + c.upper + " " + c.bottom + " " +
                      std::to_string(c.keys) + " " + std::to_string(c.twists) + " " +
                      NameOr(c.upper) + " " + NameOr(c.bottom) + "\n";
    }
    return answerText.c_str();
}

// A set-up of case `number` (parity -1 either, 0 even, 1 odd): its keys from the start, the
// drawn shape's distance in keys and in twists, and the parity; "" for no such case.
extern "C" EMSCRIPTEN_KEEPALIVE const char* PracticeTrainerSetup(uint32_t seed, int number,
                                                                 int parity) {
    answerText.clear();
    if (number < 1 || number > static_cast<int>(GetShapeCases().size())) {
        return answerText.c_str();
    }
    SeedRandomNumbers(seed);
    const ShapeSetup setup = DrawShapeSetup(number, parity);
    answerText = setup.keys + " " + std::to_string(setup.keysDistance) + " " +
                 std::to_string(setup.twistsDistance) + " " + std::to_string(setup.parity);
    return answerText.c_str();
}
