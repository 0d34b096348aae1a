// notation.cpp -- the parser and printer of keys and pairs
#include "solver/notation.h"

#include <cctype>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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

// One character as the user sees it: a UTF-8 character, or a byte that begins none.
size_t CharacterLength(const std::string& text, size_t at) {
    const size_t length = Utf8Length(text, at);
    return length == 0 ? 1 : length;
}

// The text of a bad token: from `at` to the next blank.
std::string TokenAt(const std::string& text, size_t at) {
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    return text.substr(at, end - at);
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

// Reads an optionally signed number of at most two digits at `at`.
bool ReadTwelfths(const std::string& text, size_t& at, int& value) {
    int sign = 1;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        sign = text[at] == '-' ? -1 : 1;
        ++at;
    }
    const size_t first = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) &&
           at - first < 2) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    value *= sign;
    return at > first;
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

int ReducedTwelfths(int twelfths) {
    int reduced = ((twelfths % kSolverSlots) + kSolverSlots) % kSolverSlots;
    return reduced > kSolverSlots / 2 ? reduced - kSolverSlots : reduced;
}

std::string KeysOfPair(int u, int d) {
    u = ReducedTwelfths(u);
    d = ReducedTwelfths(d);
    std::string keys;
    keys.append(static_cast<size_t>(u < 0 ? -u : u), u < 0 ? '1' : '2');
    keys.append(static_cast<size_t>(d < 0 ? -d : d), d < 0 ? '5' : '4');
    return keys;
}

bool ReadKeys(const std::string& text, std::vector<MoveToken>& tokens, std::string& error) {
    tokens.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            continue;
        }
        if (c < '1' || c > '5') {
            error = "unknown key '" + QuotedForMessage(text.substr(i, CharacterLength(text, i))) +
                    "' at character " + std::to_string(i + 1) + " (keys are 1 to 5)";
            return false;
        }
        tokens.push_back(MoveToken{std::string(1, c), static_cast<int>(i + 1), std::string(1, c)});
    }
    return true;
}

bool ReadNotation(const std::string& text, std::vector<MoveToken>& tokens, std::string& error) {
    tokens.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        if (text[i] == '/') {
            tokens.push_back(MoveToken{"/", static_cast<int>(i + 1), "3"});
            ++i;
            continue;
        }
        int u = 0;
        int d = 0;
        bool good = text[i] == '(';
        i += good ? 1 : 0;
        good = good && ReadTwelfths(text, i, u) && i < text.size() && text[i++] == ',';
        good = good && ReadTwelfths(text, i, d) && i < text.size() && text[i++] == ')';
        if (!good) {
            error = "unknown token '" + QuotedForMessage(TokenAt(text, start)) + "' at character " +
                    std::to_string(start + 1) + " (tokens are (u,d) and /)";
            return false;
        }
        tokens.push_back(MoveToken{text.substr(start, i - start), static_cast<int>(start + 1),
                                   KeysOfPair(u, d)});
    }
    return true;
}

bool PlayTokens(SolverPosition& position, const std::vector<MoveToken>& tokens,
                std::string& error) {
    for (const MoveToken& token : tokens) {
        for (char key : token.keys) {
            if (!ApplyKeyMove(position, key - '1')) {
                error = "the revolve '" + QuotedForMessage(token.text) + "' at character " +
                        std::to_string(token.column) + " is refused: a kite lies across the cut";
                return false;
            }
        }
    }
    return true;
}

std::string NotationOfKeys(const std::string& keys) {
    std::string notation;
    int u = 0;
    int d = 0;
    auto flush = [&] {
        u = ReducedTwelfths(u);
        d = ReducedTwelfths(d);
        if (u != 0 || d != 0) {
            notation += "(" + std::to_string(u) + "," + std::to_string(d) + ")";
        }
        u = 0;
        d = 0;
    };
    for (char key : keys) {
        switch (key) {
        case '1': --u; break;
        case '2': ++u; break;
        case '4': ++d; break;
        case '5': --d; break;
        case '3':
            flush();
            notation += "/";
            break;
        default: break;
        }
    }
    flush();
    return notation;
}
