# Installs the build into PREFIX and fails unless the program runs and its page is in place.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with status ${status}")
endif()
if(NOT EXISTS ${PREFIX}/share/man/man1/depreciation.1.gz)
  message(FATAL_ERROR "share/man/man1/depreciation.1.gz is missing under ${PREFIX}")
endif()
execute_process(COMMAND ${PREFIX}/bin/depreciation INPUT_FILE /dev/null
                RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "^MENU\n")
  message(FATAL_ERROR "bin/depreciation did not run (status ${status}): ${output}")
endif()
