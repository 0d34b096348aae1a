// notation.cpp -- the parser and printer of keys and pairs
#include "solver/notation.h"

#include <cctype>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text of a bad token: from `at` to the next blank.
std::string TokenAt(const std::string& text, size_t at) {
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    return text.substr(at, end - at);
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
            error = "unknown key '" + std::string(1, c) + "' at character " +
                    std::to_string(i + 1) + " (keys are 1 to 5)";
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
            error = "unknown token '" + TokenAt(text, start) + "' at character " +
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
                error = "the revolve '" + token.text + "' at character " +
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
