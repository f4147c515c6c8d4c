# Renders the manual page IN as plain ASCII text of 80 columns into OUT, with MAN: Windows has
# no man, so its zip carries the page as text, made from the page itself with its Windows
# examples (the register W) and Windows line ends.
set(ENV{MANWIDTH} 80)
set(ENV{LC_ALL} C)
file(READ ${IN} page)
set(windowsPage ${OUT}.1)
# Plain text reads best as man's --nh and --nj set it, without words split across lines and
# without justification's widened spaces (which would widen the program's own messages too),
# and here also with one space after a sentence and no line broken after a word's hyphen.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.ss 12 0\n.cflags 0 -\n" page "${page}")
file(WRITE ${windowsPage} ".nr W 1\n${page}")
execute_process(COMMAND ${MAN} --nh --nj -E ascii -l ${windowsPage} OUTPUT_VARIABLE text
                RESULT_VARIABLE status)
file(REMOVE ${windowsPage})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "man could not render ${IN}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/windows_text.cmake)
write_windows_text(${OUT} "${text}")
