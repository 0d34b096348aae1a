# table_progress.cmake -- korvex-solve says how far a table is, on a terminal only
#
# Answers that build tables for seconds, more than the second after which the line shows:
# the one-colour twist table on one processor (taskset), a four-colour position far from
# home, whose optimal search builds its two large tables, and every optimal solution of
# one just past what the one-colour table alone finds, whose list builds them too and then
# takes seconds. Run under a pseudo-terminal (util-linux's script, in Debian's essential
# bsdutils), korvex-solve must rewrite one line per table with a percent that rises and
# ends at 100 % before the line ends; with standard error a pipe it must print nothing of
# the kind, and both runs must give the same answer. PROGRAM is korvex-solve, SCRIPT the
# script program, TASKSET taskset.
set(prefix "korvex-solve: building a table of the optimal search:")
set(line "${prefix} +([0-9]+) %")

# Runs `run` (korvex-solve with its arguments, maybe behind taskset) both ways.
function(check_progress)
  set(run ${ARGN})
  string(JOIN " " command ${run})
  string(JOIN " " words ${run})
  execute_process(COMMAND ${SCRIPT} -qfec "${command}" /dev/null INPUT_FILE /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE shown ERROR_VARIABLE scriptErr)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${words} on a terminal: status ${status}: ${shown}${scriptErr}")
  endif()
  string(REGEX MATCHALL "${line}" lines "${shown}")
  set(percents "")
  foreach(match IN LISTS lines)
    string(REGEX REPLACE "${line}" "\\1" percent "${match}")
    list(APPEND percents ${percent})
  endforeach()
  # One run per table: from below 100, never falling, to 100.
  set(runs 0)
  set(previous -1)
  set(first -1)
  foreach(percent IN LISTS percents)
    if(percent LESS previous OR percent GREATER 100)
      message(FATAL_ERROR "the percents do not rise: ${percents}")
    endif()
    if(first LESS 0)
      set(first ${percent})
    endif()
    set(previous ${percent})
    if(percent EQUAL 100)
      if(NOT first LESS 100)
        message(FATAL_ERROR "a table's line shows only 100 %: ${percents}")
      endif()
      math(EXPR runs "${runs} + 1")
      set(previous -1)
      set(first -1)
    endif()
  endforeach()
  if(runs LESS 1 OR NOT previous EQUAL -1)
    message(FATAL_ERROR "no table's line ends at 100 %: '${percents}' in '${shown}'")
  endif()
  # Each line rewrites itself with a carriage return and ends once, at 100 %.
  string(REGEX MATCHALL "100 %\r*\n" ends "${shown}")
  list(LENGTH ends lineEnds)
  string(REGEX MATCHALL "\r${line}" rewritten "${shown}")
  list(LENGTH lines count)
  list(LENGTH rewritten countRewritten)
  if(NOT lineEnds EQUAL runs OR NOT countRewritten EQUAL count)
    message(FATAL_ERROR "${runs} tables, ${lineEnds} line ends, ${countRewritten} of ${count} "
                        "lines begin with a carriage return: '${shown}'")
  endif()
  string(REGEX REPLACE "\r${prefix} 100 %\r*\n" "" answerShown "${shown}")
  string(REGEX REPLACE "\r${line}" "" answerShown "${answerShown}")
  string(REPLACE "\r" "" answerShown "${answerShown}")

  string(TIMESTAMP begun "%s" UTC)
  execute_process(COMMAND ${run} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  string(TIMESTAMP ended "%s" UTC)
  math(EXPR seconds "${ended} - ${begun}")
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${words} into a pipe: status ${status}, printed '${err}'")
  endif()
  # Otherwise the pipe's silence would say nothing: the terminal too shows a line only after
  # a second.
  if(seconds LESS 2)
    message(FATAL_ERROR "${words} took ${seconds} s, too short to show a line")
  endif()
  if(NOT out STREQUAL answerShown)
    message(FATAL_ERROR "into a pipe '${out}', on a terminal '${answerShown}'")
  endif()
  list(JOIN percents " " all)
  message(STATUS "${words}: ${runs} tables: ${all} %; ${seconds} s into a pipe, silent")
endfunction()

# The first processor this test may run on (a container need not have processor 0).
execute_process(COMMAND sh -c "'${TASKSET}' -cp $$" OUTPUT_VARIABLE affinity RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT affinity MATCHES "list: *([0-9]+)")
  message(FATAL_ERROR "taskset -cp: status ${status}, '${affinity}'")
endif()
set(processor ${CMAKE_MATCH_1})
check_progress(${TASKSET} -c ${processor} ${PROGRAM} --metric twist --keys 13444)
check_progress(${PROGRAM} --program vantrel-b --keys 43222315322232553444311153111555323553443135)
check_progress(${PROGRAM} --program vantrel-b --all --keys 432223153222325534443111531115553235534)
