// two_phase.cpp -- the fast four-colour solver's tables, its search and its walks
#include "solver/two_phase.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "solver/colour_position.h"
#include "solver/notation.h"
#include "solver/position_index.h"

namespace {

constexpr int kMetrics = 2; // key, twist
constexpr uint8_t kUnreached = 255;
constexpr int kHomes = 4;
constexpr int kSquares = 9;               // each layer's wedges at 0, 1 or 2 mod 3
constexpr int kMaxRun = kSolverSlots / 2; // a longer run of one key is shorter the other way
constexpr int kRevolve = 2;               // key 3

using Order = std::array<int8_t, kKindBlocks>;

// The square shape of key 4, where the revolve's cut runs between three-slot sectors of a
// wedge and its kite, and the moves that keep it, which carry sectors whole (phase 3).
constexpr int kPairSquare = 1;
enum SectorMove { kUpperOn, kUpperBack, kBottomOn, kBottomBack, kSectorRevolve, kSectorMoves };
const char* const kSectorKeys[kSectorMoves] = {"222", "111", "444", "555", "3"};

int MetricSlot(SolverMetric metric) { return metric == SolverMetric::Key ? 0 : 1; }

// A key move in a square shape: the square shape it leads to (-1: out of them, or a
// refused revolve), and where each place's wedge and kite go, as orders of old places.
struct SquareMove {
    int next = -1;
    Order wedges{};
    Order kites{};
};

struct TwoPhaseTables {
    // Phase 1: the shapes' key moves (-1: refused) and, as bit m, whether key m makes the
    // order of the sixteen blocks odd; each shape's distance to the nearest square shape,
    // and each shape x parity's to home's (the lower bound).
    std::vector<std::array<int16_t, kKeyMoves>> nextShape;
    std::vector<uint8_t> parityFlip;
    std::vector<uint8_t> toSquare[kMetrics];
    std::vector<uint8_t> toHome[kMetrics];
    int homeShape = -1;
    // Phase 2: the square shapes (index 0 is home's, kPairSquare the one of key 4), their
    // key moves, and each square shape x pairing's distance to the pairing of the sectors
    // in kPairSquare at home (node: square x 8! + rank of the pairing).
    std::array<int, kSquares> squares{};
    std::vector<int8_t> squareOfShape;
    std::array<std::array<SquareMove, kKeyMoves>, kSquares> squareMoves{};
    std::vector<uint8_t> pairingDistance[kMetrics];
    Order partner{};
    // Phase 3, in kPairSquare with every wedge beside its partner: the sector moves, and
    // each order of the wedges' distance to its order in one of the four homes after key 4.
    std::array<Order, kSectorMoves> sectorMoves{};
    std::vector<uint8_t> sectorDistance[kMetrics];
    std::array<uint16_t, kHomes> homeWedges{};
    TwoPhaseFigures figures;
};

// Orders of eight ranked 0..8!-1: each element's index among those not yet used.
int RankOfOrder(const Order& order) {
    int rank = 0;
    for (int i = 0; i < kKindBlocks; ++i) {
        int smaller = 0;
        for (int j = i + 1; j < kKindBlocks; ++j) {
            smaller += order[j] < order[i] ? 1 : 0;
        }
        rank = rank * (kKindBlocks - i) + smaller;
    }
    return rank;
}

Order OrderOfRank(int rank) {
    std::array<int, kKindBlocks> digit{};
    for (int i = kKindBlocks - 1; i >= 0; --i) {
        digit[i] = rank % (kKindBlocks - i);
        rank /= kKindBlocks - i;
    }
    std::vector<int8_t> unused{0, 1, 2, 3, 4, 5, 6, 7};
    Order order{};
    for (int i = 0; i < kKindBlocks; ++i) {
        order[i] = unused[static_cast<size_t>(digit[i])];
        unused.erase(unused.begin() + digit[i]);
    }
    return order;
}

Order IdentityOrder() { return {0, 1, 2, 3, 4, 5, 6, 7}; }

// The order after a move whose places are `places`.
Order Moved(const Order& order, const Order& places) {
    Order moved{};
    for (int place = 0; place < kKindBlocks; ++place) {
        moved[place] = order[places[place]];
    }
    return moved;
}

bool PlayKeys(SolverPosition& position, const std::string& keys) {
    for (char key : keys) {
        if (!ApplyKeyMove(position, key - '1')) {
            return false;
        }
    }
    return true;
}

// The shape and orders after `keys` from a position whose blocks are named by their place.
Arrangement PlacesAfter(int shape, const std::string& keys) {
    SolverPosition position = PositionOfArrangement({shape, IdentityOrder(), IdentityOrder()});
    Arrangement after;
    if (!PlayKeys(position, keys) || !ArrangementOf(position, after)) {
        after.shape = -1;
    }
    return after;
}

// Calls visit(next, parity flip, u, d) for the twist metric's pairs: u key-2 presses then d
// key-4 presses, u and d in 0..11, not both 0.
template <typename Visit>
void ForEachShapePair(const TwoPhaseTables& t, int shape, Visit visit) {
    int upper = shape;
    int upperFlip = 0;
    for (int u = 0; u < kSolverSlots; ++u) {
        int both = upper;
        int flip = upperFlip;
        for (int d = 0; d < kSolverSlots; ++d) {
            if (u != 0 || d != 0) {
                visit(both, flip, u, d);
            }
            flip ^= t.parityFlip[both] >> 3 & 1;
            both = t.nextShape[both][3];
        }
        upperFlip ^= t.parityFlip[upper] >> 1 & 1;
        upper = t.nextShape[upper][1];
    }
}

// Breadth-first distances over nodes of `nodes` from `from`; neighbours(node, reach) calls
// reach(next) for each node one move away.
template <typename Neighbours>
std::vector<uint8_t> Distances(size_t nodes, const std::vector<int>& from, Neighbours neighbours) {
    std::vector<uint8_t> distance(nodes, kUnreached);
    std::vector<int> frontier = from;
    for (int node : from) {
        distance[static_cast<size_t>(node)] = 0;
    }
    for (int level = 1; !frontier.empty(); ++level) {
        std::vector<int> next;
        for (int node : frontier) {
            neighbours(node, [&](int to) {
                if (distance[static_cast<size_t>(to)] == kUnreached) {
                    distance[static_cast<size_t>(to)] = static_cast<uint8_t>(level);
                    next.push_back(to);
                }
            });
        }
        frontier.swap(next);
    }
    return distance;
}

// Shape x parity (node 2 x shape + parity) distances to the nearest of `targets`.
std::vector<uint8_t> ShapeParityDistances(const TwoPhaseTables& t, SolverMetric metric,
                                          const std::vector<int>& targets) {
    return Distances(2 * static_cast<size_t>(kShapeCount), targets, [&](int node, auto reach) {
        const int shape = node / 2;
        const int parity = node % 2;
        for (int move = 0; move < kKeyMoves; ++move) {
            const bool used = metric == SolverMetric::Key || move == kRevolve;
            if (used && t.nextShape[shape][move] >= 0) {
                reach(2 * t.nextShape[shape][move] + (parity ^ (t.parityFlip[shape] >> move & 1)));
            }
        }
        if (metric == SolverMetric::Twist) {
            ForEachShapePair(t, shape,
                             [&](int to, int flip, int, int) { reach(2 * to + (parity ^ flip)); });
        }
    });
}

// For each kite's place, the place of its partner wedge: the one beside it in a sector of
// kPairSquare at home after key 4 (`partner`, by kite). A move whose places are (a, b)
// turns it into a^-1 . pairing . b whatever the partners, so it is a coordinate of its own.
Order PairingOf(const Order& wedges, const Order& kites, const Order& partner) {
    Order placeOf{};
    for (int place = 0; place < kKindBlocks; ++place) {
        placeOf[wedges[place]] = static_cast<int8_t>(place);
    }
    Order pairing{};
    for (int place = 0; place < kKindBlocks; ++place) {
        pairing[place] = placeOf[partner[kites[place]]];
    }
    return pairing;
}

int PairingNode(int square, const Order& wedges, const Order& kites, const Order& partner) {
    return square * kKindOrders + RankOfOrder(PairingOf(wedges, kites, partner));
}

// Each square shape x pairing's distance to home's pairing after key 4, by the moves that
// stay in the square shapes; built with a move table that is dropped after.
std::vector<uint8_t> PairingDistances(SolverMetric metric,
                                      const std::vector<std::array<int32_t, kKeyMoves>>& next,
                                      int target) {
    return Distances(next.size(), {target}, [&](int node, auto reach) {
        const std::array<int32_t, kKeyMoves>& moves = next[static_cast<size_t>(node)];
        if (moves[kRevolve] >= 0) {
            reach(moves[kRevolve]);
        }
        if (metric == SolverMetric::Key) {
            for (int move : {0, 1, 3, 4}) {
                reach(moves[move]);
            }
            return;
        }
        int upper = node;
        for (int u = 0; u < kSolverSlots; ++u) {
            int both = upper;
            for (int d = 0; d < kSolverSlots; ++d) {
                if (u != 0 || d != 0) {
                    reach(both);
                }
                both = next[static_cast<size_t>(both)][3];
            }
            upper = next[static_cast<size_t>(upper)][1];
        }
    });
}

std::vector<std::array<int32_t, kKeyMoves>> PairingMoves(const TwoPhaseTables& t) {
    std::vector<std::array<int32_t, kKeyMoves>> next(kSquares * static_cast<size_t>(kKindOrders));
    for (int rank = 0; rank < kKindOrders; ++rank) {
        const Order pairing = OrderOfRank(rank);
        for (int square = 0; square < kSquares; ++square) {
            for (int move = 0; move < kKeyMoves; ++move) {
                const SquareMove& m = t.squareMoves[square][move];
                // Wedges in their own order with kites as the pairing, partners by number.
                next[static_cast<size_t>(square * kKindOrders + rank)][move] =
                    m.next < 0 ? -1
                               : PairingNode(m.next, Moved(IdentityOrder(), m.wedges),
                                             Moved(pairing, m.kites), IdentityOrder());
            }
        }
    }
    return next;
}

// The wedges' order's distance to one of the homes in phase 3: keys cost 3 a turn by
// three slots and 1 a revolve; twists 1 for the revolve and 1 for any pair (3a,3b).
std::vector<uint8_t> SectorDistances(const TwoPhaseTables& t, SolverMetric metric) {
    std::vector<std::array<uint16_t, kSectorMoves>> moves(kKindOrders);
    for (int rank = 0; rank < kKindOrders; ++rank) {
        for (int move = 0; move < kSectorMoves; ++move) {
            moves[rank][move] =
                static_cast<uint16_t>(RankOfOrder(Moved(OrderOfRank(rank), t.sectorMoves[move])));
        }
    }
    std::vector<uint8_t> distance(kKindOrders, kUnreached);
    std::vector<std::vector<int>> buckets(1);
    for (uint16_t home : t.homeWedges) {
        distance[home] = 0;
        buckets[0].push_back(home);
    }
    for (size_t level = 0; level < buckets.size(); ++level) {
        for (size_t i = 0; i < buckets[level].size(); ++i) {
            const int rank = buckets[level][i];
            if (distance[static_cast<size_t>(rank)] != level) {
                continue;
            }
            auto reach = [&](int to, size_t cost) {
                const size_t at = level + cost;
                if (distance[static_cast<size_t>(to)] > at) {
                    distance[static_cast<size_t>(to)] = static_cast<uint8_t>(at);
                    buckets.resize(std::max(buckets.size(), at + 1));
                    buckets[at].push_back(to);
                }
            };
            reach(moves[rank][kSectorRevolve], 1);
            if (metric == SolverMetric::Key) {
                for (int move = kUpperOn; move <= kBottomBack; ++move) {
                    reach(moves[rank][move], 3);
                }
                continue;
            }
            int upper = rank;
            for (int a = 0; a < 4; ++a) {
                int both = upper;
                for (int b = 0; b < 4; ++b) {
                    if (a != 0 || b != 0) {
                        reach(both, 1);
                    }
                    both = moves[both][kBottomOn];
                }
                upper = moves[upper][kUpperOn];
            }
        }
    }
    return distance;
}

TwoPhaseTables BuildTables() {
    const auto began = std::chrono::steady_clock::now();
    TwoPhaseTables t;
    t.nextShape.resize(kShapeCount);
    t.parityFlip.assign(kShapeCount, 0);
    for (int shape = 0; shape < kShapeCount; ++shape) {
        for (int move = 0; move < kKeyMoves; ++move) {
            const Arrangement after =
                PlacesAfter(shape, std::string(1, static_cast<char>('1' + move)));
            t.nextShape[shape][move] = static_cast<int16_t>(after.shape);
            if (after.shape >= 0 && ArrangementParity(after) != 0) {
                t.parityFlip[shape] = static_cast<uint8_t>(t.parityFlip[shape] | 1 << move);
            }
        }
    }
    // The square shapes: home's with the upper layer turned back by square / 3 slots and
    // the bottom layer by square % 3 (key 1, key 4).
    t.homeShape = ShapeIndexOf(HomePosition());
    t.squareOfShape.assign(kShapeCount, -1);
    for (int square = 0; square < kSquares; ++square) {
        int shape = t.homeShape;
        for (int u = 0; u < square / 3; ++u) {
            shape = t.nextShape[shape][0];
        }
        for (int d = 0; d < square % 3; ++d) {
            shape = t.nextShape[shape][3];
        }
        t.squares[square] = shape;
        t.squareOfShape[shape] = static_cast<int8_t>(square);
    }
    for (int square = 0; square < kSquares; ++square) {
        for (int move = 0; move < kKeyMoves; ++move) {
            const Arrangement after =
                PlacesAfter(t.squares[square], std::string(1, static_cast<char>('1' + move)));
            SquareMove& m = t.squareMoves[square][move];
            m.next = after.shape < 0 ? -1 : t.squareOfShape[after.shape];
            m.wedges = after.wedges;
            m.kites = after.kites;
        }
    }
    for (int move = 0; move < kSectorMoves; ++move) {
        t.sectorMoves[move] = PlacesAfter(t.squares[kPairSquare], kSectorKeys[move]).wedges;
    }
    for (int quarter = 0; quarter < kHomes; ++quarter) {
        SolverPosition home = ColourHomePosition(quarter);
        ApplyKeyMove(home, 3);
        Arrangement arrangement;
        ArrangementOf(home, arrangement);
        t.homeWedges[quarter] = static_cast<uint16_t>(RankOfOrder(arrangement.wedges));
        // In kPairSquare a sector's wedge and kite have the same place among their kind;
        // the whole puzzle turned keeps the sectors' contents, so all four homes agree.
        for (int place = 0; place < kKindBlocks; ++place) {
            t.partner[arrangement.kites[place]] = arrangement.wedges[place];
        }
    }
    const Order homePairing = IdentityOrder();
    const std::vector<std::array<int32_t, kKeyMoves>> pairingMoves = PairingMoves(t);
    for (SolverMetric metric : {SolverMetric::Key, SolverMetric::Twist}) {
        const int m = MetricSlot(metric);
        t.pairingDistance[m] = PairingDistances(
            metric, pairingMoves, kPairSquare * kKindOrders + RankOfOrder(homePairing));
        // Phase 2 keeps the parity of the sixteen blocks' order tied to the square shape
        // (its turns move a block past the first slot, its revolves are even): phase 1
        // aims at each square shape with the parity of the pairings phase 2 reaches there.
        std::vector<int> targets;
        for (int square = 0; square < kSquares; ++square) {
            for (int rank = 0; rank < kKindOrders; ++rank) {
                if (t.pairingDistance[m][static_cast<size_t>(square * kKindOrders + rank)] !=
                    kUnreached) {
                    // The pairing's parity is the blocks' times the partners'.
                    targets.push_back(
                        2 * t.squares[square] +
                        (PermutationParity(OrderOfRank(rank)) ^ PermutationParity(t.partner)));
                    break;
                }
            }
        }
        t.toSquare[m] = ShapeParityDistances(t, metric, targets);
        t.toHome[m] = ShapeParityDistances(t, metric, {2 * t.homeShape});
        t.sectorDistance[m] = SectorDistances(t, metric);
    }
    size_t bytes = t.nextShape.size() * sizeof(t.nextShape[0]) + t.parityFlip.size() +
                   t.squareOfShape.size() + sizeof(t.squareMoves) + sizeof(t.sectorMoves);
    for (int m = 0; m < kMetrics; ++m) {
        bytes += t.toSquare[m].size() + t.toHome[m].size() + t.pairingDistance[m].size() +
                 t.sectorDistance[m].size();
    }
    t.figures.bytes = bytes;
    t.figures.buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return t;
}

const TwoPhaseTables& GetTables() {
    static const TwoPhaseTables tables = BuildTables();
    return tables;
}

// One solve's search: the start, the phase-1 moves so far (as keys), the best so far.
struct FastSearch {
    const TwoPhaseTables& t;
    SolverMetric metric;
    SolverPosition start;
    uint64_t budget = 0;
    uint64_t nodes = 0;
    std::string phase1{};
    bool found = false;
    int best = 0;
    std::string bestKeys{};

