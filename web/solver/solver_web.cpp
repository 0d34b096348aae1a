// solver_web.cpp -- the solver for the page's worker: a position in, an answer out as JSON
//
// The worker calls KorvexSolverAnswer with the text of KorvexPosition
// (web/solver/solver_position.cpp). A one-colour question is answered by the pruned search,
// not the whole table, which would take seconds on the worker's one core; the first such
// question builds the search's tables and says how long that took.
#include <emscripten.h>

#include <chrono>
#include <string>

#include "solver/pruned_search.h"
#include "solver/solver.h"

namespace {

std::string answerText;

bool ReadPosition(const char* text, SolverPosition& position) {
    const std::string s(text);
    if (s.size() != 4 * kSolverBlocks) {
        return false;
    }
    for (int i = 0; i < kSolverBlocks; ++i) {
        const char* b = s.c_str() + 4 * i;
        if ((b[0] != '0' && b[0] != '1') || b[1] < 'a' || b[1] > 'l' ||
            (b[2] != '1' && b[2] != '2') || (b[3] != 'U' && b[3] != 'B')) {
            return false;
        }
        position.blocks[i] =
            PlacedBlock{static_cast<int8_t>(b[0] - '0'), static_cast<int8_t>(b[1] - 'a'),
                        static_cast<int8_t>(b[2] - '0'), b[3] == 'U'};
    }
    return true;
}

} // namespace

// shape: 1 for the shape alone (vantrel-b), 0 for what vantrel shows; key metric.
extern "C" EMSCRIPTEN_KEEPALIVE const char* KorvexSolverAnswer(const char* text, int shape) {
    SolverPosition position{};
    if (!ReadPosition(text, position)) {
        answerText = "{\"error\": \"unreadable position\"}";
        return answerText.c_str();
    }
    double built = -1.0;
    SolverAnswer answer;
    if (shape != 0) {
        answer = SolveShape(position, SolverMetric::Key);
    } else {
        const bool ready = HasPartDistances();
        const auto start = std::chrono::steady_clock::now();
        GetPartDistances(); // with the move tables it needs
        if (!ready) {
            built = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        answer = SolveOneColourBySearch(position);
    }
    answerText = AnswerJson(answer, {{"built_seconds", std::to_string(built)}});
    return answerText.c_str();
}
