// solver_checks.cpp -- the string model, searches of its own, playing keys, reading answers
#include "tests/solver/solver_checks.h"

#include <array>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/keyboard.h"
#include "automation/random_numbers.h"
#include "model/cube_block.h"
#include "solver/block_position.h"
#include "solver/position_index.h"
#include "solver/solve_command.h"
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

// Neighbours by the keys of `apply` (a key 0..4 on a state, false for a refused revolve):
// the five keys, or the revolve and every pair of layer turns. Both models' searches walk
// their own moves this way.
namespace {

template <typename State, typename Apply, typename Visit>
void ForEachNeighbour(const State& from, SolverMetric metric, Apply apply, Visit visit) {
    if (metric == SolverMetric::Key) {
        for (int move = 0; move < kKeyMoves; ++move) {
            State to = from;
            if (apply(to, move)) {
                visit(to);
            }
        }
        return;
    }
    State revolved = from;
    if (apply(revolved, 2)) {
        visit(revolved);
    }
    State upper = from;
    for (int u = 0; u < kSolverSlots; ++u) {
        State both = upper;
        for (int d = 0; d < kSolverSlots; ++d) {
            if (u != 0 || d != 0) {
                visit(both);
            }
            apply(both, 3);
        }
        apply(upper, 1);
    }
}

// Breadth-first search from `homes` to `depth` levels: each state's key (`keyOf`) with its
// distance; a state whose key was met before is not searched again.
template <typename State, typename Apply, typename KeyOf>
std::map<std::string, int> SearchLevels(const std::vector<State>& homes, SolverMetric metric,
                                        int depth, Apply apply, KeyOf keyOf) {
    std::map<std::string, int> distance;
    std::vector<State> frontier;
    for (const State& home : homes) {
        if (distance.emplace(keyOf(home), 0).second) {
            frontier.push_back(home);
        }
    }
    for (int level = 1; level <= depth && !frontier.empty(); ++level) {
        std::vector<State> next;
        for (const State& from : frontier) {
            ForEachNeighbour(from, metric, apply, [&](const State& to) {
                if (distance.emplace(keyOf(to), level).second) {
                    next.push_back(to);
                }
            });
        }
        frontier.swap(next);
    }
    return distance;
}

std::string StringsKey(const SlotStrings& s) { return s.kinds + s.sets; }

} // namespace

std::map<std::string, int> SearchStrings(SolverMetric metric, bool shapesOnly, int depth) {
    const std::vector<SlotStrings> home{SlotStringsOf(HomePosition())};
    if (shapesOnly) {
        return SearchLevels(home, metric, depth, ApplyKeyToStrings,
                            [](const SlotStrings& s) { return s.kinds; });
    }
    return SearchLevels(home, metric, depth, ApplyKeyToStrings, StringsKey);
}

std::vector<SolverPosition> ColourHomePositions() {
    std::vector<SolverPosition> homes;
    for (int quarter = 0; quarter < 4; ++quarter) {
        homes.push_back(ColourHomePosition(quarter));
    }
    return homes;
}

std::map<std::string, int> SearchBlockLists(SolverMetric metric, int depth,
                                            const std::vector<SolverPosition>& homes,
                                            const PositionKey& keyOf) {
    return SearchLevels(homes, metric, depth, ApplyKeyMove, keyOf);
}

SlotStrings NamedStringsOf(const SolverPosition& position) {
    SlotStrings strings = SlotStringsOf(position);
    for (const PlacedBlock& block : position.blocks) {
        const char name = static_cast<char>(
            block.width == 1 ? 'A' + block.block : 'a' + block.block - kSolverBlocks / 2);
        for (int half = 0; half < block.width; ++half) {
            strings.sets[static_cast<size_t>(block.layer * 12 + (block.start + half) % 12)] = name;
        }
    }
    return strings;
}

