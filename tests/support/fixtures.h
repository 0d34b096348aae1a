// fixtures.h -- reading the files of tests/fixtures, shared with the window tests
//
// The folder comes from the build (KORVEX_FIXTURES_DIR), the same one that CMake hands to
// the Python tests. A missing or empty fixture stops the test program at once, so that a
// moved file can never turn into a comparison with an empty text.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#ifndef KORVEX_FIXTURES_DIR
#error "KORVEX_FIXTURES_DIR must name the tests/fixtures folder"
#endif

inline std::string FixturePath(const std::string& name) {
    return std::string(KORVEX_FIXTURES_DIR) + "/" + name;
}

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || text.str().empty()) {
        std::fprintf(stderr, "fixture %s missing or empty\n", FixturePath(name).c_str());
        std::abort();
    }
    return text.str();
}
