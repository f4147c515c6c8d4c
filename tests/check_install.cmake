# Builds the program as the README's quick start does, in a fresh build tree of its own, then
# installs it into a fresh prefix; fails unless the program runs and its page is in place. All
# of it lives in a folder under TMPDIR (/tmp where that is unset), removed whatever the outcome.
# Usage: cmake -DSOURCE=... -P check_install.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/temporary_path.cmake)
temporary_path(work install-test)
file(MAKE_DIRECTORY ${work})

# Removes the folder, then fails with the message.
function(fail message)
  file(REMOVE_RECURSE ${work})
  message(FATAL_ERROR "${message}")
endfunction()
set(build ${work}/build)
set(prefix ${work}/prefix)

# Each step's output goes to a file, and every file that a step writes is cut at 64 MB (sh's
# ulimit -f counts blocks of 512 bytes): the run target starts the program, which must not
# fill the disk or this script's memory if it runs away.
function(run what)
  execute_process(COMMAND sh -c "ulimit -f 131072 && exec \"$@\" 2>&1" sh ${ARGN}
                  WORKING_DIRECTORY ${SOURCE} INPUT_FILE /dev/null OUTPUT_FILE ${work}/log
                  RESULT_VARIABLE status TIMEOUT 240)
  if(NOT status EQUAL 0)
    file(READ ${work}/log output LIMIT 4000)
    fail("${what} failed with status ${status}:\n${output}")
  endif()
endfunction()

# The quick start's first command, with its own build folder and without the tests.
run("configuring" ${CMAKE_COMMAND} --preset release -B ${build} -DDEPRECIATION_TESTS=OFF)
run("building the run target" ${CMAKE_COMMAND} --build ${build} --target run)
run("installing" ${CMAKE_COMMAND} --install ${build} --prefix ${prefix} --strip)
foreach(file bin/depreciation share/man/man1/depreciation.1.gz
             share/doc/depreciation/copyright share/doc/depreciation/changelog.gz)
  if(NOT EXISTS ${prefix}/${file})
    fail("${file} is missing under ${prefix}")
  endif()
endforeach()
# Bounded as every run of the program under test is: a few seconds, and its output cut at 64 KB
# (sh's ulimit -f counts blocks of 512 bytes), which SIGXFSZ enforces.
execute_process(COMMAND sh -c "ulimit -f 128 && exec \"$0\"" ${prefix}/bin/depreciation
                INPUT_FILE /dev/null OUTPUT_FILE ${work}/output RESULT_VARIABLE status TIMEOUT 10)
file(READ ${work}/output output LIMIT 1000)
if(NOT status EQUAL 0 OR NOT output MATCHES "^MENU\n")
  fail("bin/depreciation did not run (status ${status}): ${output}")
endif()
file(REMOVE_RECURSE ${work})
