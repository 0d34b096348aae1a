// korvex_test.cpp -- the logic tests' fixture: every test from the state after start-up
#include "tests/support/korvex_test.h"

#include "ground/globals.h"

void KorvexTest::SetUp() {
    RestoreStartUpState();
    CommandOn = false;
}
