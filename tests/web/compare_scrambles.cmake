# compare_scrambles.cmake -- the worker's scrambles for seed 7, byte for byte as korvex-solve's
#   cmake -DPRINT=<korvex_scramble_print.js> -DNODE=<node> -DFIXTURES=<tests/fixtures> -P compare_scrambles.cmake
# Four colours by the fast solver, as korvex-solve --fast; one colour by the worker's pruned
# search, which must land on the same solutions as korvex-solve's whole table.
foreach(kind colours one)
  if(kind STREQUAL "colours")
    set(expected_file ${FIXTURES}/scrambles_seed_7.txt)
  else()
    set(expected_file ${FIXTURES}/scrambles_seed_7_vantrel.txt)
  endif()
  execute_process(COMMAND ${NODE} --no-experimental-fetch ${PRINT} 20 7 ${kind}
                  OUTPUT_VARIABLE printed RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "korvex_scramble_print ${kind} failed with ${status}")
  endif()
  file(READ ${expected_file} expected)
  if(NOT printed STREQUAL expected)
    message(FATAL_ERROR "the worker's ${kind} scrambles differ from korvex-solve's:\n"
                        "${printed}\nexpected (${expected_file}):\n${expected}")
  endif()
  message(STATUS "${kind}: 20 scrambles of seed 7, as korvex-solve prints them")
endforeach()
