# practice.cmake -- the page's practice panel: its script and its small C++ module
#
# Included by web/web.cmake. Nothing here is part of the first visit: the page loads
# practice.js when the panel first opens, and practice.js loads korvex_practice.js and
# .wasm. practice.js is the statistics (practice_stats.js, which the node test reads as
# it is), the panel and its shape trainer (practice_trainer.js), one file, minified as the
# page's own script is.
function(korvex_finish_web_practice)
  set(dir ${KORVEX_WEB_DIR}/practice)
  add_executable(korvex_practice_web ${dir}/practice_web.cpp)
  # The generator comes with the solver (korvex_random_numbers), compiled once.
  target_link_libraries(korvex_practice_web PRIVATE korvex_solver korvex_random_numbers)
  set_target_properties(korvex_practice_web PROPERTIES OUTPUT_NAME korvex_practice SUFFIX ".js")
  target_link_options(korvex_practice_web PRIVATE
    "SHELL:-s MODULARIZE=1" "SHELL:-s EXPORT_NAME=createKorvexPractice"
    "SHELL:-s ENVIRONMENT=web" "SHELL:-s FILESYSTEM=0" "-Oz"
    "SHELL:-s EXPORTED_FUNCTIONS=_PracticeHome,_PracticeNotation,_PracticeTrainerCases,_PracticeTrainerSetup,_malloc,_free"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString")
  set(sources ${dir}/practice_stats.js ${dir}/practice_panel.js ${dir}/practice_trainer.js)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
  if(KORVEX_TERSER)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${KORVEX_NODE_PATH}
              ${KORVEX_TERSER} ${sources} --compress --mangle --ecma 2017
              -o ${KORVEX_WEB_SITE_DIR}/practice.js
      RESULT_VARIABLE minified)
    if(NOT minified EQUAL 0)
      message(FATAL_ERROR "terser failed on the practice panel")
    endif()
  else()
    file(READ ${dir}/practice_stats.js stats)
    file(READ ${dir}/practice_panel.js panel)
    file(READ ${dir}/practice_trainer.js trainer)
    file(WRITE ${KORVEX_WEB_SITE_DIR}/practice.js "${stats}${panel}${trainer}")
  endif()
endfunction()
