// notation_core.cpp -- the reader and writer of the notation and of keys, on plain arrays
#include "solver/notation_core.h"

#include "moves/move_table.h"

namespace {

// Turns notation or key text into move codes that remember where their tokens stood, plays those
// codes on a position, and writes codes and failures back as text into the caller's buffers. Both
// readers append through MoveWriter, which enforces the capacity, and describe a bad token through
// Refuse. CodesOfPair expands a pair into single steps and WriteNotation sums steps back into
// pairs; both use ReducedTwelfths, so they agree on the range. When PlayReadMoves stops at a
// refused revolve, the position it leaves is the one WriteRefusedRevolve has to be given.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The bytes that continue a character of UTF-8: a character is never named in halves.
bool ContinuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// The code whose row steps the pair by +-1 in u (upper) or d: the notation's own keys.
constexpr int8_t CodeOfStep(bool upper, int32_t sign) {
    for (const MoveRow& row : kMoveRows) {
        if (row.layer != MoveLayer::Half && (upper ? row.u : row.d) == sign) {
            return static_cast<int8_t>(row.code);
        }
    }
    // No row fits. Zero is the failure value that the assertion below tests for.
    return 0;
}
// Checked while compiling, so that CodesOfPair can store what CodeOfStep returns without testing
// it.
static_assert(CodeOfStep(true, -1) != 0 && CodeOfStep(true, 1) != 0 && CodeOfStep(false, -1) != 0 &&
                  CodeOfStep(false, 1) != 0,
              "the move table steps each layer's pair both ways");

// The end of the text named by a fault found at `at`: the character there taken in, short
// of a blank or the end.
size_t NamedEnd(std::string_view text, size_t at) {
    // A blank is left out of the named text: "(1, 0)" fails at its blank and is named as "(1,".
    if (at >= text.size() || IsBlank(text[at])) {
        return at;
    }
    ++at;
    while (at < text.size() && ContinuesCharacter(text[at])) {
        ++at;
    }
    return at;
}

// Reads an optionally signed number of one or two digits at `at`; false with `at` on the
// character that does not fit.
bool ReadTwelfths(std::string_view text, size_t& at, int32_t& value) {
    // Stopping after two digits keeps the value within -99..99. In "(123,0)" the 12 is read here,
    // and the caller's search for a comma then fails on the 3, naming "(123".
    int32_t sign = 1;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        sign = text[at] == '-' ? -1 : 1;
        ++at;
    }
    // A sign with no digit after it is refused too, with `at` already past the sign.
    if (at >= text.size() || !IsDigit(text[at])) {
        return false;
    }
    value = text[at++] - '0';
    if (at < text.size() && IsDigit(text[at])) {
        value = value * 10 + (text[at++] - '0');
    }
    value *= sign;
    return true;
}

