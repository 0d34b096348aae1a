# key_table.cmake -- the program's key table (app/key_table.h) read for the build: the
# manual page's key section and the page's key buttons are written from it, so that a key's
# help line is written once. Included from the top CMakeLists.txt; sets
#
#   KORVEX_MAN_HELP_KEYS   the keys of the help text, by heading, as manual page source
#   KORVEX_MAN_PLAIN_WORDS the notes of the help's keys, as one manual page paragraph
#   KORVEX_MAN_OTHER_KEYS  the keys that the help leaves out, as manual page source
#   KORVEX_KEY_BUTTONS_JSON  the keys that do not move the puzzle, as a JSON array of
#                            {"key", "name", "label", "group"}: key is what the page's
#                            press() takes ("Escape" for Esc), name the button's text,
#                            label the help line (or the note, for a key the help leaves
#                            out), group the help's heading ("Not in the help text")
#   KORVEX_KEY_OF_<action>   for each key that moves the puzzle, by the function its row
#                            names: the key as press() takes it (cmake/move_table.cmake
#                            reads these; the move table names its keys by that function)
#
# and writes the array to generated/key_buttons.json.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/json.cmake)
set(korvex_key_table ${PROJECT_SOURCE_DIR}/app/key_table.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${korvex_key_table})

# Semicolons, square brackets and backslashes would split or join CMake's list items: they
# travel as control characters until the texts are complete.
string(ASCII 4 korvex_backslash)
string(ASCII 1 korvex_semicolon)
string(ASCII 2 korvex_open_bracket)
string(ASCII 3 korvex_close_bracket)
file(READ ${korvex_key_table} korvex_key_text)
string(REPLACE "\\" "${korvex_backslash}" korvex_key_text "${korvex_key_text}")
string(REPLACE ";" "${korvex_semicolon}" korvex_key_text "${korvex_key_text}")
string(REPLACE "[" "${korvex_open_bracket}" korvex_key_text "${korvex_key_text}")
string(REPLACE "]" "${korvex_close_bracket}" korvex_key_text "${korvex_key_text}")
string(REPLACE "\n" ";" korvex_key_lines "${korvex_key_text}")

