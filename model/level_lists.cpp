// level_lists.cpp -- building and printing the per-layer lists
#include <cstdio>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/num_lists.h"

NumLists::NumLists() {
    for (int level = 0; level < kLevels; ++level) {
        for (int i = 0; i < kListLength; ++i) {
            No[level][i] = -1;
            Type[level][i] = -1;
            NoAll[level][i] = -1;
        }
    }
}

// NoAll past the end keeps what it held: entries a build does not reach are never read.
void NumLists::MakeNumLists() {
    for (int level = 0; level < kLevels; ++level) {
        for (int i = 0; i < kListLength; ++i) {
            No[level][i] = -1;
            Type[level][i] = -1;
        }
    }
    // Slot order; blocks sharing a slot follow table order.
    for (int level = 0; level < kLevels; ++level) {
        int n = 0;
        for (int slot = 0; slot < kSlotsPerLayer; ++slot) {
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kColumns; ++column) {
                    CubeBlock& block = Blocks[row][column];
                    if (block.Level != level || block.AnglePosition != slot || n == kListLength) {
                        continue; // a layer never holds more than ten blocks
                    }
                    block.AngleNumber = n;
                    No[level][n] = block.No;
                    Type[level][n] = block.Type;
                    NoAll[level][n] = block.NoAll;
                    ++n;
                }
            }
        }
    }
}

namespace {

enum class ListField { NoAll, Level, AnglePosition, NoAndKind, Kind };

// One line: the label, level 0's entries, " | ", level 1's entries. An entry list stops
// at the first empty position, before anything of that entry is looked up.
void PrintListLine(const NumLists& lists, const char* label, ListField field) {
    std::printf("%s", label);
    for (int level = 0; level < kLevels; ++level) {
        if (level == 1) {
            std::printf(" | ");
        }
        for (int i = 0; i < kListLength; ++i) {
            const bool empty =
                (field == ListField::Kind) ? lists.Type[level][i] == -1 : lists.No[level][i] == -1;
            if (empty) {
                break;
            }
            switch (field) {
            case ListField::NoAll: std::printf("%2d ", lists.NoAll[level][i]); break;
            case ListField::Level:
                std::printf("%2d ", Blocks[lists.Type[level][i]][lists.No[level][i]].Level);
                break;
            case ListField::AnglePosition:
                std::printf("%2d ", Blocks[lists.Type[level][i]][lists.No[level][i]].AnglePosition);
                break;
            case ListField::NoAndKind:
                std::printf("%d", lists.No[level][i]);
                std::printf("%d ", lists.Type[level][i] + 1);
                break;
            case ListField::Kind: std::printf("%d ", lists.Type[level][i] + 1); break;
            }
        }
    }
    std::printf("\n");
}

} // namespace

void NumLists::PrintNumLists() const {
    if (!KeyMessages) {
        return;
    }
    PrintListLine(*this, "PrintNumLists: [No(All)]  ", ListField::NoAll);
    PrintListLine(*this, "PrintNumLists: [ Level ]  ", ListField::Level);
    PrintListLine(*this, "PrintNumLists: [No(    )] ", ListField::AnglePosition);
    PrintListLine(*this, "PrintNumLists: [No(Type)] ", ListField::NoAndKind);
    PrintListLine(*this, "PrintNumLists: [Type] ", ListField::Kind);
}
