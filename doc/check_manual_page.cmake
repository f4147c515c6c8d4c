# Formats the manual page as man does and fails on any warning it prints.
execute_process(COMMAND ${MAN} --warnings -l ${PAGE}
                RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT page MATCHES "DEPRECIATION")
  message(FATAL_ERROR "man --warnings -l ${PAGE} (status ${status}):\n${warnings}")
endif()
