// display_runner.cpp -- runs the probed programs in turn and reports medians
//
// Usage: korvex_display_runner [--runs N] [--startup-runs N] [--warmup N] [--frames N]
//                              [--keys NAME=KEYS] NAME=PATH...
// Each program must carry the frame probe. Frame-rate runs go round the programs in turn,
// each round starting one program further on, so no program always runs first or always
// after the same neighbour; start-up runs do the same with the probe ending at the first
// swap. The display is whatever DISPLAY names. Output: one key=value line per figure.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Starts each named program as a child process with the probe's settings in its environment, reads
// the probe's one-line report back through a pipe, and turns it into a frame rate and a start-up
// time. The main function parses the arguments into Program records and calls RunOnce for each
// run, first the frame-rate rounds, then the start-up rounds. Results pile up in each record in
// round order, and the medians and raw values are printed after the last run. A failure at any
// earlier point ends the whole program, so standard output never carries figures from a partial
// set.
extern char** environ;

namespace {

// The child learns this number from KORVEX_PROBE_FD and finds the pipe there through the dup2
// action, so both must use this constant.
constexpr int kReportFd = 3;
// Limits each wait for data or end of file, not the sum of the waits.
constexpr int kTimeoutMs = 120000;

struct Program {
    std::string name;
    std::string path;
    std::string keys;
    // One entry a round, so the index is the round number; the ratios between programs rely on
    // that.
    std::vector<double> fps;
    std::vector<double> startupMs;
    std::string renderer;
};

struct RunResult {
    double fps = 0.0;
    double startupMs = 0.0;
    std::string renderer;
};

// The probe stamps its first swap with the same monotonic clock, which is what lets RunOnce
// subtract a time taken here from one taken in the child.
long long NowNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "korvex_display_runner: %s\n", message.c_str());
    std::exit(1);
}

std::string Field(const std::string& report, const std::string& key) {
    const std::string tag = key + "=";
    size_t at = report.find(tag);
    // A match counts only at the start of the report or after a space, so a key that is merely the
    // tail of a longer one is passed over: "swap_ns" would not match inside "first_swap_ns=".
    while (at != std::string::npos && at != 0 && report[at - 1] != ' ') {
        at = report.find(tag, at + 1);
    }
    if (at == std::string::npos) {
        Fail("no " + key + " in the probe's report: " + report);
    }
    at += tag.size();
    // Values end at a space or newline. The renderer's name survives whole because the probe
    // replaces its spaces with underscores.
    const size_t end = report.find_first_of(" \n", at);
    return report.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

RunResult RunOnce(const Program& program, long warmup, long frames) {
    // Both ends above the descriptors the child is given and closed on exec, so the
    // child keeps only the copy of the write end that it finds at kReportFd.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) Fail("no pipe");
    for (int& fd : pipeFds) {
        const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        if (high < 0) Fail("no descriptor");
        close(fd);
        fd = high;
    }

    std::vector<std::string> settings = {
        "KORVEX_PROBE_WARMUP=" + std::to_string(warmup),
        "KORVEX_PROBE_FRAMES=" + std::to_string(frames),
        "KORVEX_PROBE_FD=" + std::to_string(kReportFd),
        "KORVEX_PROBE_KEYS=" + program.keys,
    };
    std::vector<char*> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        // Inherited probe variables are dropped, so a setting in the caller's shell can't compete
        // with the ones added below; 13 is the length of the prefix.
        if (std::strncmp(*e, "KORVEX_PROBE_", 13) != 0) environment.push_back(*e);
    }
    // The environment holds pointers into these strings, so the settings must stay alive and
    // unchanged until the spawn has returned.
    for (std::string& s : settings) environment.push_back(&s[0]);
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the child's own output out of this program's key=value lines; its standard error still
    // shows.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kReportFd);

    std::string path = program.path;
    char* argv[] = {&path[0], nullptr};
    pid_t child = 0;
    // Taken before the spawn, so the start-up time includes creating the process and loading the
    // program.
    const long long launched = NowNanoseconds();
    const int spawned =
        posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, the read loop below would never see end of file.
    close(pipeFds[1]);
    // posix_spawn returns the error number itself instead of setting errno.
    if (spawned != 0) Fail("cannot start " + program.path + ": " + std::strerror(spawned));

    std::string report;
    char buffer[512];
    pollfd watch = {pipeFds[0], POLLIN, 0};
    for (;;) {
        const int ready = poll(&watch, 1, kTimeoutMs);
        if (ready == 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            Fail(program.name + " reported nothing within the time limit");
        }
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        // End of file comes once no process holds the write end any longer, normally when the
        // child exits.
        if (n <= 0) break;
        report.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Checked before the empty report, so a probe that stopped with an error is reported by its
    // status.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail(program.name + " did not exit cleanly (status " + std::to_string(status) + ")");
    }
    if (report.empty()) Fail(program.name + " ended without a report (no display?)");

    RunResult result;
    result.fps = std::strtod(Field(report, "fps").c_str(), nullptr);
    const long long firstSwap = std::strtoll(Field(report, "first_swap_ns").c_str(), nullptr, 10);
    // Nanoseconds to milliseconds: launched at 1,000,000,000 and first swap at 1,250,000,000 gives
    // 250 ms.
    result.startupMs = static_cast<double>(firstSwap - launched) * 1e-6;
    result.renderer = Field(report, "renderer");
    return result;
}

