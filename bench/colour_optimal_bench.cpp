// colour_optimal_bench.cpp -- the optimal four-colour search's figures over random positions
//
// Usage: korvex_colour_optimal_bench [--record] [POSITIONS [key|twist|both [THREADS
//        [BUILD_THREADS [SEARCH_THREADS]]]]]
// Builds the metric's tables (the one-colour distances, shape x wedge order, shape x kite
// order, and in twists both turn-class tables) on BUILD_THREADS threads (every core by
// default) and prints their build time, size and a checksum of each large table's content
// (the same for any number of threads, which two runs with different BUILD_THREADS show);
// then draws POSITIONS
// (1,000 by default) random-state four-colour positions with Korvex's own generator (seed
// 2026, the draw of korvex_colour_bench), solves each optimally, THREADS searches at a time
// (every core by default, each search on one thread), and prints the search times
// (median, 95th percentile, worst), the searches that gave up, the nodes, the histogram,
// mean and largest of the optimal distances, and a checksum of the answers (the same for
// any SEARCH_THREADS, which two runs show).
// SEARCH_THREADS above 1: one search at a time, each shared among that many threads (the
// processor time is then the whole program's during the search).
// --record: the twist searches go on to kRecordTwistNodeLimit nodes (far past the metric's
// own limit, so that the hard positions get their true distance), the figures go to stderr,
// and stdout gets the content of solver/colour_record.h: the recorded figures that
// `korvex-solve --stats` reports for vantrel-b, with every sampled position's distance.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/class_table.h"
#include "solver/colour_optimal.h"
#include "solver/colour_position.h"
#include "solver/notation.h"
#include "solver/order_table.h"
#include "solver/scramble.h"
#include "solver/solver.h"
#include "solver/two_phase.h"

namespace {

// Twenty times the twist metric's own limit: up to some ten minutes a search.
constexpr uint64_t kRecordTwistNodeLimit = 2000000000;

FILE* report = stdout;

struct Recorded {
    std::vector<int> distances; // negative: gave up, having ruled out every shorter one
    std::map<int, int> histogram;
    int solved = 0;
    double mean = 0;
    int largest = -1;
    std::string hardest; // the scramble from the start to the first position that far
    double seconds = 0;
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double ProcessorSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// FNV-1a over the entries' words.
uint64_t ChecksumOf(const OrderTable& table) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t w = 0; w < table.wordCount; ++w) {
        hash = (hash ^ table.words[w].load(std::memory_order_relaxed)) * 1099511628211ull;
    }
    return hash;
}

