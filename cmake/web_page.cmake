# Writes the site's page.js (cmake -P, with OUT and PARTS set): the page's own
# script is one function, written in parts (src/platform/web/page_*.js, PARTS
# in the order they run, comma-separated) that share its variables. Each part
# is indented into the function; the page loads the one file it makes.
string(REPLACE "," ";" parts "${PARTS}")
set(script "// The page around the game: sizing the canvas, full screen with the keyboard\n")
string(APPEND script "// lock, the \"press a key\" notice until sound may start, and what the page's\n")
string(APPEND script "// tests and figures read (krolanErrors, krolanStats). Made from page_*.js.\n")
string(APPEND script "(function() {\n  'use strict';\n")
set(separator "")
foreach(part IN LISTS parts)
  file(READ "${part}" text)
  string(REGEX REPLACE "\n([^\n])" "\n  \\1" text "\n${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  string(APPEND script "${separator}${text}")
  set(separator "\n")
endforeach()
string(APPEND script "})();\n")
file(WRITE "${OUT}" "${script}")
