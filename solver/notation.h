// notation.h -- reading and writing moves as keys and in the notation, with strings
//
// korvex-solve's form of the notation's core (solver/notation_core.h, which says what the
// notation is): tokens and keys as strings. Key 1 is (-1,0), key 2 (1,0), key 4 (0,1),
// key 5 (0,-1).
#pragma once

#include <string>
#include <vector>

#include "solver/notation_core.h"
#include "solver/position.h"

// One move as read: its text, where it began (1-based character), and its keys.
struct MoveToken {
    std::string text;
    int column = 0;
    std::string keys;
};

// Reads keys 1..5 (blanks ignored) or the notation; false with `error` naming the
// offending token (quoted as QuotedForMessage does) and the character it begins at.
bool ReadKeys(const std::string& text, std::vector<MoveToken>& tokens, std::string& error);
bool ReadNotation(const std::string& text, std::vector<MoveToken>& tokens, std::string& error);

// Plays the tokens from `position`; false with `error` naming a revolve that is refused.
bool PlayTokens(SolverPosition& position, const std::vector<MoveToken>& tokens, std::string& error);

// `text` fit to stand between quotes in a one-line message: whole UTF-8 characters kept,
// control characters, bytes that are no UTF-8 and the quote itself escaped (\n, \x01,
// \', \u202E for a character that turns the direction of text), and anything after
// `limit` characters cut, with "..." in its place.
std::string QuotedForMessage(const std::string& text, size_t limit = 40);

// The keys of the pair (u,d), upper layer first.
std::string KeysOfPair(int u, int d);
// Keys written in the notation (turns between revolves summed into one pair).
std::string NotationOfKeys(const std::string& keys);