    bool OutOfBudget() const { return found && nodes >= budget; }
};

// Walks a table of exact distances down to 0: each step the first move, in a fixed order,
// whose entry is its cost less. moves(visit) calls visit(keys, cost, entry after) for each.
template <typename Position, typename Moves>
void WalkDown(FastSearch& s, Position& position, int entry, std::string& keys, Moves moves) {
    while (entry > 0) {
        ++s.nodes;
        bool stepped = false;
        Position chosen = position;
        moves(position, [&](const std::string& step, int cost, int after, const Position& next) {
            if (!stepped && after == entry - cost) {
                stepped = true;
                keys += step;
                chosen = next;
                entry = after;
            }
        });
        if (!stepped) {
            return; // cannot happen: an exact table always has a nearer neighbour
        }
        position = chosen;
    }
}

struct SquareState {
    int square;
    Order wedges;
    Order kites;
};

SquareState SquareStateAfter(const TwoPhaseTables& t, const SquareState& from, int key) {
    const SquareMove& move = t.squareMoves[from.square][key];
    return {move.next, Moved(from.wedges, move.wedges), Moved(from.kites, move.kites)};
}

// From a square shape: phase 2 walks the pairing home, phase 3 the sectors, key 5 ends.
void FinishFromSquare(FastSearch& s, int square, const Arrangement& arrangement) {
    const TwoPhaseTables& t = s.t;
    const int m = MetricSlot(s.metric);
    const bool keys = s.metric == SolverMetric::Key;
    std::string moves = s.phase1;
    SquareState state{square, arrangement.wedges, arrangement.kites};
    const auto pairing = [&](const SquareState& at) {
        return t.pairingDistance[m][static_cast<size_t>(
            PairingNode(at.square, at.wedges, at.kites, t.partner))];
    };
    WalkDown(s, state, pairing(state), moves, [&](const SquareState& at, auto visit) {
        if (t.squareMoves[at.square][kRevolve].next >= 0) {
            const SquareState next = SquareStateAfter(t, at, kRevolve);
            visit("3", 1, pairing(next), next);
        }
        if (keys) {
            for (int key : {0, 1, 3, 4}) {
                const SquareState next = SquareStateAfter(t, at, key);
                visit(std::string(1, static_cast<char>('1' + key)), 1, pairing(next), next);
            }
            return;
        }
        SquareState upper = at;
        for (int u = 0; u < kSolverSlots; ++u) {
            SquareState both = upper;
            for (int d = 0; d < kSolverSlots; ++d) {
                if (u != 0 || d != 0) {
                    visit(KeysOfPair(u, d), 1, pairing(both), both);
                }
                both = SquareStateAfter(t, both, 3);
            }
            upper = SquareStateAfter(t, upper, 1);
        }
    });
    Order wedges = state.wedges;
    const auto sector = [&](const Order& order) {
        return static_cast<int>(t.sectorDistance[m][static_cast<size_t>(RankOfOrder(order))]);
    };
    WalkDown(s, wedges, sector(wedges), moves, [&](const Order& at, auto visit) {
        const Order revolved = Moved(at, t.sectorMoves[kSectorRevolve]);
        visit("3", 1, sector(revolved), revolved);
        if (keys) {
            for (int move = kUpperOn; move <= kBottomBack; ++move) {
                const Order next = Moved(at, t.sectorMoves[move]);
                visit(kSectorKeys[move], 3, sector(next), next);
            }
            return;
        }
        Order upper = at;
        for (int a = 0; a < 4; ++a) {
            Order both = upper;
            for (int b = 0; b < 4; ++b) {
                if (a != 0 || b != 0) {
                    visit(KeysOfPair(3 * a, 3 * b), 1, sector(both), both);
                }
                both = Moved(both, t.sectorMoves[kBottomOn]);
            }
            upper = Moved(upper, t.sectorMoves[kUpperOn]);
        }
    });
    const std::string solution = SimplifiedKeys(moves + "5");
    const int count = MovesOfKeys(solution, s.metric);
    if (!s.found || count < s.best) {
        s.found = true;
        s.best = count;
        s.bestKeys = solution;
    }
}

// At the end of a phase-1 solution: the position it reaches, finished by phases 2 and 3.
void SolveSquare(FastSearch& s) {
    SolverPosition position = s.start;
    Arrangement arrangement;
    if (!PlayKeys(position, s.phase1) || !ArrangementOf(position, arrangement) ||
        s.t.squareOfShape[static_cast<size_t>(arrangement.shape)] < 0) {
        return; // cannot happen: the phase-1 table leads here
    }
    const int square = s.t.squareOfShape[static_cast<size_t>(arrangement.shape)];
    // Phases 2 and 3 cost at least the pairing's distance: walk them only when that could
    // still beat the best (the final key 5 may merge with phase 3's last turn).
    const int pairing = s.t.pairingDistance[MetricSlot(s.metric)][static_cast<size_t>(
        PairingNode(square, arrangement.wedges, arrangement.kites, s.t.partner))];
    if (s.found && MovesOfKeys(SimplifiedKeys(s.phase1), s.metric) + pairing >= s.best) {
        return;
    }
    FinishFromSquare(s, square, arrangement);
}

// The rule phase 1 keeps in the key metric: no key after its inverse, no two revolves,
// runs of at most six keys (six only one way), and after a bottom turn no upper turn before
// the next revolve (the layers commute).
struct KeyRule {
    int lastKey = -1;
    int run = 0;
    bool bottomTurned = false;

