// demo_test.cpp -- the demo schedule: speeds, camera spins and auto mode by frame
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/keyboard.h"
#include "automation/demo.h"
#include "ground/globals.h"
#include "tests/support/korvex_test.h"

namespace {

using DemoTest = KorvexTest;

struct PhaseState {
    int32_t speed;
    bool diagonal, x, y, z;
    bool autoOn;
};

bool operator==(const PhaseState& a, const PhaseState& b) {
    return a.speed == b.speed && a.diagonal == b.diagonal && a.x == b.x && a.y == b.y &&
           a.z == b.z && a.autoOn == b.autoOn;
}

std::ostream& operator<<(std::ostream& os, const PhaseState& s) {
    return os << "speed " << s.speed << " spins " << s.diagonal << s.x << s.y << s.z << " auto "
              << s.autoOn;
}

PhaseState Now() { return {PendingSpeed, CamSpinXYZ, CamSpinX, CamSpinY, CamSpinZ, AutoOn}; }

// What is in force after the call that saw DemoFrame `frame`, in a cycle after the
// first when `later` is set.
PhaseState Scheduled(int32_t frame, bool later) {
    struct Range {
        int32_t from, upTo;
        PhaseState state;
    };
    const Range ranges[] = {
        {0, 60, {2, true, false, false, false, false}},
        {60, 3600, {2, true, false, false, false, true}},
        {3600, 4200, {30, true, true, false, false, true}},
        {4200, 7800, {2, true, true, true, false, true}},
        {7800, 8400, {30, true, true, true, true, true}},
        {8400, 8401, {2, true, false, false, false, true}},
    };
    for (const Range& r : ranges) {
        if (frame >= r.from && frame < r.upTo) {
            PhaseState s = r.state;
            if (later) s.autoOn = true; // nothing in the schedule turns it off
            return s;
        }
    }
    ADD_FAILURE() << "frame " << frame << " outside the schedule";
    return {};
}

// Calls DemoUpdate until the next call would see DemoFrame `frame`.
void StepDemoTo(int32_t frame) {
    for (int calls = 0; DemoFrame != frame && calls < 20000; ++calls) DemoUpdate();
    ASSERT_EQ(DemoFrame, frame);
}

std::string ProgressLine(int32_t frameCount, int32_t cycle, int32_t demoFrame, int32_t seed) {
    char line[96];
    std::snprintf(line, sizeof line, "DemoUpdate: Frame %05d ( %d - %04d ) Seed %d\n", frameCount,
                  cycle, demoFrame, seed);
    return line;
}

} // namespace

TEST_F(DemoTest, ScheduleOverTwoCycles) {
    PendingSpeed = 10;
    CamSpinY = true;
    AutoOn = true;
    DemoStart();
    EXPECT_EQ(Now(), (PhaseState{2, true, false, false, false, false}));
    EXPECT_EQ(DemoFrame, 0);

    for (int cycle = 0; cycle < 2; ++cycle) {
        const int32_t first = cycle == 0 ? 0 : 1;
        for (int32_t frame = first; frame <= 8400; ++frame) {
            ASSERT_EQ(DemoFrame, frame) << "cycle " << cycle;
            DemoUpdate();
            ASSERT_EQ(Now(), Scheduled(frame, cycle > 0))
                << "cycle " << cycle << " frame " << frame;
        }
        // The wrap: the next call sees 1, and one more cycle is counted.
        EXPECT_EQ(DemoFrame, 1);
        EXPECT_EQ(DemoCycle, cycle + 1);
    }
}

TEST_F(DemoTest, ProgressAndPhaseLines) {
    KeyMessages = true;
    FrameCount = 123;
    Seed = 77;
    DemoCycle = 5; // cycles of earlier runs are carried into a new start
    DemoStart();
    std::string out = CaptureOutput([] { DemoUpdate(); });
    EXPECT_EQ(out, "DemoUpdate: Frame 00123 ( 5 - 0000 ) Seed 77\n");

    ASSERT_EQ(DemoFrame, 1);
    out = CaptureOutput([] {
        for (int calls = 0; calls < 8400 + 200; ++calls) DemoUpdate();
    });
    std::string expected;
    for (int32_t frame = 60; frame <= 8400; frame += 60) {
        expected += ProgressLine(123, 5, frame, 77);
        if (frame == 60 || frame == 3600 || frame == 4200 || frame == 7800 || frame == 8400)
            expected += "DemoUpdate Case " + std::to_string(frame) + " \n";
    }
    // Next cycle: 0 is not seen again, 60, 120 and 180 are.
    expected += ProgressLine(123, 6, 60, 77) + "DemoUpdate Case 60 \n";
    expected += ProgressLine(123, 6, 120, 77) + ProgressLine(123, 6, 180, 77);
    EXPECT_EQ(out, expected);

    KeyMessages = false;
    EXPECT_EQ(CaptureOutput([] { StepDemoTo(3601); }), "");
}

TEST_F(DemoTest, KeyDRunsTheDemoInTheFrameStep) {
    KeyMessages = true;
    EXPECT_EQ(CaptureOutput([] { KeyboardInput('d', 0, 0); }), "Keyboard: 'd'\n");
    ASSERT_TRUE(DemoOn);
    std::string out = CaptureOutput([] { RunFrames(1); });
    EXPECT_EQ(out, "DemoUpdate: Frame 00000 ( 0 - 0000 ) Seed 0\n");
    RunFrames(59);
    ASSERT_EQ(DemoFrame, 60);
    ASSERT_EQ(AutoCount, 0);
    // The demo runs before the auto mode: switched on, it plays in the same frame.
    out = CaptureOutput([] { RunFrames(1); });
    EXPECT_EQ(out.rfind("DemoUpdate: Frame 00060 ( 0 - 0060 ) Seed 0\nDemoUpdate Case 60 \n", 0),
              0u)
        << out;
    EXPECT_TRUE(AutoOn);
    EXPECT_EQ(AutoCount, 2);
}

