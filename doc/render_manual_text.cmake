# Renders the manual page IN as plain ASCII text of 80 columns into OUT, with MAN: Windows has
# no man, so its zip carries the page as text, made from the page itself with its Windows
# examples (the register W) and Windows line ends.
set(ENV{MANWIDTH} 80)
set(ENV{LC_ALL} C)
file(READ ${IN} page)
set(windowsPage ${OUT}.1)
file(WRITE ${windowsPage} ".nr W 1\n${page}")
execute_process(COMMAND ${MAN} -E ascii -l ${windowsPage} OUTPUT_VARIABLE text
                RESULT_VARIABLE status)
file(REMOVE ${windowsPage})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "man could not render ${IN}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
