// floor_picture.cpp -- what the picture itself costs per frame
//
// The same window, fixed GL state, projection and camera transform as vantrel, and the
// same 88 faces of the solved puzzle in one immediate-mode batch each frame, but nothing
// else: no moves, no automation, no bookkeeping. The faces are taken once at start from
// the program's own drawing code (compiled here with its two GL calls redirected into a
// table), so this floor sends exactly the colours and corners vantrel sends after reset.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdio>
#include <cstdlib>

#include "bench/picture_frame.h"
#include "model/drawing.h"
#include "model/reset.h"

namespace {

PictureFace g_faces[kPictureFaces];
PictureCamera g_camera;
int g_colors = 0;
int g_vertices = 0;

void CaptureSolvedPuzzle() {
    ResetCube();
    DrawCube();
    if (g_colors != kPictureFaces || g_vertices != 4 * kPictureFaces) {
        std::fprintf(stderr, "picture floor: drawing sent %d colours and %d corners, not %d and %d\n",
                     g_colors, g_vertices, kPictureFaces, 4 * kPictureFaces);
        std::exit(2);
    }
}

// As vantrel's: a 40-degree perspective matched to the window.
void Reshape(int width, int height) {
    if (width == 0 || height == 0) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(width) / static_cast<double>(height), 0.5, 20.0);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, width, height);
    glPointSize(static_cast<float>(width / 200.0));
}

void DrawPicture() {
    SendPicture(g_faces, g_camera);
    glutSwapBuffers();
}

} // namespace

// The program's drawing code calls these in place of glColor3f and glVertex3f.
extern "C" void CaptureColor3f(GLfloat r, GLfloat g, GLfloat b) {
    if (g_colors < kPictureFaces) {
        GLfloat* color = g_faces[g_colors].color;
        color[0] = r;
        color[1] = g;
        color[2] = b;
    }
    ++g_colors;
}

extern "C" void CaptureVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (g_vertices < 4 * kPictureFaces) {
        GLfloat* corner = g_faces[g_vertices / 4].corners[g_vertices % 4];
        corner[0] = x;
        corner[1] = y;
        corner[2] = z;
    }
    ++g_vertices;
}

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(800, 600);
    glutCreateWindow("picture floor");

    glEnable(GL_DEPTH_TEST);
    glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    CaptureSolvedPuzzle();

    glutDisplayFunc(DrawPicture);
    glutReshapeFunc(Reshape);
    glutIdleFunc(DrawPicture);
    glutMainLoop();
    return 0;
}
