# find_glut.cmake -- GLUT::GLUT, from freeglut's own package file where there is one
#
# freeglut's package file knows whether it is the static library (its users then need
# FREEGLUT_STATIC and winmm and gdi32) or the DLL; CMake's FindGLUT knows neither, so a
# Windows build asks the package file first. Everywhere else, and on Windows without
# it (vcpkg's freeglut, say), FindGLUT finds the system's GLUT.
if(WIN32)
  find_package(FreeGLUT CONFIG QUIET)
endif()

if(TARGET FreeGLUT::freeglut OR TARGET FreeGLUT::freeglut_static)
  add_library(GLUT::GLUT INTERFACE IMPORTED)
  if(TARGET FreeGLUT::freeglut)
    target_link_libraries(GLUT::GLUT INTERFACE FreeGLUT::freeglut)
  else()
    target_link_libraries(GLUT::GLUT INTERFACE FreeGLUT::freeglut_static)
  endif()
  message(STATUS "GLUT: freeglut's package file in ${FreeGLUT_DIR}")
else()
  find_package(GLUT REQUIRED)
endif()
