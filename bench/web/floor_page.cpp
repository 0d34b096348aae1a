// floor_page.cpp -- the floor for load-to-first-frame: a minimal GLUT page of the 88 faces
//
// Opens the same 800 x 600 window with the same GL state, puts the blocks in their
// starting position and draws them once per display callback, with the program's own
// drawing code: everything a page needs to show the puzzle's first frame, and nothing more.
#include "ground/gl_headers.h"
#include "model/drawing.h"
#include "model/reset.h"

namespace {

void DrawFaces() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -7.0f);
    glRotatef(2.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, -0.1f, 0.0f);
    glBegin(GL_QUADS);
    DrawCube();
    glEnd();
    glutSwapBuffers();
}

void MatchProjection(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(width) / static_cast<double>(height), 0.5, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, width, height);
}

} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutCreateWindow("Korvex floor");
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
    ResetCube();
    glutDisplayFunc(DrawFaces);
    glutReshapeFunc(MatchProjection);
    glutMainLoop();
    return 0;
}
