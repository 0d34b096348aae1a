// window_fit_null.cpp -- window systems whose buffer swap survives any window size
//
// On Windows (WGL) and in the browser the GL clips what it presents to what it can; the
// reshape's request for a smaller window is all that is needed there.
#include "app/window_fit.h"

void NoteReportedWindowSize(int, int) {}

bool WindowOutgrowsGl() { return false; }
