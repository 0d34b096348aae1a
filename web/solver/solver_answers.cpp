// solver_answers.cpp -- the worker's answers: the search, the fast solver and the scrambles
#include "web/solver/solver_answers.h"

#include <chrono>

#include "automation/random_numbers.h"
#include "solver/colour_command.h"
#include "solver/colour_position.h"
#include "solver/notation.h"
#include "solver/position_index.h"
#include "solver/pruned_search.h"
#include "solver/scramble.h"
#include "solver/solver.h"
#include "solver/two_phase.h"

namespace {

// The steady clock never runs backwards, so a measured time cannot come out negative and be taken
// for the -1 that means nothing was built.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The one-colour tables this metric's answers need, built on the worker's one core; the
// seconds it took, -1 when they were there.
double BuildOneColourTables(SolverMetric metric) {
    const auto start = std::chrono::steady_clock::now();
    if (metric == SolverMetric::Key) {
        if (HasPartDistances()) {
            return -1.0;
        }
        // Called for its effect alone: the result is dropped, and the search that follows finds
        // the distances ready.
        GetPartDistances(); // with the move tables it needs
    } else {
        if (HasDistanceTable(metric)) {
            return -1.0;
        }
        GetDistanceTable(metric, 1);
    }
    return SecondsSince(start);
}

// Callers run BuildOneColourTables for the same metric first, so that the cost of the tables is
// counted there and not hidden in the first solve.
SolverAnswer SolveOneColourIn(const SolverPosition& position, SolverMetric metric) {
    return metric == SolverMetric::Key ? SolveOneColourBySearch(position)
                                       : SolveOneColour(GetDistanceTable(metric, 1), position);
}

// The fast solver's tables of both metrics, built once.
bool fastTablesBuilt = false;

double BuildFastTables() {
    if (fastTablesBuilt) {
        return -1.0;
    }
    const auto start = std::chrono::steady_clock::now();
    BuildTwoPhaseTables();
    // Set only once the build has returned; from then on each call answers -1 without building.
    fastTablesBuilt = true;
    return SecondsSince(start);
}

// The shortest tail of `plan` that brings the position home in four colours; false when
// none does.
bool FindPlanRest(const SolverPosition& position, const std::string& plan, std::string& rest) {
    // Tails are tried from the shortest up, so the first that works is the answer. For plan "123",
    // `from` runs 3, 2, 1, 0 and the tails are "", "3", "23", "123". The test comes before the
    // decrement, so the unsigned index ends the loop after 0 without wrapping into the body.
    for (size_t from = plan.size() + 1; from-- > 0;) {
        // Each tail starts from a fresh copy, since the moves of the tail before have changed
        // `played`.
        SolverPosition played = position;
        bool taken = true;
        for (size_t i = from; i < plan.size() && taken; ++i) {
            // Keys '1' to '5' become moves 0 to 4. Another character or a refused move drops this
            // tail, but shorter tails that leave it out have already had their chance.
            taken = plan[i] >= '1' && plan[i] <= '5' && ApplyKeyMove(played, plan[i] - '1');
        }
        if (taken && IsColourHome(played)) {
            rest = plan.substr(from);
            return true;
        }
    }
    return false;
}

} // namespace

std::string AnswerPosition(const char* text, PageQuestion question, SolverMetric metric,
                           const std::string& plan) {
    SolverPosition position{};
    std::string error;
    if (!ReadPositionText(text, position, error)) {
        return "{\"error\": \"unreadable position\"}";
    }
    if (question == PageQuestion::Colours) {
        const double built = BuildFastTables();
        FastAnswer answer = SolveColoursFast(position, metric);
        if (!answer.solved) {
            return "{\"error\": \"not a four-colour position\"}";
        }
        std::string rest;
        // Without the test for an empty plan, a position already home would match the empty tail
        // and be reported as followed.
        const bool followed = !plan.empty() && FindPlanRest(position, plan, rest);
        if (followed) {
            // Keys, notation and count are replaced together, while the lower bound stays the fast
            // solver's. "optimal" below therefore judges the plan's rest, not the solution it
            // replaced.
            answer.keys = rest;
            answer.notation = NotationOfKeys(rest);
            answer.moves = MovesOfKeys(rest, metric);
        }
        return "{\"moves\": " + std::to_string(answer.moves) +
               ", \"optimal\": " + (answer.moves == answer.lowerBound ? "true" : "false") +
               ", \"lower_bound\": " + std::to_string(answer.lowerBound) +
               ", \"solution_keys\": \"" + answer.keys + "\", \"solution\": \"" + answer.notation +
               "\", \"home\": " + (IsColourHome(position) ? "true" : "false") +
               ", \"followed\": " + (followed ? "true" : "false") +
               ", \"built_seconds\": " + std::to_string(built) + "}";
    }
    // Stays -1 for a shape question, which builds no tables here.
    double built = -1.0;
    SolverAnswer answer;
    if (question == PageQuestion::Shape) {
        answer = SolveShape(position, metric);
    } else {
        built = BuildOneColourTables(metric);
        answer = SolveOneColourIn(position, metric);
    }
    return AnswerJson(answer, {{"built_seconds", std::to_string(built)}});
}

std::string DrawScramblesJson(bool colours, uint32_t seed, SolverMetric metric, int count) {
    std::string out;
    if (colours) {
        ScrambleRequest request;
        request.colours = true;
        request.count = count;
        request.seed = seed;
        request.metric = metric;
        BuildFastTables();
        WriteScrambles(request, false, true, out);
        return out;
    }
    // As DrawScrambles draws them: one uniform index each, from the seeded generator.
    BuildOneColourTables(metric);
    // Seeded once, before the loop: every draw continues the same sequence, so a seed fixes the
    // whole list and its order.
    SeedRandomNumbers(seed);
    out = "[";
    for (int i = 0; i < count; ++i) {
        const SolverAnswer answer = SolveOneColourIn(PositionAt(DrawBelow(kPositionCount)), metric);
        // The solution leads from the drawn position to home, so its inverse leads from home to
        // that position. "moves" is counted on these simplified keys, while "distance" comes from
        // the solver.
        const std::string keys = SimplifiedKeys(InverseKeys(answer.keys));
        out += std::string(i ? ", " : "") + "{\"scramble\": \"" + NotationOfKeys(keys) +
               "\", \"scramble_keys\": \"" + keys +
               "\", \"moves\": " + std::to_string(MovesOfKeys(keys, metric)) +
               ", \"distance\": " + std::to_string(answer.distance) + "}";
    }
    return out + "]\n";
}
