// solver_checks.cpp -- the slot-string model, the two-ended search and playing keys
#include "tests/solver/solver_checks.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "app/keyboard.h"
#include "automation/random_numbers.h"
#include "model/cube_block.h"
#include "solver/block_position.h"
#include "solver/position_index.h"
#include "solver/solver.h"
#include "tests/support/program_state.h"

namespace solver_checks {

SlotStrings SlotStringsOf(const SolverPosition& position) {
    SlotStrings strings{std::string(24, '?'), std::string(24, '?')};
    for (const PlacedBlock& block : position.blocks) {
        const int base = block.layer * 12;
        const char set = block.upperSet ? 'U' : 'B';
        if (block.width == 1) {
            strings.kinds[base + block.start] = 'w';
            strings.sets[base + block.start] = set;
        } else {
            strings.kinds[base + block.start] = 'a';
            strings.kinds[base + (block.start + 1) % 12] = 'b';
            strings.sets[base + block.start] = set;
            strings.sets[base + (block.start + 1) % 12] = set;
        }
    }
    return strings;
}

SolverPosition PositionOfStrings(const SlotStrings& strings) {
    SolverPosition position{};
    int next = 0;
    for (int slot = 0; slot < 24 && next < kSolverBlocks; ++slot) {
        const char kind = strings.kinds[slot];
        if (kind == 'w' || kind == 'a') {
            position.blocks[next++] =
                PlacedBlock{static_cast<int8_t>(slot / 12), static_cast<int8_t>(slot % 12),
                            static_cast<int8_t>(kind == 'w' ? 1 : 2), strings.sets[slot] == 'U'};
        }
    }
    return position;
}

namespace {

// Slot p takes what stood at slot p - step.
void TurnStrings(SlotStrings& s, int layer, int step) {
    const std::string kinds = s.kinds;
    const std::string sets = s.sets;
    for (int p = 0; p < 12; ++p) {
        const int from = layer * 12 + ((p - step) % 12 + 12) % 12;
        s.kinds[layer * 12 + p] = kinds[from];
        s.sets[layer * 12 + p] = sets[from];
    }
}

char OtherHalf(char kind) { return kind == 'a' ? 'b' : (kind == 'b' ? 'a' : kind); }

} // namespace

bool ApplyKeyToStrings(SlotStrings& s, int move) {
    switch (move) {
    case 0: TurnStrings(s, 0, -1); return true;
    case 1: TurnStrings(s, 0, +1); return true;
    case 3: TurnStrings(s, 1, -1); return true;
    case 4: TurnStrings(s, 1, +1); return true;
    default: break;
    }
    for (int layer = 0; layer < 2; ++layer) {
        if (s.kinds[layer * 12] == 'b' || s.kinds[layer * 12 + 6] == 'b') {
            return false;
        }
    }
    const SlotStrings before = s;
    for (int q = 0; q < 6; ++q) {
        s.kinds[12 + q] = OtherHalf(before.kinds[5 - q]);
        s.sets[12 + q] = before.sets[5 - q];
        s.kinds[q] = OtherHalf(before.kinds[12 + 5 - q]);
        s.sets[q] = before.sets[12 + 5 - q];
    }
    return true;
}

// Neighbours in the slot-string model: the five keys, or the revolve and every pair of
// layer turns.
namespace {

template <typename Visit>
void ForEachStringNeighbour(const SlotStrings& from, SolverMetric metric, Visit visit) {
    if (metric == SolverMetric::Key) {
        for (int move = 0; move < kKeyMoves; ++move) {
            SlotStrings to = from;
            if (ApplyKeyToStrings(to, move)) {
                visit(to);
            }
        }
        return;
    }
    SlotStrings revolved = from;
    if (ApplyKeyToStrings(revolved, 2)) {
        visit(revolved);
    }
    SlotStrings upper = from;
    for (int u = 0; u < kSolverSlots; ++u) {
        SlotStrings both = upper;
        for (int d = 0; d < kSolverSlots; ++d) {
            if (u != 0 || d != 0) {
                visit(both);
            }
            ApplyKeyToStrings(both, 3);
        }
        ApplyKeyToStrings(upper, 1);
    }
}

} // namespace

// Breadth-first search over slot strings from home, to `depth` levels (the kinds alone
// when `shapesOnly`): each string with its distance.
std::map<std::string, int> SearchStrings(SolverMetric metric, bool shapesOnly, int depth) {
    const SlotStrings home = SlotStringsOf(HomePosition());
    auto keyOf = [&](const SlotStrings& s) { return shapesOnly ? s.kinds : s.kinds + s.sets; };
    std::map<std::string, int> distance{{keyOf(home), 0}};
    std::vector<SlotStrings> frontier{home};
    for (int level = 1; level <= depth && !frontier.empty(); ++level) {
        std::vector<SlotStrings> next;
        for (const SlotStrings& from : frontier) {
            ForEachStringNeighbour(from, metric, [&](const SlotStrings& to) {
                if (distance.emplace(keyOf(to), level).second) {
                    next.push_back(to);
                }
            });
        }
        frontier.swap(next);
    }
    return distance;
}

int ShapeDistanceByStrings(const SolverPosition& position, SolverMetric metric) {
    static const std::map<std::string, int> byKeys = SearchStrings(SolverMetric::Key, true, 100);
    static const std::map<std::string, int> byTwists =
        SearchStrings(SolverMetric::Twist, true, 100);
    const std::map<std::string, int>& distances = metric == SolverMetric::Key ? byKeys : byTwists;
    const auto found = distances.find(SlotStringsOf(position).kinds);
    return found == distances.end() ? -1 : found->second;
}

int MeetInTheMiddle(uint32_t from, uint32_t to, SolverMetric metric, int limit) {
    if (from == to) {
        return 0;
    }
    const MoveTables& tables = GetMoveTables();
    std::unordered_map<uint32_t, int> seen[2];
    std::vector<uint32_t> frontier[2] = {{from}, {to}};
    int depth[2] = {0, 0};
    seen[0][from] = 0;
    seen[1][to] = 0;
    while (depth[0] + depth[1] < limit) {
        const int side = frontier[0].size() <= frontier[1].size() ? 0 : 1;
        std::vector<uint32_t> next;
        int best = -1;
        for (uint32_t index : frontier[side]) {
            ForEachNeighbour(tables, metric, index, [&](uint32_t reached, int) {
                if (seen[side].count(reached)) {
                    return;
                }
                seen[side][reached] = depth[side] + 1;
                next.push_back(reached);
                auto other = seen[1 - side].find(reached);
                if (other != seen[1 - side].end()) {
                    const int total = depth[side] + 1 + other->second;
                    best = best < 0 || total < best ? total : best;
                }
            });
        }
        ++depth[side];
        // Both frontiers were complete to their depths, so the first meeting is shortest.
        if (best >= 0) {
            return best;
        }
        frontier[side].swap(next);
        if (frontier[side].empty()) {
            return -1;
        }
    }
    return -1;
}

std::vector<uint32_t> DrawDeepPositions(const DistanceTable& table, uint32_t seed, int draws,
                                        int atLeast) {
    SeedRandomNumbers(seed);
    std::vector<uint32_t> found;
    for (int i = 0; i < draws; ++i) {
        const uint32_t index = static_cast<uint32_t>(DrawRandomNumber()) % kPositionCount;
        if (DistanceOf(table, index) >= atLeast) {
            found.push_back(index);
        }
    }
    return found;
}

bool PlayKeysInProgram(const std::string& keys) {
    for (char key : keys) {
        KeyboardInput(static_cast<unsigned char>(key), 0, 0);
        const bool started = IsCubeMoving();
        AnimateUntilRest();
        if (!started || IsCubeMoving()) {
            return false;
        }
    }
    return true;
}

int CountMoves(const std::string& keys, SolverMetric metric) {
    if (metric == SolverMetric::Key) {
        return static_cast<int>(keys.size());
    }
    int moves = 0;
    bool pairOpen = false;
    for (char key : keys) {
        if (key == '3') {
            moves += (pairOpen ? 1 : 0) + 1;
            pairOpen = false;
        } else {
            pairOpen = true;
        }
    }
    return moves + (pairOpen ? 1 : 0);
}

} // namespace solver_checks
