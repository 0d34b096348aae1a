// picture_frame.h -- one frame of the picture floor: vantrel's camera and 88 ready faces
//
// Shared by the picture floor program and the frame-step benchmark, so the benchmark's
// figure for the floor is the work the floor program does per frame.
#pragma once

#include <GL/gl.h>

constexpr int kPictureFaces = 88;

struct PictureFace {
    GLfloat color[3];
    GLfloat corners[4][3];
};

struct PictureCamera {
    float angleY = 0.0f;
    float bob = 0.1f;
    float bobStep = 0.001f;
};

// vantrel's camera with its start-up Y spin and the same small offset, then the faces in
// one batch. The caller swaps the buffers.
inline void SendPicture(const PictureFace (&faces)[kPictureFaces], PictureCamera& camera) {
    camera.angleY += 2.0f;
    if (camera.angleY >= 360.0f) camera.angleY -= 360.0f;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -7.0f);
    glRotatef(0.0f, 1.0f, 1.0f, 1.0f);
    glRotatef(0.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(camera.angleY, 0.0f, 1.0f, 0.0f);
    glRotatef(0.0f, 0.0f, 0.0f, 1.0f);
    camera.bob -= camera.bobStep;
    if (camera.bob >= 1.5f || camera.bob <= 0.8f) camera.bobStep = -camera.bobStep;
    glTranslatef(0.0f, -camera.bob, 0.0f);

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
