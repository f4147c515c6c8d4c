# The Linux architectures whose programs the project builds, packages and tests, one row each:
# its Debian name, its processor as `uname -m` names it there (which names its tarball),
# qemu-user's name for that processor, and the loader that its programs name. The compiler's
# triplet comes from dpkg-architecture. Each has its Debian package, deb-ARCH, and its Linux
# tarball, static-ARCH; adding one is a row here and a line in the README's downloads.
set(DEPRECIATION_ARCHITECTURE_TABLE
    "amd64 x86_64 x86_64 ld-linux-x86-64.so.2"
    "arm64 aarch64 aarch64 ld-linux-aarch64.so.1"
    "armhf armv7l arm ld-linux-armhf.so.3"
    "i386 i686 i386 ld-linux.so.2"
    "ppc64el ppc64le ppc64le ld64.so.2"
    "s390x s390x s390x ld64.so.1"
    "riscv64 riscv64 riscv64 ld-linux-riscv64-lp64d.so.1")

# The Debian names alone, in the table's order.
set(DEPRECIATION_LINUX_ARCHITECTURES "")
foreach(row IN LISTS DEPRECIATION_ARCHITECTURE_TABLE)
  string(REGEX MATCH "^[^ ]+" architecture "${row}")
  list(APPEND DEPRECIATION_LINUX_ARCHITECTURES ${architecture})
endforeach()

# architecture_column(ARCHITECTURE COLUMN RESULT): the architecture's value in the column, 1 for
# the processor, 2 for qemu's name, 3 for the loader; fails for an architecture not in the table.
function(architecture_column architecture column result)
  foreach(row IN LISTS DEPRECIATION_ARCHITECTURE_TABLE)
    string(REPLACE " " ";" fields "${row}")
    list(GET fields 0 name)
    if(name STREQUAL architecture)
      list(GET fields ${column} value)
      set(${result} ${value} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No architecture ${architecture}: cmake/architectures.cmake has "
                      "${DEPRECIATION_LINUX_ARCHITECTURES}")
endfunction()
