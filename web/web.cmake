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
# The WebGL extensions the drawing never uses stay off: the runtime would otherwise turn on
# every one the browser has, about a millisecond each, before the first frame. Nothing asks
# the GL for its errors, its version or its extensions, so the runtime neither records the
# errors of each call nor carries the code that rewrites those strings. The floor page of
# the web figures is measured with and without this.
set(KORVEX_WEB_GL_LINK_OPTIONS "SHELL:-s GL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0"
    "SHELL:-s GL_TRACK_ERRORS=0" "SHELL:-s GL_EMULATE_GLES_VERSION_STRING_FORMAT=0"
    "SHELL:-s GL_EXTENSIONS_IN_PREFIXED_FORMAT=0")

# Small rather than fast: the first visit loads the whole program, and a frame step costs
# little either way. Neither level changes a result: no fast-math, no contraction, and the
# transcript test compares every printed figure with the desktop's. The exception is a
# target marked KORVEX_WEB_FAST, the solver, which the page loads only on first use and
# whose first answer waits for its tables: -O2. emcc takes the first -O it is given, so the
# level is chosen per target here rather than appended to the common flags.
string(REPLACE "-O3" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
set(KORVEX_WEB_LEVEL "$<$<CONFIG:Release>:$<IF:$<BOOL:$<TARGET_PROPERTY:KORVEX_WEB_FAST>>,-O2,-Oz>>")
add_compile_options(${KORVEX_WEB_LEVEL})
add_link_options(${KORVEX_WEB_LEVEL})

# The page's script, the programs' scripts and the page's style are shipped minified.
# terser comes from Debian (scripts/setup web); Debian's node modules are found through
# NODE_PATH.
find_program(KORVEX_TERSER terser)
if(NOT KORVEX_TERSER)
  message(WARNING "terser not found: the site's scripts are left as they are, and larger "
                  "(install the Debian package terser)")
endif()
set(KORVEX_NODE_PATH /usr/share/nodejs)

set(KORVEX_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
# The site: the page and both programs, and nothing else, so that the folder can be served
# or copied as it is.
set(KORVEX_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder of the built page")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KORVEX_WEB_SITE_DIR})

# Per program: the page's way in, one factory function per program (createVantrel,
# createVantrelB) so that the page can start either, and again after Esc.
function(korvex_finish_web_program name factory)
  # The solver's pieces the page reads positions and the notation with: no std::string or
  # container in them, so that the first visit stays small.
  target_sources(${name} PRIVATE ${KORVEX_WEB_DIR}/key_entry.cpp
                 ${KORVEX_WEB_DIR}/solver/solver_position.cpp
                 ${KORVEX_WEB_DIR}/solver/notation_entry.cpp
                 ${PROJECT_SOURCE_DIR}/solver/block_position.cpp
                 ${PROJECT_SOURCE_DIR}/solver/position.cpp
                 ${PROJECT_SOURCE_DIR}/solver/notation_core.cpp)
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
  target_link_options(${name} PRIVATE
    "SHELL:-s MODULARIZE=1" "SHELL:-s EXPORT_NAME=${factory}"
    "SHELL:-s ENVIRONMENT=web" "SHELL:-s FILESYSTEM=0"
    "SHELL:-s EXPORTED_FUNCTIONS=_main,_PressKey,_PageState,_PageOrbit,_PageMove,_PagePlayShared,_KorvexPosition,_PageText,_PageTextRoom,_PageCodes,_PageMessage,_PageReadMoves,_PageCheckMoves,_PageWriteNotation,_PageViewAngle,_PageSetView,_PageViewMatrices"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF8ToString"
    "SHELL:--js-library ${KORVEX_WEB_DIR}/stdout_bytes.js"
    # The runtime reads only the options the page hands it (korvex_page.js: start), and
    # decodes text with the browser's TextDecoder alone: less of it to read before the
    # first frame.
    "SHELL:-s INCOMING_MODULE_JS_API=canvas,instantiateWasm,onAbort,onExit,postMainLoop,preMainLoop,printErr"
    "SHELL:-s TEXTDECODER=2"
    ${KORVEX_WEB_GL_LINK_OPTIONS}
    "-Oz" "SHELL:-s MALLOC=emmalloc")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${KORVEX_WEB_DIR}/stdout_bytes.js)
  if(KORVEX_TERSER)
    # Local names shortened and dead code dropped; the factory's own name stays.
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${KORVEX_NODE_PATH}
              ${KORVEX_TERSER} $<TARGET_FILE:${name}> --compress --mangle --ecma 2017
              -o $<TARGET_FILE:${name}>
      VERBATIM)
  endif()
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
    korvex_json_string(json_name "${name}")
    korvex_json_string(json_caption "${KORVEX_PROGRAM_${name}_CAPTION}")
    korvex_json_string(json_summary "${KORVEX_PROGRAM_${name}_SUMMARY}")
    string(CONCAT entry "{\"name\": ${json_name}, \"factory\": \"${factory}\", "
                        "\"caption\": ${json_caption}, \"summary\": ${json_summary}}")
    list(APPEND entries "${entry}")
  endforeach()
  list(JOIN entries ", " body)
  set(KORVEX_PAGE_PROGRAMS "[${body}]")
  # The numbers of PageState and of the move notes, from web/page_numbers.h
  # (@KORVEX_PAGE_NUMBERS_JSON@ in the page).
  file(READ ${KORVEX_WEB_DIR}/page_numbers.h number_text)
  string(REGEX MATCHALL "NUMBER\\([A-Za-z]+, [0-9]+\\)" number_rows "${number_text}")
  set(numbers)
  foreach(row IN LISTS number_rows)
    string(REGEX MATCH "NUMBER\\(([A-Za-z]+), ([0-9]+)\\)" matched "${row}")
    list(APPEND numbers "\"${CMAKE_MATCH_1}\": ${CMAKE_MATCH_2}")
  endforeach()
  if(NOT numbers)
    message(FATAL_ERROR "${KORVEX_WEB_DIR}/page_numbers.h: no NUMBER rows read")
  endif()
  list(JOIN numbers ", " body)
  set(KORVEX_PAGE_NUMBERS_JSON "{${body}}")
  # The key buttons come from the key table (cmake/key_table.cmake: KORVEX_KEY_BUTTONS_JSON).
  # The page beside the programs: the whole folder is the site, nothing is fetched from
  # elsewhere. The page's style and script go into index.html itself: the first frame
  # waits for no further request.
  file(READ ${KORVEX_WEB_DIR}/page/korvex_page.css KORVEX_PAGE_CSS)
  # Comments and runs of blanks out of the style; nothing in it quotes either.
  string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/" "" KORVEX_PAGE_CSS "${KORVEX_PAGE_CSS}")
  string(REGEX REPLACE "[ \n]+" " " KORVEX_PAGE_CSS "${KORVEX_PAGE_CSS}")
  string(REGEX REPLACE " ?([{};,>]) ?" "\\1" KORVEX_PAGE_CSS "${KORVEX_PAGE_CSS}")
  if(KORVEX_TERSER)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${KORVEX_NODE_PATH}
              ${KORVEX_TERSER} ${KORVEX_WEB_DIR}/page/korvex_page.js --compress --mangle
              --toplevel --ecma 2017
      OUTPUT_VARIABLE KORVEX_PAGE_JS RESULT_VARIABLE minified)
    if(NOT minified EQUAL 0)
      message(FATAL_ERROR "terser failed on korvex_page.js")
    endif()
  else()
    file(READ ${KORVEX_WEB_DIR}/page/korvex_page.js KORVEX_PAGE_JS)
  endif()
  set(page_sources ${KORVEX_WEB_DIR}/page_numbers.h ${KORVEX_WEB_DIR}/page/korvex_page.css ${KORVEX_WEB_DIR}/page/korvex_page.js
      ${KORVEX_WEB_DIR}/page/offline.js ${KORVEX_WEB_DIR}/page/manifest.webmanifest)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page_sources})
  configure_file(${KORVEX_WEB_DIR}/page/index.html.in ${KORVEX_WEB_SITE_DIR}/index.html @ONLY)
  # Offline and installable: the worker that keeps the site, the manifest and its icons.
  list(GET KORVEX_PROGRAM_NAMES 0 first)
  set(KORVEX_PAGE_ICON ${KORVEX_PROGRAM_${first}_ICON})
  configure_file(${KORVEX_WEB_DIR}/page/manifest.webmanifest
                 ${KORVEX_WEB_SITE_DIR}/manifest.webmanifest @ONLY)
  foreach(size 48 128 256)
    configure_file(${KORVEX_WEB_DIR}/../packaging/icons/${size}/${KORVEX_PAGE_ICON}.png
                   ${KORVEX_WEB_SITE_DIR}/icon-${size}.png COPYONLY)
  endforeach()
  korvex_finish_web_solver()
  korvex_finish_web_page_scripts()
  korvex_finish_web_practice()
  korvex_finish_web_offline()
