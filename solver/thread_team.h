// thread_team.h -- one piece of work run at once on several threads, this one among them
#pragma once

#include <system_error>
#include <thread>
#include <vector>

// Runs run() on up to `threads` threads, the calling one included, and returns once every
// call has returned; the number that took part. Under a tight address-space limit (each
// thread reserves a stack and an arena) some cannot start, and the work goes on with
// fewer, down to this one: run() must share its work out by itself (a counter of chunks,
// say), so that any number of callers gets it all done.
template <typename Run>
int RunOnThreads(int threads, Run run) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1; // a build without threads, where starting one aborts: this one does all
#endif
    std::vector<std::thread> team;
    try {
        for (int i = 1; i < threads; ++i) {
            team.emplace_back(run);
        }
    } catch (const std::system_error&) {
        // fewer threads do the same work
    }
    run();
    for (std::thread& thread : team) {
        thread.join();
    }
    return static_cast<int>(team.size()) + 1;
}
