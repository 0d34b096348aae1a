// gl_recorder_imports.cpp -- the import-table entries of the recorded functions (Windows)
//
// Code compiled against the ordinary headers calls every GL function (and, with the
// freeglut DLL, every GLUT function) through a pointer named __imp_<function>, which
// opengl32.dll's import library would define. The linker does not resolve those names
// to functions of the program's own, so the recorder defines each pointer, aimed at its
// recording function.
#include "tests/support/gl_recorder_headers.h"

#define KORVEX_IMPORT_ENTRY(name)               \
    extern "C" {                                \
    extern decltype(&name) const __imp_##name;  \
    decltype(&name) const __imp_##name = &name; \
    }

KORVEX_IMPORT_ENTRY(glClear)
KORVEX_IMPORT_ENTRY(glLoadIdentity)
KORVEX_IMPORT_ENTRY(glTranslatef)
KORVEX_IMPORT_ENTRY(glRotatef)
KORVEX_IMPORT_ENTRY(glPushMatrix)
KORVEX_IMPORT_ENTRY(glPopMatrix)
KORVEX_IMPORT_ENTRY(glBegin)
KORVEX_IMPORT_ENTRY(glEnd)
KORVEX_IMPORT_ENTRY(glColor3f)
KORVEX_IMPORT_ENTRY(glVertex3f)
KORVEX_IMPORT_ENTRY(glFlush)
KORVEX_IMPORT_ENTRY(glMatrixMode)
KORVEX_IMPORT_ENTRY(glViewport)
KORVEX_IMPORT_ENTRY(glPointSize)
KORVEX_IMPORT_ENTRY(glEnable)
KORVEX_IMPORT_ENTRY(glClearColor)
KORVEX_IMPORT_ENTRY(glBlendFunc)
KORVEX_IMPORT_ENTRY(glPolygonMode)
KORVEX_IMPORT_ENTRY(gluPerspective)
KORVEX_IMPORT_ENTRY(glutInit)
KORVEX_IMPORT_ENTRY(__glutInitWithExit)
KORVEX_IMPORT_ENTRY(glutInitDisplayMode)
KORVEX_IMPORT_ENTRY(glutInitWindowSize)
KORVEX_IMPORT_ENTRY(glutCreateWindow)
KORVEX_IMPORT_ENTRY(__glutCreateWindowWithExit)
KORVEX_IMPORT_ENTRY(glutDisplayFunc)
KORVEX_IMPORT_ENTRY(glutReshapeFunc)
KORVEX_IMPORT_ENTRY(glutKeyboardFunc)
KORVEX_IMPORT_ENTRY(glutIdleFunc)
KORVEX_IMPORT_ENTRY(glutMainLoop)
KORVEX_IMPORT_ENTRY(glutSwapBuffers)
