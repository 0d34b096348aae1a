// face_log.h -- the quadrilaterals of the GL log, read back as faces
//
// Drawing sends each face as one colour followed by four corners; these helpers turn the
// recorded calls back into that shape, so tests can reason about what was drawn.
#pragma once

#include <cstddef>
#include <vector>

#include "tests/support/gl_recorder.h"

struct DrawnFace {
    double color[3];
    double corner[4][3];
};

// Every colour-and-four-corners group of the log, in order. A colour that is not followed
// by four corners ends the reading; `complete` tells whether the whole log was faces.
inline std::vector<DrawnFace> DrawnFaces(bool* complete = nullptr) {
    std::vector<DrawnFace> faces;
    std::size_t k = 0;
    const std::size_t n = gl_recorder::Size();
    bool ok = true;
    while (k < n) {
        if (gl_recorder::At(k).call != GlCall::Color || k + 4 >= n) {
            ok = false;
            break;
        }
        DrawnFace face;
        for (int j = 0; j < 3; ++j) face.color[j] = gl_recorder::At(k).f[j];
        bool corners = true;
        for (int c = 0; c < 4; ++c) {
            const GlEvent& e = gl_recorder::At(k + 1 + c);
            if (e.call != GlCall::Vertex) {
                corners = false;
                break;
            }
            for (int j = 0; j < 3; ++j) face.corner[c][j] = e.f[j];
        }
        if (!corners) {
            ok = false;
            break;
        }
        faces.push_back(face);
        k += 5;
    }
    if (complete) *complete = ok;
    return faces;
}
