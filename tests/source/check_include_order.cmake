# check_include_order.cmake -- fails when a file includes a header of a higher folder
#
#   cmake -DKORVEX_SOURCE_DIR=<folder> -P check_include_order.cmake
#
# The folders from the ground up; a file may include its own folder's headers and those of
# the folders below it. The libraries' and the build's own headers (<...>, and the
# generated app/version.h, which lives at the top) are not the house's concern here.
set(korvex_floors ground model moves recognition automation diagnostics app)

if(NOT IS_DIRECTORY "${KORVEX_SOURCE_DIR}")
  message(FATAL_ERROR "KORVEX_SOURCE_DIR is not a folder: '${KORVEX_SOURCE_DIR}'")
endif()
set(files_read 0)
set(includes_read 0)
set(upward 0)
foreach(floor IN LISTS korvex_floors)
  list(FIND korvex_floors ${floor} floor_rank)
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
      list(FIND korvex_floors ${target_floor} target_rank)
      if(target_rank GREATER floor_rank OR target_rank EQUAL -1)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        message(SEND_ERROR "${source}:${line_number} includes ${header}, above ${floor}/")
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
