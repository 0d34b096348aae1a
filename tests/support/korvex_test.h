// korvex_test.h -- the gtest fixture of the logic tests, and capturing what they print
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_state.h"

// Each test starts from the state right after start-up, with an empty GL log,
// the command script switched off (it plays on its own from start-up otherwise)
// and both trace switches off.
class KorvexTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// Captures what `action` prints on standard output.
template <typename Action>
std::string CaptureOutput(Action action) {
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
}
