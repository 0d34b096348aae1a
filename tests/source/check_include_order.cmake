# check_include_order.cmake -- fails when a file includes a header of a higher folder
#
#   cmake -DKORVEX_SOURCE_DIR=<folder> -P check_include_order.cmake
#
# The folders from the ground up; a file may include its own folder's headers and those of
# the folders below it. The libraries' and the build's own headers (<...>, and the
# generated app/version.h, which lives at the top) are not the house's concern here.
# web/ is the top; bench/ stands beside it and may read the tests' support as well.
cmake_minimum_required(VERSION 3.20) # IN_LIST in a script
set(korvex_floors ground model moves recognition automation diagnostics solver app web)
set(korvex_beside_the_top bench)
set(korvex_bench_reads tests)
# The solver stands apart from the program's machinery: it reads the blocks, the move
# table and Korvex's generator (its scrambles draw from it), nothing else of the program.
set(korvex_solver_reads ground model solver)
# korvex-solve --version prints the version that app/version.h carries for every program.
set(korvex_solver_reads_headers moves/move_table.h app/version.h automation/random_numbers.h)

if(NOT IS_DIRECTORY "${KORVEX_SOURCE_DIR}")
  message(FATAL_ERROR "KORVEX_SOURCE_DIR is not a folder: '${KORVEX_SOURCE_DIR}'")
endif()
set(files_read 0)
set(includes_read 0)
set(upward 0)
list(LENGTH korvex_floors korvex_top_rank)
foreach(floor IN LISTS korvex_floors korvex_beside_the_top)
  list(FIND korvex_floors ${floor} floor_rank)
  if(floor_rank EQUAL -1)
    set(floor_rank ${korvex_top_rank})
  endif()
  file(GLOB_RECURSE sources RELATIVE ${KORVEX_SOURCE_DIR}
       ${KORVEX_SOURCE_DIR}/${floor}/*.h ${KORVEX_SOURCE_DIR}/${floor}/*.cpp
       ${KORVEX_SOURCE_DIR}/${floor}/*.in)
  foreach(source IN LISTS sources)
    math(EXPR files_read "${files_read} + 1")
    file(STRINGS ${KORVEX_SOURCE_DIR}/${source} lines)
    set(line_number 0)
    foreach(line IN LISTS lines)
      math(EXPR line_number "${line_number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/[^\"]+\"")
        continue()
      endif()
      math(EXPR includes_read "${includes_read} + 1")
      set(target_floor ${CMAKE_MATCH_1})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      list(FIND korvex_floors ${target_floor} target_rank)
      if(target_floor STREQUAL floor)
        set(target_rank ${floor_rank})
      elseif(floor STREQUAL "bench" AND target_floor IN_LIST korvex_bench_reads)
        set(target_rank 0)
      elseif(floor STREQUAL "solver" AND header IN_LIST korvex_solver_reads_headers)
        set(target_rank 0)
      elseif(floor STREQUAL "solver" AND NOT target_floor IN_LIST korvex_solver_reads AND
             NOT header IN_LIST korvex_solver_reads_headers)
        set(target_rank -1)
      endif()
      if(target_rank GREATER floor_rank OR target_rank EQUAL -1)
        message(SEND_ERROR "${source}:${line_number} includes ${header}, which ${floor}/ may not read")
        math(EXPR upward "${upward} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(files_read EQUAL 0 OR includes_read EQUAL 0)
  message(FATAL_ERROR "no includes found under ${KORVEX_SOURCE_DIR}: the check read nothing")
endif()
message(STATUS "${files_read} files, ${includes_read} includes of the house's headers, "
               "${upward} running upwards")
if(upward GREATER 0)
  message(FATAL_ERROR "${upward} include(s) run from a lower folder up to a higher one")
endif()