std::vector<SlotStrings> FourColourHomeStrings() {
    std::vector<SlotStrings> homes{NamedStringsOf(HomePosition())};
    for (int quarter = 1; quarter < 4; ++quarter) {
        SlotStrings turned = homes.back();
        for (int key : {1, 1, 1, 4, 4, 4}) { // keys 2 and 5 raise the bearings
            ApplyKeyToStrings(turned, key);
        }
        homes.push_back(turned);
    }
    return homes;
}

std::string PositionTextOfNames(const SlotStrings& named) {
    std::string text(64, '?');
    for (int slot = 0; slot < 24; ++slot) {
        const char kind = named.kinds[static_cast<size_t>(slot)];
        if (kind != 'w' && kind != 'a') {
            continue;
        }
        const char name = named.sets[static_cast<size_t>(slot)];
        const int block = kind == 'w' ? name - 'A' : 8 + name - 'a';
        const bool upperSet = block % 8 < 4;
        const char entry[] = {static_cast<char>('0' + slot / 12),
                              static_cast<char>('a' + slot % 12), kind == 'w' ? '1' : '2',
                              upperSet ? 'U' : 'B'};
        text.replace(static_cast<size_t>(4 * block), 4, entry, 4);
    }
    return text;
}

std::map<std::string, int> SearchNamedStrings(SolverMetric metric, int depth) {
    return SearchLevels(FourColourHomeStrings(), metric, depth, ApplyKeyToStrings, StringsKey);
}

int ShapeDistanceByStrings(const SolverPosition& position, SolverMetric metric) {
    static const std::map<std::string, int> byKeys = SearchStrings(SolverMetric::Key, true, 100);
    static const std::map<std::string, int> byTwists =
        SearchStrings(SolverMetric::Twist, true, 100);
    const std::map<std::string, int>& distances = metric == SolverMetric::Key ? byKeys : byTwists;
    const auto found = distances.find(SlotStringsOf(position).kinds);
    return found == distances.end() ? -1 : found->second;
}

