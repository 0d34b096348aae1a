// platform_streams.h -- the standard streams: kept filled before the window system connects
#pragma once

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

// Windows hands a GUI-less console program no descriptors that a later socket could take,
// and the browser has none at all: nothing to do there.
inline void FillClosedStandardStreams() {}

#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. A program started
// with `>&-` would otherwise get its X connection as descriptor 1, and every line it
// prints would go down the socket to the X server, which then drops the client's input.
// Ascending order matters: open() takes the lowest free descriptor.
inline void FillClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

#endif
