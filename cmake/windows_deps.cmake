# windows_deps.cmake -- freeglut and GoogleTest built for Windows, once per build folder
#
# Included by the top CMakeLists.txt in a MinGW cross build before GLUT and GoogleTest are
# looked for: what is missing in KORVEX_WINDOWS_PREFIX is built there at configure time,
# with this build's toolchain. freeglut comes from Debian's source package (fetched by
# scripts/fetch_debian_source), static with the GLUT names; GoogleTest from Debian's
# googletest sources in /usr/src/googletest.
if(NOT KORVEX_WINDOWS_PREFIX)
  message(FATAL_ERROR "KORVEX_WINDOWS_PREFIX is not set: configure with the preset mingw")
endif()
set(korvex_deps ${CMAKE_BINARY_DIR}/deps)
set(korvex_dep_args -G Ninja -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${KORVEX_WINDOWS_PREFIX})

# Builds and installs one dependency, failing the configure with its log when it fails.
function(korvex_build_dependency name source)
  foreach(step configure build install)
    if(step STREQUAL configure)
      set(command ${CMAKE_COMMAND} -S ${source} -B ${korvex_deps}/${name}-build
          ${korvex_dep_args} ${ARGN})
    elseif(step STREQUAL build)
      set(command ${CMAKE_COMMAND} --build ${korvex_deps}/${name}-build)
    else()
      set(command ${CMAKE_COMMAND} --install ${korvex_deps}/${name}-build)
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE result
                    OUTPUT_FILE ${korvex_deps}/${name}-${step}.log
                    ERROR_FILE ${korvex_deps}/${name}-${step}.log)
    if(NOT result EQUAL 0)
      file(READ ${korvex_deps}/${name}-${step}.log log)
      message(FATAL_ERROR "${name} for Windows: ${step} failed:\n${log}")
    endif()
  endforeach()
endfunction()

if(NOT EXISTS ${KORVEX_WINDOWS_PREFIX}/lib/cmake/FreeGLUT/FreeGLUTConfig.cmake)
  message(STATUS "freeglut for Windows: fetching Debian's source")
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch_debian_source freeglut
                          ${korvex_deps}/freeglut-source
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "freeglut's Debian source could not be fetched (scripts/setup "
                        "windows installs dpkg-dev)")
  endif()
  file(STRINGS ${korvex_deps}/freeglut-source/source-dir freeglut_source)
  message(STATUS "freeglut for Windows: building ${freeglut_source} (static)")
  korvex_build_dependency(freeglut ${freeglut_source}
    -DFREEGLUT_REPLACE_GLUT=ON -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_SHARED_LIBS=OFF
    -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF)
endif()

if(KORVEX_TESTS AND NOT EXISTS ${KORVEX_WINDOWS_PREFIX}/lib/cmake/GTest/GTestConfig.cmake)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "/usr/src/googletest is missing: install the Debian package googletest")
  endif()
  message(STATUS "GoogleTest for Windows: building /usr/src/googletest")
  korvex_build_dependency(googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)
endif()
