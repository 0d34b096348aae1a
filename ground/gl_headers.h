// gl_headers.h -- OpenGL, GLU and GLUT, from wherever the platform keeps them
//
// Apple ships them as frameworks (OpenGL/, GLUT/) and marks them deprecated; everyone else
// (Mesa, MinGW with freeglut, MSVC with vcpkg's freeglut, freeglut on XQuartz, chosen on
// macOS with KORVEX_GLUT_X11) keeps them under GL/. On Windows freeglut's header brings in
// <windows.h> (lean, without min and max) before gl.h, which needs it.
#pragma once

#if defined(__APPLE__) && !defined(KORVEX_GLUT_X11)
#ifndef GL_SILENCE_DEPRECATION
#define GL_SILENCE_DEPRECATION
#endif
#include <GLUT/glut.h>
#include <OpenGL/gl.h>
#include <OpenGL/glu.h>
#else
#include <GL/glut.h> // first: on Windows it brings in <windows.h>, which gl.h needs

#include <GL/gl.h>
#include <GL/glu.h>
#endif
