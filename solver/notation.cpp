// notation.cpp -- korvex-solve's form of the notation: tokens and keys as strings, read and
// written by the notation's core (solver/notation_core.h)
#include "solver/notation.h"

#include "solver/notation_core.h"

namespace {

// The length in bytes of the well-formed UTF-8 character at `at` (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when the byte there begins none.
size_t Utf8Length(const std::string& text, size_t at) {
    const auto byte = [&](size_t k) {
        return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned low = 0x80; // the range of the second byte, narrower after some leads
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t k = 2; k < length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// The code point of a well-formed UTF-8 character of `length` bytes.
unsigned CodePointAt(const std::string& text, size_t at, size_t length) {
    static const unsigned kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned code = static_cast<unsigned char>(text[at]) & kLeadMask[length];
    for (size_t k = 1; k < length; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    return code;
}

// Characters that a terminal would act on or that turn the direction of the text after
// them, so that a message would not show what the input holds.
bool IsHiddenCodePoint(unsigned code) {
    return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F) ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0x2028 || code == 0x2029;
}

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
        // The core names the token as it stands, which the page shows as text; a terminal
        // would act on control bytes, so korvex-solve quotes them.
        const std::string named =
            text.substr(static_cast<size_t>(reading.at), static_cast<size_t>(reading.length));
        const std::string safe = QuotedForMessage(named);
        const size_t at = error.find("'" + named + "'");
        if (safe != named && at != std::string::npos) {
            error.replace(at + 1, named.size(), safe);
        }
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

std::string QuotedForMessage(const std::string& text, size_t limit) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string quoted;
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++characters) {
        if (characters == limit) {
            return quoted + "...";
        }
        const size_t length = Utf8Length(text, at);
        const unsigned code = length == 0 ? 0x100 : CodePointAt(text, at, length);
        if (length == 0 || (length == 1 && IsHiddenCodePoint(code))) {
            const unsigned byte = static_cast<unsigned char>(text[at]);
            const char* named = byte == '\n'   ? "\\n"
                                : byte == '\t' ? "\\t"
                                : byte == '\r' ? "\\r"
                                               : nullptr;
            quoted += named ? std::string(named)
                            : std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
            ++at;
        } else if (IsHiddenCodePoint(code)) {
            quoted += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                quoted += kHex[(code >> shift) & 0xF];
            }
            at += length;
        } else {
            if (text[at] == '\'' || text[at] == '\\') {
                quoted += '\\';
            }
            quoted.append(text, at, length);
            at += length;
        }
    }
    return quoted;
}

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
