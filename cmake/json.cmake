# json.cmake -- the one way the build writes a text as a JSON string
#
#   korvex_json_string(<out> <text>)
#
# Backslashes and quotes are escaped as JSON asks, and <, > and & as \u escapes, so that
# the string may stand inside a <script> element of a page as well (a caption holding
# "</script>" cannot end the element early). The texts are one-line captions, labels and
# names: no line ends or other control characters to escape.
include_guard(GLOBAL)

function(korvex_json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "<" "\\u003c" text "${text}")
  string(REPLACE ">" "\\u003e" text "${text}")
  string(REPLACE "&" "\\u0026" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