Recorded Measure(const std::vector<SolverPosition>& positions, SolverMetric metric, int threads,
                 int buildThreads, int searchThreads, uint64_t nodeLimit) {
    Recorded recorded;
    const char* unit = metric == SolverMetric::Key ? "keys" : "twists";
    const auto start = std::chrono::steady_clock::now();
    const DistanceTable& one = GetDistanceTable(metric, buildThreads);
    const OrderTable& wedges = GetOrderTable(metric, BlockKind::Wedge, buildThreads);
    const OrderTable& kites = GetOrderTable(metric, BlockKind::Kite, buildThreads);
    // The twist metric's class tables, the wedges ordered and the kites ordered.
    double classSeconds = 0;
    size_t classBytes = 0;
    if (metric == SolverMetric::Twist) {
        for (BlockKind ordered : {BlockKind::Wedge, BlockKind::Kite}) {
            const ClassTable& classes = GetClassTable(ordered, buildThreads);
            std::fprintf(report,
                         "  class table, %s ordered: %.1f s, %.1f MiB, classes by revolves:",
                         ordered == BlockKind::Wedge ? "wedges" : "kites", classes.buildSeconds,
                         static_cast<double>(classes.Bytes()) / 1048576.0);
            uint64_t classCount = 0;
            for (uint64_t count : classes.histogram) {
                std::fprintf(report, " %llu", static_cast<unsigned long long>(count));
                classCount += count;
            }
            uint64_t hash = 14695981039346656037ull;
            for (size_t w = 0; w < classes.wordCount; ++w) {
                hash = (hash ^ classes.words[w].load(std::memory_order_relaxed)) * 1099511628211ull;
            }
            for (size_t w = 0; w < (classes.codes + 63u) / 64u; ++w) {
                hash = (hash ^ classes.exactWords[w].load(std::memory_order_relaxed)) *
                       1099511628211ull;
            }
            std::fprintf(report, "; checksum %016llx; built on %d threads",
                         static_cast<unsigned long long>(hash), classes.threads);
            std::fprintf(report, "; %.1f %% of them can end on a home itself\n",
                         100.0 * static_cast<double>(classes.exact) /
                             static_cast<double>(classCount));
            classSeconds += classes.buildSeconds;
            classBytes += classes.Bytes();
        }
    }
    const double build = Seconds(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(
        report,
        "%s: tables built in %.1f s (one-colour %.1f s, wedges %.1f s, kites %.1f s, "
        "class tables %.1f s), %.1f MiB (peak resident %.1f MiB)\n",
        unit, build, one.buildSeconds, wedges.buildSeconds, kites.buildSeconds, classSeconds,
        static_cast<double>(one.Bytes() + wedges.Bytes() + kites.Bytes() + classBytes) / 1048576.0,
        static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fprintf(report,
                 "  largest projected distance: wedges %zu, kites %zu; built on %d and %d "
                 "threads; checksums %016llx %016llx\n",
                 wedges.histogram.size() - 1, kites.histogram.size() - 1, wedges.threads,
                 kites.threads, static_cast<unsigned long long>(ChecksumOf(wedges)),
                 static_cast<unsigned long long>(ChecksumOf(kites)));
    std::fflush(report);
    if (positions.empty()) {
        return recorded;
    }
    const size_t count = positions.size();
    std::vector<OptimalColourAnswer> answers(count);
    std::vector<double> seconds(count);
    // The search's own processor time: what load does not add.
    std::vector<double> processor(count);
    const clockid_t clock = searchThreads > 1 ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID;
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    const auto solveStart = std::chrono::steady_clock::now();
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) {
                const auto at = std::chrono::steady_clock::now();
                const double cpuAt = ProcessorSeconds(clock);
                answers[i] = SolveColoursOptimally(positions[i], metric, nodeLimit, nullptr,
                                                   ColourPruning::Auto, searchThreads);
                seconds[i] = Seconds(at);
                processor[i] = ProcessorSeconds(clock) - cpuAt;
            }
        });
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
    const double wall = Seconds(solveStart);
    std::map<int, int> histogram;
    int gaveUp = 0;
    double total = 0;
    double nodes = 0;
    uint64_t answersHash = 14695981039346656037ull;
    for (size_t i = 0; i < count; ++i) {
        const OptimalColourAnswer& answer = answers[i];
        nodes += static_cast<double>(answer.nodes);
        for (char c : answer.keys + " " + std::to_string(answer.found) + " " +
                          std::to_string(answer.distance) + " " + std::to_string(answer.nodes)) {
            answersHash = (answersHash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        recorded.distances.push_back(answer.found ? answer.distance : -answer.distance);
        if (!answer.found) {
            ++gaveUp;
            continue;
        }
        if (answer.distance > recorded.largest) {
            recorded.largest = answer.distance;
            recorded.hardest = SimplifiedKeys(TurnToHomeAfter(positions[i], answer.keys) +
                                              InverseKeys(answer.keys));
        }
        ++histogram[answer.distance];
        total += answer.distance;
    }
    const int found = static_cast<int>(count) - gaveUp;
    std::fprintf(report,
                 "  %zu positions, %d searches at a time on %d threads each: median %.3f s  95th "
                 "%.3f s  worst %.3f s  (%.1f s in all; %.0f nodes a search)\n",
                 count, threads, searchThreads, Percentile(seconds, 0.5), Percentile(seconds, 0.95),
                 Percentile(seconds, 1.0), wall, nodes / static_cast<double>(count));
    double processorTotal = 0;
    for (double t : processor) {
        processorTotal += t;
    }
    std::fprintf(report,
                 "  processor time of a search: median %.3f s  95th %.3f s  worst %.3f s  (%.1f s "
                 "in all; %.2f M nodes a second)\n",
                 Percentile(processor, 0.5), Percentile(processor, 0.95),
                 Percentile(processor, 1.0), processorTotal, nodes / processorTotal / 1e6);
    std::fprintf(
        report, "  gave up: %d; mean optimal distance %.3f %s, largest %d\n  histogram:", gaveUp,
        found > 0 ? total / found : 0.0, unit, histogram.empty() ? -1 : histogram.rbegin()->first);
    for (const auto& [d, n] : histogram) {
        std::fprintf(report, " %d:%d", d, n);
    }
    std::fprintf(report, "\n  answers' checksum %016llx\n",
                 static_cast<unsigned long long>(answersHash));
    std::fflush(report);
    recorded.histogram = histogram;
    recorded.solved = found;
    recorded.mean = found > 0 ? total / found : 0.0;
    recorded.seconds = wall;
    return recorded;
}

// FNV-1a over the first positions' text: shows a later draw from the seed is the same.
uint64_t DrawChecksum(const std::vector<SolverPosition>& positions, size_t first) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < first && i < positions.size(); ++i) {
        for (char c : PositionText(positions[i])) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    return hash;
}

