// frame_allocation_test.cpp -- a running program allocates nothing from frame to frame
//
// Every heap allocation of the process is counted while asked for (the shared counter of
// tests/support/allocation_counter.h, linked into the test program).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/frame.h"
#include "automation/date_time.h"
#include "automation/demo.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "moves/revolve.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/korvex_test.h"

namespace {

using FrameAllocationTest = KorvexTest;

// Sends standard output to /dev/null for its lifetime.
class DiscardStdout {
public:
    DiscardStdout() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~DiscardStdout() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

// Everything at once: the demo cycling speeds and spins, the auto mode playing, a
// revolve under way at the start.
void StartBusyProgram() {
    DemoOn = true;
    DemoStart();
    AutoOn = true;
    DoActionCubeRevolve();
    ASSERT_TRUE(Blocks[0][0].State.DoRevolve);
}

long long AllocationsOver(int frames) {
    allocation_counter::Start();
    for (int i = 0; i < frames; ++i) DisplayFrame();
    return allocation_counter::Stop();
}

} // namespace

TEST_F(FrameAllocationTest, CounterSeesAnAllocation) {
    ASSERT_TRUE(allocation_counter::Installed());
    allocation_counter::Start();
    void* volatile p = std::malloc(24);
    int* volatile q = new int(3);
    void* r = nullptr;
    const int failed = posix_memalign(&r, 64, 32);
    const long long seen = allocation_counter::Stop();
    std::free(p);
    delete q;
    std::free(r);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(seen, 3);
}

TEST_F(FrameAllocationTest, NoAllocationInTenThousandBusyFramesWithTracesOff) {
    gl_recorder::SetRecording(false);
    StartBusyProgram();
    for (int i = 0; i < 5; ++i) DisplayFrame();
    ASSERT_TRUE(IsCubeMoving());
    EXPECT_EQ(AllocationsOver(10000), 0);
    EXPECT_GT(ActionCount, 100) << "the auto mode played";
    gl_recorder::SetRecording(true);
}

TEST_F(FrameAllocationTest, NoAllocationInTenThousandBusyFramesWithEveryMessageOn) {
    gl_recorder::SetRecording(false);
    long long allocations = -1;
    {
        DiscardStdout discard;
        KeyMessages = true;
        DebugPrint = true;
        // The calendar stamp reads the time zone once per process; that is set-up, not
        // a per-frame cost, so it happens before the count.
        PrintDateTime();
        StartBusyProgram();
        for (int i = 0; i < 5; ++i) DisplayFrame();
        allocations = AllocationsOver(10000);
        KeyMessages = false;
        DebugPrint = false;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(ActionCount, 100) << "the auto mode played";
    gl_recorder::SetRecording(true);
}
