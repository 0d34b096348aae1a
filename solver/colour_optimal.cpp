// colour_optimal.cpp -- iterative deepening on three exact tables, in both metrics
#include "solver/colour_optimal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "solver/class_table.h"
#include "solver/colour_position.h"
#include "solver/key_order.h"
#include "solver/notation.h"
#include "solver/order_table.h"
#include "solver/position_index.h"
#include "solver/solver.h"
#include "solver/split_search.h"

namespace {

constexpr int kRevolve = 2;

// Where the search stands: the one-colour index, both projections, and the exact distance
// in each of the three tables.
struct Node {
    uint32_t index;
    uint32_t wedges;
    uint32_t kites;
    int one;
    int wedgeBound;
    int kiteBound;
    // The twist metric's turn class with the wedges ordered, where the search needs it
    // (the other table's is found only where this one's bound leaves the node a chance).
    uint32_t classCode;
    int Bound() const { return std::max(one, std::max(wedgeBound, kiteBound)); }
};

// A subtree of one round, cut off where the round is shared among threads: the node
// where it starts and what the search knows there; `home`: the cut met a home above
// its depth (the round ends there unless a unit before it hits).
struct Unit {
    Node node;
    int cost;
    std::string keys;
    KeyOrder order; // in keys
    bool afterPair; // in twists
    bool afterRevolve;
    bool home;
};

struct OptimalSearch {
    const DistanceTable& table;
    const OrderTable* wedgeTable; // both null: the one-colour table alone
    const OrderTable* kiteTable;
    // The twist metric's revolves over turn classes, by KindSlot of the ordered kind (or
    // both null)
    std::array<const ClassTable*, 2> classes;
    const MoveTables& moves;
    const OrderMoveTables& orders;
    std::array<std::array<uint32_t, 2>, 4> homes; // wedge and kite nodes of the four homes
    uint64_t nodeLimit;
    uint64_t nodes = 0;
    std::string keys{};
    std::vector<std::string>* found = nullptr; // listing: every hit, until `wanted`
    size_t wanted = 0;
    // Cutting a round into units: the nodes at depth `cutDepth` are listed, not searched,
    // each with the nodes counted before it; those reached by `cutDeeper`'s moves (the
    // heavy units of the round before) are cut one move deeper.
    std::vector<Unit>* units = nullptr;
    std::vector<uint64_t>* unitsBefore = nullptr;
    int cutDepth = 0;
    const std::unordered_set<std::string>* cutDeeper = nullptr;
    // Searching one unit of a shared round: it gives up once an earlier one decides.
    const std::atomic<size_t>* stopAbove = nullptr;
    size_t unit = 0;
};

// Counts a node; true where the search must give up: past its node limit, or (now and
// then, the check is shared) once another thread's unit has made this one's moot.
bool OutOfNodes(OptimalSearch& s) {
    ++s.nodes;
    if (s.stopAbove != nullptr && (s.nodes & 1023u) == 0 &&
        s.stopAbove->load(std::memory_order_relaxed) < s.unit) {
        s.nodeLimit = 0;
    }
    return s.nodes > s.nodeLimit;
}

// Cutting a round: whether this node starts a unit.
bool CutsHere(const OptimalSearch& s, int cost) {
    return s.units != nullptr && cost >= s.cutDepth && s.cutDeeper->count(s.keys) == 0;
}

// Cutting a round: lists the unit that starts at this node.
void ListUnit(OptimalSearch& s, const Node& node, int cost, KeyOrder order, bool afterPair,
              bool afterRevolve, bool home) {
    s.units->push_back(Unit{node, cost, s.keys, order, afterPair, afterRevolve, home});
    s.unitsBefore->push_back(s.nodes);
}

// At home: true ends the search; a listing keeps the hit and goes on until it has enough;
// cutting a round lists it as a unit of its own.
bool Hit(OptimalSearch& s, const Node& node) {
    if (s.units != nullptr) {
        ListUnit(s, node, 0, KeyOrder{}, false, false, true);
        return true;
    }
    if (s.found == nullptr) {
        return true;
    }
    s.found->push_back(s.keys);
    return s.found->size() >= s.wanted;
}

// A move changes each table's distance by -1, 0 or +1; the entry, modulo three, says which.
int NextDistance(int entry, int distance) {
    return entry == (distance + 2) % 3 ? distance - 1
           : entry == distance % 3     ? distance
                                       : distance + 1;
}

// The node after a key move; false for a refused revolve.
bool Moved(const OptimalSearch& s, const Node& node, int key, Node& next) {
    next.index = ApplyKeyMoveToIndex(s.moves, node.index, key);
    if (next.index == kNoPosition) {
        return false;
    }
    next.wedges = ApplyKeyMoveToOrderNode(s.moves, s.orders, BlockKind::Wedge, node.wedges, key);
    next.kites = ApplyKeyMoveToOrderNode(s.moves, s.orders, BlockKind::Kite, node.kites, key);
    return true;
}

// The distances of `next`, a neighbour of `from` in the search's metric, one table after
// the other; false as soon as one says that `next` cannot be home within `left` moves (the
// rest are not needed then: that node is not searched).
template <bool Orders>
bool Bounds(const OptimalSearch& s, const Node& from, Node& next, int left) {
    next.one = NextDistance(s.table.EntryAt(next.index), from.one);
    if (!Orders) {
        next.wedgeBound = next.kiteBound = 0; // not searched: no bound of theirs
        return next.one <= left;
    }
    if (next.one > left) {
        return false;
    }
    next.kiteBound = NextDistance(s.kiteTable->EntryAt(next.kites), from.kiteBound);
    if (next.kiteBound > left) {
        return false;
    }
    next.wedgeBound = NextDistance(s.wedgeTable->EntryAt(next.wedges), from.wedgeBound);
    return next.wedgeBound <= left;
}

template <bool Orders>
void Prefetch(const OptimalSearch& s, const Node& node) {
    __builtin_prefetch(&s.table.words[node.index >> 5]);
    if (Orders) {
        __builtin_prefetch(&s.kiteTable->words[node.kites >> 5]);
        __builtin_prefetch(&s.wedgeTable->words[node.wedges >> 5]);
    }
}

// The class of a node just revolved (its pairs are searched next) in the table of the
// kind `ordered`, its entries asked for.
uint32_t FindClass(const OptimalSearch& s, const Node& node, BlockKind ordered) {
    const bool wedgesOrdered = ordered == BlockKind::Wedge;
    const uint32_t code =
        ClassCodeOf(ordered, ShapeOfIndex(node.index),
                    static_cast<int>((wedgesOrdered ? node.wedges : node.kites) % kKindOrders),
                    static_cast<int>(wedgesOrdered ? node.index % kSetChoices
                                                   : node.index / kSetChoices % kSetChoices));
    const ClassTable& classes = *s.classes[static_cast<size_t>(KindSlot(ordered))];
    __builtin_prefetch(&classes.words[code >> 4]);
    __builtin_prefetch(&classes.exactWords[code >> 6]);
    return code;
}

// Fewest twists from a node to home by a class table: its class's revolves, none of them
// twice in a row, with the pairs between them.
int ClassBound(const OptimalSearch& s, BlockKind ordered, uint32_t code) {
    const ClassTable& classes = *s.classes[static_cast<size_t>(KindSlot(ordered))];
    const int revolves = classes.EntryAt(code);
    return TwistsOfRevolves(revolves == kClassUnreached ? kClassNotACode : revolves,
                            classes.IsExact(code));
}

bool IsHome(const OptimalSearch& s, const Node& node) {
    for (const auto& home : s.homes) {
        if (node.wedges == home[0] && node.kites == home[1]) {
            return true;
        }
    }
    return false;
}

// A node's children in the key metric, each with its entries asked for from memory.
struct KeyChildren {
    std::array<Node, kKeyMoves> nodes;
    std::array<bool, kKeyMoves> allowed;
};

template <bool Orders>
void ExpandKeys(const OptimalSearch& s, const Node& node, KeyOrder order, KeyChildren& children) {
    for (int key = 0; key < kKeyMoves; ++key) {
        children.allowed[key] = order.Allows(key) && Moved(s, node, key, children.nodes[key]);
        if (children.allowed[key]) {
            Prefetch<Orders>(s, children.nodes[key]);
        }
    }
}

// `children`: the node's, expanded by the caller.
template <bool Orders>
bool Deepen(OptimalSearch& s, const Node& node, int cost, int limit, KeyOrder order,
            KeyChildren& children) {
    if (CutsHere(s, cost)) {
        ListUnit(s, node, cost, order, false, false, false);
        return false;
    }
    const int bound = node.Bound();
    if (OutOfNodes(s) || cost + bound > limit) {
        return false;
    }
    if (bound == 0 && IsHome(s, node)) {
        return Hit(s, node);
    }
    // The children that may still reach home in time; then their own children, expanded
    // now, so that every grandchild's reads from memory are under way while the first
    // child is searched (the reads, not the moves, are what a node costs).
    std::array<KeyChildren, kKeyMoves> grandchildren;
    for (int key = 0; key < kKeyMoves; ++key) {
        Node& next = children.nodes[key];
        children.allowed[key] =
            children.allowed[key] && Bounds<Orders>(s, node, next, limit - cost - 1);
    }
    for (int key = 0; key < kKeyMoves; ++key) {
        if (children.allowed[key]) {
            ExpandKeys<Orders>(s, children.nodes[key], order.After(key), grandchildren[key]);
        }
    }
    for (int key = 0; key < kKeyMoves; ++key) {
        if (!children.allowed[key]) {
            continue;
        }
        s.keys += static_cast<char>('1' + key);
        if (Deepen<Orders>(s, children.nodes[key], cost + 1, limit, order.After(key),
                           grandchildren[key])) {
            return true;
        }
        s.keys.pop_back();
    }
    return false;
}

template <bool Orders>
bool DeepenKeys(OptimalSearch& s, const Node& start, int limit) {
    KeyChildren children;
    ExpandKeys<Orders>(s, start, KeyOrder{}, children);
    return Deepen<Orders>(s, start, 0, limit, KeyOrder{}, children);
}

// For each shape and upper turn u, bit d: the shape after the pair (u,d) lets the right
// half revolve or is a home's shape (the only pairs the search may make).
std::vector<std::array<uint16_t, kSolverSlots>> FindPairRows() {
    const MoveTables& moves = GetMoveTables();
    std::vector<bool> homeShape(kShapeCount, false);
    for (int quarter = 0; quarter < 4; ++quarter) {
        homeShape[static_cast<size_t>(ShapeIndexOf(ColourHomePosition(quarter)))] = true;
    }
    std::vector<std::array<uint16_t, kSolverSlots>> rows(kShapeCount);
    for (int shape = 0; shape < kShapeCount; ++shape) {
        int upper = shape;
        for (int u = 0; u < kSolverSlots; ++u) {
            int both = upper;
            uint16_t row = 0;
            for (int d = 0; d < kSolverSlots; ++d) {
                if (IsShapeCutFree(moves, both) || homeShape[static_cast<size_t>(both)]) {
                    row = static_cast<uint16_t>(row | 1u << d);
                }
                both = moves.nextShape[static_cast<size_t>(both)][3];
            }
            rows[static_cast<size_t>(shape)][static_cast<size_t>(u)] = row;
            upper = moves.nextShape[static_cast<size_t>(upper)][1];
        }
    }
    return rows;
}

const std::vector<std::array<uint16_t, kSolverSlots>>& GetPairRows() {
    static const std::vector<std::array<uint16_t, kSolverSlots>> rows = FindPairRows();
    return rows;
}

// The twist metric: pairs (u,d) and revolves alternate; a pair or a revolve moves each
// table's twist distance by at most one too.
// `revolvedReady`: the node after the revolve, made by the caller (index kNoPosition where
// it is refused); null to make it here.
template <bool Orders>
bool DeepenTwists(OptimalSearch& s, const Node& node, int cost, int limit, bool afterPair,
                  bool afterRevolve, const Node* revolvedReady = nullptr) {
    if (CutsHere(s, cost)) {
        ListUnit(s, node, cost, KeyOrder{}, afterPair, afterRevolve, false);
        return false;
    }
    const int bound = node.Bound();
    if (OutOfNodes(s) || cost + bound > limit) {
        return false;
    }
    if (bound == 0 && IsHome(s, node)) {
        return Hit(s, node);
    }
    // A node whose pairs come next: it and every pair of it are in one class, which needs
    // that many twists at least (a pair then costs one more).
    int classBound = 0;
    if (Orders && !afterPair) {
        classBound = ClassBound(s, BlockKind::Wedge, node.classCode);
        // The other table only where this one leaves the pairs (or the start's revolve) a
        // chance: a revolve that the first bound ends needs no second class found and read.
        if (!afterRevolve || cost + 1 + classBound <= limit) {
            classBound = std::max(
                classBound, ClassBound(s, BlockKind::Kite, FindClass(s, node, BlockKind::Kite)));
        }
        if (cost + classBound > limit) {
            return false;
        }
    }
    const size_t size = s.keys.size();
    Node revolved{};
    bool revolves = false;
    if (revolvedReady != nullptr) {
        revolved = *revolvedReady;
        revolves = revolved.index != kNoPosition;
    } else if (!afterRevolve) {
        revolves = Moved(s, node, kRevolve, revolved);
    }
    if (revolves && Bounds<Orders>(s, node, revolved, limit - cost - 1)) {
        if (Orders) {
            // Read first thing after the revolve; most revolves fail the bounds before.
            revolved.classCode = FindClass(s, revolved, BlockKind::Wedge);
        }
        s.keys += "3";
        if (DeepenTwists<Orders>(s, revolved, cost + 1, limit, false, true)) {
            return true;
        }
        s.keys.resize(size);
    }
    if (afterPair || (Orders && cost + 1 + classBound > limit)) {
        return false;
    }
    // The pairs worth a look, their entries asked for at once (see Deepen). After a pair
    // only a revolve may follow, so a pair that leaves the cut blocked leads nowhere
    // unless it ends at home; the shape alone says which turns may, so the layers are
    // turned only as far as the last of those.
    std::array<Node, kSolverSlots * kSolverSlots> pairs{};
    std::array<uint8_t, kSolverSlots * kSolverSlots> steps{};
    int count = 0;
    const std::array<uint16_t, kSolverSlots>& rows =
        GetPairRows()[static_cast<size_t>(ShapeOfIndex(node.index))];
    int lastRow = kSolverSlots - 1;
    while (lastRow >= 0 && rows[static_cast<size_t>(lastRow)] == 0) {
        --lastRow;
    }
    Node upper = node;
    for (int u = 0; u <= lastRow; ++u) {
        const unsigned row = rows[static_cast<size_t>(u)];
        const int lastD = row == 0 ? -1 : 31 - __builtin_clz(row);
        Node both = upper;
        for (int d = 0; d <= lastD; ++d) {
            if ((u != 0 || d != 0) && (row >> d & 1u) != 0 &&
                (IsShapeCutFree(s.moves, ShapeOfIndex(both.index)) || IsHome(s, both))) {
                Prefetch<Orders>(s, both);
                pairs[static_cast<size_t>(count)] = both;
                steps[static_cast<size_t>(count++)] = static_cast<uint8_t>(kSolverSlots * u + d);
            }
            if (d < lastD) {
                Moved(s, both, 3, both);
            }
        }
        if (u < lastRow) {
            Moved(s, upper, 1, upper);
        }
    }
    // The pairs that may still reach home in time, each with the revolve that must follow
    // it made now and its reads asked for, so that they are under way while the first
    // pair is searched.
    std::array<Node, kSolverSlots * kSolverSlots> revolvedPairs;
    std::array<uint8_t, kSolverSlots * kSolverSlots> kept;
    int keptCount = 0;
    for (int i = 0; i < count; ++i) {
        Node& both = pairs[static_cast<size_t>(i)];
        if (!Bounds<Orders>(s, node, both, limit - cost - 1)) {
            continue;
        }
        kept[static_cast<size_t>(keptCount++)] = static_cast<uint8_t>(i);
        Node& after = revolvedPairs[static_cast<size_t>(i)];
        if (Moved(s, both, kRevolve, after)) {
            Prefetch<Orders>(s, after);
        }
    }
    for (int k = 0; k < keptCount; ++k) {
        const size_t i = kept[static_cast<size_t>(k)];
        s.keys += KeysOfPair(steps[i] / kSolverSlots, steps[i] % kSolverSlots);
        if (DeepenTwists<Orders>(s, pairs[i], cost + 1, limit, true, false, &revolvedPairs[i])) {
            return true;
        }
        s.keys.resize(size);
    }
    return false;
}

// One round from the start, to depth `limit`.
template <bool Orders>
bool DeepenRound(OptimalSearch& s, const Node& start, int limit, SolverMetric metric) {
    return metric == SolverMetric::Key ? DeepenKeys<Orders>(s, start, limit)
                                       : DeepenTwists<Orders>(s, start, 0, limit, false, false);
}

// One unit of a shared round, from where the cut left it.
template <bool Orders>
bool DeepenUnit(OptimalSearch& s, const Unit& unit, int limit, SolverMetric metric) {
    if (metric == SolverMetric::Twist) {
        return DeepenTwists<Orders>(s, unit.node, unit.cost, limit, unit.afterPair,
                                    unit.afterRevolve);
    }
    KeyChildren children;
    ExpandKeys<Orders>(s, unit.node, unit.order, children);
    return Deepen<Orders>(s, unit.node, unit.cost, limit, unit.order, children);
}

// Units a thread at least, so that subtrees of very different sizes still share out
// evenly; the deepest cut tried for them; and a unit heavier than this share of a
// thread's part of its round is cut deeper in the next (a round's tree is the one before
// it with one move more, heavy where it was heavy), so that no single subtree holds back
// the round's end.
constexpr size_t kUnitsPerThread = 16;
constexpr int kDeepestCut = 10;
constexpr uint64_t kHeavyShare = 4;

// How the rounds of one search are cut: the depth, and the moves to heavy units.
struct Cuts {
    int depth = 1;
    std::unordered_set<std::string> deeper;
};

// One round shared among `threads` threads (solver/split_search.h): the same answer, keys
// and node count as DeepenRound's, and the same point of giving up.
template <bool Orders>
bool DeepenShared(OptimalSearch& s, const Node& start, int limit, SolverMetric metric, int threads,
                  Cuts& cuts) {
    std::vector<Unit> units;
    std::vector<uint64_t> before;
    uint64_t above = 0;
    for (;; ++cuts.depth) {
        OptimalSearch cut = s;
        cut.nodes = 0;
        cut.nodeLimit = UINT64_MAX;
        cut.keys.clear();
        cut.units = &units;
        cut.unitsBefore = &before;
        cut.cutDepth = cuts.depth;
        cut.cutDeeper = &cuts.deeper;
        units.clear();
        before.clear();
        const bool home = DeepenRound<Orders>(cut, start, limit, metric);
        above = cut.nodes;
        if (home || cuts.depth >= std::min(limit, kDeepestCut) ||
            units.size() >= kUnitsPerThread * static_cast<size_t>(threads)) {
            break;
        }
    }
    std::vector<std::string> hitKeys(units.size());
    std::vector<uint64_t> unitNodes;
    const SplitOutcome outcome =
        SearchUnitsInOrder(before, s.nodeLimit - s.nodes, threads, &unitNodes,
                           [&](size_t i, uint64_t cap, const std::atomic<size_t>& stopAbove) {
                               const Unit& unit = units[i];
                               if (unit.home) {
                                   return UnitOutcome{true, 0};
                               }
                               OptimalSearch own = s;
                               own.nodes = 0;
                               own.nodeLimit = cap;
                               own.keys = unit.keys;
                               own.stopAbove = &stopAbove;
                               own.unit = i;
                               const bool hit = DeepenUnit<Orders>(own, unit, limit, metric);
                               if (hit) {
                                   hitKeys[i] = own.keys;
                               }
                               return UnitOutcome{hit, own.nodes};
                           });
    const uint64_t heavy = outcome.nodes / (kHeavyShare * static_cast<uint64_t>(threads));
    for (size_t i = 0; i < units.size(); ++i) {
        if (unitNodes[i] > heavy && !units[i].home && units[i].cost < kDeepestCut) {
            cuts.deeper.insert(units[i].keys);
        }
    }
    switch (outcome.end) {
    case RoundEnd::Found:
        s.nodes += outcome.nodes;
        s.keys = units[outcome.unit].home ? units[outcome.unit].keys : hitKeys[outcome.unit];
        return true;
    case RoundEnd::GaveUp: s.nodes = s.nodeLimit + 1; return false;
    case RoundEnd::Complete: break;
    }
    s.nodes += above + outcome.nodes;
    return false;
}

// Rounds smaller than this many nodes are not worth sharing out.
constexpr uint64_t kShareFrom = 2000;

} // namespace

