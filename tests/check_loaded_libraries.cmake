# Fails unless the program loads the C library and the loader alone: its C++ runtime and the
# maths routines that the runtime calls are linked into it, so that a short run costs what a C
# program's does.
# Usage: cmake -DOBJDUMP=... -DPROGRAM=... -P check_loaded_libraries.cmake, or -DHEADERS=FILE
# in place of both to judge headers that objdump -p wrote before (as the check's own test does).
# With -DSHARED_MATHS=ON the maths library may be loaded too, as it is on the processors whose
# static maths library a program that loads the C library cannot link (dialogue/CMakeLists.txt).
cmake_policy(VERSION 3.25)
if(DEFINED HEADERS)
  file(READ "${HEADERS}" headers)
  set(PROGRAM "${HEADERS}")
else()
  execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE headers
                  ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed (${status}): ${errors}")
  endif()
endif()
# The loaders of the architectures that the program is built for.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/architectures.cmake)
set(loaders "")
foreach(architecture IN LISTS DEPRECIATION_LINUX_ARCHITECTURES)
  architecture_column(${architecture} loader loader)
  list(APPEND loaders ${loader})
endforeach()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} names no library at all:\n${headers}")
endif()
foreach(entry IN LISTS needed)
  string(REGEX REPLACE "NEEDED +" "" library "${entry}")
  if(SHARED_MATHS AND library MATCHES "^libm\\.so\\.[0-9]+$")
    message(STATUS "loads ${library}, the maths library")
    continue()
  endif()
  if(NOT library MATCHES "^libc\\.so\\.[0-9]+$" AND NOT library IN_LIST loaders)
    message(FATAL_ERROR "${PROGRAM} loads ${library}; it must load the C library alone")
  endif()
  message(STATUS "loads ${library}")
endforeach()
