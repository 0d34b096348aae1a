// solver_web.cpp -- the solver for the page's worker: a position in, an answer out as JSON
//
// The worker calls KorvexSolverAnswer with the text of KorvexPosition
// (web/solver/solver_position.cpp) and KorvexSolverScramble for random-state scrambles;
// web/solver/solver_answers.h says what each answers. A one-colour question in keys is
// answered by the pruned search, not the whole table, which would take seconds on the
// worker's one core; the first such question builds the search's tables and says how
// long that took.
#include <emscripten.h>

#include <string>

#include "web/solver/solver_answers.h"

namespace {

std::string answerText; // the last answer; the worker copies it at once

SolverMetric MetricOf(int twists) { return twists != 0 ? SolverMetric::Twist : SolverMetric::Key; }

} // namespace

// question: 0 what vantrel shows, 1 the shape alone, 2 every block (vantrel-b); twists: 1
// for the twist metric, 0 for keys; plan: the keys of the hint being followed, or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* KorvexSolverAnswer(const char* text, int question,
                                                               int twists, const char* plan) {
    answerText = AnswerPosition(text, static_cast<PageQuestion>(question), MetricOf(twists), plan);
    return answerText.c_str();
}

// One scramble: colours 1 for vantrel-b; the seed as an unsigned 32-bit number.
extern "C" EMSCRIPTEN_KEEPALIVE const char* KorvexSolverScramble(int colours, uint32_t seed,
                                                                 int twists) {
    answerText = DrawScramblesJson(colours != 0, seed, MetricOf(twists), 1);
    return answerText.c_str();
}
