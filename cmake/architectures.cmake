# The Linux architectures whose programs the project builds, packages and tests, one row each,
# and the one reader of that table: CMake includes this file, and the shell reads the table that
# `cmake -P cmake/architectures.cmake` prints, its column names first. The columns:
#   name        the Debian name; its package is deb-NAME and its tarball's preset static-NAME
#   processor   as `uname -m` names it there, which names its tarball
#   triplet     the GNU triplet, which names the cross compiler and its tree
#   emulator    qemu-user's name for the processor: qemu-EMULATOR runs its programs
#   loader      the loader that its dynamic programs name
#   machine     the ELF header's machine number of its programs
#   maths       shared where the installed program loads the maths library too (its static one
#               cannot be linked into a program that loads the C library), else static
#   protection  the compiler's protections that the Debian package adds to dpkg-buildflags'
#               hardening, commas between them, or - for none
# Adding one is a row here and a line in the README's downloads.
set(DEPRECIATION_ARCHITECTURE_COLUMNS name processor triplet emulator loader machine maths protection)
set(DEPRECIATION_ARCHITECTURE_TABLE
    "amd64 x86_64 x86_64-linux-gnu x86_64 ld-linux-x86-64.so.2 62 static -fstack-clash-protection,-fcf-protection=full"
    "arm64 aarch64 aarch64-linux-gnu aarch64 ld-linux-aarch64.so.1 183 static -fstack-clash-protection,-mbranch-protection=standard"
    "armhf armv7l arm-linux-gnueabihf arm ld-linux-armhf.so.3 40 static -"
    "i386 i686 i686-linux-gnu i386 ld-linux.so.2 3 shared -fstack-clash-protection,-fcf-protection=full"
    "ppc64el ppc64le powerpc64le-linux-gnu ppc64le ld64.so.2 21 shared -fstack-clash-protection"
    "s390x s390x s390x-linux-gnu s390x ld64.so.1 22 static -fstack-clash-protection"
    "riscv64 riscv64 riscv64-linux-gnu riscv64 ld-linux-riscv64-lp64d.so.1 243 static -")

# The Debian names alone, in the table's order.
set(DEPRECIATION_LINUX_ARCHITECTURES "")
foreach(row IN LISTS DEPRECIATION_ARCHITECTURE_TABLE)
  string(REGEX MATCH "^[^ ]+" architecture "${row}")
  list(APPEND DEPRECIATION_LINUX_ARCHITECTURES ${architecture})
endforeach()

# architecture_column(ARCHITECTURE COLUMN RESULT): the architecture's value in the column named;
# fails for an architecture or a column not in the table.
function(architecture_column architecture column result)
  list(FIND DEPRECIATION_ARCHITECTURE_COLUMNS ${column} index)
  if(index LESS 0)
    message(FATAL_ERROR "No column ${column}: cmake/architectures.cmake has "
                        "${DEPRECIATION_ARCHITECTURE_COLUMNS}")
  endif()
  foreach(row IN LISTS DEPRECIATION_ARCHITECTURE_TABLE)
    string(REPLACE " " ";" fields "${row}")
    list(GET fields 0 name)
    if(name STREQUAL architecture)
      list(GET fields ${index} value)
      set(${result} ${value} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No architecture ${architecture}: cmake/architectures.cmake has "
                      "${DEPRECIATION_LINUX_ARCHITECTURES}")
endfunction()

# Run as a script, it prints the column names and then the rows, a line each, for the shell; with
# -DCOLUMNS=NAME,... those columns alone, no names; with -DARCHITECTURE=NAME -DCOLUMN=COLUMN, that
# one value.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(DEFINED ARCHITECTURE)
    architecture_column(${ARCHITECTURE} ${COLUMN} value)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${value}")
  elseif(DEFINED COLUMNS)
    string(REPLACE "," ";" columns "${COLUMNS}")
    foreach(architecture IN LISTS DEPRECIATION_LINUX_ARCHITECTURES)
      set(line "")
      foreach(column IN LISTS columns)
        architecture_column(${architecture} ${column} value)
        list(APPEND line ${value})
      endforeach()
      string(REPLACE ";" " " line "${line}")
      execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
    endforeach()
  else()
    string(REPLACE ";" " " header "${DEPRECIATION_ARCHITECTURE_COLUMNS}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${header}")
    foreach(row IN LISTS DEPRECIATION_ARCHITECTURE_TABLE)
      execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${row}")
    endforeach()
  endif()
endif()
