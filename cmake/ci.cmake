# ci.cmake -- the whole test command as one ctest run: the format check, then the
# workflow of every platform (configure, build, test with its own presets), one at a time.
# Included instead of the project when KORVEX_CI is on (the preset ci); each step fails
# when its workflow finds no test, as every test preset does.
set(KORVEX_CI_WORKFLOWS release asan fuzz package mingw web CACHE STRING
    "The workflows the preset ci runs, in order")
enable_testing()
add_test(NAME ci.format COMMAND ${PROJECT_SOURCE_DIR}/scripts/format --check)
set(previous ci.format)
foreach(workflow IN LISTS KORVEX_CI_WORKFLOWS)
  add_test(NAME ci.${workflow} COMMAND ${CMAKE_COMMAND} --workflow --preset ${workflow}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  # One at a time, in order: each uses every core itself.
  set_tests_properties(ci.${workflow} PROPERTIES RUN_SERIAL ON DEPENDS ${previous}
                       TIMEOUT 5400)
  set(previous ci.${workflow})
endforeach()
