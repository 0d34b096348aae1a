// shape_cases.cpp -- the trainer's cases: layer cycles, their distances, set-ups
#include "solver/shape_cases.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "solver/colour_position.h"
#include "solver/position_index.h"
#include "solver/scramble.h"
#include "solver/solver.h"
#include "solver/two_phase.h"

namespace {

struct CaseTables {
    std::vector<ShapeCase> cases;
    std::map<std::pair<std::string, std::string>, int> numberOfCycles;
};

// The kinds from each block's start round the layer, rotated to the least text: the same
// for every turn of the layer.
std::string CycleOfMask(uint16_t mask) {
    std::string kinds;
    for (int slot = 0; slot < kSolverSlots; ++slot) {
        if (mask >> slot & 1) {
            kinds += (mask >> ((slot + 1) % kSolverSlots) & 1) ? '1' : '2';
        }
    }
    std::string least = kinds;
    for (size_t turn = 1; turn < kinds.size(); ++turn) {
        least = std::min(least, kinds.substr(turn) + kinds.substr(0, turn));
    }
    return least;
}

int KitesOf(const std::string& cycle) {
    return static_cast<int>(std::count(cycle.begin(), cycle.end(), '2'));
}

CaseTables BuildCaseTables() {
    CaseTables t;
    const int home = ShapeIndexOf(HomePosition());
    std::map<std::pair<std::string, std::string>, std::vector<int>> shapesOfCycles;
    for (int shape = 0; shape < kShapeCount; ++shape) {
        const auto masks = StartMasks(ShapePositionAt(shape));
        auto& shapes = shapesOfCycles[{CycleOfMask(masks[0]), CycleOfMask(masks[1])}];
        if (shape != home) {
            shapes.push_back(shape);
        }
    }
    for (auto& [cycles, shapes] : shapesOfCycles) {
        ShapeCase c;
        c.upper = cycles.first;
        c.bottom = cycles.second;
        c.shapes = shapes;
        c.keys = c.twists = kShapeCount;
        for (int shape : shapes) {
            c.keys = std::min(c.keys, ShapeDistance(shape, SolverMetric::Key));
            c.twists = std::min(c.twists, ShapeDistance(shape, SolverMetric::Twist));
        }
        t.cases.push_back(c);
    }
    std::stable_sort(t.cases.begin(), t.cases.end(), [](const ShapeCase& a, const ShapeCase& b) {
        return KitesOf(a.upper) < KitesOf(b.upper);
    });
    for (size_t i = 0; i < t.cases.size(); ++i) {
        t.cases[i].number = static_cast<int>(i) + 1;
        t.numberOfCycles[{t.cases[i].upper, t.cases[i].bottom}] = t.cases[i].number;
    }
    return t;
}

const CaseTables& GetCaseTables() {
    static const CaseTables tables = BuildCaseTables();
    return tables;
}

void ShuffleOrder(std::array<int8_t, kKindBlocks>& order) {
    for (int i = 0; i < kKindBlocks; ++i) {
        order[i] = static_cast<int8_t>(i);
    }
    for (int i = kKindBlocks - 1; i > 0; --i) {
        std::swap(order[i], order[DrawBelow(static_cast<uint32_t>(i + 1))]);
    }
}

} // namespace

const std::vector<ShapeCase>& GetShapeCases() { return GetCaseTables().cases; }

std::string LayerCycleOf(const SolverPosition& position, int layer) {
    return CycleOfMask(StartMasks(position)[layer]);
}

int ShapeCaseOf(const SolverPosition& position) {
    const auto& numbers = GetCaseTables().numberOfCycles;
    const auto found = numbers.find({LayerCycleOf(position, 0), LayerCycleOf(position, 1)});
    return found == numbers.end() ? 0 : found->second;
}

const char* NameOfCycle(const std::string& cycle) {
    return cycle == "12121212"     ? "Square"
           : cycle == "222222"     ? "Star"
           : cycle == "1111211112" ? "Eye"
                                   : "";
}

int ShapeDistance(int shape, SolverMetric metric) {
    return GetShapeDistances(metric).distance[shape];
}

ShapeSetup DrawShapeSetup(int number, int parity) {
    const ShapeCase& drawnCase = GetShapeCases().at(static_cast<size_t>(number - 1));
    Arrangement arrangement;
    arrangement.shape = drawnCase.shapes[DrawBelow(static_cast<uint32_t>(drawnCase.shapes.size()))];
    ShuffleOrder(arrangement.wedges);
    ShuffleOrder(arrangement.kites);
    // Swapping two kites pairs each arrangement of one parity with one of the other, so the
    // draw stays uniform within the parity asked for.
    if (parity >= 0 && ArrangementParity(arrangement) != parity) {
        std::swap(arrangement.kites[0], arrangement.kites[1]);
    }
    ShapeSetup setup;
    setup.position = PositionOfArrangement(arrangement);
    setup.parity = ArrangementParity(arrangement);
    const FastAnswer answer = SolveColoursFast(setup.position, SolverMetric::Key);
    setup.keys =
        SimplifiedKeys(TurnToHomeAfter(setup.position, answer.keys) + InverseKeys(answer.keys));
    setup.keysDistance = ShapeDistance(arrangement.shape, SolverMetric::Key);
    setup.twistsDistance = ShapeDistance(arrangement.shape, SolverMetric::Twist);
    return setup;
}
