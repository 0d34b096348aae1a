// two_phase.cpp -- the fast four-colour solver's tables, its search and its walks
#include "solver/two_phase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

#include "solver/colour_position.h"
#include "solver/key_order.h"
#include "solver/kind_order.h"
#include "solver/mirror_image.h"
#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/thread_team.h"

namespace {

constexpr int kMetrics = 2; // key, twist
constexpr uint8_t kUnreached = 255;
constexpr int kHomes = 4;
constexpr int kSquares = 9; // each layer's wedges at 0, 1 or 2 mod 3
constexpr int kRevolve = 2; // key 3
// Phase 2 in twists is searched this many moves past its shortest at each phase-1 solution
// (further while no solution is found yet).
constexpr int kPairingExtra = 1;
constexpr int kPairingExtraFirst = 8;
// Phase 2 at one phase-1 solution stops this many nodes past its shortest length: many
// phase-1 solutions, each with a few phase-2 ones, beat a few with many.
constexpr uint64_t kPairingNodesPast = 3;

using Order = KindOrder; // an order of one kind, or the places a move takes it from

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

// A pair or a revolve from a square shape: the square shape it leads to, and where each
// place's wedge and kite come from (its places), with the wedges' places inverted.
struct PairingStep {
    int8_t next = -1;
    Order wedges{};
    Order kites{};
    Order wedgesBack{};
};
constexpr int kPairs = kSolverSlots * kSolverSlots; // (u,d) as 12u + d; (0,0) is no move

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
    // Phase 2's pairs and revolves in the twist metric, each as one step of places from a
    // square shape (-1: the revolve leaves the square shapes or is refused): the search
    // moves the pairing by a table look-up a step instead of key by key.
    std::array<std::array<PairingStep, kPairs>, kSquares> pairSteps{};
    std::array<PairingStep, kSquares> revolveSteps{};
    // Phase 3 in keys, in kPairSquare with every wedge beside its partner: the sector
    // moves, and each order of the wedges' distance to its order in one of the four homes
    // after key 4.
    std::array<Order, kSectorMoves> sectorMoves{};
    std::vector<uint8_t> sectorDistance;
    std::array<uint16_t, kHomes> homeWedges{};
    // Phase 3 in twists, by the wedges' order in kPairSquare: its twists to an order one
    // pair from home (that pair leaves kPairSquare), and its twists home when phase 2
    // ended with a pair, with which a first pair (3a,3b) merges.
    std::vector<uint8_t> sectorTwists;
    std::vector<uint8_t> sectorTwistsAfterPair;
    std::array<uint16_t, kHomes> homeShapeWedges{};
    // An order's rank read off two tables, by its first four places and by its last four
    // (three bits a place): the twist search ranks the pairing after every pair it tries,
    // and this is its hot spot.
    std::vector<uint16_t> headRank;
    std::vector<uint8_t> tailRank;
    TwoPhaseFigures figures;
};

Order IdentityOrder() { return {0, 1, 2, 3, 4, 5, 6, 7}; }

constexpr int kHalfKeys = 1 << 12;     // four places of three bits
constexpr int kTailOrders = 4 * 3 * 2; // the orders of the last four places

int HeadKey(const Order& order) { return order[0] | order[1] << 3 | order[2] << 6 | order[3] << 9; }
int TailKey(const Order& order) { return order[4] | order[5] << 3 | order[6] << 6 | order[7] << 9; }

// A rank's first four digits depend on the first four places alone, its last four only on
// how the last four places compare: each half is one look-up.
void BuildQuickRanks(TwoPhaseTables& t) {
    t.headRank.assign(kHalfKeys, 0);
    t.tailRank.assign(kHalfKeys, 0);
    for (int rank = 0; rank < kKindOrders; ++rank) {
        const Order order = KindOrderOfRank(rank);
        t.headRank[static_cast<size_t>(HeadKey(order))] = static_cast<uint16_t>(rank / kTailOrders);
        t.tailRank[static_cast<size_t>(TailKey(order))] = static_cast<uint8_t>(rank % kTailOrders);
    }
}