endfunction()

# The offline worker, written once every file of the site is built: it carries the list of
# what it keeps and the site's version, a hash of those files (web/site_version.cmake).
function(korvex_finish_web_offline)
  set(files index.html manifest.webmanifest icon-48.png icon-128.png icon-256.png
      solver_panel.js solver_worker.js korvex_solver.js korvex_solver.wasm
      algorithm_box.js keys_panel.js swipe.js practice.js korvex_practice.js korvex_practice.wasm)
  foreach(name IN LISTS KORVEX_PROGRAM_NAMES)
    list(APPEND files ${name}.js ${name}.wasm)
  endforeach()
  list(JOIN files "," listed) # a list would be split into arguments on its way
  add_custom_target(korvex_site_offline ALL
    COMMAND ${CMAKE_COMMAND} -DSITE=${KORVEX_WEB_SITE_DIR}
            -DTEMPLATE=${KORVEX_WEB_DIR}/page/offline.js -DFILES=${listed}
            -P ${KORVEX_WEB_DIR}/site_version.cmake
    COMMENT "The offline worker with the site's version"
    VERBATIM)
  add_dependencies(korvex_site_offline ${KORVEX_PROGRAM_NAMES} korvex_solver_web
                   korvex_practice_web)
endfunction()

# A script of the page into the site under its own name: minified as the page's own script
# is (or copied as it is without terser), and read again whenever it changes.
function(korvex_web_script dir file)
  if(KORVEX_TERSER)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${KORVEX_NODE_PATH}
              ${KORVEX_TERSER} ${dir}/${file} --compress --mangle --ecma 2017
              -o ${KORVEX_WEB_SITE_DIR}/${file}
      RESULT_VARIABLE minified)
    if(NOT minified EQUAL 0)
      message(FATAL_ERROR "terser failed on ${file}")
    endif()
  else()
    configure_file(${dir}/${file} ${KORVEX_WEB_SITE_DIR}/${file} COPYONLY)
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/${file})
endfunction()