namespace {

// Where a key move takes a shape, and where it puts each choice of the upper set among
// the wedges and among the kites (kSetChoices numbers of four of eight).
struct ShapeMove {
    int32_t next = -1; // -1: the revolve is refused
    std::array<uint8_t, kSetChoices> wedges{};
    std::array<uint8_t, kSetChoices> kites{};
};
using ShapeMoves = std::vector<std::array<ShapeMove, kKeyMoves>>;

bool StartsBlock(char kind) { return kind == 'w' || kind == 'a'; }

// The upper set's bits, wedges and kites apart, in the order the slots are read (upper
// layer first, each layer from slot 0): the order a choice numbers them in.
std::array<int, 2> SetBitsOf(const SlotStrings& s) {
    std::array<int, 2> bits{0, 0};
    std::array<int, 2> count{0, 0};
    for (int slot = 0; slot < 24; ++slot) {
        if (StartsBlock(s.kinds[slot])) {
            const int kind = s.kinds[slot] == 'w' ? 0 : 1;
            bits[kind] |= (s.sets[slot] == 'U' ? 1 : 0) << count[kind]++;
        }
    }
    return bits;
}

// The moves of the slot-string model, played once per shape and move on strings whose
// set characters name the blocks ('A'.. the wedges, 'a'.. the kites, in slot order), so
// that reading the names afterwards gives how the move reorders each kind. The numbering
// of the choices is read back from the decoded positions of one shape.
ShapeMoves StringShapeMoves() {
    std::array<std::array<int, kSetChoices>, 2> bitsOfChoice{};
    std::array<std::array<int, 256>, 2> choiceOfBits{};
    for (auto& inverse : choiceOfBits) {
        inverse.fill(-1);
    }
    for (int choice = 0; choice < kSetChoices; ++choice) {
        const uint32_t byKind[2] = {static_cast<uint32_t>(choice) * kSetChoices,
                                    static_cast<uint32_t>(choice)};
        for (int kind = 0; kind < 2; ++kind) {
            bitsOfChoice[kind][choice] = SetBitsOf(SlotStringsOf(PositionAt(byKind[kind])))[kind];
            choiceOfBits[kind][bitsOfChoice[kind][choice]] = choice;
        }
    }
    ShapeMoves moves(kShapeCount);
    for (int shape = 0; shape < kShapeCount; ++shape) {
        SlotStrings named = SlotStringsOf(ShapePositionAt(shape));
        int count[2] = {0, 0};
        for (int slot = 0; slot < 24; ++slot) {
            if (!StartsBlock(named.kinds[slot])) {
                continue;
            }
            const int kind = named.kinds[slot] == 'w' ? 0 : 1;
            const char name = static_cast<char>((kind == 0 ? 'A' : 'a') + count[kind]++);
            named.sets[slot] = name;
            if (kind == 1) {
                named.sets[slot / 12 * 12 + (slot % 12 + 1) % 12] = name;
            }
        }
        for (int move = 0; move < kKeyMoves; ++move) {
            SlotStrings after = named;
            ShapeMove& result = moves[shape][move];
            if (!ApplyKeyToStrings(after, move)) {
                continue;
            }
            result.next = ShapeIndexOf(PositionOfStrings(after));
            // oldRank[kind][i]: the block of that kind that stands i-th after the move.
            int oldRank[2][8] = {};
            int seen[2] = {0, 0};
            for (int slot = 0; slot < 24; ++slot) {
                if (StartsBlock(after.kinds[slot])) {
                    const int kind = after.kinds[slot] == 'w' ? 0 : 1;
                    oldRank[kind][seen[kind]++] = after.sets[slot] - (kind == 0 ? 'A' : 'a');
                }
            }
            for (int kind = 0; kind < 2; ++kind) {
                std::array<uint8_t, kSetChoices>& map = kind == 0 ? result.wedges : result.kites;
                for (int choice = 0; choice < kSetChoices; ++choice) {
                    int bits = 0;
                    for (int i = 0; i < 8; ++i) {
                        bits |= (bitsOfChoice[kind][choice] >> oldRank[kind][i] & 1) << i;
                    }
                    map[choice] = static_cast<uint8_t>(choiceOfBits[kind][bits]);
                }
            }
        }
    }
    return moves;
}

constexpr uint32_t kPerShape = kSetChoices * kSetChoices;
// Marks a twist-metric entry reached by a revolve (or home): only those spread to the
// pairs of their layers' turns.
constexpr uint8_t kRevolved = 0x80;

uint32_t MoveIndex(const ShapeMoves& moves, uint32_t index, int move) {
    const ShapeMove& m = moves[index / kPerShape][move];
    if (m.next < 0) {
        return kNoPosition;
    }
    const uint32_t sets = index % kPerShape;
    return static_cast<uint32_t>(m.next) * kPerShape +
           uint32_t{m.wedges[sets / kSetChoices]} * kSetChoices + m.kites[sets % kSetChoices];
}

// For each shape, the turns of both layers that take it to the lowest shape index of its
// turns, with how they reorder the sets: positions whose layers differ only by turns share
// that position, so it names their class.
struct ClassMove {
    uint32_t shape = 0;
    std::array<uint8_t, kSetChoices> wedges{};
    std::array<uint8_t, kSetChoices> kites{};
};

std::vector<ClassMove> ClassMoves(const ShapeMoves& moves) {
    std::vector<ClassMove> classes(kShapeCount);
    for (int shape = 0; shape < kShapeCount; ++shape) {
        int best = shape;
        int bestTurns[2] = {0, 0};
        int upper = shape;
        for (int u = 0; u < kSolverSlots; ++u) {
            int both = upper;
            for (int d = 0; d < kSolverSlots; ++d) {
                if (both < best) {
                    best = both;
                    bestTurns[0] = u;
                    bestTurns[1] = d;
                }
                both = moves[static_cast<size_t>(both)][3].next;
            }
            upper = moves[static_cast<size_t>(upper)][1].next;
        }
        ClassMove& c = classes[static_cast<size_t>(shape)];
        c.shape = static_cast<uint32_t>(best);
        for (int choice = 0; choice < kSetChoices; ++choice) {
            c.wedges[choice] = c.kites[choice] = static_cast<uint8_t>(choice);
        }
        int at = shape;
        for (int layer = 0; layer < 2; ++layer) {
            for (int turn = 0; turn < bestTurns[layer]; ++turn) {
                const ShapeMove& m = moves[static_cast<size_t>(at)][layer == 0 ? 1 : 3];
                for (int choice = 0; choice < kSetChoices; ++choice) {
                    c.wedges[choice] = m.wedges[c.wedges[choice]];
                    c.kites[choice] = m.kites[c.kites[choice]];
                }
                at = m.next;
            }
        }
    }
    return classes;
}

uint32_t ClassOf(const std::vector<ClassMove>& classes, uint32_t index) {
    const ClassMove& c = classes[index / kPerShape];
    const uint32_t sets = index % kPerShape;
    return c.shape * kPerShape + uint32_t{c.wedges[sets / kSetChoices]} * kSetChoices +
           c.kites[sets % kSetChoices];
}

// The top bit of each byte of `word` that is zero, and no other bit.
uint64_t ZeroBytes(uint64_t word) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

} // namespace

