# The loaded-libraries check on headers of its own: what it must take and what it must refuse,
# each as objdump -p writes its NEEDED lines.
# Usage: cmake -DWORK=FOLDER -P check_loaded_libraries_cases.cmake
cmake_policy(VERSION 3.25)
set(check ${CMAKE_CURRENT_LIST_DIR}/check_loaded_libraries.cmake)
# Each case: what the check must say (take or refuse, and whether the maths library may be
# shared), then the libraries, commas between them; the C library beside the loader of every
# architecture that the program is built for, as cmake/architectures.cmake names them.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/architectures.cmake)
set(cases "take|libc.so.6")
foreach(architecture IN LISTS DEPRECIATION_LINUX_ARCHITECTURES)
  architecture_column(${architecture} loader loader)
  list(APPEND cases "take|libc.so.6,${loader}")
endforeach()
list(APPEND cases
    "refuse|libc.so.6,libm.so.6"
    "take with shared maths|libm.so.6,libc.so.6,ld-linux.so.2"
    "take with shared maths|libc.so.6,ld64.so.2"
    "refuse with shared maths|libm.so.6,libstdc++.so.6,libc.so.6"
    "refuse with shared maths|libmx.so.6,libc.so.6"
    "refuse|ld64.so"
    "refuse|xld64.so.1"
    "refuse|libstdc++.so.6,libc.so.6"
    "refuse|libgcc_s.so.1"
    "refuse|libpthread.so.0"
    "refuse|libcrypt.so.1"
    "refuse|xlibc.so.6"
    "refuse|libc.so.6.1"
    "refuse|libc.so"
    "refuse|")
set(failures "")
set(index 0)
foreach(row IN LISTS cases)
  string(REGEX REPLACE "[|,]" ";" parts "${row}")
  list(POP_FRONT parts verdict)
  set(headers "\nDynamic Section:\n")
  foreach(library IN LISTS parts)
    string(APPEND headers "  NEEDED               ${library}\n")
  endforeach()
  string(APPEND headers "  RUNPATH              /nowhere\n")
  math(EXPR index "${index} + 1")
  set(file "${WORK}/headers-${index}")
  file(WRITE "${file}" "${headers}")
  set(shared_maths OFF)
  if(verdict MATCHES " with shared maths$")
    set(shared_maths ON)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DHEADERS=${file} -DSHARED_MATHS=${shared_maths} -P
                          ${check}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
  if(status EQUAL 0)
    set(said take)
  else()
    set(said refuse)
  endif()
  string(REGEX REPLACE " with shared maths$" "" verdict "${verdict}")
  if(NOT said STREQUAL verdict)
    list(APPEND failures "${row}: the check said ${said}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
