// solver_symmetry_test.cpp -- which symmetries of the geometry keep the keys, where they
// send home, and what they do to the three splits of the blocks
//
// A symmetry of the two layers of twelve slots (48 of them: turns of the whole puzzle
// about its axis, mirrors in vertical planes through the axis, each with or without the
// top-bottom mirror) acts on the solver's block lists; the blocks keep their names. It
// keeps the keys when, conjugated by it, every key is a key, refused where that key is.
// The splits are the three two-class partitions of the blocks that a pruning table of
// the optimal search may read: the one-colour program's sets, and the two halves of home
// by the two planes through the axis along its block boundaries: the cut plane (the right
// half, slots 0..5) and the plane through the revolve's axis (slots 3..8). The reset
// colours the side facing bearing 15 red, 105 pink, 195 yellow and 285 blue, the wedge of
// slot 3q with the q-th and the kite after it with the q-th and the next, so the halves are
// the blocks by side colour: red and pink wedges with the kites that show pink against
// yellow and blue wedges with the kites that show blue; pink and yellow wedges with the
// kites that show yellow against blue and red wedges with the kites that show red.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/colour_position.h"
#include "solver/position.h"
#include "solver/position_index.h"
#include "solver/solver.h"

namespace {

// Slot s goes to s + turn, or, for a mirror, to turn - 1 - s; `flip` swaps the layers.
struct Symmetry {
    bool flip;
    bool mirror;
    int turn;
};

int Wrap(int slot) { return (slot % kSolverSlots + kSolverSlots) % kSolverSlots; }

SolverPosition Apply(const Symmetry& g, SolverPosition position) {
    for (PlacedBlock& block : position.blocks) {
        block.layer = static_cast<int8_t>(g.flip ? 1 - block.layer : block.layer);
        block.start = static_cast<int8_t>(
            Wrap(g.mirror ? g.turn - block.start - block.width : block.start + g.turn));
    }
    return position;
}

Symmetry Inverse(const Symmetry& g) {
    return Symmetry{g.flip, g.mirror, g.mirror ? g.turn : Wrap(-g.turn)};
}

std::vector<Symmetry> AllSymmetries() {
    std::vector<Symmetry> all;
    for (bool flip : {false, true}) {
        for (bool mirror : {false, true}) {
            for (int turn = 0; turn < kSolverSlots; ++turn) {
                all.push_back(Symmetry{flip, mirror, turn});
            }
        }
    }
    return all;
}

// Home, and positions a random walk of keys away, so that every key is refused in some.
std::vector<SolverPosition> Witnesses() {
    std::vector<SolverPosition> positions{HomePosition()};
    SeedRandomNumbers(48);
    for (int i = 0; i < 300; ++i) {
        SolverPosition position = HomePosition();
        for (int k = DrawRandomNumber() % 40; k > 0; --k) {
            ApplyKeyMove(position, DrawRandomNumber() % kKeyMoves);
        }
        positions.push_back(position);
    }
    return positions;
}

// For each key 1..5, the key it becomes conjugated by g ('-' when none), as a text.
std::string KeyMap(const Symmetry& g, const std::vector<SolverPosition>& witnesses) {
    std::string map;
    for (int move = 0; move < kKeyMoves; ++move) {
        char image = '-';
        for (int other = 0; other < kKeyMoves && image == '-'; ++other) {
            bool same = true;
            for (const SolverPosition& position : witnesses) {
                SolverPosition conjugated = Apply(Inverse(g), position);
                const bool played = ApplyKeyMove(conjugated, move);
                SolverPosition direct = position;
                const bool allowed = ApplyKeyMove(direct, other);
                same = same && played == allowed &&
                       (!played || PositionText(Apply(g, conjugated)) == PositionText(direct));
            }
            image = same ? static_cast<char>('1' + other) : '-';
        }
        map += image;
    }
    return map;
}

// Home with the upper layer's bearings raised by `upper` slots and the bottom's by `bottom`.
SolverPosition TurnedHome(int upper, int bottom) {
    SolverPosition home = HomePosition();
    for (PlacedBlock& block : home.blocks) {
        block.start = static_cast<int8_t>(Wrap(block.start + (block.layer == 0 ? upper : bottom)));
    }
    return home;
}

// The layer turns (upper, bottom) of home whose shape g's image of home has.
std::vector<std::array<int, 2>> Landings(const Symmetry& g) {
    std::vector<std::array<int, 2>> landings;
    for (int upper = 0; upper < kSolverSlots; ++upper) {
        for (int bottom = 0; bottom < kSolverSlots; ++bottom) {
            if (StartMasks(Apply(g, HomePosition())) == StartMasks(TurnedHome(upper, bottom))) {
                landings.push_back({upper, bottom});
            }
        }
    }
    return landings;
}

// The three splits by block name (the wedge or kite of column c stands at home in layer
// c / 4, in the quarter of slots 3q..3q + 2 with q = c % 4).
enum Split { kSets, kCutHalves, kAxisHalves, kSplits };
const char* const kSplitNames[kSplits] = {"sets", "cut", "axis"};

int ClassOf(Split split, int block) {
    const int column = block % 8;
    const int quarter = column % 4;
    switch (split) {
    case kSets: return column < 4 ? 0 : 1;
    case kCutHalves: return quarter <= 1 ? 0 : 1;
    default: return quarter == 1 || quarter == 2 ? 0 : 1;
    }
}

// Where g takes `split` seen at home, compared with home turned by `landing`: each block
// carried by g lands where a block of the turned home stands; the split lands on `onto` as
// it is ("kept"), with its classes swapped ("swapped"), or not at all ("").
std::string SplitImage(const Symmetry& g, Split split, Split onto, std::array<int, 2> landing) {
    const SolverPosition image = Apply(g, HomePosition());
    const SolverPosition turned = TurnedHome(landing[0], landing[1]);
    int same = 0;
    int swapped = 0;
    for (const PlacedBlock& moved : image.blocks) {
        for (const PlacedBlock& there : turned.blocks) {
            if (there.layer == moved.layer && there.start == moved.start &&
                there.width == moved.width) {
                const bool equal = ClassOf(split, moved.block) == ClassOf(onto, there.block);
                same += equal ? 1 : 0;
                swapped += equal ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(same + swapped, kSolverBlocks);
    return same == kSolverBlocks ? "kept" : swapped == kSolverBlocks ? "swapped" : "";
}

// The splits of home turned by `landing` that g takes `split` onto: "onto:how", joined.
std::string SplitImages(const Symmetry& g, Split split, std::array<int, 2> landing) {
    std::string images;
    for (int onto = 0; onto < kSplits; ++onto) {
        const std::string how = SplitImage(g, split, static_cast<Split>(onto), landing);
        if (!how.empty()) {
            images += std::string(images.empty() ? "" : " ") + kSplitNames[onto] + ":" + how;
        }
    }
    return images;
}

} // namespace

// The four symmetries that keep the revolve's half and its axis (the identity, the mirror
// in the vertical plane through the revolve's axis, the top-bottom mirror, and the half
// turn about the revolve's axis) keep the keys; the mirror in the cut plane itself and the
// turns of the whole puzzle keep the layer turns but send the revolve to no key, and
// nothing else keeps all five.
TEST(SolverSymmetry, OnlyTheSymmetriesOfTheRevolveKeepTheKeys) {
    const std::vector<SolverPosition> witnesses = Witnesses();
    int refused = 0;
    for (const SolverPosition& position : witnesses) {
        SolverPosition revolved = position;
        refused += ApplyKeyMove(revolved, 2) ? 0 : 1;
    }
    ASSERT_GT(refused, 30); // the witnesses try the refusal too
    const struct {
        const char* name;
        Symmetry g;
        const char* keys;
    } cases[] = {
        {"identity", {false, false, 0}, "12345"},
        {"mirror through the revolve's axis", {false, true, 6}, "21354"},
        {"top-bottom mirror", {true, false, 0}, "45312"},
        {"half turn about the revolve's axis", {true, true, 6}, "54321"},
        {"mirror in the cut plane", {false, true, 0}, "21-54"},
        {"quarter turn about the axis", {false, false, 3}, "12-45"},
        {"one slot's turn about the axis", {false, false, 1}, "12-45"},
        {"half turn about the cut's line", {true, true, 0}, "54-21"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyMap(c.g, witnesses), c.keys) << c.name;
    }
    int keepingAll = 0;
    for (const Symmetry& g : AllSymmetries()) {
        const std::string keys = KeyMap(g, witnesses);
        keepingAll += keys.find('-') == std::string::npos ? 1 : 0;
        EXPECT_EQ(keys.find('-') == std::string::npos, g.turn == (g.mirror ? 6 : 0))
            << g.flip << g.mirror << g.turn << " " << keys;
    }
    EXPECT_EQ(keepingAll, 4);
}

// Where those four send home, and the splits with it. The top-bottom mirror keeps home's
// shape and maps each split onto itself (the sets with their classes swapped). The mirror
// through the revolve's axis and the half turn about it give home's shape turned back by
// one slot in both layers (or by 2, 5, ...: a layer turned by three looks the same); they
// keep the sets (the half turn swapping them), but they reverse every three-slot sector,
// kite before wedge, so no wedge lands in the quarter of its kite: neither half-split
// lands on any split of any turned home. The quarter turn of the whole puzzle keeps home
// and exchanges the two halves, but it keeps no revolve: no symmetry of the keys makes one
// half-split the image of the other.
TEST(SolverSymmetry, OnlyTheTopBottomMirrorKeepsHomeAndItsSplits) {
    auto turnsModThree = [](const Symmetry& g) {
        std::string turns;
        for (const std::array<int, 2>& landing : Landings(g)) {
            const std::string pair =
                std::to_string(landing[0] % 3) + "," + std::to_string(landing[1] % 3);
            if (turns.find(pair) == std::string::npos) {
                turns += pair;
            }
        }
        return turns;
    };
    const Symmetry identity{false, false, 0};
    const Symmetry mirror{false, true, 6};
    const Symmetry topBottom{true, false, 0};
    const Symmetry halfTurn{true, true, 6};
    const Symmetry quarter{false, false, 3};
    EXPECT_EQ(turnsModThree(identity), "0,0");
    EXPECT_EQ(turnsModThree(topBottom), "0,0");
    EXPECT_EQ(turnsModThree(mirror), "2,2");
    EXPECT_EQ(turnsModThree(halfTurn), "2,2");
    EXPECT_EQ(Landings(mirror).size(), 16u);

    // As one-colour positions: the top-bottom mirror's image is home once the sets are
    // swapped; the mirror's is home after keys 1 and 4, the half turn's that with the sets
    // swapped.
    auto swapSets = [](SolverPosition position) {
        for (PlacedBlock& block : position.blocks) {
            block.upperSet = !block.upperSet;
        }
        return position;
    };
    SolverPosition back = HomePosition();
    ApplyKeyMove(back, 0);
    ApplyKeyMove(back, 3);
    const uint32_t home = PositionIndexOf(HomePosition());
    EXPECT_NE(PositionIndexOf(Apply(topBottom, HomePosition())), home);
    EXPECT_EQ(PositionIndexOf(swapSets(Apply(topBottom, HomePosition()))), home);
    EXPECT_EQ(PositionIndexOf(Apply(mirror, HomePosition())), PositionIndexOf(back));
    EXPECT_NE(PositionIndexOf(Apply(mirror, HomePosition())), home);
    EXPECT_EQ(PositionIndexOf(swapSets(Apply(halfTurn, HomePosition()))), PositionIndexOf(back));
    EXPECT_TRUE(IsColourHome(Apply(quarter, HomePosition())));
    EXPECT_FALSE(IsColourHome(Apply(topBottom, HomePosition())));

    const struct {
        const char* name;
        Symmetry g;
        Split split;
        const char* images; // on home itself
    } cases[] = {
        {"identity", identity, kSets, "sets:kept"},
        {"identity", identity, kCutHalves, "cut:kept"},
        {"identity", identity, kAxisHalves, "axis:kept"},
        {"top-bottom", topBottom, kSets, "sets:swapped"},
        {"top-bottom", topBottom, kCutHalves, "cut:kept"},
        {"top-bottom", topBottom, kAxisHalves, "axis:kept"},
        {"quarter turn", quarter, kSets, "sets:kept"},
        {"quarter turn", quarter, kCutHalves, "axis:kept"},
        {"quarter turn", quarter, kAxisHalves, "cut:swapped"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitImages(c.g, c.split, {0, 0}), c.images)
            << c.name << " " << kSplitNames[c.split];
    }
    // The mirror and the half turn: the sets land on the sets at every landing, the halves
    // nowhere.
    for (const Symmetry& g : {mirror, halfTurn}) {
        for (const std::array<int, 2>& landing : Landings(g)) {
            SCOPED_TRACE(std::to_string(landing[0]) + "," + std::to_string(landing[1]));
            EXPECT_EQ(SplitImages(g, kSets, landing), g.flip ? "sets:swapped" : "sets:kept");
            EXPECT_EQ(SplitImages(g, kCutHalves, landing), "");
            EXPECT_EQ(SplitImages(g, kAxisHalves, landing), "");
        }
    }
}

// What the top-bottom mirror allows a table: a one-colour position and its mirror image
// with the sets swapped are equally far from home, in both metrics, and so are the four
// homes of four colours and their images with the upper and bottom columns traded. The
// mirror through the revolve's axis keeps no distance: it takes home two keys away.
TEST(SolverSymmetry, TheTopBottomMirrorKeepsEveryDistance) {
    const Symmetry topBottom{true, false, 0};
    auto mirrored = [&](const SolverPosition& position) {
        SolverPosition image = Apply(topBottom, position);
        for (PlacedBlock& block : image.blocks) {
            block.upperSet = !block.upperSet;
            if (block.block >= 0) {
                block.block = static_cast<int8_t>(block.block ^ 4); // column c and c + 4
            }
        }
        return image;
    };
    for (SolverMetric metric : {SolverMetric::Key, SolverMetric::Twist}) {
        const DistanceTable& table = GetDistanceTable(metric);
        SeedRandomNumbers(metric == SolverMetric::Key ? 7 : 8);
        int differing = 0;
        for (int i = 0; i < 2000; ++i) {
            const uint32_t index = static_cast<uint32_t>(DrawRandomNumber()) % kPositionCount;
            const SolverPosition position = PositionAt(index);
            const uint32_t image = PositionIndexOf(mirrored(position));
            EXPECT_EQ(DistanceOf(table, image), DistanceOf(table, index)) << index;
            differing += image != index ? 1 : 0;
        }
        EXPECT_GT(differing, 1900); // the images are other positions
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
        EXPECT_TRUE(IsColourHome(mirrored(ColourHomePosition(quarter)))) << quarter;
    }
    const DistanceTable& keys = GetDistanceTable(SolverMetric::Key);
    EXPECT_EQ(DistanceOf(keys, PositionIndexOf(Apply(Symmetry{false, true, 6}, HomePosition()))),
              2);
}
