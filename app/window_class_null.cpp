// window_class_null.cpp -- window systems without a window class: nothing to name
#include "app/window_class.h"

void NameWindowClass(const char*, const char*) {}
