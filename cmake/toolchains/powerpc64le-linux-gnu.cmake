# Cross builds for Linux on 64-bit little-endian POWER, with Debian's cross compiler.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(DEPRECIATION_TARGET_TRIPLET powerpc64le-linux-gnu)
set(DEPRECIATION_DEBIAN_ARCHITECTURE ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
