// scramble.cpp -- uniform draws from Korvex's generator, solved and undone
#include "solver/scramble.h"

#include <utility>

#include "automation/random_numbers.h"
#include "solver/colour_position.h"
#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/solver.h"
#include "solver/two_phase.h"

uint32_t DrawBelow(uint32_t count) {
    // Draws in 0..2^31-1; the last 2^31 mod count values would favour the low numbers.
    const uint32_t range = static_cast<uint32_t>(kRandomNumberMax) + 1u;
    const uint32_t limit = range - range % count;
    for (;;) {
        const uint32_t draw = static_cast<uint32_t>(DrawRandomNumber());
        if (draw < limit) {
            return draw % count;
        }
    }
}

SolverPosition DrawColourPosition() {
    Arrangement arrangement;
    arrangement.shape = static_cast<int>(DrawBelow(kShapeCount));
    for (auto* order : {&arrangement.wedges, &arrangement.kites}) {
        for (int i = 0; i < kKindBlocks; ++i) {
            (*order)[i] = static_cast<int8_t>(i);
        }
        // Fisher and Yates: each place takes one of the blocks not yet placed.
        for (int i = kKindBlocks - 1; i > 0; --i) {
            std::swap((*order)[i], (*order)[DrawBelow(static_cast<uint32_t>(i + 1))]);
        }
    }
    return PositionOfArrangement(arrangement);
}

std::string TurnToHomeAfter(const SolverPosition& position, const std::string& solution) {
    // The solution may end at any of the four homes. The revolve's cut stays where it is
    // when the puzzle is turned as a whole, so undoing the solution from the start would
    // reach another position: start by turning both layers to that home.
    SolverPosition end = position;
    for (char key : solution) {
        ApplyKeyMove(end, key - '1');
    }
    for (int quarter = 1; quarter < 4; ++quarter) {
        if (PositionText(end) == PositionText(ColourHomePosition(quarter))) {
            return KeysOfPair(3 * quarter, -3 * quarter);
        }
    }
    return "";
}

int LargestScrambleDistance(bool colours, SolverMetric metric) {
    return colours ? LargestLowerBound(metric) : GetDistanceTable(metric).Largest();
}

std::vector<Scramble> DrawScrambles(const ScrambleRequest& request) {
    SeedRandomNumbers(request.seed);
    std::vector<Scramble> scrambles;
    while (static_cast<int>(scrambles.size()) < request.count) {
        Scramble scramble;
        std::string solution;
        std::string turn;
        if (request.colours) {
            const SolverPosition drawn = DrawColourPosition();
            const FastAnswer answer = SolveColoursFast(drawn, request.metric);
            solution = answer.keys;
            scramble.distance = answer.lowerBound;
            scramble.exact = answer.moves == answer.lowerBound;
            turn = TurnToHomeAfter(drawn, solution);
        } else {
            const DistanceTable& table = GetDistanceTable(request.metric);
            const SolverAnswer answer =
                SolveOneColour(table, PositionAt(DrawBelow(kPositionCount)));
            solution = answer.keys;
            scramble.distance = answer.distance;
            scramble.exact = true;
        }
        if (scramble.distance < request.minDistance) {
            continue;
        }
        scramble.keys = SimplifiedKeys(turn + InverseKeys(solution));
        scramble.notation = NotationOfKeys(scramble.keys);
        scramble.moves = MovesOfKeys(scramble.keys, request.metric);
        scrambles.push_back(scramble);
    }
    return scrambles;
}
