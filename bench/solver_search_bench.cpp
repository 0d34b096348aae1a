// solver_search_bench.cpp -- the pruned search's figures: its tables, and its time per position
//
// Usage: korvex_solver_search_bench [POSITIONS]
// Prints the time to build the move tables and the parts' distances (what the page's
// first question builds), then the search's time and visited positions over POSITIONS
// (default 1,000) positions drawn with Korvex's own generator, and over the deepest of
// them found among 200,000 draws with the whole table (distance 35 and more): median,
// 95th percentile and worst; and what one part's table would cost in the twist metric. A
// figure, not a test: the tests check the answers.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/position_index.h"
#include "solver/pruned_search.h"
#include "solver/solver.h"
#include "tests/solver/solver_checks.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Index q of the sorted figures, q in 0..1.
double At(const std::vector<double>& sorted, double q) {
    return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5)];
}

void Searches(const char* name, const std::vector<uint32_t>& indices) {
    std::vector<double> millis;
    std::vector<double> nodes;
    long long moves = 0;
    int worstDistance = 0;
    for (uint32_t index : indices) {
        SearchFigures figures;
        const auto start = std::chrono::steady_clock::now();
        const SolverAnswer answer = SolveOneColourBySearch(PositionAt(index), &figures);
        millis.push_back(Seconds(start) * 1e3);
        nodes.push_back(static_cast<double>(figures.nodes));
        moves += answer.distance;
        worstDistance = std::max(worstDistance, answer.distance);
    }
    std::sort(millis.begin(), millis.end());
    std::sort(nodes.begin(), nodes.end());
    std::printf("search %-26s %5zu positions, mean distance %5.2f (largest %d)\n", name,
                indices.size(), static_cast<double>(moves) / static_cast<double>(indices.size()),
                worstDistance);
    std::printf("  time, ms:           median %9.2f  95th %9.2f  worst %9.2f\n", At(millis, 0.5),
                At(millis, 0.95), millis.back());
    std::printf("  positions visited:  median %9.0f  95th %9.0f  worst %9.0f\n", At(nodes, 0.5),
                At(nodes, 0.95), nodes.back());
}

// What the same part table would cost in the twist metric, which the page does not use: a
// breadth-first search over the wedges' part with every pair (u,d) and the revolve a move.
void TwistPartCost() {
    const MoveTables& tables = GetMoveTables();
    const auto start = std::chrono::steady_clock::now();
    const uint32_t home = PositionIndexOf(HomePosition());
    const uint32_t perShape = kSetChoices * kSetChoices;
    auto partOf = [&](uint32_t index) {
        return static_cast<uint32_t>(ShapeOfIndex(index)) * kSetChoices +
               index % perShape / kSetChoices;
    };
    std::vector<uint8_t> distance(kPartCount, 0xFF);
    std::vector<uint32_t> queue{partOf(home)};
    distance[queue[0]] = 0;
    uint64_t edges = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        const uint32_t part = queue[head];
        // As a position whose kites take the first set choice: the wedges' part of each
        // neighbour depends on the part alone.
        const uint32_t index = part / kSetChoices * perShape + part % kSetChoices * kSetChoices;
        ForEachNeighbour(tables, SolverMetric::Twist, index, [&](uint32_t to, int) {
            ++edges;
            const uint32_t reached = partOf(to);
            if (distance[reached] == 0xFF) {
                distance[reached] = static_cast<uint8_t>(distance[part] + 1);
                queue.push_back(reached);
            }
        });
    }
    std::printf("twist metric, the wedges' part alone: %8.1f ms, %zu parts, %llu moves tried,"
                " largest %d\n",
                Seconds(start) * 1e3, queue.size(), static_cast<unsigned long long>(edges),
                distance[queue.back()]);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    auto start = std::chrono::steady_clock::now();
    GetMoveTables();
    std::printf("move tables                %8.1f ms\n", Seconds(start) * 1e3);
    start = std::chrono::steady_clock::now();
    const PartDistances& parts = GetPartDistances();
    std::printf("parts' distances (both)    %8.1f ms  %.2f MiB  (largest %d wedges, %d kites)\n",
                Seconds(start) * 1e3,
                static_cast<double>(parts.wedges.size() + parts.kites.size()) / (1 << 20),
                *std::max_element(parts.wedges.begin(), parts.wedges.end()),
                *std::max_element(parts.kites.begin(), parts.kites.end()));

    SeedRandomNumbers(4242);
    std::vector<uint32_t> drawn;
    for (int i = 0; i < count; ++i) {
        drawn.push_back(static_cast<uint32_t>(DrawRandomNumber()) % kPositionCount);
    }
    Searches("random positions", drawn);

    const DistanceTable& table = GetDistanceTable(SolverMetric::Key);
    const std::vector<uint32_t> deepest = solver_checks::DrawDeepPositions(table, 4343, 200000, 35);
    Searches("distance 35 and more", deepest);
    TwistPartCost();
    return 0;
}
