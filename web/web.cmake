# web.cmake -- the browser build (the preset web): both programs as WebAssembly and the page
#
# Included by the top CMakeLists.txt instead of finding the desktop's GL when EMSCRIPTEN is
# set. Emscripten brings GLUT and an emulation of immediate-mode GL; the stand-in targets
# below carry its link settings, so the programs are defined exactly as on the desktop and
# finished here once they exist. The tests and benchmarks need a desktop and are left out.

# The logic tests and the transcript may be built for node (KORVEX_TESTS, as the preset
# web does); the benchmarks and the window tests need a desktop and are left out.
set(KORVEX_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
option(KORVEX_WEB_TESTS "The page's tests in headless Chromium, run by ctest" OFF)
option(KORVEX_WEB_BENCH "The helpers of the browser's figures (bench/web)" OFF)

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
  target_sources(${name} PRIVATE ${KORVEX_WEB_DIR}/key_entry.cpp)
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
  target_link_options(${name} PRIVATE
    "SHELL:-s MODULARIZE=1" "SHELL:-s EXPORT_NAME=${factory}"
    "SHELL:-s ENVIRONMENT=web" "SHELL:-s FILESYSTEM=0"
    "SHELL:-s EXPORTED_FUNCTIONS=_main,_PressKey"
    "SHELL:--js-library ${KORVEX_WEB_DIR}/stdout_bytes.js")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${KORVEX_WEB_DIR}/stdout_bytes.js)
endfunction()

# The factory's name from the program's: create, then each part of the name capitalised
# (vantrel-b: createVantrelB).
function(korvex_web_factory name out)
  string(REPLACE "-" ";" parts "${name}")
  set(factory create)
  foreach(part IN LISTS parts)
    string(SUBSTRING "${part}" 0 1 first)
    string(SUBSTRING "${part}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND factory "${first}${rest}")
  endforeach()
  set(${out} ${factory} PARENT_SCOPE)
endfunction()

function(korvex_finish_web)
  # The page's program switch reads this array: each program's name, factory, caption and
  # colours, from the one list of programs (@KORVEX_PAGE_PROGRAMS@ in the page).
  set(entries)
  foreach(name IN LISTS KORVEX_PROGRAM_NAMES)
    korvex_web_factory(${name} factory)
    korvex_finish_web_program(${name} ${factory})
    korvex_json_string("${name}" json_name)
    korvex_json_string("${KORVEX_PROGRAM_${name}_CAPTION}" json_caption)
    korvex_json_string("${KORVEX_PROGRAM_${name}_SUMMARY}" json_summary)
    string(CONCAT entry "{\"name\": ${json_name}, \"factory\": \"${factory}\", "
                        "\"caption\": ${json_caption}, \"summary\": ${json_summary}}")
    list(APPEND entries "${entry}")
  endforeach()
  list(JOIN entries ", " body)
  set(KORVEX_PAGE_PROGRAMS "[${body}]")
  # The page beside the programs: the whole folder is the site, nothing is fetched from
  # elsewhere.
  # The page's style and script go into index.html itself: the first frame waits for no
  # further request.
  file(READ ${KORVEX_WEB_DIR}/page/korvex_page.css KORVEX_PAGE_CSS)
  file(READ ${KORVEX_WEB_DIR}/page/korvex_page.js KORVEX_PAGE_JS)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${KORVEX_WEB_DIR}/page/korvex_page.css ${KORVEX_WEB_DIR}/page/korvex_page.js)
  configure_file(${KORVEX_WEB_DIR}/page/index.html.in ${KORVEX_WEB_SITE_DIR}/index.html @ONLY)
endfunction()
cmake_language(DEFER CALL korvex_finish_web)
if(KORVEX_WEB_TESTS)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/web ${PROJECT_BINARY_DIR}/tests/web)
endif() # once the top file has defined the programs