    bool Allows(int key) const {
        const int nowRun = key == lastKey ? run + 1 : 1;
        const bool inverse = lastKey >= 0 && key != kRevolve && InverseKeyMove(key) == lastKey;
        return !inverse && !(key == kRevolve && lastKey == kRevolve) &&
               !(key < 2 && bottomTurned) && nowRun <= kMaxRun &&
               !(nowRun == kMaxRun && (key == 0 || key == 4));
    }
    KeyRule After(int key) const {
        return {key, key == lastKey ? run + 1 : 1,
                key == kRevolve ? false : (bottomTurned || key > 2)};
    }
};

// Phase 1's distance of a shape x parity in the metric.
int ToSquare(const FastSearch& s, int shape, int parity) {
    return s.t.toSquare[MetricSlot(s.metric)][static_cast<size_t>(2 * shape + parity)];
}

// Phase 1 in the key metric, to exactly `limit` keys. Phases 2 and 3 walk to one pairing
// and then home, not by the shortest way, so phase-1 solutions that pass through their
// shapes and parities on the way are tried too.
void ShapeSearchKeys(FastSearch& s, int shape, int parity, int cost, int limit, KeyRule rule) {
    ++s.nodes;
    const int left = ToSquare(s, shape, parity);
    if (s.OutOfBudget() || cost + left > limit) {
        return;
    }
    if (cost == limit) {
        SolveSquare(s);
        return;
    }
    for (int key = 0; key < kKeyMoves; ++key) {
        const int next = s.t.nextShape[shape][key];
        if (next < 0 || !rule.Allows(key)) {
            continue;
        }
        s.phase1 += static_cast<char>('1' + key);
        ShapeSearchKeys(s, next, parity ^ (s.t.parityFlip[shape] >> key & 1), cost + 1, limit,
                        rule.After(key));
        s.phase1.pop_back();
    }
}

// Phase 1 in the twist metric: pairs and revolves alternate.
void ShapeSearchTwists(FastSearch& s, int shape, int parity, int cost, int limit, bool afterPair,
                       bool afterRevolve) {
    ++s.nodes;
    const int left = ToSquare(s, shape, parity);
    if (s.OutOfBudget() || cost + left > limit) {
        return;
    }
    if (cost == limit) {
        SolveSquare(s);
        return;
    }
    const size_t size = s.phase1.size();
    const int revolved = s.t.nextShape[shape][kRevolve];
    if (!afterRevolve && revolved >= 0) {
        s.phase1 += "3";
        ShapeSearchTwists(s, revolved, parity ^ (s.t.parityFlip[shape] >> kRevolve & 1), cost + 1,
                          limit, false, true);
        s.phase1.resize(size);
    }
    if (afterPair) {
        return;
    }
    ForEachShapePair(s.t, shape, [&](int to, int flip, int u, int d) {
        s.phase1 += KeysOfPair(u, d);
        ShapeSearchTwists(s, to, parity ^ flip, cost + 1, limit, true, false);
        s.phase1.resize(size);
    });
}

} // namespace

