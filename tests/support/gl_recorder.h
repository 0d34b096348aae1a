// gl_recorder.h -- a stand-in for the GL, GLU, GLUT and window-class calls the program makes
//
// The test programs link this instead of the real libraries: every call is appended to
// a fixed-size log (no allocation), so tests can check order and arguments without a
// display. glutMainLoop returns at once.
#pragma once

#include <cstddef>

enum class GlCall {
    Clear,
    LoadIdentity,
    Translate,
    Rotate,
    PushMatrix,
    PopMatrix,
    Begin,
    End,
    Color,
    Vertex,
    Flush,
    MatrixMode,
    Viewport,
    PointSize,
    Perspective,
    Enable,
    ClearColor,
    BlendFunc,
    PolygonMode,
    GlutInit,
    GlutInitDisplayMode,
    GlutInitWindowSize,
    GlutCreateWindow,
    GlutDisplayFunc,
    GlutReshapeFunc,
    GlutKeyboardFunc,
    GlutIdleFunc,
    GlutMainLoop,
    GlutSwapBuffers,
    NameWindowClass,
    GlutReshapeWindow,
    BrowserFrameLoop, // the browser's frame-step loop (emscripten_set_main_loop)
};

struct GlEvent {
    GlCall call;
    double f[4];          // float or double arguments, in order
    long i[4];            // integer and enum arguments, in order
    const void* pointer;  // callback, caption or window class
    const void* pointer2; // the second name of NameWindowClass
};

namespace gl_recorder {

constexpr std::size_t kCapacity = 1 << 16;

void Clear();               // forget every event
void SetRecording(bool on); // while off, calls are counted but not kept
std::size_t Size();
std::size_t Dropped(); // events lost because the log was full
const GlEvent& At(std::size_t index);
std::size_t CountOf(GlCall call);
const char* Name(GlCall call);

// The window size the recorded GL can present (PresentableWindowSize); asked for, not
// recorded. Clear() makes it unlimited again.
void SetPresentableSize(int width, int height);

// Called with every event as it is recorded (nullptr: none), so a test can look at the
// program's state at the moment of a call.
void SetObserver(void (*observer)(const GlEvent& event));

} // namespace gl_recorder
