# programs.cmake -- the programs Korvex ships, each described once; everything that names
# them (the targets, the install rules, the menu entries, the page, the tests) reads this.
#
# One record per program, fields separated by "|":
#   name | window caption (and menu name) | window class | desktop file | icon | palette |
#   what its colours are
set(KORVEX_PROGRAMS
  "vantrel|Korvex|Vantrel|vantrel.desktop|vantrel|1|amber sides"
  "vantrel-b|Korvex (four colours)|Vantrel-b|vantrel-b.desktop|vantrel-b|2|red, pink, yellow and blue sides"
)
include(${CMAKE_CURRENT_LIST_DIR}/json.cmake)
set(korvex_program_fields CAPTION WINDOW_CLASS DESKTOP_FILE ICON PALETTE SUMMARY)

# KORVEX_PROGRAM_NAMES, and KORVEX_PROGRAM_<name>_<field> for each field above.
set(KORVEX_PROGRAM_NAMES)
foreach(record IN LISTS KORVEX_PROGRAMS)
  string(REPLACE "|" ";" fields "${record}")
  list(LENGTH fields count)
  if(NOT count EQUAL 7)
    message(FATAL_ERROR "cmake/programs.cmake: '${record}' has ${count} fields, not 7")
  endif()
  list(POP_FRONT fields name)
  list(APPEND KORVEX_PROGRAM_NAMES ${name})
  foreach(field IN LISTS korvex_program_fields)
    list(POP_FRONT fields value)
    set(KORVEX_PROGRAM_${name}_${field} "${value}")
  endforeach()
endforeach()

# <build>/programs.json for the Python tests and tools: the list above and, where this
# build makes the program, its path.
function(korvex_write_programs_json)
  set(entries)
  foreach(name IN LISTS KORVEX_PROGRAM_NAMES)
    korvex_json_string(json_name "${name}")
    set(entry "    {\"name\": ${json_name}")
    foreach(field IN LISTS korvex_program_fields)
      string(TOLOWER "${field}" key)
      if(field STREQUAL "PALETTE")
        string(APPEND entry ", \"${key}\": ${KORVEX_PROGRAM_${name}_${field}}")
      else()
        korvex_json_string(value "${KORVEX_PROGRAM_${name}_${field}}")
        string(APPEND entry ", \"${key}\": ${value}")
      endif()
    endforeach()
    if(TARGET ${name})
      string(APPEND entry ", \"path\": \"$<TARGET_FILE:${name}>\"")
    endif()
    string(APPEND entry "}")
    list(APPEND entries "${entry}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/programs.json
       CONTENT "{\"programs\": [\n${body}\n]}\n")
endfunction()

# What every Python test gets: the support package importable by name, and this list.
set(KORVEX_PYTHON_TEST_ENV "PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/support"
    "KORVEX_PROGRAMS_JSON=${PROJECT_BINARY_DIR}/programs.json")
