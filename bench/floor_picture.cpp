// floor_picture.cpp -- what the picture itself costs per frame
//
// The same window, fixed GL state, projection and camera transform as vantrel, and the
// same 88 faces of the solved puzzle in one immediate-mode batch each frame, but nothing
// else: no moves, no automation, no bookkeeping. The faces are taken once at start from
// the program's own drawing code (compiled here with its two GL calls redirected into a
// table), so this floor sends exactly the colours and corners vantrel sends after reset.
#include "ground/gl_headers.h"

#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "app/window.h"
#include "bench/picture_frame.h"
#include "model/drawing.h"
#include "model/reset.h"

namespace {

PictureFace g_faces[kPictureFaces];
int g_colors = 0;
int g_vertices = 0;

void CaptureSolvedPuzzle() {
    ResetCube();
    DrawCube();
    if (g_colors != kPictureFaces || g_vertices != 4 * kPictureFaces) {
        std::fprintf(stderr,
                     "picture floor: drawing sent %d colours and %d corners, not %d and %d\n",
                     g_colors, g_vertices, kPictureFaces, 4 * kPictureFaces);
        std::exit(2);
    }
}

void DrawPicture() {
    SendPicture(g_faces);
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
    // vantrel's own window, state and projection code.
    OpenWindow(&argc, argv, "picture floor");
    SetFixedGlState();

    CaptureSolvedPuzzle();

    glutDisplayFunc(DrawPicture);
    glutReshapeFunc(ReshapeWindow);
    glutIdleFunc(DrawPicture);
    glutMainLoop();
    return 0;
}