// Moves `at` only on a match, so after a failed chain of calls it still points at the character
// that did not fit.
bool Expect(std::string_view text, size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

// Counts directly in the caller's MoveReading, so a reader whose Add fails can return its reading
// as it stands, fault included.
struct MoveWriter {
    ReadMove* moves;
    int32_t capacity;
    MoveReading& reading;

    bool Add(int8_t code, size_t at, size_t length) {
        // The count stays equal to the capacity here, and WriteReadFault prints it as the limit.
        // Moves already stored remain in the array.
        if (reading.count == capacity) {
            reading.fault = ReadFault::TooManyMoves;
            return false;
        }
        moves[reading.count++] =
            ReadMove{static_cast<int32_t>(at), static_cast<int32_t>(length), code};
        return true;
    }
};

// Works on a copy of the reading, so the count of moves read before the fault survives. The
// readers skip blanks before a token starts, so the named length is at least one.
MoveReading Refuse(MoveReading reading, ReadFault fault, std::string_view text, size_t start,
                   size_t failed) {
    reading.fault = fault;
    reading.at = static_cast<int32_t>(start);
    reading.length = static_cast<int32_t>(NamedEnd(text, failed) - start);
    return reading;
}

// Appends to a NUL-terminated text of `capacity` bytes, cutting it short.
struct TextWriter {
    char* out;
    int32_t capacity;
    int32_t length = 0;

    void Add(std::string_view part) {
        for (char c : part) {
            // One byte is kept back for the NUL: a capacity of 10 stores at most 9 characters.
            // Bytes that do not fit are dropped and not counted in `length`.
            if (length + 1 < capacity) {
                out[length++] = c;
            }
        }
        if (capacity > 0) {
            out[length] = '\0';
        }
    }
    void AddNumber(int32_t value) {
        char digits[12];
        int n = 0;
        const bool negative = value < 0;
        // Negated as unsigned, because the lowest int32_t has no positive counterpart and negating
        // it as signed would overflow.
        uint32_t rest = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        // Digits come out lowest first and are written in reverse below. The body runs once even
        // for zero, giving "0"; ten digits and a sign fit the array.
        do {
            digits[n++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative) {
            digits[n++] = '-';
        }
        while (n > 0) {
            const char c = digits[--n];
            Add(std::string_view(&c, 1));
        }
    }
};

} // namespace

int32_t ReducedTwelfths(int32_t twelfths) {
    // C++ keeps the sign of the dividend in %, so a turn is added before the second %. Thus -7
    // becomes 5, -6 becomes 6, and 7 becomes 7 here and -5 on the next line.
    const int32_t reduced = ((twelfths % kSolverSlots) + kSolverSlots) % kSolverSlots;
    return reduced > kSolverSlots / 2 ? reduced - kSolverSlots : reduced;
}

// `codes` needs room for kMostPairMoves entries, six steps for each layer at worst. The pair
// (-2,1) gives codes 1, 1, 4, and (12,0) gives none.
int32_t CodesOfPair(int32_t u, int32_t d, int8_t* codes) {
    u = ReducedTwelfths(u);
    d = ReducedTwelfths(d);
    int32_t n = 0;
    for (int32_t i = 0; i < (u < 0 ? -u : u); ++i) {
        codes[n++] = CodeOfStep(true, u < 0 ? -1 : 1);
    }
    for (int32_t i = 0; i < (d < 0 ? -d : d); ++i) {
        codes[n++] = CodeOfStep(false, d < 0 ? -1 : 1);
    }
    return n;
}

MoveReading ReadNotationMoves(std::string_view text, ReadMove* moves, int32_t capacity) {
    MoveReading reading;
    MoveWriter writer{moves, capacity, reading};
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        if (text[i] == '/') {
            if (!writer.Add(MoveCode::Revolve, start, 1)) {
                return reading;
            }
            ++i;
            continue;
        }
        int32_t u = 0;
        int32_t d = 0;
        // The || chain stops at the first part that does not fit, leaving `i` there for Refuse
        // while `start` still marks the opening of the token.
        if (!Expect(text, i, '(') || !ReadTwelfths(text, i, u) || !Expect(text, i, ',') ||
            !ReadTwelfths(text, i, d) || !Expect(text, i, ')')) {
            return Refuse(reading, ReadFault::UnknownToken, text, start, i);
        }
        int8_t codes[kMostPairMoves];
        const int32_t count = CodesOfPair(u, d, codes);
        for (int32_t k = 0; k < count; ++k) {
            // Each step of a pair carries the whole token's place and length, so a message about
            // any of them can quote the pair. If the capacity runs out midway, the steps already
            // stored stay.
            if (!writer.Add(codes[k], start, i - start)) {
                return reading;
            }
        }
    }
    return reading;
}

MoveReading ReadKeyMoves(std::string_view text, ReadMove* moves, int32_t capacity) {
    MoveReading reading;
    MoveWriter writer{moves, capacity, reading};
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsBlank(text[i])) {
            continue;
        }
        const int32_t code = text[i] - '0';
        if (!IsMoveCode(code)) {
            return Refuse(reading, ReadFault::UnknownKey, text, i, i);
        }
        if (!writer.Add(static_cast<int8_t>(code), i, 1)) {
            return reading;
        }
    }
    return reading;
}

