# Writes a package's read-me OUT from the template IN, with Windows line ends where WINDOWS is
# set. The program's description and the example session are taken from README (the README.md
# of the source), so that neither is kept twice by hand.
cmake_minimum_required(VERSION 3.25)
file(READ ${README} readme)

# The description: the first paragraph after the title, without Markdown's backticks.
string(REGEX MATCH "\n\n([^#][^\n]*(\n[^\n]+)*)\n\n" found "${readme}")
set(introduction "${CMAKE_MATCH_1}")
string(REPLACE "`" "" introduction "${introduction}")

# The example session: the fenced block under its heading, indented as the read-me's examples.
string(FIND "${readme}" "## An example session" start)
string(SUBSTRING "${readme}" ${start} -1 readme)
string(REGEX MATCH "\n```\n(.*)" found "${readme}")
string(FIND "${CMAKE_MATCH_1}" "\n```" end)
string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${end} session)
string(REPLACE "\n" "\n  " session "  ${session}")
if(introduction STREQUAL "" OR session STREQUAL "  ")
  message(FATAL_ERROR "the description or the example session is missing from ${README}")
endif()

# The template's @VERSION@, @ARCHITECTURE@, @INTRODUCTION@ and @SESSION@.
set(INTRODUCTION "${introduction}")
set(SESSION "${session}")
file(READ ${IN} template)
string(CONFIGURE "${template}" text @ONLY)
if(WINDOWS)
  include(${CMAKE_CURRENT_LIST_DIR}/../cmake/windows_text.cmake)
  write_windows_text(${OUT} "${text}")
else()
  file(WRITE ${OUT} "${text}")
endif()
