# Renders the manual page IN as plain ASCII text of 80 columns into OUT, with MAN: Windows has
# no man, so its zip carries the page as text, made from the page itself.
set(ENV{MANWIDTH} 80)
set(ENV{LC_ALL} C)
execute_process(COMMAND ${MAN} -E ascii -l ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "man could not render ${IN}")
endif()
