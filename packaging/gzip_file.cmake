# Compresses IN into OUT with gzip -9n: no name or time stamp, so the package builds the same
# every time.
execute_process(COMMAND ${GZIP} -9nc ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${IN}")
endif()