// Level by level in index order, eight entries at a time: a shape's 4,900 entries go to
// one shape per move, so the writes stay within a few small blocks of the array. In the
// twist metric a position reached by a pair of turns has all its turns' positions already
// at its level or nearer (they are one pair from the position it came from), so only
// positions reached by a revolve, and home, spread to their 143 pairs; and once one of a
// class has spread, its whole class is at most one level farther, so each class spreads
// once.
ExactDistances SearchEveryPosition(SolverMetric metric) {
    const ShapeMoves moves = StringShapeMoves();
    const bool twist = metric == SolverMetric::Twist;
    const std::vector<ClassMove> classes = twist ? ClassMoves(moves) : std::vector<ClassMove>();
    std::vector<uint64_t> classSpread(twist ? (kPositionCount + 63) / 64 : 0, 0);
    ExactDistances exact;
    exact.metric = metric;
    // Padded to whole words of eight entries; the padding stays unreached.
    exact.distance.assign((kPositionCount + 7) / 8 * 8, kUnreached);
    const uint32_t home = PositionIndexOf(HomePosition());
    exact.distance[home] = twist ? kRevolved : 0;
    exact.histogram.push_back(1);
    const uint64_t levelMask = twist ? 0x7F7F7F7F7F7F7F7Full : ~uint64_t{0};
    for (int level = 0;; ++level) {
        const auto next = static_cast<uint8_t>(level + 1);
        const uint64_t levelBytes = 0x0101010101010101ull * static_cast<uint64_t>(level);
        uint64_t found = 0;
        auto reach = [&](uint32_t to, uint8_t flag) {
            if (to != kNoPosition && exact.distance[to] == kUnreached) {
                exact.distance[to] = static_cast<uint8_t>(next | flag);
                ++found;
            }
        };
        auto expand = [&](uint32_t index, uint8_t entry) {
            if (!twist) {
                const ShapeMove* shapeMoves = moves[index / kPerShape].data();
                const uint32_t wedges = index % kPerShape / kSetChoices;
                const uint32_t kites = index % kSetChoices;
                for (int move = 0; move < kKeyMoves; ++move) {
                    const ShapeMove& m = shapeMoves[move];
                    if (m.next >= 0) {
                        reach(static_cast<uint32_t>(m.next) * kPerShape +
                                  uint32_t{m.wedges[wedges]} * kSetChoices + m.kites[kites],
                              0);
                    }
                }
                return;
            }
            const uint32_t name = entry & kRevolved ? ClassOf(classes, index) : 0;
            if (entry & kRevolved && !(classSpread[name / 64] >> (name % 64) & 1)) {
                classSpread[name / 64] |= uint64_t{1} << (name % 64);
                uint32_t upper = index;
                for (int u = 0; u < kSolverSlots; ++u) {
                    uint32_t both = upper;
                    for (int d = 0; d < kSolverSlots; ++d) {
                        reach(both, 0);
                        both = MoveIndex(moves, both, 3);
                    }
                    upper = MoveIndex(moves, upper, 1);
                }
            }
            reach(MoveIndex(moves, index, 2), kRevolved);
        };
        for (uint32_t first = 0; first < kPositionCount; first += 8) {
            uint64_t word;
            std::memcpy(&word, &exact.distance[first], sizeof word);
            // Entries written in this pass hold the next level, never this one.
            for (uint64_t hits = ZeroBytes((word & levelMask) ^ levelBytes); hits != 0;
                 hits &= hits - 1) {
                const uint32_t index = first + static_cast<uint32_t>(__builtin_ctzll(hits) / 8);
                expand(index, exact.distance[index]);
            }
        }
        if (found == 0) {
            break;
        }
        exact.histogram.push_back(found);
    }
    exact.distance.resize(kPositionCount);
    if (twist) {
        for (uint8_t& entry : exact.distance) {
            entry = entry == kUnreached ? entry : static_cast<uint8_t>(entry & ~kRevolved);
        }
    }
    return exact;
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

bool PlayKeys(const std::string& keys, SolverPosition& position) {
    for (char key : keys) {
        const int move = key - '1';
        if (key != ' ' && (move < 0 || move >= kKeyMoves || !ApplyKeyMove(position, move))) {
            return false;
        }
    }
    return true;
}

bool SolutionBringsHome(const SolverPosition& start, bool shapeOnly, SolverMetric metric,
                        const std::string& keys, int distance, std::string& why) {
    SolverPosition position = start;
    if (!PlayKeys(keys, position)) {
        why = "'" + keys + "' has a key that cannot be played";
        return false;
    }
    const SolverPosition home = HomePosition();
    const bool atHome = shapeOnly ? ShapeIndexOf(position) == ShapeIndexOf(home)
                                  : PositionIndexOf(position) == PositionIndexOf(home);
    const int moves = CountMoves(keys, metric);
    if (!atHome || moves != distance) {
        why = "'" + keys + "' (" + std::to_string(moves) + " moves) " +
              (atHome ? "comes home" : "does not come home") + ", the distance is " +
              std::to_string(distance);
        return false;
    }
    return true;
}

CommandRun RunSolver(const std::vector<std::string>& args) {
    CommandRun run;
    run.status = RunSolveCommand(args, run.out, run.err);
    return run;
}

std::string JsonString(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": \"";
    const size_t at = json.find(key);
    if (at == std::string::npos) {
        return "<missing>";
    }
    const size_t start = at + key.size();
    return json.substr(start, json.find('"', start) - start);
}

int JsonNumber(const std::string& json, const std::string& name) {
    const size_t at = json.find("\"" + name + "\": ");
    return at == std::string::npos ? -1000 : std::stoi(json.substr(at + name.size() + 4));
}

namespace {

// The text between the brackets of the list "name": [...], or "" if there is none.
std::string JsonListText(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": [";
    const size_t at = json.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const size_t start = at + key.size();
    return json.substr(start, json.find(']', start) - start);
}

} // namespace

std::vector<uint64_t> JsonNumbers(const std::string& json, const std::string& name) {
    std::vector<uint64_t> numbers;
    const std::string list = JsonListText(json, name);
    for (size_t at = 0; at < list.size();) {
        size_t used = 0;
        numbers.push_back(std::stoull(list.substr(at), &used));
        at = list.find(',', at + used);
        at = at == std::string::npos ? list.size() : at + 1;
    }
    return numbers;
}

std::vector<std::string> JsonStrings(const std::string& json, const std::string& name) {
    std::vector<std::string> strings;
    const std::string list = JsonListText(json, name);
    for (size_t open = list.find('"'); open != std::string::npos;) {
        const size_t close = list.find('"', open + 1);
        strings.push_back(list.substr(open + 1, close - open - 1));
        open = list.find('"', close + 1);
    }
    return strings;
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
