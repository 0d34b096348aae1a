// planted_memory.cpp -- a preload library that makes a real program hold memory it never would
//
// Only the soak's own tests load it (LD_PRELOAD), to show that the soak fails a leak and
// passes one lasting allocation; the programs never carry it. It wraps glutSwapBuffers,
// which the frame step calls once a frame, so the memory is taken in the program's own
// frame loop:
//
//   KORVEX_PLANTED_LEAK_KIB_PER_S=N   N KiB more for every second since the first frame
//   KORVEX_PLANTED_STEP_KIB=N         N KiB at once, in the first frame after a SIGUSR1
//
// The pages come from one mapping of its own and are written as they are taken, so they
// count in the resident size at once and exactly; neither glibc's allocator nor the
// sanitizers' plays any part in how much shows.
#include <dlfcn.h>
#include <signal.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

// Address space only: pages are resident once written. Far more than a soak plants.
constexpr std::size_t kReserveBytes = std::size_t(1) << 30;

// Set once, before main, from the environment.
double LeakBytesPerSecond = 0.0;
std::size_t StepBytes = 0;
char* Region = nullptr;
std::size_t PageBytes = 4096;

// Written by the wrapper only (the program's one GL thread).
double FirstFrameAt = -1.0;
std::size_t TouchedBytes = 0;
std::size_t StepTakenBytes = 0;

// Set by the signal handler, read by the wrapper.
volatile sig_atomic_t StepAsked = 0;

using SwapBuffers = void (*)();
SwapBuffers RealSwapBuffers = nullptr;

double readSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::size_t readKibSetting(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    char* end = nullptr;
    const unsigned long kib = std::strtoul(text, &end, 10);
    if (*end != '\0') {
        std::fprintf(stderr, "planted_memory: %s=%s is not a number of KiB\n", name, text);
        std::exit(2);
    }
    return std::size_t(kib) * 1024;
}

void askForStep(int) { StepAsked = 1; }

__attribute__((constructor)) void setUpPlantedMemory() {
    LeakBytesPerSecond = double(readKibSetting("KORVEX_PLANTED_LEAK_KIB_PER_S"));
    StepBytes = readKibSetting("KORVEX_PLANTED_STEP_KIB");
    PageBytes = std::size_t(sysconf(_SC_PAGESIZE));
    void* region = mmap(nullptr, kReserveBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) {
        std::perror("planted_memory: mmap");
        std::exit(2);
    }
    // Huge pages would make the size grow in jumps of 2 MiB instead of page by page.
    madvise(region, kReserveBytes, MADV_NOHUGEPAGE);
    Region = static_cast<char*>(region);
    if (StepBytes > 0) {
        struct sigaction action {};
        action.sa_handler = askForStep;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR1, &action, nullptr);
    }
}

void touchUpTo(std::size_t bytes) {
    if (bytes > kReserveBytes) {
        bytes = kReserveBytes;
    }
    for (; TouchedBytes < bytes; TouchedBytes += PageBytes) {
        Region[TouchedBytes] = 1;
    }
}

void plantMemory() {
    const double now = readSeconds();
    if (FirstFrameAt < 0.0) {
        FirstFrameAt = now;
    }
    if (StepAsked && StepTakenBytes == 0) {
        StepTakenBytes = StepBytes;
    }
    touchUpTo(std::size_t(LeakBytesPerSecond * (now - FirstFrameAt)) + StepTakenBytes);
}

} // namespace

extern "C" void glutSwapBuffers() {
    if (RealSwapBuffers == nullptr) {
        RealSwapBuffers = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
        if (RealSwapBuffers == nullptr) {
            std::fprintf(stderr, "planted_memory: no glutSwapBuffers after this library\n");
            std::abort();
        }
    }
    plantMemory();
    RealSwapBuffers();
}
