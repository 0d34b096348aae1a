// gl_recorder_headers.h -- GL, GLU and GLUT declared as the recorder defines them
//
// On Windows the headers declare the GL functions as imports from opengl32.dll (and the
// GLUT ones from the freeglut DLL, unless it is the static library), and freeglut's
// glutInit and glutCreateWindow are macros for inline functions that call
// __glutInitWithExit and __glutCreateWindowWithExit. The recorder defines the functions
// itself, so its files see them as plain functions, under their own names.
#pragma once

#if defined(_WIN32)
#if !defined(_WIN64)
// The import names below are those of x64; 32-bit Windows decorates them (_glClear@4).
#error "the GL recorder supports 64-bit Windows only"
#endif
#ifndef _GDI32_
#define _GDI32_ // wingdi.h: declare GL functions without __declspec(dllimport)
#endif
#ifndef FREEGLUT_STATIC
#define FREEGLUT_STATIC // freeglut_std.h: the same for the GLUT functions
#endif
#endif

#include "ground/gl_headers.h"

#if defined(_WIN32)
#undef glutInit
#undef glutCreateWindow
#undef glutCreateMenu
#endif
