// pruned_search.cpp -- the parts' distances, and the iterative-deepening search they prune
#include "solver/pruned_search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <mutex>

#include "solver/notation.h"

namespace {

constexpr uint8_t kNotReached = 0xFF;
// Longer than any distance (37 keys); the search stops there whatever happens.
constexpr int kLongestSearch = 64;

// Breadth-first from home's part over one kind's parts, a level at a time: the queue holds
// every part once, in the order reached, so a level is the range of it that the level
// before added.
std::vector<uint8_t> SearchPart(const MoveTables& tables, uint32_t home, bool wedges) {
    const std::vector<std::array<uint8_t, kKeyMoves>>& maps =
        wedges ? tables.wedgeMap : tables.kiteMap;
    std::vector<uint8_t> distance(kPartCount, kNotReached);
    std::vector<uint32_t> queue(kPartCount);
    distance[home] = 0;
    queue[0] = home;
    size_t tail = 1;
    for (size_t head = 0, level = 1; head < tail; ++level) {
        const size_t end = tail;
        const auto reached = static_cast<uint8_t>(level);
        for (; head < end; ++head) {
            const uint32_t part = queue[head];
            const uint32_t shape = part / kSetChoices;
            const uint32_t choice = part % kSetChoices;
            for (int move = 0; move < kKeyMoves; ++move) {
                const int32_t next = tables.nextShape[shape][move];
                if (next < 0) {
                    continue;
                }
                const uint32_t to = static_cast<uint32_t>(next) * kSetChoices +
                                    tables.setMaps[maps[shape][move]][choice];
                if (distance[to] == kNotReached) {
                    distance[to] = reached;
                    queue[tail++] = to;
                }
            }
        }
    }
    return distance;
}

std::unique_ptr<PartDistances> BuildPartDistances() {
    const MoveTables& tables = GetMoveTables();
    const auto start = std::chrono::steady_clock::now();
    auto parts = std::make_unique<PartDistances>();
    const uint32_t home = PositionIndexOf(HomePosition());
    const uint32_t shape = static_cast<uint32_t>(ShapeOfIndex(home));
    const uint32_t sets = home % (kSetChoices * kSetChoices);
    parts->wedges = SearchPart(tables, shape * kSetChoices + sets / kSetChoices, true);
    parts->kites = SearchPart(tables, shape * kSetChoices + sets % kSetChoices, false);
    parts->buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return parts;
}

// The parts' distances, private to this file: built on first use and kept for the run.
std::mutex partsMutex;
std::unique_ptr<PartDistances> builtParts;

// Which key may follow `last` (-1: none yet) after `run` equal keys, so that the search
// meets each sequence of moves in one order only: no key straight after its inverse, the
// upper layer's turns before the bottom layer's between two revolves (the two commute),
// and at most six equal turns of a layer, five for keys 2 and 5 (six of either way turn
// the layer alike). An optimal solution can always be written so.
bool MayFollow(int last, int run, int move) {
    if (last < 0) {
        return true;
    }
    if (move == 2 || last == 2) {
        return move != last; // a revolve after a turn, or a turn after a revolve
    }
    const bool upper = move < 2;
    const bool lastUpper = last < 2;
    if (upper != lastUpper) {
        return lastUpper; // a bottom turn after an upper one, not the other way round
    }
    if (move != last) {
        return false; // the inverse turn
    }
    return run < ((move == 0 || move == 3) ? 6 : 5);
}

class Dive {
public:
    Dive(const MoveTables& tables, const PartDistances& parts) : tables_(tables), parts_(parts) {}

    int Bound(uint32_t shape, uint32_t wedges, uint32_t kites) const {
        return std::max(parts_.wedges[shape * kSetChoices + wedges],
                        parts_.kites[shape * kSetChoices + kites]);
    }

    // Depth-first within `left` more moves; true once home is reached (the bound is zero
    // only at home: both parts home means the shape and every set home).
    bool From(uint32_t shape, uint32_t wedges, uint32_t kites, int left, int depth, int last,
              int run) {
        ++nodes;
        if (Bound(shape, wedges, kites) == 0) {
            length = depth;
            return true;
        }
        for (int move = 0; move < kKeyMoves; ++move) {
            if (!MayFollow(last, run, move)) {
                continue;
            }
            const int32_t next = tables_.nextShape[shape][move];
            if (next < 0) {
                continue;
            }
            const uint32_t nextShape = static_cast<uint32_t>(next);
            const uint32_t nextWedges = tables_.setMaps[tables_.wedgeMap[shape][move]][wedges];
            const uint32_t nextKites = tables_.setMaps[tables_.kiteMap[shape][move]][kites];
            if (Bound(nextShape, nextWedges, nextKites) > left - 1) {
                continue;
            }
            path[depth] = static_cast<int8_t>(move);
            if (From(nextShape, nextWedges, nextKites, left - 1, depth + 1, move,
                     move == last ? run + 1 : 1)) {
                return true;
            }
        }
        return false;
    }

    std::array<int8_t, kLongestSearch> path{};
    int length = 0;
    uint64_t nodes = 0;

private:
    const MoveTables& tables_;
    const PartDistances& parts_;
};

} // namespace

const PartDistances& GetPartDistances() {
    std::lock_guard<std::mutex> lock(partsMutex);
    if (!builtParts) {
        builtParts = BuildPartDistances();
    }
    return *builtParts;
}

bool HasPartDistances() {
    std::lock_guard<std::mutex> lock(partsMutex);
    return builtParts != nullptr;
}

SolverAnswer SolveOneColourBySearch(const SolverPosition& position, SearchFigures* figures) {
    SolverAnswer answer;
    answer.distance = -1;
    const uint32_t index = PositionIndexOf(position);
    if (index == kNoPosition) {
        return answer;
    }
    const uint32_t shape = static_cast<uint32_t>(ShapeOfIndex(index));
    const uint32_t sets = index % (kSetChoices * kSetChoices);
    Dive dive(GetMoveTables(), GetPartDistances());
    int depths = 0;
    for (int bound = dive.Bound(shape, sets / kSetChoices, sets % kSetChoices);
         bound < kLongestSearch; ++bound) {
        ++depths;
        if (dive.From(shape, sets / kSetChoices, sets % kSetChoices, bound, 0, -1, 0)) {
            answer.distance = dive.length;
            break;
        }
    }
    for (int i = 0; i < std::max(answer.distance, 0); ++i) {
        answer.keys += static_cast<char>('1' + dive.path[static_cast<size_t>(i)]);
    }
    answer.notation = NotationOfKeys(answer.keys);
    if (figures != nullptr) {
        figures->nodes = dive.nodes;
        figures->depths = depths;
    }
    return answer;
}