// Takes a copy, so sorting leaves the caller's values in run order. There must be at least one
// value: nine give the one at index 4, four give the mean of those at 1 and 2.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

void PrintSeries(const char* what, const Program& program, const std::vector<double>& values,
                 const char* format) {
    std::printf("%s.%s.median=", what, program.name.c_str());
    std::printf(format, Median(values));
    std::printf("\n%s.%s.runs=", what, program.name.c_str());
    for (size_t i = 0; i < values.size(); ++i) {
        std::printf(i == 0 ? "" : ",");
        std::printf(format, values[i]);
    }
    std::printf("\n");
}

long CountOption(const char* value) {
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (*end != '\0' || n < 0) Fail(std::string("not a count: ") + value);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    long runs = 5;
    long startupRuns = 9;
    long warmup = 200;
    long frames = 3000;
    std::vector<Program> programs;
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, matches no branch below and ends as an unknown
        // argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            runs = CountOption(argv[++i]);
        } else if (arg == "--startup-runs" && hasValue) {
            startupRuns = CountOption(argv[++i]);
        } else if (arg == "--warmup" && hasValue) {
            warmup = CountOption(argv[++i]);
        } else if (arg == "--frames" && hasValue) {
            frames = CountOption(argv[++i]);
        } else if (arg == "--keys" && hasValue) {
            const std::string pair = argv[++i];
            const size_t eq = pair.find('=');
            if (eq == std::string::npos) Fail("--keys takes NAME=KEYS");
            // Held back until all arguments are read, so --keys may come before the program it
            // names. Only the first '=' splits the pair, so the keys may contain more of them.
            keys.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
        } else if (arg.find('=') != std::string::npos && arg[0] != '-') {
            const size_t eq = arg.find('=');
            Program p;
            p.name = arg.substr(0, eq);
            p.path = arg.substr(eq + 1);
            programs.push_back(p);
        } else {
            Fail("unknown argument " + arg);
        }
    }
    // Zero warm-up frames or start-up runs are allowed; zero rounds would leave Median without
    // values.
    if (programs.empty() || runs == 0 || frames == 0) Fail("nothing to measure");
    for (const auto& k : keys) {
        auto it = std::find_if(programs.begin(), programs.end(),
                               [&](const Program& p) { return p.name == k.first; });
        if (it == programs.end()) Fail("--keys for an unknown program " + k.first);
        it->keys = k.second;
    }

    const size_t n = programs.size();
    for (long round = 0; round < runs; ++round) {
        for (size_t k = 0; k < n; ++k) {
            // With three programs, round 0 runs them as 0, 1, 2 and round 1 as 1, 2, 0.
            Program& p = programs[(static_cast<size_t>(round) + k) % n];
            const RunResult r = RunOnce(p, warmup, frames);
            p.fps.push_back(r.fps);
            p.renderer = r.renderer;
            std::fprintf(stderr, "  frame rate run %ld, %s: %.1f fps\n", round + 1, p.name.c_str(),
                         r.fps);
        }
    }
    for (long round = 0; round < startupRuns; ++round) {
        for (size_t k = 0; k < n; ++k) {
            Program& p = programs[(static_cast<size_t>(round) + k) % n];
            // Zero frames makes the probe report at the first swap, before it presses any keys.
            p.startupMs.push_back(RunOnce(p, 0, 0).startupMs);
        }
    }

    std::printf("renderer=%s\n", programs[0].renderer.c_str());
    std::printf("frames=%ld\nwarmup=%ld\nruns=%ld\nstartup_runs=%ld\n", frames, warmup, runs,
                startupRuns);
    // Programs that run in the same round share the machine's state of the moment, so the
    // ratio within a round is steadier than the ratio of the medians when the load wanders.
    for (size_t other = 1; other < n; ++other) {
        std::vector<double> ratios;
        for (long round = 0; round < runs; ++round) {
            // Above 1 means the first program was faster in that round: 500 fps against 400 gives
            // 1.250.
            ratios.push_back(programs[0].fps[static_cast<size_t>(round)] /
                             programs[other].fps[static_cast<size_t>(round)]);
        }
        // Serves only to carry the joined name into PrintSeries.
        Program pair;
        pair.name = programs[0].name + "." + programs[other].name;
        PrintSeries("round_ratio", pair, ratios, "%.3f");
    }
    for (const Program& p : programs) {
        PrintSeries("fps", p, p.fps, "%.1f");
        if (startupRuns > 0) PrintSeries("startup_ms", p, p.startupMs, "%.2f");
    }
    return 0;
}
