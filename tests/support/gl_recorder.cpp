// gl_recorder.cpp -- recording definitions of the GL, GLU, GLUT and window-class entry points
#include "tests/support/gl_recorder.h"

#include <climits>

#include "app/window_class.h"
#include "app/window_fit.h"
#include "tests/support/gl_recorder_headers.h"

namespace {

GlEvent g_events[gl_recorder::kCapacity];
std::size_t g_size = 0;
std::size_t g_dropped = 0;
bool g_recording = true;
void (*g_observer)(const GlEvent&) = nullptr;
WindowSize g_presentable{INT_MAX, INT_MAX};

GlEvent* Append(GlCall call) {
    if (!g_recording) {
        return nullptr;
    }
    if (g_size == gl_recorder::kCapacity) {
        ++g_dropped;
        return nullptr;
    }
    GlEvent& e = g_events[g_size++];
    e = GlEvent{};
    e.call = call;
    if (g_observer != nullptr) {
        g_observer(e); // sees the call, before its arguments are filled in
    }
    return &e;
}

void RecordFloats(GlCall call, double a = 0, double b = 0, double c = 0, double d = 0) {
    if (GlEvent* e = Append(call)) {
        e->f[0] = a;
        e->f[1] = b;
        e->f[2] = c;
        e->f[3] = d;
    }
}

void RecordInts(GlCall call, long a = 0, long b = 0, long c = 0, long d = 0) {
    if (GlEvent* e = Append(call)) {
        e->i[0] = a;
        e->i[1] = b;
        e->i[2] = c;
        e->i[3] = d;
    }
}

void RecordPointer(GlCall call, const void* pointer) {
    if (GlEvent* e = Append(call)) {
        e->pointer = pointer;
    }
}

} // namespace

namespace gl_recorder {

void Clear() {
    g_size = 0;
    g_dropped = 0;
    g_presentable = WindowSize{INT_MAX, INT_MAX};
}

void SetPresentableSize(int width, int height) { g_presentable = WindowSize{width, height}; }

void SetRecording(bool on) { g_recording = on; }

void SetObserver(void (*observer)(const GlEvent& event)) { g_observer = observer; }

std::size_t Size() { return g_size; }

std::size_t Dropped() { return g_dropped; }

const GlEvent& At(std::size_t index) { return g_events[index]; }

std::size_t CountOf(GlCall call) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < g_size; ++k) {
        n += g_events[k].call == call;
    }
    return n;
}

const char* Name(GlCall call) {
    static const char* const kNames[] = {
        "Clear",
        "LoadIdentity",
        "Translate",
        "Rotate",
        "PushMatrix",
        "PopMatrix",
        "Begin",
        "End",
        "Color",
        "Vertex",
        "Flush",
        "MatrixMode",
        "Viewport",
        "PointSize",
        "Perspective",
        "Enable",
        "ClearColor",
        "BlendFunc",
        "PolygonMode",
        "GlutInit",
        "GlutInitDisplayMode",
        "GlutInitWindowSize",
        "GlutCreateWindow",
        "GlutDisplayFunc",
        "GlutReshapeFunc",
        "GlutKeyboardFunc",
        "GlutIdleFunc",
        "GlutMainLoop",
        "GlutSwapBuffers",
        "NameWindowClass",
        "GlutReshapeWindow",
        "BrowserFrameLoop",
    };
    return kNames[static_cast<int>(call)];
}

} // namespace gl_recorder