int32_t PlayReadMoves(SolverPosition& position, const ReadMove* moves, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // Key moves are numbered from 0 and codes from 1. Moves made before a refusal are not
        // undone.
        if (!ApplyKeyMove(position, moves[i].code - 1)) {
            return i;
        }
    }
    return -1;
}

int32_t WriteReadFault(std::string_view text, const MoveReading& reading, char* out,
                       int32_t capacity) {
    TextWriter message{out, capacity};
    // Terminates the buffer at once, so that a reading without a fault yields an empty string
    // instead of whatever `out` held.
    message.Add("");
    // Not substr, which may throw: the page's program carries no exceptions.
    const std::string_view named(text.data() + reading.at, static_cast<size_t>(reading.length));
    switch (reading.fault) {
    case ReadFault::None: break;
    case ReadFault::UnknownToken:
    case ReadFault::UnknownKey:
        message.Add(reading.fault == ReadFault::UnknownKey ? "unknown key '" : "unknown token '");
        message.Add(named);
        message.Add("' at character ");
        message.AddNumber(reading.at + 1);
        message.Add(reading.fault == ReadFault::UnknownKey ? " (keys are 1 to 5)"
                                                           : " (tokens are (u,d) and /)");
        break;
    case ReadFault::TooManyMoves:
        message.Add("more than ");
        message.AddNumber(reading.count);
        message.Add(" moves");
        break;
    }
    return message.length;
}

int32_t WriteRefusedRevolve(std::string_view token, int32_t at, const SolverPosition& position,
                            char* out, int32_t capacity) {
    TextWriter message{out, capacity};
    message.Add("the revolve '");
    message.Add(token);
    message.Add("' at character ");
    message.AddNumber(at + 1);
    message.Add(" is refused: ");
    // Must see the position as it stood when the revolve was refused; a negative result means
    // there is no block to name, so the message stays general.
    const int block = BlockAcrossCut(position);
    if (block < 0) {
        message.Add("the cut is not free");
        return message.length;
    }
    const PlacedBlock& kite = position.blocks[static_cast<size_t>(block)];
    message.Add("the kite at slots ");
    message.AddNumber(kite.start);
    message.Add(" and ");
    // A kite covers two slots, and the second wraps round: one starting at slot 11 also covers
    // slot 0.
    message.AddNumber((kite.start + 1) % kSolverSlots);
    message.Add(kite.layer == 0 ? " of the upper layer" : " of the bottom layer");
    message.Add(" lies across the cut");
    return message.length;
}

int32_t WriteNotation(OpenPair& open, const int8_t* codes, int32_t count, bool last, char* out) {
    // `out` must hold NotationRoom(count) bytes. A revolve adds at most 8 characters, itself and a
    // pair as long as (-5,-5) before it; the constant part covers a final pair and the NUL.
    TextWriter text{out, NotationRoom(count)};
    text.Add("");
    // Turns that cancel out, such as codes 1 and 2, leave (0,0) and write nothing. The reset
    // starts the next pair from zero.
    auto closePair = [&] {
        const int32_t u = ReducedTwelfths(open.u);
        const int32_t d = ReducedTwelfths(open.d);
        if (u != 0 || d != 0) {
            text.Add("(");
            text.AddNumber(u);
            text.Add(",");
            text.AddNumber(d);
            text.Add(")");
        }
        open = OpenPair{};
    };
    for (int32_t i = 0; i < count; ++i) {
        if (!IsMoveCode(codes[i])) {
            continue;
        }
        const MoveRow& row = MoveRowOf(codes[i]);
        if (row.layer == MoveLayer::Half) {
            closePair();
            text.Add("/");
        } else {
            // Kept reduced, so that a long run of turns cannot overflow.
            open.u = ReducedTwelfths(open.u + row.u);
            open.d = ReducedTwelfths(open.d + row.d);
        }
    }
    // Otherwise the pair stays in `open`, so turns split between two calls still come out as one
    // pair. Codes 2, 2, 3, 4 with `last` set give (2,0)/(0,1).
    if (last) {
        closePair();
    }
    return text.length;
}