std::string SimplifiedKeys(const std::string& keys) {
    std::vector<std::array<int, 2>> turns{{0, 0}}; // (u,d) of each stretch between revolves
    for (char key : keys) {
        std::array<int, 2>& last = turns.back();
        switch (key) {
        case '1': last[0] = (last[0] + kSolverSlots - 1) % kSolverSlots; break;
        case '2': last[0] = (last[0] + 1) % kSolverSlots; break;
        case '4': last[1] = (last[1] + 1) % kSolverSlots; break;
        case '5': last[1] = (last[1] + kSolverSlots - 1) % kSolverSlots; break;
        default:
            // A revolve after a stretch that turned nothing undoes the revolve before it.
            if (turns.size() > 1 && last[0] == 0 && last[1] == 0) {
                turns.pop_back();
            } else {
                turns.push_back({0, 0});
            }
        }
    }
    std::string simplified;
    for (size_t i = 0; i < turns.size(); ++i) {
        simplified += (i ? "3" : "") + KeysOfPair(turns[i][0], turns[i][1]);
    }
    return simplified;
}

int MovesOfKeys(const std::string& keys, SolverMetric metric) {
    if (metric == SolverMetric::Key) {
        return static_cast<int>(keys.size());
    }
    int moves = 0;
    int u = 0;
    int d = 0;
    for (char key : keys + "3") {
        if (key != '3') {
            u += key == '1' ? -1 : key == '2' ? 1 : 0;
            d += key == '4' ? 1 : key == '5' ? -1 : 0;
            continue;
        }
        moves += (u % kSolverSlots != 0 || d % kSolverSlots != 0) ? 1 : 0;
        moves += 1; // the revolve (the one appended at the end is not a move)
        u = 0;
        d = 0;
    }
    return moves - 1;
}