void PrepareColourTables(SolverMetric metric, SearchProgress progress) {
    GetDistanceTable(metric, 0, progress);
    GetOrderTable(metric, BlockKind::Kite, 0, progress);
    GetOrderTable(metric, BlockKind::Wedge, 0, progress);
    if (metric == SolverMetric::Twist) {
        GetClassTable(BlockKind::Wedge, 0, progress);
        GetClassTable(BlockKind::Kite, 0, progress);
    }
}

bool HasColourTables(SolverMetric metric) {
    return HasDistanceTable(metric) && HasOrderTable(metric, BlockKind::Kite) &&
           HasOrderTable(metric, BlockKind::Wedge) &&
           (metric == SolverMetric::Key ||
            (HasClassTable(BlockKind::Wedge) && HasClassTable(BlockKind::Kite)));
}

namespace {

// With `list`, every hit of the first depth that has one, up to `wanted`.
// threads: how many share each round big enough (a listing searches on one).
OptimalColourAnswer Search(const Arrangement& arrangement, uint32_t index, SolverMetric metric,
                           uint64_t nodeLimit, bool orders, int threads,
                           std::vector<std::string>* list = nullptr, size_t wanted = 0) {
    OptimalColourAnswer answer;
    const bool twistClasses = orders && metric == SolverMetric::Twist;
    OptimalSearch s{GetDistanceTable(metric),
                    orders ? &GetOrderTable(metric, BlockKind::Wedge) : nullptr,
                    orders ? &GetOrderTable(metric, BlockKind::Kite) : nullptr,
                    {twistClasses ? &GetClassTable(BlockKind::Wedge) : nullptr,
                     twistClasses ? &GetClassTable(BlockKind::Kite) : nullptr},
                    GetMoveTables(),
                    GetOrderMoveTables(),
                    {},
                    nodeLimit};
    s.found = list;
    s.wanted = wanted;
    for (int quarter = 0; quarter < 4; ++quarter) {
        Arrangement home;
        ArrangementOf(ColourHomePosition(quarter), home);
        s.homes[static_cast<size_t>(quarter)] = {OrderNodeOf(home, BlockKind::Wedge),
                                                 OrderNodeOf(home, BlockKind::Kite)};
    }
    Node start{index,
               OrderNodeOf(arrangement, BlockKind::Wedge),
               OrderNodeOf(arrangement, BlockKind::Kite),
               0,
               0,
               0,
               0};
    start.one = DistanceOf(s.table, start.index);
    if (twistClasses) {
        start.classCode = FindClass(s, start, BlockKind::Wedge);
    }
    if (orders) {
        start.wedgeBound = OrderDistanceOf(*s.wedgeTable, start.wedges);
        start.kiteBound = OrderDistanceOf(*s.kiteTable, start.kites);
    }
    const int bound = start.Bound();
    answer.distance = bound;
    uint64_t lastRound = 0;
    Cuts cuts;
    for (int limit = bound; s.nodes <= nodeLimit; ++limit) {
        s.keys.clear();
        const uint64_t nodesBefore = s.nodes;
        const bool shared = threads > 1 && list == nullptr && lastRound >= kShareFrom;
        const bool found =
            shared ? (orders ? DeepenShared<true>(s, start, limit, metric, threads, cuts)
                             : DeepenShared<false>(s, start, limit, metric, threads, cuts))
                   : (orders ? DeepenRound<true>(s, start, limit, metric)
                             : DeepenRound<false>(s, start, limit, metric));
        lastRound = s.nodes - nodesBefore;
        if (found || (list != nullptr && !list->empty())) {
            // No hit below the optimal depth, so the first depth with hits is it.
            answer.found = true;
            answer.distance = limit;
            answer.keys = list != nullptr ? list->front() : s.keys;
            break;
        }
        if (s.nodes <= nodeLimit) {
            answer.distance = limit + 1; // every shorter sequence was tried
        }
    }
    // Past the limit, a single thread's count runs on a little as it unwinds: every way of
    // searching says the same, one more than the limit.
    answer.nodes = std::min(s.nodes, nodeLimit + 1);
    return answer;
}

} // namespace

