# Read by cpack before it packs: every file in a package is dated by the last commit where
# SOURCE_DATE_EPOCH is not set, so that the same commit gives the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git log -1 --format=%ct
                  WORKING_DIRECTORY ${CPACK_DEPRECIATION_SOURCE_DIR}
                  RESULT_VARIABLE status OUTPUT_VARIABLE epoch ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  else()
    message(WARNING "No git history to date the package by: its files carry the build's times. "
                    "Set SOURCE_DATE_EPOCH for a package that builds the same every time.")
  endif()
endif()