FastAnswer SolveColoursFast(const SolverPosition& position, SolverMetric metric,
                            uint64_t nodeBudget) {
    const TwoPhaseTables& t = GetTables();
    FastAnswer answer;
    Arrangement arrangement;
    if (!ArrangementOf(position, arrangement)) {
        return answer;
    }
    const int m = MetricSlot(metric);
    answer.solved = true;
    answer.lowerBound =
        t.toHome[m][static_cast<size_t>(2 * arrangement.shape + ArrangementParity(arrangement))];
    if (IsColourHome(position)) {
        return answer;
    }
    const uint64_t budget = nodeBudget != 0 ? nodeBudget
                                            : (metric == SolverMetric::Key ? kFastNodeBudgetKeys
                                                                           : kFastNodeBudgetTwists);
    FastSearch s{t, metric, position, budget};
    const int parity = ArrangementParity(arrangement);
    for (int limit = t.toSquare[m][static_cast<size_t>(2 * arrangement.shape + parity)];; ++limit) {
        if (s.found && (s.OutOfBudget() || limit >= s.best)) {
            break;
        }
        s.phase1.clear();
        if (metric == SolverMetric::Key) {
            ShapeSearchKeys(s, arrangement.shape, parity, 0, limit, KeyRule{});
        } else {
            ShapeSearchTwists(s, arrangement.shape, parity, 0, limit, false, false);
        }
    }
    answer.moves = s.best;
    answer.keys = s.bestKeys;
    answer.notation = NotationOfKeys(s.bestKeys);
    answer.nodes = s.nodes;
    return answer;
}

