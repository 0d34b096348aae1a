# mingw-w64-x86_64.cmake -- cross-compiling for 64-bit Windows with Debian's MinGW-w64
#
# The POSIX-thread flavour of the compilers (Debian's default is the Win32 one) so that
# std::thread and std::mutex exist for GoogleTest. Programs built with it are run under
# Wine by ctest (the test discovery too, when ctest starts).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVEX_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${KORVEX_MINGW_TRIPLE}-gcc-posix ${KORVEX_MINGW_TRIPLE}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${KORVEX_MINGW_TRIPLE}-g++-posix ${KORVEX_MINGW_TRIPLE}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${KORVEX_MINGW_TRIPLE}-windres)
if(NOT CMAKE_CXX_COMPILER)
  message(FATAL_ERROR "${KORVEX_MINGW_TRIPLE}-g++ not found: install the Debian package "
                      "mingw-w64 (scripts/setup windows does)")
endif()

# Headers and libraries come from the MinGW sysroot and from the folders the build adds
# (freeglut and GoogleTest built for Windows); never from the Linux host.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVEX_MINGW_TRIPLE})
list(APPEND CMAKE_FIND_ROOT_PATH ${KORVEX_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ run-time libraries linked in, so a program needs no DLL of the compiler's
# beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine, in a Wine prefix of the build folder's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine_run
                                  ${CMAKE_BINARY_DIR}/wine)
