// notation_entry.cpp -- the page's notation: its move log written, shared links and typed
// moves read and checked against the position, all by the notation's core
//
// Exported to the page, which holds no notation of its own. Texts travel through one
// buffer of this file: the page writes a text's UTF-8 bytes into PageText() and passes
// their number; codes travel through PageCodes(); what went wrong is in PageMessage(),
// in korvex-solve's words.
#include <emscripten.h>

#include "solver/block_position.h"
#include "solver/notation_core.h"

namespace {

// A link longer than this is refused with a message of its own: a typed algorithm or a
// shared link is far shorter.
constexpr int32_t kTextRoom = 16384;
constexpr int32_t kCodeRoom = MostMovesOf(kTextRoom);
// The move log is written in pieces of at most this many moves.
constexpr int32_t kLogPiece = 4096;
static_assert(kLogPiece <= kCodeRoom, "a piece of the log fits the codes");

// Private to this file; the page copies each answer at once.
char text[kTextRoom];
ReadMove moves[kCodeRoom];
int8_t codes[kCodeRoom];
char message[160];
char notation[NotationRoom(kLogPiece)];
OpenPair openPair; // the log's pair still open between two pieces

void SayTooLong() {
    static constexpr char kTooLong[] = "the moves are longer than 16384 characters";
    static_assert(sizeof kTooLong - 1 < sizeof message, "the message fits");
    for (size_t i = 0; i < sizeof kTooLong; ++i) {
        message[i] = kTooLong[i];
    }
}

// The moves of text[0..length) into codes, or -1 with the message.
int32_t ReadText(int32_t length, MoveReading& reading) {
    if (length < 0 || length > kTextRoom) {
        SayTooLong();
        return -1;
    }
    const std::string_view read(text, static_cast<size_t>(length));
    reading = ReadNotationMoves(read, moves, kCodeRoom);
    if (reading.fault != ReadFault::None) {
        WriteReadFault(read, reading, message, sizeof message);
        return -1;
    }
    for (int32_t i = 0; i < reading.count; ++i) {
        codes[i] = moves[i].code;
    }
    return reading.count;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* PageText() { return text; }
extern "C" EMSCRIPTEN_KEEPALIVE int PageTextRoom() { return kTextRoom; }
extern "C" EMSCRIPTEN_KEEPALIVE int8_t* PageCodes() { return codes; }
extern "C" EMSCRIPTEN_KEEPALIVE const char* PageMessage() { return message; }

// A typed algorithm's way in: the notation read, nothing played. The number of moves in
// PageCodes(), or -1.
extern "C" EMSCRIPTEN_KEEPALIVE int PageReadMoves(int length) {
    MoveReading reading;
    return ReadText(length, reading);
}

// A shared link: read, then played on the position as it stands (the page asks at rest)
// without moving a block; -1 with the message when a revolve is refused.
extern "C" EMSCRIPTEN_KEEPALIVE int PageCheckMoves(int length) {
    MoveReading reading;
    const int32_t count = ReadText(length, reading);
    if (count < 0) {
        return -1;
    }
    SolverPosition position = PositionFromBlocks();
    const int32_t refused = PlayReadMoves(position, moves, count);
    if (refused >= 0) {
        const ReadMove& revolve = moves[refused];
        WriteRefusedRevolve(
            std::string_view(text + revolve.at, static_cast<size_t>(revolve.length)), revolve.at,
            position, message, sizeof message);
        return -1;
    }
    return count;
}

// The notation of the `count` codes in PageCodes(), a piece of the log: the pair open at
// its end waits for the next piece, unless `last`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* PageWriteNotation(int count, int last) {
    if (count < 0 || count > kLogPiece) {
        count = 0;
    }
    WriteNotation(openPair, codes, count, last != 0, notation);
    if (last != 0) {
        openPair = OpenPair{};
    }
    return notation;
}