void PrintMetric(const char* name, const Recorded& r, uint64_t nodeLimit) {
    std::printf("constexpr ColourRecordMetric kColourRecord%s = {\n", name);
    std::printf("    %zu, // sampled\n    %d, // solved\n    %lluull, // node limit\n",
                r.distances.size(), r.solved, static_cast<unsigned long long>(nodeLimit));
    std::printf("    \"%.3f\", // mean\n    %d, // largest found\n    {", r.mean, r.largest);
    for (int d = 0; d <= r.largest; ++d) {
        const auto at = r.histogram.find(d);
        std::printf("%s%d", d == 0 ? "" : ", ", at == r.histogram.end() ? 0 : at->second);
    }
    std::printf("}, // histogram by distance\n    \"%s\", // hardest found, keys\n"
                "    \"%s\", // hardest found, notation\n    %.0f, // seconds to solve the sample\n"
                "    {",
                r.hardest.c_str(), NotationOfKeys(r.hardest).c_str(), r.seconds);
    for (size_t i = 0; i < r.distances.size(); ++i) {
        std::printf("%s%d", i == 0 ? "" : i % 25 == 0 ? ",\n     " : ", ", r.distances[i]);
    }
    std::printf("}};\n");
}

void PrintRecord(const std::vector<SolverPosition>& positions, const Recorded& key,
                 const Recorded& twist, int threads) {
    std::printf(
        "// colour_record.h -- RECORDED figures: vantrel-b's optimal distances over a sample\n"
        "//\n"
        "// Made by `korvex_colour_optimal_bench --record %zu both` on %d cores (seed 2026, the\n"
        "// draw of korvex_colour_bench) and pasted here, not computed at each call:\n"
        "// solving the sample takes minutes on every core. Each metric keeps every\n"
        "// sampled position's optimal distance (negative where the search gave up at\n"
        "// the node limit, having ruled out every shorter solution), so a test can\n"
        "// solve a few again. The hardest position is the scramble from the start.\n"
        "#pragma once\n\n#include \"solver/colour_record_metric.h\"\n\n"
        "// The data stays as the bench prints it.\n// clang-format off\n",
        positions.size(), threads);
    const std::time_t now = std::time(nullptr);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
    std::printf("constexpr char kColourRecordDate[] = \"%s\";\n", date);
    std::printf("constexpr uint32_t kColourRecordSeed = 2026;\n");
    std::printf("constexpr size_t kColourRecordDrawChecked = 10;\n");
    std::printf("constexpr uint64_t kColourRecordDrawChecksum = 0x%016llxull;\n\n",
                static_cast<unsigned long long>(DrawChecksum(positions, 10)));
    PrintMetric("Key", key, kOptimalNodeLimitKeys);
    std::printf("\n");
    PrintMetric("Twist", twist, kRecordTwistNodeLimit);
    std::printf("// clang-format on\n");
}

} // namespace

int main(int argc, char** argv) {
    const bool record = argc > 1 && std::strcmp(argv[1], "--record") == 0;
    if (record) {
        report = stderr;
        --argc;
        ++argv;
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const char* metrics = argc > 2 ? argv[2] : "both";
    int threads = argc > 3 ? std::atoi(argv[3]) : 0;
    if (threads <= 0) {
        threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }
    const int buildThreads = argc > 4 ? std::atoi(argv[4]) : 0;
    const int searchThreads = argc > 5 ? std::max(1, std::atoi(argv[5])) : 1;
    if (searchThreads > 1) {
        threads = 1;
    }
    SeedRandomNumbers(2026);
    std::vector<SolverPosition> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back(DrawColourPosition());
    }
    Recorded key;
    Recorded twist;
    if (std::strcmp(metrics, "twist") != 0) {
        key = Measure(positions, SolverMetric::Key, threads, buildThreads, searchThreads, 0);
    }
    if (std::strcmp(metrics, "key") != 0) {
        twist = Measure(positions, SolverMetric::Twist, threads, buildThreads, searchThreads,
                        record ? kRecordTwistNodeLimit : 0);
    }
    if (record) {
        PrintRecord(positions, key, twist, threads);
    }
    return 0;
}