// RankOfKindOrder, by the tables.
int QuickRankOfOrder(const TwoPhaseTables& t, const Order& order) {
    return t.headRank[static_cast<size_t>(HeadKey(order))] * kTailOrders +
           t.tailRank[static_cast<size_t>(TailKey(order))];
}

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
    return square * kKindOrders + RankOfKindOrder(PairingOf(wedges, kites, partner));
}

// Each square shape x pairing's distance to the nearest target, by the moves that
// stay in the square shapes; built with a move table that is dropped after.
std::vector<uint8_t> PairingDistances(SolverMetric metric,
                                      const std::vector<std::array<int32_t, kKeyMoves>>& next,
                                      const std::vector<int>& targets) {
    return Distances(next.size(), targets, [&](int node, auto reach) {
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
        const Order pairing = KindOrderOfRank(rank);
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

// The wedges' order's distance in keys to one of the homes after key 4 in phase 3: 3 a
// turn by three slots and 1 a revolve.
std::vector<uint8_t> SectorKeyDistances(const TwoPhaseTables& t) {
    std::vector<std::array<uint16_t, kSectorMoves>> moves(kKindOrders);
    for (int rank = 0; rank < kKindOrders; ++rank) {
        for (int move = 0; move < kSectorMoves; ++move) {
            moves[rank][move] = static_cast<uint16_t>(
                RankOfKindOrder(Moved(KindOrderOfRank(rank), t.sectorMoves[move])));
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
            for (int move = kUpperOn; move <= kBottomBack; ++move) {
                reach(moves[rank][move], 3);
            }
        }
    }
    return distance;
}

// Calls visit(rank) for the wedges' order `rank` moved by each (3a,3b), (0,0) first, by
// moves between ranks (1: (3,0), 2: (0,3)).
template <typename Visit>
void ForEachSectorPair(const std::vector<std::array<uint16_t, 3>>& moves, int rank, Visit visit) {
    int upper = rank;
    for (int a = 0; a < 4; ++a) {
        int both = upper;
        for (int b = 0; b < 4; ++b) {
            visit(both);
            both = moves[static_cast<size_t>(both)][2];
        }
        upper = moves[static_cast<size_t>(upper)][1];
    }
}

// Phase 3's twist tables, by moves between ranks that are dropped after: the revolve,
// (3,0) and (0,3) in kPairSquare.
void BuildTwistSectorTables(TwoPhaseTables& t) {
    std::vector<std::array<uint16_t, 3>> moves(kKindOrders);
    const std::array<const Order*, 3> places = {&t.revolveSteps[kPairSquare].wedges,
                                                &t.pairSteps[kPairSquare][3 * kSolverSlots].wedges,
                                                &t.pairSteps[kPairSquare][3].wedges};
    for (int rank = 0; rank < kKindOrders; ++rank) {
        const Order order = KindOrderOfRank(rank);
        for (int move = 0; move < 3; ++move) {
            moves[static_cast<size_t>(rank)][move] =
                static_cast<uint16_t>(RankOfKindOrder(Moved(order, *places[move])));
        }
    }
    // Seeds: the orders one pair from a home, which are the homes moved by every pair that
    // leads to kPairSquare (a pair's inverse is a pair).
    std::vector<int> seeds;
    for (int quarter = 0; quarter < kHomes; ++quarter) {
        Arrangement home;
        ArrangementOf(ColourHomePosition(quarter), home);
        t.homeShapeWedges[quarter] = static_cast<uint16_t>(RankOfKindOrder(home.wedges));
        for (const PairingStep& step : t.pairSteps[0]) {
            if (step.next == kPairSquare) {
                seeds.push_back(RankOfKindOrder(Moved(home.wedges, step.wedges)));
            }
        }
    }
    std::sort(seeds.begin(), seeds.end());
    seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
    t.sectorTwists = Distances(kKindOrders, seeds, [&](int rank, auto reach) {
        reach(moves[static_cast<size_t>(rank)][0]);
        ForEachSectorPair(moves, rank, [&](int to) {
            if (to != rank) {
                reach(to);
            }
        });
    });
    // After a pair: none more at an order one pair from home, else a revolve after the
    // (3a,3b) that merges with the pair and leads nearest.
    t.sectorTwistsAfterPair.assign(kKindOrders, kUnreached);
    for (int rank = 0; rank < kKindOrders; ++rank) {
        if (t.sectorTwists[static_cast<size_t>(rank)] == 0) {
            t.sectorTwistsAfterPair[static_cast<size_t>(rank)] = 0;
            continue;
        }
        int nearest = kUnreached;
        ForEachSectorPair(moves, rank, [&](int to) {
            nearest = std::min(nearest,
                               static_cast<int>(t.sectorTwists[moves[static_cast<size_t>(to)][0]]));
        });
        t.sectorTwistsAfterPair[static_cast<size_t>(rank)] = static_cast<uint8_t>(nearest + 2);
    }
}

TwoPhaseTables BuildTables() {
    const auto began = std::chrono::steady_clock::now();
    TwoPhaseTables t;
    BuildQuickRanks(t);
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
        t.homeWedges[quarter] = static_cast<uint16_t>(RankOfKindOrder(arrangement.wedges));
        // In kPairSquare a sector's wedge and kite have the same place among their kind;
        // the whole puzzle turned keeps the sectors' contents, so all four homes agree.
        for (int place = 0; place < kKindBlocks; ++place) {
            t.partner[arrangement.kites[place]] = arrangement.wedges[place];
        }
    }
    for (int square = 0; square < kSquares; ++square) {
        const auto stepOf = [](int next, const Order& wedges, const Order& kites) {
            PairingStep step{static_cast<int8_t>(next), wedges, kites, {}};
            for (int place = 0; place < kKindBlocks; ++place) {
                step.wedgesBack[wedges[place]] = static_cast<int8_t>(place);
            }
            return step;
        };
        const SquareMove& revolve = t.squareMoves[square][kRevolve];
        t.revolveSteps[square] = stepOf(revolve.next, revolve.wedges, revolve.kites);
        PairingStep upper = stepOf(square, IdentityOrder(), IdentityOrder());
        for (int u = 0; u < kSolverSlots; ++u) {
            PairingStep both = upper;
            for (int d = 0; d < kSolverSlots; ++d) {
                if (u != 0 || d != 0) {
                    t.pairSteps[square][kSolverSlots * u + d] = both;
                }
                const SquareMove& bottom = t.squareMoves[both.next][3];
                both = stepOf(bottom.next, Moved(both.wedges, bottom.wedges),
                              Moved(both.kites, bottom.kites));
            }
            const SquareMove& top = t.squareMoves[upper.next][1];
            upper =
                stepOf(top.next, Moved(upper.wedges, top.wedges), Moved(upper.kites, top.kites));
        }
    }
    const Order homePairing = IdentityOrder();
    const std::vector<std::array<int32_t, kKeyMoves>> pairingMoves = PairingMoves(t);
    for (SolverMetric metric : {SolverMetric::Key, SolverMetric::Twist}) {
        const int m = MetricSlot(metric);
        t.pairingDistance[m] = PairingDistances(
            metric, pairingMoves, {kPairSquare * kKindOrders + RankOfKindOrder(homePairing)});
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
                        (PermutationParity(KindOrderOfRank(rank)) ^ PermutationParity(t.partner)));
                    break;
                }
            }
        }
        t.toSquare[m] = ShapeParityDistances(t, metric, targets);
        t.toHome[m] = ShapeParityDistances(t, metric, {2 * t.homeShape});
    }
    t.sectorDistance = SectorKeyDistances(t);
    BuildTwistSectorTables(t);
    size_t bytes = t.nextShape.size() * sizeof(t.nextShape[0]) + t.parityFlip.size() +
                   t.squareOfShape.size() + sizeof(t.squareMoves) + sizeof(t.sectorMoves) +
                   sizeof(t.pairSteps) + sizeof(t.revolveSteps);
    for (int m = 0; m < kMetrics; ++m) {
        bytes += t.toSquare[m].size() + t.toHome[m].size() + t.pairingDistance[m].size();
    }
    bytes += t.sectorDistance.size() + t.sectorTwists.size() + t.sectorTwistsAfterPair.size() +
             t.headRank.size() * sizeof(t.headRank[0]) + t.tailRank.size();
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
    std::vector<int> phase2{}; // in twists: pairs as 12u + d, revolves as kRevolveStep
    bool found = false;
    int best = 0;
    std::string bestKeys{};

    uint64_t endpointLimit =
        ~uint64_t{0}; // in twists: where phase 2 at this phase-1 solution stops
    // In twists: the position after each of phase 1's first moves (its keys end at
    // moveEnds), good up to depth `played`: phase-1 solutions share most of their moves, so
    // each is played on from where it parts from the one before.
    std::vector<SolverPosition> playedAt{};
    std::vector<size_t> moveEnds{};
    size_t played = 0;

    bool OutOfBudget() const { return found && nodes >= budget; }
    // Phase 1's move at `depth` (0 the first) has just been written.
    void NoteMove(int depth) {
        const size_t at = static_cast<size_t>(depth);
        if (moveEnds.size() < at + 2) {
            moveEnds.resize(at + 2);
            playedAt.resize(at + 2, start);
        }
        moveEnds[at + 1] = phase1.size();
        played = std::min(played, at);
    }
    bool OutOfEndpoint() const { return found && nodes >= std::min(budget, endpointLimit); }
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

