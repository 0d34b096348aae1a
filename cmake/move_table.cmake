# move_table.cmake -- the move table (moves/move_table.h) read for the page: its move pad and
# the map of the moves its script works with, so that a move's key, inverse and notation
# step are written once. Included from the top CMakeLists.txt after cmake/key_table.cmake,
# whose KORVEX_KEY_OF_<action> give each move's key; sets
#
#   KORVEX_MOVES_JSON     the moves as a JSON array of {"code", "key", "inverse", "u", "d",
#                         "step"}: key as press() takes it, step the move in the notation
#   KORVEX_MOVE_PAD_HTML  the pad's rows of buttons: the upper layer's turns, the revolve,
#                         the bottom layer's turns, each button labelled with its key
#
# and writes them to generated/moves.json and generated/move_pad.html.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/json.cmake)
set(korvex_move_table ${PROJECT_SOURCE_DIR}/moves/move_table.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${korvex_move_table})

# Text for an HTML attribute or element.
function(korvex_html_text out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The rows' line continuations go before the text is split into lines (a backslash would
# join CMake's list items); the rows hold no semicolons or brackets.
file(READ ${korvex_move_table} korvex_move_text)
string(REPLACE "\\\n" "\n" korvex_move_text "${korvex_move_text}")
string(REPLACE "\n" ";" korvex_move_text "${korvex_move_text}")
set(korvex_move_lines)
foreach(line IN LISTS korvex_move_text)
  if(line MATCHES "^ +MOVE\\(")
    list(APPEND korvex_move_lines "${line}")
  endif()
endforeach()
set(korvex_move_entries)
set(korvex_pad_Upper "")
set(korvex_pad_Half "")
set(korvex_pad_Bottom "")
foreach(line IN LISTS korvex_move_lines)
  string(STRIP "${line}" row)
  if(NOT row MATCHES "^MOVE\\(([0-9]+), [A-Za-z]+, ([A-Za-z]+), (Upper|Bottom|Half), (-?[0-9]+), ([0-9]+), (-?[0-9]+), (-?[0-9]+), \"[^\"]*\"\\)$")
    message(FATAL_ERROR "${korvex_move_table}: not a row of the move table: ${line}")
  endif()
  set(code ${CMAKE_MATCH_1})
  set(action ${CMAKE_MATCH_2})
  set(layer ${CMAKE_MATCH_3})
  set(degrees ${CMAKE_MATCH_4})
  set(inverse ${CMAKE_MATCH_5})
  set(u ${CMAKE_MATCH_6})
  set(d ${CMAKE_MATCH_7})
  if(NOT DEFINED KORVEX_KEY_OF_${action})
    message(FATAL_ERROR "${korvex_move_table}: move ${code} names ${action}, which no MOVE "
                        "row of app/key_table.h names")
  endif()
  set(key "${KORVEX_KEY_OF_${action}}")
  if(layer STREQUAL "Half")
    set(step "/")
    set(words "revolve the right half")
    set(shown "revolve /")
    set(class "move revolve")
  else()
    set(step "(${u},${d})")
    set(class "move")
    # +30 degrees about the axis is anticlockwise seen from above, for either layer.
    if(degrees GREATER 0)
      set(turn "anticlockwise")
      set(arrow "↺")
    else()
      set(turn "clockwise")
      set(arrow "↻")
    endif()
    if(layer STREQUAL "Upper")
      set(words "turn the upper layer ${turn}")
    else()
      set(words "turn the bottom layer ${turn} seen from above")
    endif()
    set(shown "${arrow} ${step}")
  endif()
  korvex_json_string(json_key "${key}")
  list(APPEND korvex_move_entries
       "{\"code\": ${code}, \"key\": ${json_key}, \"inverse\": ${inverse}, \"u\": ${u}, \"d\": ${d}, \"step\": \"${step}\"}")
  korvex_html_text(html_key "${key}")
  string(APPEND korvex_pad_${layer}
         "          <button type=\"button\" class=\"${class}\" data-key=\"${html_key}\"\n"
         "                  aria-label=\"${html_key}: ${words}, ${step}\">${html_key}<small>${shown}</small></button>\n")
endforeach()
list(LENGTH korvex_move_entries korvex_move_count)
if(NOT korvex_move_count EQUAL 5)
  message(FATAL_ERROR "${korvex_move_table}: ${korvex_move_count} rows read, not the five moves")
endif()
list(JOIN korvex_move_entries ",\n  " KORVEX_MOVES_JSON)
set(KORVEX_MOVES_JSON "[\n  ${KORVEX_MOVES_JSON}\n]")
set(KORVEX_MOVE_PAD_HTML "")
foreach(layer Upper Half Bottom)
  string(APPEND KORVEX_MOVE_PAD_HTML "        <div class=\"pad-row\">\n${korvex_pad_${layer}}        </div>\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/moves.json
     CONTENT "${KORVEX_MOVES_JSON}\n" @ONLY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/move_pad.html
     CONTENT "${KORVEX_MOVE_PAD_HTML}" @ONLY)