OptimalColourAnswer SolveColoursOptimally(const SolverPosition& position, SolverMetric metric,
                                          uint64_t nodeLimit, SearchProgress progress,
                                          ColourPruning pruning, int threads) {
    if (threads <= 0) {
        threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }
    Arrangement arrangement;
    if (!ArrangementOf(position, arrangement)) {
        return OptimalColourAnswer{};
    }
    if (nodeLimit == 0) {
        nodeLimit = metric == SolverMetric::Key ? kOptimalNodeLimitKeys : kOptimalNodeLimitTwists;
    }
    const uint32_t index = PositionIndexOf(position);
    if (pruning == ColourPruning::OneColour) {
        return Search(arrangement, index, metric, nodeLimit, false, threads);
    }
    uint64_t spent = 0;
    if (pruning == ColourPruning::Auto && !HasColourTables(metric)) {
        // Near home the small table finds the answer at once; the large ones are built
        // only when it does not. Either way the answer is the same: with any bound that
        // never overestimates, the last round still visits every sequence of the optimal
        // length that reaches home, in the same order, and takes the first.
        const OptimalColourAnswer quick = Search(
            arrangement, index, metric, std::min(nodeLimit, kOptimalQuickNodes), false, threads);
        if (quick.found || nodeLimit <= kOptimalQuickNodes) {
            return quick;
        }
        spent = quick.nodes;
    }
    PrepareColourTables(metric, progress);
    OptimalColourAnswer answer =
        Search(arrangement, index, metric, nodeLimit - spent, true, threads);
    answer.nodes += spent;
    return answer;
}