# The page's scripts that come after the first frame: the algorithm box (with the solver's
# panel) and the keys panel (on its opening, or at the first frame once keys are remapped).
function(korvex_finish_web_page_scripts)
  foreach(file algorithm_box.js keys_panel.js swipe.js)
    korvex_web_script(${KORVEX_WEB_DIR}/page ${file})
  endforeach()
endfunction()

# The solver for the page's Hint and Solve: a module of its own that a worker loads on
# first use, so that the first visit does not carry it.
function(korvex_finish_web_solver)
  add_library(korvex_solver_answers STATIC ${KORVEX_WEB_DIR}/solver/solver_answers.cpp)
  target_link_libraries(korvex_solver_answers PUBLIC korvex_solve_command)
  add_executable(korvex_solver_web ${KORVEX_WEB_DIR}/solver/solver_web.cpp)
  set_target_properties(korvex_solver korvex_solve_command korvex_solver_answers korvex_solver_web
                        PROPERTIES KORVEX_WEB_FAST ON)
  target_link_libraries(korvex_solver_web PRIVATE korvex_solver_answers)
  set_target_properties(korvex_solver_web PROPERTIES OUTPUT_NAME korvex_solver SUFFIX ".js")
  target_link_options(korvex_solver_web PRIVATE
    "SHELL:-s MODULARIZE=1" "SHELL:-s EXPORT_NAME=createKorvexSolver"
    "SHELL:-s ENVIRONMENT=worker" "SHELL:-s FILESYSTEM=0" "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s EXPORTED_FUNCTIONS=_KorvexSolverAnswer,_KorvexSolverScramble"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString")
  # The worker's scrambles under node, for the test that compares them with korvex-solve's.
  add_executable(korvex_scramble_print ${KORVEX_WEB_DIR}/solver/scramble_print.cpp)
  target_link_libraries(korvex_scramble_print PRIVATE korvex_solver_answers)
  set_target_properties(korvex_scramble_print PROPERTIES KORVEX_WEB_FAST ON
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  target_link_options(korvex_scramble_print PRIVATE "SHELL:-s ENVIRONMENT=node"
                      "SHELL:-s ALLOW_MEMORY_GROWTH=1")
  # The panel is part of the first visit: minified as the page's own script is.
  foreach(file solver_panel.js solver_worker.js)
    korvex_web_script(${KORVEX_WEB_DIR}/solver ${file})
  endforeach()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/practice/practice.cmake) # the practice panel
cmake_language(DEFER CALL korvex_finish_web) # once the top file has defined the programs
if(KORVEX_WEB_TESTS)
  enable_testing()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/web ${PROJECT_BINARY_DIR}/tests/web)
endif()