TEST_F(DemoTest, CyclesCarryOverAndStopThenStartRestartsTheSchedule) {
    KeyboardInput('d', 0, 0);
    StepDemoTo(1);
    for (int calls = 0; calls < 8400; ++calls) DemoUpdate();
    EXPECT_EQ(DemoCycle, 1);
    KeyboardInput('d', 0, 0); // stop
    KeyboardInput('d', 0, 0); // start: the schedule from 0, the cycle count kept
    EXPECT_EQ(DemoFrame, 0);
    EXPECT_EQ(DemoCycle, 1);
    KeyMessages = true;
    FrameCount = 9;
    EXPECT_EQ(CaptureOutput([] { DemoUpdate(); }), ProgressLine(9, 1, 0, 0));
}

TEST_F(DemoTest, KeySThenDStartsAfresh) {
    KeyboardInput('d', 0, 0);
    RunFrames(100);
    ASSERT_TRUE(AutoOn);
    KeyboardInput('s', 0, 0);
    EXPECT_FALSE(DemoOn);
    EXPECT_FALSE(AutoOn);
    EXPECT_EQ(Now(), (PhaseState{2, false, false, false, false, false}));
    EXPECT_EQ(DemoFrame, 100); // s does not stop the demo through its stop step
    RunFrames(10);
    EXPECT_EQ(DemoFrame, 100);

    CamAngleXYZ = 50.0f;
    KeyboardInput('d', 0, 0);
    EXPECT_EQ(DemoFrame, 0);
    EXPECT_EQ(CamAngleXYZ, 0.0f);
    EXPECT_EQ(Now(), (PhaseState{2, true, false, false, false, false}));
    RunFrames(1);
    EXPECT_EQ(DemoFrame, 1);
}

TEST_F(DemoTest, StartResetsOnlyItsOwnState) {
    DemoCycle = 3;
    SpeedIndex = 4;
    CamStepX = -2.0f;
    CommandOn = true;
    CommandIndex = 7;
    CamAngleX = 10.0f;
    CamAngleZ = -20.0f;
    AutoOn = true;
    DemoStart();
    EXPECT_EQ(DemoCycle, 3);
    EXPECT_EQ(SpeedIndex, 4);
    EXPECT_EQ(CamStepX, -2.0f);
    EXPECT_TRUE(CommandOn);
    EXPECT_EQ(CommandIndex, 7);
    EXPECT_EQ(CamAngleX, 0.0f);
    EXPECT_EQ(CamAngleZ, 0.0f);
    EXPECT_FALSE(AutoOn);
    // A reversed spin stays reversed through every phase.
    StepDemoTo(8400);
    EXPECT_EQ(CamStepX, -2.0f);
}

TEST_F(DemoTest, KeysDuringTheDemoHoldUntilTheScheduleSpeaks) {
    DemoOn = true;
    DemoStart();
    StepDemoTo(1000);
    KeyboardInput('n', 0, 0);
    EXPECT_EQ(PendingSpeed, 6);
    StepDemoTo(3600);
    EXPECT_EQ(PendingSpeed, 6);
    DemoUpdate();
    EXPECT_EQ(PendingSpeed, 30); // the fast phase overrides the key
    EXPECT_EQ(SpeedIndex, 3);    // and leaves the key's position alone
    KeyboardInput('b', 0, 0);
    EXPECT_EQ(PendingSpeed, 2);
    StepDemoTo(4200);
    EXPECT_EQ(PendingSpeed, 2);
    KeyboardInput('m', 0, 0);
    DemoUpdate();
    EXPECT_EQ(PendingSpeed, 2);

    // Auto mode switched off by key stays off until DemoFrame next reaches 60.
    ASSERT_TRUE(AutoOn);
    KeyboardInput('a', 0, 0);
    ASSERT_FALSE(AutoOn);
    int calls = 0;
    while (!(DemoFrame == 60 && DemoCycle == 1) && calls < 20000) {
        DemoUpdate();
        ASSERT_FALSE(AutoOn) << "DemoFrame " << DemoFrame;
        ++calls;
    }
    DemoUpdate();
    EXPECT_TRUE(AutoOn);
}

TEST_F(DemoTest, StopInAFastPhaseKeepsItsSpeedAndSpinsDiagonally) {
    KeyboardInput('d', 0, 0);
    StepDemoTo(3700);
    ASSERT_EQ(PendingSpeed, 30);
    CamAngleX = 45.0f;
    SpeedIndex = 2;
    KeyboardInput('d', 0, 0);
    EXPECT_FALSE(DemoOn);
    EXPECT_EQ(DemoFrame, 0);
    EXPECT_EQ(Now(), (PhaseState{30, true, false, false, false, false}));
    EXPECT_EQ(CamAngleX, 45.0f);
    EXPECT_EQ(SpeedIndex, 2);
    EXPECT_EQ(DemoCycle, 0);
    // Later moves run at that speed: the next rest adopts it.
    RunFrames(1);
    EXPECT_EQ(RotateSpeed, 30);
}
