// frame_probe.cpp -- counts the frames of a GLUT program by standing in for its buffer swap
//
// Linked into the measured builds of vantrel and of both floor programs, so all three are
// timed by the same code at the same point: right after the real swap returns. The shipped
// programs never contain it. It defines glutSwapBuffers itself, so every swap the program
// makes comes here first and is then handed on to freeglut's.
//
// Read from the environment:
//   KORVEX_PROBE_WARMUP  frames swapped before the clock starts (default 200)
//   KORVEX_PROBE_FRAMES  frames timed after the warm-up; 0 ends at the first swap (default 3000)
//   KORVEX_PROBE_KEYS    keys handed to the program's keyboard callback after the first
//                        swap, as if typed between the first two frames (default none)
//   KORVEX_PROBE_FD      descriptor the report goes to (default 2, standard error)
// The report is one line of key=value pairs; the program then exits with status 0.
#include "ground/gl_headers.h"
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// The program's keyboard callback when the program has one; the floors have none, and a
// weak reference does not pull it out of a library either.
void KeyboardInput(unsigned char key, int x, int y) __attribute__((weak));

namespace {

using SwapFunction = void (*)();

long long NowNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long ReadCount(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0) {
        std::fprintf(stderr, "frame probe: %s must be a count, not '%s'\n", name, text);
        std::_Exit(2);
    }
    return value;
}

struct Probe {
    SwapFunction realSwap = nullptr;
    long warmup = 0;
    long frames = 0;
    int reportFd = 2;
    long swapped = 0;
    long long firstSwap = 0;
    long long clockStart = 0;
    char renderer[128] = "";
};

Probe g_probe;

void Configure() {
    g_probe.realSwap = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
    if (g_probe.realSwap == nullptr) {
        std::fprintf(stderr, "frame probe: no glutSwapBuffers behind this one\n");
        std::_Exit(2);
    }
    g_probe.warmup = ReadCount("KORVEX_PROBE_WARMUP", 200);
    g_probe.frames = ReadCount("KORVEX_PROBE_FRAMES", 3000);
    g_probe.reportFd = static_cast<int>(ReadCount("KORVEX_PROBE_FD", 2));
}

void PressKeys() {
    const char* keys = std::getenv("KORVEX_PROBE_KEYS");
    if (keys == nullptr || *keys == '\0') {
        return;
    }
    if (KeyboardInput == nullptr) {
        std::fprintf(stderr, "frame probe: keys given, but this program takes no keys\n");
        std::_Exit(2);
    }
    for (const char* key = keys; *key != '\0'; ++key) {
        KeyboardInput(static_cast<unsigned char>(*key), 0, 0);
    }
}

[[noreturn]] void Report(long long clockEnd) {
    const double seconds = static_cast<double>(clockEnd - g_probe.clockStart) * 1e-9;
    char line[512];
    const int length = std::snprintf(
        line, sizeof line,
        "first_swap_ns=%lld warmup=%ld frames=%ld seconds=%.6f fps=%.3f renderer=%s\n",
        g_probe.firstSwap, g_probe.warmup, g_probe.frames, seconds,
        g_probe.frames > 0 ? static_cast<double>(g_probe.frames) / seconds : 0.0, g_probe.renderer);
    if (length > 0 && write(g_probe.reportFd, line, static_cast<size_t>(length)) < 0) {
        std::_Exit(3);
    }
    std::exit(0);
}

} // namespace

extern "C" void glutSwapBuffers() {
    if (g_probe.realSwap == nullptr) {
        Configure();
    }
    g_probe.realSwap();
    const long long now = NowNanoseconds();
    ++g_probe.swapped;
    if (g_probe.swapped == 1) {
        g_probe.firstSwap = now;
        const GLubyte* name = glGetString(GL_RENDERER);
        std::snprintf(g_probe.renderer, sizeof g_probe.renderer, "%s",
                      name != nullptr ? reinterpret_cast<const char*>(name) : "unknown");
        for (char* c = g_probe.renderer; *c != '\0'; ++c) {
            if (*c == ' ') *c = '_'; // one token in the report
        }
        if (g_probe.frames == 0) {
            g_probe.clockStart = now;
            Report(now);
        }
        PressKeys();
    }
    if (g_probe.swapped == g_probe.warmup + 1) {
        g_probe.clockStart = now;
    }
    if (g_probe.swapped == g_probe.warmup + 1 + g_probe.frames) {
        Report(now);
    }
}
