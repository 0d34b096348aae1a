// globals.cpp -- the global state, defined with its start values from the one list
#include "ground/globals.h"

#define KORVEX_DEFINE_GLOBAL(type, name, start) type name = start;
KORVEX_GLOBALS(KORVEX_DEFINE_GLOBAL)
#undef KORVEX_DEFINE_GLOBAL
