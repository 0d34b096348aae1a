// notation.cpp -- korvex-solve's form of the notation: tokens and keys as strings, read and
// written by the notation's core (solver/notation_core.h)
#include "solver/notation.h"

#include "solver/notation_core.h"

namespace {

// Moves of one token come one after another with the same start: one token again.
bool ReadInto(const std::string& text, bool keys, std::vector<MoveToken>& tokens,
              std::string& error) {
    tokens.clear();
    std::vector<ReadMove> moves(static_cast<size_t>(MostMovesOf(text.size())));
    const MoveReading reading =
        keys ? ReadKeyMoves(text, moves.data(), static_cast<int32_t>(moves.size()))
             : ReadNotationMoves(text, moves.data(), static_cast<int32_t>(moves.size()));
    if (reading.fault != ReadFault::None) {
        std::vector<char> message(static_cast<size_t>(reading.length) + 64);
        WriteReadFault(text, reading, message.data(), static_cast<int32_t>(message.size()));
        error = message.data();
        return false;
    }
    for (int32_t i = 0; i < reading.count; ++i) {
        const ReadMove& move = moves[static_cast<size_t>(i)];
        if (tokens.empty() || tokens.back().column != move.at + 1) {
            tokens.push_back(MoveToken{
                text.substr(static_cast<size_t>(move.at), static_cast<size_t>(move.length)),
                move.at + 1, ""});
        }
        tokens.back().keys += static_cast<char>('0' + move.code);
    }
    return true;
}

} // namespace

bool ReadKeys(const std::string& text, std::vector<MoveToken>& tokens, std::string& error) {
    return ReadInto(text, true, tokens, error);
}

bool ReadNotation(const std::string& text, std::vector<MoveToken>& tokens, std::string& error) {
    return ReadInto(text, false, tokens, error);
}

bool PlayTokens(SolverPosition& position, const std::vector<MoveToken>& tokens,
                std::string& error) {
    for (const MoveToken& token : tokens) {
        for (char key : token.keys) {
            const SolverPosition before = position;
            if (!ApplyKeyMove(position, key - '1')) {
                char message[160];
                const int32_t length = WriteRefusedRevolve(token.text, token.column - 1, before,
                                                           message, sizeof message);
                error.assign(message, static_cast<size_t>(length));
                return false;
            }
        }
    }
    return true;
}

std::string KeysOfPair(int u, int d) {
    int8_t codes[kMostPairMoves];
    const int32_t count = CodesOfPair(u, d, codes);
    std::string keys;
    for (int32_t i = 0; i < count; ++i) {
        keys += static_cast<char>('0' + codes[i]);
    }
    return keys;
}

std::string NotationOfKeys(const std::string& keys) {
    std::vector<int8_t> codes;
    for (char key : keys) {
        codes.push_back(static_cast<int8_t>(key - '0'));
    }
    OpenPair open;
    std::vector<char> text(static_cast<size_t>(NotationRoom(static_cast<int32_t>(codes.size()))));
    const int32_t length =
        WriteNotation(open, codes.data(), static_cast<int32_t>(codes.size()), true, text.data());
    return std::string(text.data(), static_cast<size_t>(length));
}
