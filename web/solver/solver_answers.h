// solver_answers.h -- what the page's worker answers, as JSON text, without the browser
//
// solver_web.cpp exports these to the worker; web/solver/scramble_print.cpp runs the same
// code under node, so that a test can compare the worker's scrambles with korvex-solve's.
#pragma once

#include <cstdint>
#include <string>

#include "solver/distance_table.h"

// What a question asks of the position.
enum class PageQuestion { OneColour = 0, Shape = 1, Colours = 2 };

// The answer for the position text: korvex-solve --json's form plus built_seconds, the
// time this question spent building tables (-1 when they were there already). One colour:
// optimal ("distance"), in keys by the pruned search, in twists by the whole twist table.
// Four colours: the fast solver ("moves", "lower_bound", "optimal", "home"). `plan`, keys
// of an earlier four-colour answer or empty: when the rest of it from some key on still
// brings this position home, that rest (the shortest) is the solution and "followed" is
// true, so that a player who follows a hint sees the count fall by one a move.
std::string AnswerPosition(const char* text, PageQuestion question, SolverMetric metric,
                           const std::string& plan = "");

// `count` random-state scrambles from `seed`, as the JSON list of korvex-solve --scramble
// --json (--fast for four colours). Four colours: the very text korvex-solve prints. One
// colour: the same drawn positions, their solutions found by the pruned search in keys (the
// worker has no whole key table; its first optimal solution has been korvex-solve's, which
// tests/web checks) and by the whole table in twists; the distance is exact.
std::string DrawScramblesJson(bool colours, uint32_t seed, SolverMetric metric, int count);
