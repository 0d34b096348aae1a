// gl_headers.h -- OpenGL, GLU and GLUT, from wherever the platform keeps them
//
// Apple ships them as frameworks (OpenGL/, GLUT/) and marks them deprecated; everyone else
// (Mesa, MinGW with freeglut, MSVC with vcpkg's freeglut) keeps them under GL/.
#pragma once

#if defined(__APPLE__)
#ifndef GL_SILENCE_DEPRECATION
#define GL_SILENCE_DEPRECATION
#endif
#include <GLUT/glut.h>
#include <OpenGL/gl.h>
#include <OpenGL/glu.h>
#else
#include <GL/glut.h> // freeglut's; on Windows it includes <windows.h> before gl.h as needed
#include <GL/gl.h>
#include <GL/glu.h>
#endif
