# bad_input.cmake -- korvex-solve refuses bad input with status 2 and names the token
foreach(case "--keys;126;unknown key '6' at character 3"
             "(1,0)/;the revolve '/' at character 6 is refused: the kite at slots 5 and 6 of the upper layer lies across the cut"
             "(-1,0)/(1,x)/;unknown token '(1,x' at character 8"
             "--metric;fast;--keys;1;unknown metric 'fast'"
             "--position;0a1U;the position text has 4 characters, not 64"
             "--all;--limit;0;/;option --limit: '0' is not a number from 1 to 1000000"
             "--all;--limit;x;/;option --limit: 'x' is not a number"
             "--all;--fast;/;--all and --fast cannot go together")
  set(args ${case})
  list(POP_BACK args message)
  execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "korvex-solve ${args}: status ${status}, not 2")
  endif()
  string(FIND "${err}" "${message}" at)
  if(at LESS 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "korvex-solve ${args}: printed '${out}' and '${err}'")
  endif()
endforeach()
