// fingerprint_test.cpp -- known end states of the script, seeded auto play and a demo cycle
//
// Each scenario runs from start-up with messages and traces on, ends with key o, and is
// reduced to one 64-bit FNV-1a hash of the whole console text (date stamps masked) and of
// every block's corners (the bytes of the doubles), slots and levels. Any change to what
// the program prints or where a corner lands changes the hash.
//
// How the recorded values are known to be right: their transcripts (written to the folder
// named by KORVEX_TRANSCRIPT_DIR when it is set) were read by hand: the script's ends in
// "CommandCube: Count 60 0" and a closing dump whose level lists are the starting layout
// of each layer half a turn on (blocks 4 5 6 7 0 1 2 3 above, 12 13 14 15 8 9 10 11 below),
// both layers recognised as squares, as the picture of the real program after the script
// shows (docs/vantrel.png); the two auto runs draw different moves; the demo transcript
// passes the schedule's frames 60, 3600, 4200, 7800 and 8400 once each. Both palettes give
// the same hashes, since colours are neither printed nor hashed.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/keyboard.h"
#include "automation/random_numbers.h"
#include "ground/globals.h"
#include "model/cube_block.h"
#include "tests/logic/report_fixtures.h"
#include "tests/support/korvex_test.h"

namespace {

using FingerprintTest = KorvexTest;

// One demo cycle is the length of its schedule.
constexpr int kDemoCycleFrames = 8400;
constexpr int kAutoFrames = 3000;
constexpr int kScriptFrameLimit = 20000;

struct Fnv1a {
    uint64_t value = 14695981039346656037ull;
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    template <typename T>
    void AddValue(const T& v) {
        Add(&v, sizeof v);
    }
};

uint64_t HashBlocks() {
    Fnv1a hash;
    for (const auto& row : Blocks) {
        for (const CubeBlock& block : row) {
            for (int i = 0; i < block.VertexCount(); ++i) {
                hash.AddValue(block.Vertex[i].x);
                hash.AddValue(block.Vertex[i].y);
                hash.AddValue(block.Vertex[i].z);
            }
            hash.AddValue(block.Angle);
            hash.AddValue(block.AnglePosition);
            hash.AddValue(block.Level);
        }
    }
    return hash.value;
}

uint64_t HashText(const std::string& text) {
    Fnv1a hash;
    hash.Add(text.data(), text.size());
    return hash.value;
}

void PressKeys(const char* keys) {
    for (const char* k = keys; *k != '\0'; ++k) KeyboardInput(static_cast<unsigned char>(*k), 0, 0);
}

struct Fingerprint {
    uint64_t text;
    uint64_t blocks;
    std::size_t textSize;
};

// Runs `scenario` with its output captured, adds the closing dump, and keeps the
// transcript when asked to (for comparing two trees byte for byte).
template <typename Scenario>
Fingerprint Take(const char* name, Scenario scenario) {
    const std::string raw = CaptureOutput([&] {
        PressKeys("jp");
        scenario();
        PressKeys("o");
    });
    const std::string text = report_fixtures::MaskStamps(raw);
    if (const char* dir = std::getenv("KORVEX_TRANSCRIPT_DIR")) {
        const std::string path = std::string(dir) + "/" + name + ".txt";
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
    }
    return {HashText(text), HashBlocks(), text.size()};
}

void ExpectFingerprint(const Fingerprint& got, uint64_t text, uint64_t blocks, std::size_t size) {
    EXPECT_EQ(got.textSize, size);
    EXPECT_EQ(got.text, text) << std::hex << "text hash 0x" << got.text;
    EXPECT_EQ(got.blocks, blocks) << std::hex << "block hash 0x" << got.blocks;
}

} // namespace

TEST_F(FingerprintTest, WholeScriptFromStartUp) {
    RestoreStartUpState(); // the script on, as the program starts
    const Fingerprint got = Take("script", [] {
        for (int frame = 0; CommandOn && frame < kScriptFrameLimit; ++frame) RunFrames(1);
    });
    ASSERT_FALSE(CommandOn);
    ExpectFingerprint(got, 0xcbdd87117cfa8dc9ull, 0x26fde88f772175e5ull, 531986);
}

TEST_F(FingerprintTest, AutoPlayFromSeedZero) {
    const Fingerprint got = Take("auto_seed0", [] {
        PressKeys("la");
        RunFrames(kAutoFrames);
    });
    ExpectFingerprint(got, 0xd266d1678a53f91aull, 0xe4bdfcca22497f31ull, 948054);
}

TEST_F(FingerprintTest, AutoPlayFromAFixedSeed) {
    // What key k does with a clock that read 20261222: seed 0 (key l) draws the same
    // sequence as the start-up default, so the second run needs another seed.
    const Fingerprint got = Take("auto_seed20261222", [] {
        Seed = 20261222;
        SeedRandomNumbers(static_cast<uint32_t>(Seed));
        PressKeys("a");
        RunFrames(kAutoFrames);
    });
    ExpectFingerprint(got, 0x55bf91cddcc6f939ull, 0xb8e3361b210b82f5ull, 931299);
}

TEST_F(FingerprintTest, OneDemoCycle) {
    const Fingerprint got = Take("demo_cycle", [] {
        PressKeys("d");
        RunFrames(kDemoCycleFrames + 1); // the first frame shows demo frame 0
    });
    EXPECT_EQ(DemoCycle, 1);
    ExpectFingerprint(got, 0x2063688aafb415eull, 0x75f50102068fcf0aull, 3978669);
}
