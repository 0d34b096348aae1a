// soak.cpp -- millions of frame steps of auto mode and of the demo, then the corners' drift
//
//   korvex_soak [--frames N] [--mode auto|demo|both]     (defaults: 10000000, both)
//
// Headless: the logic runs against the GL recorder with recording off. Every move turns
// by whole slots or mirrors, so a corner can only ever stand at one of the few heights
// and distances from the axis that the reset gives it, or, once the cut test has snapped
// its x to 0, at the distance that snapping leaves: a corner lying d degrees off a slot
// line when it was reset comes to the cut d degrees off it, so snapping leaves it at
// r cos d. Those values are computed from the starting position, not learnt from the
// run, so drift cannot creep into them. The figures say how far any corner has strayed
// from them, measured whenever the cube rests; how far the distances that snapping
// actually left (|y| at that moment) lie from them; and whether the recorded layer and
// slot of every block still match where it is drawn. Exit status 1 when a corner strays
// by kGoal or more, or a block is drawn elsewhere than recorded.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "automation/demo.h"
#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/reset.h"
#include "model/vertex_turn.h"
#include "tests/support/gl_recorder.h"
#include "tests/support/puzzle_checks.h"

namespace {

constexpr double kGoal = 1e-9;
constexpr long kReports = 10; // progress lines per run

// Values a corner may take.
class ValueSet {
public:
    void Add(double v) {
        for (double known : values_)
            if (known == v) return;
        values_.push_back(v);
    }
    double DistanceFrom(double v) const {
        double best = INFINITY;
        for (double known : values_) best = std::fmin(best, std::fabs(v - known));
        return best;
    }
    const std::vector<double>& Values() const { return values_; }

private:
    std::vector<double> values_;
};

bool AnyRevolving() {
    for (auto& row : Blocks)
        for (const CubeBlock& b : row)
            if (b.State.DoRevolve) return true;
    return false;
}

double RadiusOf(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

struct Soak {
    ValueSet resetRadii, resetHeights, snapRadii;
    double maxRadius = 0, maxHeight = 0; // largest strays seen at rest
    long snaps = 0;
    double maxSnap = 0; // largest distance of a snapped corner from snapRadii
    long restChecks = 0, slotDisagreements = 0;
    std::string firstDisagreement;
    long turns = 0, revolves = 0;

    void LearnReset() {
        ResetCube();
        for (auto& row : Blocks)
            for (const CubeBlock& b : row)
                for (int i = 0; i < b.VertexCount(); ++i) {
                    const Vec3& v = b.Vertex[i];
                    const double radius = RadiusOf(v);
                    resetRadii.Add(radius);
                    resetHeights.Add(std::fabs(v.z));
                    if (radius == 0.0) continue;
                    const double bearing = BearingOf(v.x, v.y);
                    const double off = bearing - 30.0 * std::round(bearing / 30.0);
                    snapRadii.Add(radius * std::cos(off * kPi / 180.0));
                }
    }

    // Called after a frame step that began at rest, with the x of every corner from
    // before it: a corner whose x has just become exactly 0 was snapped by the cut test.
    // A block that started to revolve keeps the snapped corners as its rest copy.
    void WatchSnaps(const double (&before)[kRows][kColumns][kMaxCorners]) {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const CubeBlock& b = Blocks[r][c];
                const Vec3* corners = b.State.bMove ? b.RestVertex : b.Vertex;
                for (int i = 0; i < b.VertexCount(); ++i)
                    if (before[r][c][i] != 0.0 && corners[i].x == 0.0) {
                        const double radius = std::fabs(corners[i].y);
                        ++snaps;
                        maxSnap = std::fmax(maxSnap, std::fmin(snapRadii.DistanceFrom(radius),
                                                               resetRadii.DistanceFrom(radius)));
                    }
            }
    }

    void MeasureAtRest() {
        ++restChecks;
        for (auto& row : Blocks)
            for (const CubeBlock& b : row)
                for (int i = 0; i < b.VertexCount(); ++i) {
                    const double radius = RadiusOf(b.Vertex[i]);
                    const double dr =
                        std::fmin(resetRadii.DistanceFrom(radius), snapRadii.DistanceFrom(radius));
                    const double dz = resetHeights.DistanceFrom(std::fabs(b.Vertex[i].z));
                    maxRadius = std::fmax(maxRadius, dr);
                    maxHeight = std::fmax(maxHeight, dz);
                }
        const char* broken = CheckRecordedPlaces();
        if (!broken) broken = CheckDrawnPlaces();
        if (broken) {
            if (slotDisagreements++ == 0) firstDisagreement = broken;
        }
    }
};

bool RunSoak(const char* name, long frames) {
    Soak soak;
    soak.LearnReset(); // also the starting position of this run
    SeedRandomNumbers(1);
    CommandOn = false;
    AutoOn = false;
    DemoOn = false;
    if (std::strcmp(name, "auto") == 0) {
        AutoOn = true;
    } else {
        DemoOn = true;
        DemoStart();
    }
    const int32_t actionsBefore = ActionCount;
    std::printf("%s: %ld frame steps from the starting position\n", name, frames);

    double before[kRows][kColumns][kMaxCorners];
    const auto start = std::chrono::steady_clock::now();
    long frame = 0;
    auto step = [&]() {
        const bool atRest = !IsCubeMoving();
        if (atRest)
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    for (int i = 0; i < kMaxCorners; ++i)
                        before[r][c][i] = Blocks[r][c].Vertex[i].x;
        DisplayFrame();
        const bool moving = IsCubeMoving();
        if (atRest) {
            soak.WatchSnaps(before);
            if (moving) {
                if (AnyRevolving()) ++soak.revolves;
                else ++soak.turns;
            }
        }
        if (!moving) soak.MeasureAtRest();
    };
    const long reportEvery = frames / kReports > 0 ? frames / kReports : frames;
    for (frame = 1; frame <= frames; ++frame) {
        step();
        if (frame % reportEvery == 0 && frame != frames) {
            std::printf("  %10ld frames: radius %.3e  |z| %.3e  (so far)\n", frame, soak.maxRadius,
                        soak.maxHeight);
            std::fflush(stdout);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Let the last motion end, with nothing new started, and measure once more.
    AutoOn = false;
    DemoOn = false;
    int extra = 0;
    while (IsCubeMoving() && extra < 1000) {
        DisplayFrame();
        ++extra;
    }
    soak.MeasureAtRest();

    const bool met = soak.maxRadius < kGoal && soak.maxHeight < kGoal &&
                     soak.slotDisagreements == 0 && !IsCubeMoving();
    std::printf("  frames            %ld (+%d to let the last motion end)\n", frames, extra);
    std::printf("  seconds           %.2f (%.0f frame steps per second)\n", seconds,
                frames / seconds);
    std::printf("  moves issued      %d (motions made: %ld turns, %ld revolves)\n",
                static_cast<int32_t>(static_cast<uint32_t>(ActionCount) -
                                     static_cast<uint32_t>(actionsBefore)),
                soak.turns, soak.revolves);
    std::printf("  max deviation     radius %.3e, |z| %.3e (goal: below %.0e)\n", soak.maxRadius,
                soak.maxHeight, kGoal);
    std::printf("  reference values  radii");
    for (double v : soak.resetRadii.Values()) std::printf(" %.12f", v);
    std::printf(", after snapping");
    for (double v : soak.snapRadii.Values()) std::printf(" %.12f", v);
    std::printf(", |z|");
    for (double v : soak.resetHeights.Values()) std::printf(" %.12f", v);
    std::printf("\n");
    std::printf("  snapped corners   %ld, the farthest %.3e from those radii\n", soak.snaps,
                soak.maxSnap);
    std::printf("  slots at rest     %s (%ld checks at rest, %ld disagreeing)%s%s\n",
                soak.slotDisagreements == 0 ? "agree" : "DISAGREE", soak.restChecks,
                soak.slotDisagreements, soak.slotDisagreements ? ": first: " : "",
                soak.firstDisagreement.c_str());
    std::printf("  result            %s\n\n", met ? "goal met" : "GOAL MISSED");
    return met;
}

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: korvex_soak [--frames N] [--mode auto|demo|both]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    long frames = 10000000;
    std::string mode = "both";
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--frames") == 0 && k + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++k], &end, 10);
            if (*end != '\0' || frames <= 0) Usage();
        } else if (std::strcmp(argv[k], "--mode") == 0 && k + 1 < argc) {
            mode = argv[++k];
            if (mode != "auto" && mode != "demo" && mode != "both") Usage();
        } else {
            Usage();
        }
    }
    gl_recorder::SetRecording(false);
    bool met = true;
    if (mode != "demo") met = RunSoak("auto", frames) && met;
    if (mode != "auto") met = RunSoak("demo", frames) && met;
    return met ? 0 : 1;
}
