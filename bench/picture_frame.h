// picture_frame.h -- one frame of the picture floor: vantrel's camera and 88 ready faces
//
// Shared by the picture floor program and the frame-step benchmark, so the benchmark's
// figure for the floor is the work the floor program does per frame.
#pragma once

#include "ground/gl_headers.h"

#include "app/frame.h"

constexpr int kPictureFaces = 88;

struct PictureFace {
    GLfloat color[3];
    GLfloat corners[4][3];
};

// vantrel's own camera code (its start-up Y spin and small offset, from the globals),
// then the faces in one batch. The caller swaps the buffers.
inline void SendPicture(const PictureFace (&faces)[kPictureFaces]) {
    AdvanceCameraSpins();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PlaceCamera();

    glPushMatrix();
    glBegin(GL_QUADS);
    for (const PictureFace& face : faces) {
        glColor3f(face.color[0], face.color[1], face.color[2]);
        for (const GLfloat* corner : face.corners) {
            glVertex3f(corner[0], corner[1], corner[2]);
        }
    }
    glEnd();
    glPopMatrix();
    glFlush();
}
