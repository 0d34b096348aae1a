// solver_web.cpp -- the solver for the page's worker: a position in, an answer out as JSON
//
// The worker calls KorvexSolverAnswer with the text of KorvexPosition
// (web/solver/solver_position.cpp). A one-colour question is answered by the pruned search,
// not the whole table, which would take seconds on the worker's one core; the first such
// question builds the search's tables and says how long that took.
#include <emscripten.h>

#include <chrono>
#include <string>

#include "solver/colour_position.h"
#include "solver/pruned_search.h"
#include "solver/solver.h"

namespace {

std::string answerText;

} // namespace

// shape: 1 for the shape alone (vantrel-b), 0 for what vantrel shows; key metric.
extern "C" EMSCRIPTEN_KEEPALIVE const char* KorvexSolverAnswer(const char* text, int shape) {
    SolverPosition position{};
    std::string error;
    if (!ReadPositionText(text, position, error)) {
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