int LargestLowerBound(SolverMetric metric) {
    const std::vector<uint8_t>& toHome = GetTables().toHome[MetricSlot(metric)];
    return *std::max_element(toHome.begin(), toHome.end());
}

TwoPhaseFigures BuildTwoPhaseTables() { return GetTables().figures; }

TwoPhaseReach ReachOfTwoPhaseTables() {
    const TwoPhaseTables& t = GetTables();
    TwoPhaseReach reach;
    auto reached = [](const std::vector<uint8_t>& entries) {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                              [](uint8_t e) { return e != kUnreached; }));
    };
    reach.pairingsReached = std::min(reached(t.pairingDistance[0]), reached(t.pairingDistance[1]));
    reach.sectorOrdersReached =
        std::min(reached(t.sectorDistance[0]), reached(t.sectorDistance[1]));
    reach.shapeParitiesReached = std::min(reached(t.toHome[0]), reached(t.toHome[1]));
    const auto inQ = t.pairingDistance[0].begin() + kPairSquare * kKindOrders;
    reach.pairingsInPairSquare = static_cast<int>(
        std::count_if(inQ, inQ + kKindOrders, [](uint8_t e) { return e != kUnreached; }));
    reach.shapeParitiesToSquares = std::min(reached(t.toSquare[0]), reached(t.toSquare[1]));
    return reach;
}
