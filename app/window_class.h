// window_class.h -- names the window's class for the desktop (X11 WM_CLASS)
#pragma once

// Called once, right after the window is created and its GL context made current.
// freeglut sets no WM_CLASS of its own, so a desktop could not match the window to the
// menu entry whose StartupWMClass is `className`.
void NameWindowClass(const char* instanceName, const char* className);