extern "C" {

void glClear(GLbitfield mask) { RecordInts(GlCall::Clear, static_cast<long>(mask)); }
void glLoadIdentity() { RecordInts(GlCall::LoadIdentity); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { RecordFloats(GlCall::Translate, x, y, z); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    RecordFloats(GlCall::Rotate, angle, x, y, z);
}
void glPushMatrix() { RecordInts(GlCall::PushMatrix); }
void glPopMatrix() { RecordInts(GlCall::PopMatrix); }
void glBegin(GLenum mode) { RecordInts(GlCall::Begin, static_cast<long>(mode)); }
void glEnd() { RecordInts(GlCall::End); }
// The two calls of every face: while recording is off they return before any other work,
// so a benchmark measures the program's own work and the bare cost of the calls.
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    if (g_recording) RecordFloats(GlCall::Color, r, g, b);
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    if (g_recording) RecordFloats(GlCall::Vertex, x, y, z);
}
void glFlush() { RecordInts(GlCall::Flush); }
void glMatrixMode(GLenum mode) { RecordInts(GlCall::MatrixMode, static_cast<long>(mode)); }
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    RecordInts(GlCall::Viewport, x, y, width, height);
}
void glPointSize(GLfloat size) { RecordFloats(GlCall::PointSize, size); }
void glEnable(GLenum cap) { RecordInts(GlCall::Enable, static_cast<long>(cap)); }
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    RecordFloats(GlCall::ClearColor, r, g, b, a);
}
void glBlendFunc(GLenum src, GLenum dst) {
    RecordInts(GlCall::BlendFunc, static_cast<long>(src), static_cast<long>(dst));
}
void glPolygonMode(GLenum face, GLenum mode) {
    RecordInts(GlCall::PolygonMode, static_cast<long>(face), static_cast<long>(mode));
}
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    RecordFloats(GlCall::Perspective, fovy, aspect, zNear, zFar);
}

void glutInit(int* argc, char** argv) {
    if (GlEvent* e = Append(GlCall::GlutInit)) {
        e->i[0] = argc ? *argc : -1;
        e->pointer = argv;
    }
}
void glutInitDisplayMode(unsigned int mode) { RecordInts(GlCall::GlutInitDisplayMode, mode); }
void glutInitWindowSize(int width, int height) {
    RecordInts(GlCall::GlutInitWindowSize, width, height);
}
int glutCreateWindow(const char* title) {
    RecordPointer(GlCall::GlutCreateWindow, title);
    return 1;
}
void glutDisplayFunc(void (*callback)()) {
    RecordPointer(GlCall::GlutDisplayFunc, reinterpret_cast<const void*>(callback));
}
void glutReshapeFunc(void (*callback)(int, int)) {
    RecordPointer(GlCall::GlutReshapeFunc, reinterpret_cast<const void*>(callback));
}
void glutKeyboardFunc(void (*callback)(unsigned char, int, int)) {
    RecordPointer(GlCall::GlutKeyboardFunc, reinterpret_cast<const void*>(callback));
}
void glutIdleFunc(void (*callback)()) {
    RecordPointer(GlCall::GlutIdleFunc, reinterpret_cast<const void*>(callback));
}
void glutMainLoop() { RecordInts(GlCall::GlutMainLoop); }
void glutSwapBuffers() { RecordInts(GlCall::GlutSwapBuffers); }

#if defined(__EMSCRIPTEN__)
// The browser's frame-step loop, recorded instead of started: under node a started loop
// would step the puzzle behind the tests' backs and keep the process from ending.
void emscripten_set_main_loop(void (*step)(), int, int) {
    RecordPointer(GlCall::BrowserFrameLoop, reinterpret_cast<const void*>(step));
}
#endif

#if defined(_WIN32)
// What freeglut's glutInit and glutCreateWindow macros call on Windows: the exit
// function is the one GLUT would use to end the program; the recorder never ends it.
void FGAPIENTRY __glutInitWithExit(int* argc, char** argv, void(__cdecl*)(int)) {
    glutInit(argc, argv);
}
int FGAPIENTRY __glutCreateWindowWithExit(const char* title, void(__cdecl*)(int)) {
    return glutCreateWindow(title);
}
#endif

} // extern "C"

void glutReshapeWindow(int width, int height) {
    RecordInts(GlCall::GlutReshapeWindow, width, height);
}

// A query, not recorded: what a test set with SetPresentableSize.
WindowSize PresentableWindowSize() { return g_presentable; }

// The recorded window system reports no sizes of its own: the window never outgrows the GL.
void NoteReportedWindowSize(int, int) {}
bool WindowOutgrowsGl() { return false; }

// The window system's part of start-up, recorded like the GLUT calls around it.
void NameWindowClass(const char* instanceName, const char* className) {
    if (GlEvent* e = Append(GlCall::NameWindowClass)) {
        e->pointer = instanceName;
        e->pointer2 = className;
    }
}
