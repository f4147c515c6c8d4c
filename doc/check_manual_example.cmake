# Runs the manual page's aligned-table example with the built program first on PATH, and fails
# unless it prints what the page says it prints.
file(READ ${PAGE} page)
string(FIND "${page}" "The manual page's test runs the next example" marker)
if(marker LESS 0)
  message(FATAL_ERROR "the example's marker is missing from ${PAGE}")
endif()
string(SUBSTRING "${page}" ${marker} -1 page)

# The text of the next .EX ... .EE block after the start, without roff's escapes.
function(take_example text result rest)
  string(REGEX MATCH "\n\\.EX\n(.*)" found "${text}")
  string(FIND "${CMAKE_MATCH_1}" "\n.EE\n" end)
  string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${end} example)
  math(EXPR after "${end} + 5")
  string(SUBSTRING "${CMAKE_MATCH_1}" ${after} -1 remaining)
  string(REPLACE "\\(aq" "'" example "${example}")
  string(REPLACE "\\-" "-" example "${example}")
  string(REPLACE "\\e" "\\" example "${example}")
  set(${result} "${example}" PARENT_SCOPE)
  set(${rest} "${remaining}" PARENT_SCOPE)
endfunction()

take_example("${page}" command page)
take_example("${page}" expected page)
set(ENV{PATH} "${PROGRAM_DIR}:$ENV{PATH}")
# Bounded as every run of the program under test is: a few seconds, and every file that the
# example writes cut at 64 KB (sh's ulimit -f counts blocks of 512 bytes).
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/temporary_path.cmake)
temporary_path(output_file manual-example)
execute_process(COMMAND sh -c "ulimit -f 128 && ${command}" RESULT_VARIABLE status
                OUTPUT_FILE ${output_file} ERROR_VARIABLE errors TIMEOUT 10)
file(READ ${output_file} output LIMIT 65536)
file(REMOVE ${output_file})
if(NOT status EQUAL 0 OR NOT output STREQUAL "${expected}\n")
  message(FATAL_ERROR "The example\n${command}\nprinted (status ${status}, ${errors}):\n"
                      "${output}\ninstead of\n${expected}\n")
endif()