function(korvex_restore_text out text)
  string(REPLACE "${korvex_backslash}" "\\" text "${text}")
  string(REPLACE "${korvex_semicolon}" ";" text "${text}")
  string(REPLACE "${korvex_open_bracket}" "[" text "${text}")
  string(REPLACE "${korvex_close_bracket}" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text for the manual page: minus signs as \-, and a leading dot or quote kept as text.
function(korvex_man_text out text)
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(korvex_in_table FALSE)
set(korvex_table_ended FALSE)
set(korvex_group "")
set(korvex_key_count 0)
set(KORVEX_MAN_HELP_KEYS "")
set(korvex_plain_words "")
set(KORVEX_MAN_OTHER_KEYS "")
set(korvex_buttons "")
set(korvex_line_number 0)
foreach(line IN LISTS korvex_key_lines)
  math(EXPR korvex_line_number "${korvex_line_number} + 1")
  if(NOT korvex_in_table)
    if(line MATCHES "^#define KORVEX_KEYS\\(GROUP, KEY, MOVE, GAP\\) ${korvex_backslash}$")
      set(korvex_in_table TRUE)
    endif()
    continue()
  endif()
  if(korvex_table_ended)
    break()
  endif()
  if(NOT line MATCHES " ${korvex_backslash}$")
    set(korvex_table_ended TRUE) # the last row: no continuation
  endif()
  string(REGEX REPLACE "^ +" "" row "${line}")
  string(REGEX REPLACE " *${korvex_backslash}$" "" row "${row}")
  if(row MATCHES "^GAP\\(\\)$")
    continue()
  elseif(row MATCHES "^GROUP\\(\"([^\"${korvex_backslash}]+)\"\\)$")
    set(korvex_group "${CMAKE_MATCH_1}")
    korvex_man_text(heading "${korvex_group}")
    string(APPEND KORVEX_MAN_HELP_KEYS ".SS ${heading}\n")
    continue()
  elseif(NOT row MATCHES
         "^(KEY|MOVE)\\(('(.)'|27), (true|false), ([A-Za-z]+), \"([^\"${korvex_backslash}]*)\", \"([^\"${korvex_backslash}]*)\"\\)$")
    message(FATAL_ERROR "${korvex_key_table}:${korvex_line_number}: not a row of the key "
                        "table (GROUP, KEY, MOVE or GAP, one to a line): ${line}")
  endif()
  set(kind ${CMAKE_MATCH_1})
  if(CMAKE_MATCH_2 STREQUAL "27")
    set(key "Escape")
    set(name "Esc")
  else()
    set(key "${CMAKE_MATCH_3}")
    set(name "${CMAKE_MATCH_3}")
  endif()
  set(action "${CMAKE_MATCH_5}")
  set(help "${CMAKE_MATCH_6}")
  set(note "${CMAKE_MATCH_7}")
  string(STRIP "${help}" help)
  math(EXPR korvex_key_count "${korvex_key_count} + 1")
  korvex_man_text(man_name "${name}")
  if(help STREQUAL "")
    if(note STREQUAL "")
      message(FATAL_ERROR "${korvex_key_table}:${korvex_line_number}: key ${name} is in "
                          "neither the help nor has a note saying what it does")
    endif()
    set(group "Not in the help text")
    set(label "${note}")
    string(SUBSTRING "${note}" 0 1 first)
    string(SUBSTRING "${note}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    korvex_man_text(sentence "${first}${rest}.")
    string(APPEND KORVEX_MAN_OTHER_KEYS ".TP\n.B ${man_name}\n${sentence}\n")
  else()
    set(group "${korvex_group}")
    set(label "${help}")
    korvex_man_text(man_help "${help}")
    string(APPEND KORVEX_MAN_HELP_KEYS ".TP\n.B ${man_name}\n${man_help}\n")
    if(NOT note STREQUAL "")
      korvex_man_text(man_note "${note}")
      list(APPEND korvex_plain_words ".B ${man_name}\n${man_note}")
    endif()
  endif()
  korvex_json_string(json_key "${key}")
  korvex_json_string(json_name "${name}")
  korvex_json_string(json_label "${label}")
  korvex_json_string(json_group "${group}")
  set(entry "{\"key\": ${json_key}, \"name\": ${json_name}, \"label\": ${json_label}, \"group\": ${json_group}}")
  if(kind STREQUAL "MOVE")
    set(KORVEX_KEY_OF_${action} "${key}")
  else()
    list(APPEND korvex_buttons "${entry}")
  endif()
endforeach()
if(NOT korvex_in_table OR NOT korvex_table_ended OR korvex_key_count EQUAL 0)
  message(FATAL_ERROR "${korvex_key_table}: no complete KORVEX_KEYS table found")
endif()

# The notes run as one sentence: "s stops ...; l sets ...; ... j switches ... ."
list(JOIN korvex_plain_words ";\n" KORVEX_MAN_PLAIN_WORDS)
if(NOT KORVEX_MAN_PLAIN_WORDS STREQUAL "")
  string(APPEND KORVEX_MAN_PLAIN_WORDS ".")
endif()
list(JOIN korvex_buttons ",\n  " KORVEX_KEY_BUTTONS_JSON)
set(KORVEX_KEY_BUTTONS_JSON "[\n  ${KORVEX_KEY_BUTTONS_JSON}\n]")
foreach(text KORVEX_MAN_HELP_KEYS KORVEX_MAN_PLAIN_WORDS KORVEX_MAN_OTHER_KEYS
        KORVEX_KEY_BUTTONS_JSON)
  korvex_restore_text(${text} "${${text}}")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/key_buttons.json
     CONTENT "${KORVEX_KEY_BUTTONS_JSON}\n" @ONLY)