OptimalColourList ListColoursOptimally(const SolverPosition& position, SolverMetric metric,
                                       size_t most, uint64_t nodeLimit, SearchProgress progress) {
    OptimalColourList list;
    Arrangement arrangement;
    if (!ArrangementOf(position, arrangement)) {
        return list;
    }
    if (nodeLimit == 0) {
        nodeLimit = metric == SolverMetric::Key ? kOptimalNodeLimitKeys : kOptimalNodeLimitTwists;
    }
    const uint32_t index = PositionIndexOf(position);
    const size_t wanted = most + 1; // one more than asked for tells whether the list is whole
    // As for one answer: the one-colour table alone first, unless the large ones are built;
    // every bound that never overestimates lists the same solutions in the same order.
    uint64_t spent = 0;
    OptimalColourAnswer answer;
    if (!HasColourTables(metric)) {
        const uint64_t quickLimit = std::min(nodeLimit, kOptimalQuickNodes);
        answer = Search(arrangement, index, metric, quickLimit, false, 1, &list.keys, wanted);
        spent = answer.nodes;
    }
    if (!(answer.found && answer.nodes <= std::min(nodeLimit, kOptimalQuickNodes)) &&
        spent < nodeLimit) {
        list.keys.clear();
        PrepareColourTables(metric, progress);
        answer = Search(arrangement, index, metric, nodeLimit - spent, true, 1, &list.keys, wanted);
        answer.nodes += spent;
    }
    list.found = answer.found;
    list.distance = answer.distance;
    list.complete = list.found && answer.nodes <= nodeLimit && list.keys.size() <= most;
    if (list.keys.size() > most) {
        list.keys.resize(most);
    }
    list.nodes = answer.nodes;
    return list;
}
