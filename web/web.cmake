# web.cmake -- the browser build (emcmake): both programs as WebAssembly and the page
#
# Included by the top CMakeLists.txt instead of finding the desktop's GL when EMSCRIPTEN is
# set. Emscripten brings GLUT and an emulation of immediate-mode GL; the stand-in targets
# below carry its link settings, so the programs are defined exactly as on the desktop and
# finished here once they exist. The tests and benchmarks need a desktop and are left out.

set(KORVEX_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(KORVEX_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "Build the tests" FORCE)

add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::GLU INTERFACE IMPORTED GLOBAL)
add_library(GLUT::GLUT INTERFACE IMPORTED GLOBAL)
target_link_options(GLUT::GLUT INTERFACE "SHELL:-s LEGACY_GL_EMULATION=1")

set(KORVEX_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
# The site: the page and both programs, and nothing else, so that the folder can be served
# or copied as it is.
set(KORVEX_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder of the built page")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KORVEX_WEB_SITE_DIR})

# Per program: the page's key entry, one factory function per program (createVantrel,
# createVantrelB) so that the page can start either, and again after Esc.
function(korvex_finish_web_program name factory)
  target_sources(${name} PRIVATE ${KORVEX_WEB_DIR}/key_entry.cpp
                 ${KORVEX_WEB_DIR}/solver_position.cpp ${PROJECT_SOURCE_DIR}/solver/block_position.cpp)
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
  target_link_options(${name} PRIVATE
    "SHELL:-s MODULARIZE=1" "SHELL:-s EXPORT_NAME=${factory}"
    "SHELL:-s ENVIRONMENT=web" "SHELL:-s FILESYSTEM=0"
    "SHELL:-s EXPORTED_FUNCTIONS=_main,_PressKey,_KorvexPosition,_KorvexIsMoving"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF8ToString"
    "SHELL:--js-library ${KORVEX_WEB_DIR}/stdout_bytes.js")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${KORVEX_WEB_DIR}/stdout_bytes.js)
endfunction()

function(korvex_finish_web)
  korvex_finish_web_program(vantrel createVantrel)
  korvex_finish_web_program(vantrel-b createVantrelB)
  # The page beside the programs: the whole folder is the site, nothing is fetched from
  # elsewhere.
  # The page's style and script go into index.html itself: the first frame waits for no
  # further request.
  file(READ ${KORVEX_WEB_DIR}/page/korvex_page.css KORVEX_PAGE_CSS)
  file(READ ${KORVEX_WEB_DIR}/page/korvex_page.js KORVEX_PAGE_JS)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${KORVEX_WEB_DIR}/page/korvex_page.css ${KORVEX_WEB_DIR}/page/korvex_page.js)
  configure_file(${KORVEX_WEB_DIR}/page/index.html.in ${KORVEX_WEB_SITE_DIR}/index.html @ONLY)
  korvex_finish_web_solver()
endfunction()

# The solver for the page's Hint and Solve: a module of its own that a worker loads on
# first use, so that the first visit does not carry it.
function(korvex_finish_web_solver)
  add_executable(korvex_solver_web ${KORVEX_WEB_DIR}/solver/solver_web.cpp)
  target_link_libraries(korvex_solver_web PRIVATE korvex_solver)
  set_target_properties(korvex_solver_web PROPERTIES OUTPUT_NAME korvex_solver SUFFIX ".js")
  target_link_options(korvex_solver_web PRIVATE
    "SHELL:-s MODULARIZE=1" "SHELL:-s EXPORT_NAME=createKorvexSolver"
    "SHELL:-s ENVIRONMENT=worker" "SHELL:-s FILESYSTEM=0" "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s EXPORTED_FUNCTIONS=_KorvexSolverAnswer"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString")
  foreach(file solver_panel.js solver_worker.js)
    configure_file(${KORVEX_WEB_DIR}/solver/${file} ${KORVEX_WEB_SITE_DIR}/${file} COPYONLY)
  endforeach()
endfunction()
cmake_language(DEFER CALL korvex_finish_web) # once the top file has defined the programs
