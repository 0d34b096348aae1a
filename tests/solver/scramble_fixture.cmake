# scramble_fixture.cmake -- korvex-solve draws one seed's scrambles as the Linux build recorded
# them, byte for byte (line ends aside): natively, and the Windows program under Wine.
#
#   cmake -DPROGRAM=korvex-solve -DFIXTURE=scrambles_seed_7.txt [-DEMULATOR=a|b] -P ...
#
# EMULATOR is the cross build's runner, its words joined by | (a list would be split on the
# way here).
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(args --scramble --program vantrel-b --count 20 --seed 7 --fast --json)
execute_process(COMMAND ${emulator} ${PROGRAM} ${args} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "korvex-solve ${args}: status ${status}, stderr '${err}'")
endif()
string(REPLACE "\r\n" "\n" out "${out}")
file(READ ${FIXTURE} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "korvex-solve ${args} printed\n${out}\nnot ${FIXTURE}:\n${expected}")
endif()