// From a square shape, in keys: phase 2 walks the pairing home, phase 3 the sectors, key 5
// ends.
void FinishFromSquare(FastSearch& s, int square, const Arrangement& arrangement) {
    const TwoPhaseTables& t = s.t;
    const int m = MetricSlot(s.metric);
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
        for (int key : {0, 1, 3, 4}) {
            const SquareState next = SquareStateAfter(t, at, key);
            visit(std::string(1, static_cast<char>('1' + key)), 1, pairing(next), next);
        }
    });
    Order wedges = state.wedges;
    const auto sector = [&](const Order& order) {
        return static_cast<int>(t.sectorDistance[static_cast<size_t>(RankOfKindOrder(order))]);
    };
    WalkDown(s, wedges, sector(wedges), moves, [&](const Order& at, auto visit) {
        const Order revolved = Moved(at, t.sectorMoves[kSectorRevolve]);
        visit("3", 1, sector(revolved), revolved);
        for (int move = kUpperOn; move <= kBottomBack; ++move) {
            const Order next = Moved(at, t.sectorMoves[move]);
            visit(kSectorKeys[move], 3, sector(next), next);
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

constexpr int kRevolveStep = -1;

int TwistPairingDistance(const TwoPhaseTables& t, int square, const Order& pairing) {
    return t.pairingDistance[1][static_cast<size_t>(square * kKindOrders +
                                                    QuickRankOfOrder(t, pairing))];
}

std::string KeysOfStep(int step) {
    return step == kRevolveStep ? "3" : KeysOfPair(step / kSolverSlots, step % kSolverSlots);
}

// Phase 3's twists, the final pair home included, after phase 2 ended with a pair or not.
int TwistSectorCost(const TwoPhaseTables& t, const Order& wedges, bool afterPair) {
    const size_t node = static_cast<size_t>(QuickRankOfOrder(t, wedges));
    return afterPair ? t.sectorTwistsAfterPair[node] : t.sectorTwists[node] + 1;
}

// Phase 3's keys in twists, walked as TwistSectorCost counts them, each step the first
// move in a fixed order (a revolve, then pairs (3a,3b) by 12u + d) that leads one nearer.
std::string TwistSectorKeys(FastSearch& s, Order wedges, bool afterPair) {
    const TwoPhaseTables& t = s.t;
    const auto distance = [&](const Order& order) {
        return static_cast<int>(t.sectorTwists[static_cast<size_t>(RankOfKindOrder(order))]);
    };
    const auto& steps = t.pairSteps[kPairSquare];
    const auto keeps = [&](int pair) { return steps[pair].next == kPairSquare; };
    std::string keys;
    if (afterPair && distance(wedges) != 0) {
        // The pair (none at first) that merges with phase 2's last, then a revolve.
        const int goal = t.sectorTwistsAfterPair[static_cast<size_t>(RankOfKindOrder(wedges))] - 2;
        for (int pair = 0; pair < kPairs; ++pair) {
            if (pair != 0 && !keeps(pair)) {
                continue;
            }
            const Order moved = pair == 0 ? wedges : Moved(wedges, steps[pair].wedges);
            const Order revolved = Moved(moved, t.revolveSteps[kPairSquare].wedges);
            if (distance(revolved) == goal) {
                keys += (pair == 0 ? "" : KeysOfStep(pair)) + "3";
                wedges = revolved;
                break;
            }
        }
    }
    for (int left = distance(wedges); left > 0; --left) {
        ++s.nodes;
        const Order revolved = Moved(wedges, t.revolveSteps[kPairSquare].wedges);
        if (distance(revolved) == left - 1) {
            keys += "3";
            wedges = revolved;
            continue;
        }
        for (int pair = 1; pair < kPairs; ++pair) {
            const Order moved = Moved(wedges, steps[pair].wedges);
            if (keeps(pair) && distance(moved) == left - 1) {
                keys += KeysOfStep(pair);
                wedges = moved;
                break;
            }
        }
    }
    for (int pair = 1; pair < kPairs; ++pair) {
        if (steps[pair].next == 0 &&
            std::find(t.homeShapeWedges.begin(), t.homeShapeWedges.end(),
                      RankOfKindOrder(Moved(wedges, steps[pair].wedges))) !=
                t.homeShapeWedges.end()) {
            return keys + KeysOfStep(pair);
        }
    }
    return keys; // cannot happen: the table's orders at 0 are one pair from home
}

// The end of phase 2 in twists: phase 3's cost is a look-up, so every phase-2 solution is
// weighed; the keys are walked only for one that could beat the best.
void EndOfPairingTwists(FastSearch& s, int phase1Moves, const Order& wedges, bool afterPair) {
    const int estimate =
        phase1Moves + static_cast<int>(s.phase2.size()) + TwistSectorCost(s.t, wedges, afterPair);
    if (s.found && estimate >= s.best) {
        return;
    }
    std::string keys = s.phase1;
    for (int step : s.phase2) {
        keys += KeysOfStep(step);
    }
    const std::string sectorKeys = TwistSectorKeys(s, wedges, afterPair);
    const std::string solution = SimplifiedKeys(keys + sectorKeys);
    const int count = MovesOfKeys(solution, SolverMetric::Twist);
    if (!s.found || count < s.best) {
        s.found = true;
        s.best = count;
        s.bestKeys = solution;
    }
}

// Phase 2 in twists to exactly `left` more moves, pairs and revolves alternating: every
// solution of that length is ended by phase 3, until the budget is spent.
void PairingSearchTwists(FastSearch& s, int phase1Moves, int square, const Order& pairing,
                         const Order& wedges, int left, bool afterPair, bool afterRevolve) {
    ++s.nodes;
    if (left == 0) {
        EndOfPairingTwists(s, phase1Moves, wedges, afterPair);
        return;
    }
    if (s.OutOfEndpoint() ||
        (s.found && phase1Moves + static_cast<int>(s.phase2.size()) + left >= s.best)) {
        return;
    }
    const TwoPhaseTables& t = s.t;
    const auto tryStep = [&](const PairingStep& step, int code, bool pair) {
        Order next{};
        for (int place = 0; place < kKindBlocks; ++place) {
            next[place] = step.wedgesBack[pairing[step.kites[place]]];
        }
        if (TwistPairingDistance(t, step.next, next) > left - 1) {
            return;
        }
        s.phase2.push_back(code);
        PairingSearchTwists(s, phase1Moves, step.next, next, Moved(wedges, step.wedges), left - 1,
                            pair, !pair);
        s.phase2.pop_back();
    };
    if (!afterRevolve && t.revolveSteps[square].next >= 0) {
        tryStep(t.revolveSteps[square], kRevolveStep, false);
    }
    if (afterPair) {
        return;
    }
    // The pairs that land on the target come in sets that differ by a (3a,3b), which keeps
    // the pairing and which phase 3 weighs as merged with the last pair: of the last pairs
    // only those with u and d below 3 are tried.
    const int most = left == 1 ? 3 : kSolverSlots;
    for (int u = 0; u < most; ++u) {
        for (int d = u == 0 ? 1 : 0; d < most && !s.OutOfEndpoint(); ++d) {
            tryStep(t.pairSteps[square][kSolverSlots * u + d], kSolverSlots * u + d, true);
        }
    }
}

// At the end of a phase-1 solution in twists: phase 2 at its shortest and a little longer.
// After a pair phase 2 begins with a revolve: a pair would merge with it, which is another
// phase-1 solution of the same length.
void SolveSquareTwists(FastSearch& s, int shape, int phase1Moves, bool afterPair,
                       bool afterRevolve) {
    const TwoPhaseTables& t = s.t;
    // Only Q (phase 2's target) and the shape of key 1 keep to the square shapes by a revolve.
    if (afterPair && t.revolveSteps[t.squareOfShape[static_cast<size_t>(shape)]].next < 0) {
        return;
    }
    const size_t depth = static_cast<size_t>(phase1Moves);
    for (; s.played < depth; ++s.played) {
        SolverPosition next = s.playedAt[s.played];
        const size_t from = s.moveEnds[s.played];
        if (!PlayKeys(next, s.phase1.substr(from, s.moveEnds[s.played + 1] - from))) {
            return; // cannot happen: phase 1 plays only moves that its shapes allow
        }
        s.playedAt[s.played + 1] = next;
    }
    Arrangement arrangement;
    if (!ArrangementOf(s.playedAt[depth], arrangement) ||
        s.t.squareOfShape[static_cast<size_t>(arrangement.shape)] < 0) {
        return; // cannot happen: the phase-1 table leads here
    }
    const int square = t.squareOfShape[static_cast<size_t>(arrangement.shape)];
    const Order pairing = PairingOf(arrangement.wedges, arrangement.kites, t.partner);
    const int shortest = TwistPairingDistance(t, square, pairing);
    s.endpointLimit = s.nodes + static_cast<uint64_t>(shortest) + kPairingNodesPast;
    for (int extra = 0; extra <= kPairingExtra || (!s.found && extra <= kPairingExtraFirst);
         ++extra) {

        if (s.OutOfEndpoint() || (s.found && phase1Moves + shortest + extra >= s.best)) {
            return;
        }
        s.phase2.clear();
        PairingSearchTwists(s, phase1Moves, square, pairing, arrangement.wedges, shortest + extra,
                            afterPair, afterRevolve);
    }
}

// Phase 1's distance of a shape x parity in the metric.
int ToSquare(const FastSearch& s, int shape, int parity) {
    return s.t.toSquare[MetricSlot(s.metric)][static_cast<size_t>(2 * shape + parity)];
}

// Phase 1 in the key metric, to exactly `limit` keys, in the canonical key order. Phases 2
// and 3 walk to one pairing and then home, not by the shortest way, so phase-1 solutions
// that pass through their shapes and parities on the way are tried too.
void ShapeSearchKeys(FastSearch& s, int shape, int parity, int cost, int limit, KeyOrder order) {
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
        if (next < 0 || !order.Allows(key)) {
            continue;
        }
        s.phase1 += static_cast<char>('1' + key);
        ShapeSearchKeys(s, next, parity ^ (s.t.parityFlip[shape] >> key & 1), cost + 1, limit,
                        order.After(key));
        s.phase1.pop_back();
    }
}

// Phase 1 in the twist metric: pairs and revolves alternate. A node is counted when it is
// entered, so moves that the table rules out cost nothing.
void ShapeSearchTwists(FastSearch& s, int shape, int parity, int cost, int limit, bool afterPair,
                       bool afterRevolve) {
    ++s.nodes;
    if (cost == limit) {
        SolveSquareTwists(s, shape, cost, afterPair, afterRevolve);
        return;
    }
    const size_t size = s.phase1.size();
    const int revolved = s.t.nextShape[shape][kRevolve];
    if (!afterRevolve && revolved >= 0) {
        const int flipped = parity ^ (s.t.parityFlip[shape] >> kRevolve & 1);
        if (cost + 1 + ToSquare(s, revolved, flipped) <= limit) {
            s.phase1 += "3";
            s.NoteMove(cost);
            ShapeSearchTwists(s, revolved, flipped, cost + 1, limit, false, true);
            s.phase1.resize(size);
        }
    }
    if (afterPair) {
        return;
    }
    ForEachShapePair(s.t, shape, [&](int to, int flip, int u, int d) {
        if (s.OutOfBudget() || cost + 1 + ToSquare(s, to, parity ^ flip) > limit) {
            return;
        }
        s.phase1 += KeysOfPair(u, d);
        s.NoteMove(cost);
        ShapeSearchTwists(s, to, parity ^ flip, cost + 1, limit, true, false);
        s.phase1.resize(size);
    });
}

// The search of one position, which is not home, within `budget` nodes.
FastSearch SearchFrom(const TwoPhaseTables& t, const SolverPosition& position, SolverMetric metric,
                      uint64_t budget) {
    Arrangement arrangement;
    ArrangementOf(position, arrangement);
    const int m = MetricSlot(metric);
    FastSearch s{t, metric, position, budget};
    s.playedAt.assign(1, position);
    s.moveEnds.assign(1, 0);
    const int parity = ArrangementParity(arrangement);
    for (int limit = t.toSquare[m][static_cast<size_t>(2 * arrangement.shape + parity)];; ++limit) {
        if (s.found && (s.OutOfBudget() || limit >= s.best)) {
            break;
        }
        s.phase1.clear();
        if (metric == SolverMetric::Key) {
            ShapeSearchKeys(s, arrangement.shape, parity, 0, limit, KeyOrder{});
        } else {
            ShapeSearchTwists(s, arrangement.shape, parity, 0, limit, false, false);
        }
    }
    return s;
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
    if (metric == SolverMetric::Key) {
        const FastSearch s = SearchFrom(t, position, metric, budget);
        answer.moves = s.best;
        answer.keys = s.bestKeys;
        answer.nodes = s.nodes;
    } else {
        // In twists half the budget goes to the mirror image, whose stages are others; its
        // solution, mirrored, ends at home's image, and keys 2 and 5 merge with its last pair.
        // The two searches are apart, each with its own budget, so they run side by side
        // (where a second thread can start) with the same answer.
        std::optional<FastSearch> own;
        std::optional<FastSearch> image;
        std::atomic<int> next{0};
        RunOnThreads(2, [&] {
            for (int half = next++; half < 2; half = next++) {
                if (half == 0) {
                    own.emplace(SearchFrom(t, position, metric, (budget + 1) / 2));
                } else {
                    image.emplace(
                        SearchFrom(t, MirroredPosition(position), metric, budget / 2 + 1));
                }
            }
        });
        const std::string imageKeys =
            SimplifiedKeys(MirroredKeys(image->bestKeys) + kMirroredHomeBack);
        const int imageMoves = MovesOfKeys(imageKeys, metric);
        answer.moves = imageMoves < own->best ? imageMoves : own->best;
        answer.keys = imageMoves < own->best ? imageKeys : own->bestKeys;
        answer.nodes = own->nodes + image->nodes;
    }
    answer.notation = NotationOfKeys(answer.keys);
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
    reach.sectorOrdersReached = std::min(reached(t.sectorDistance), reached(t.sectorTwists));
    reach.shapeParitiesReached = std::min(reached(t.toHome[0]), reached(t.toHome[1]));
    const auto inQ = t.pairingDistance[0].begin() + kPairSquare * kKindOrders;
    reach.pairingsInPairSquare = static_cast<int>(
        std::count_if(inQ, inQ + kKindOrders, [](uint8_t e) { return e != kUnreached; }));
    reach.shapeParitiesToSquares = std::min(reached(t.toSquare[0]), reached(t.toSquare[1]));
    return reach;
}
