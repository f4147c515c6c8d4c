# Cross builds for Linux on IBM Z (64-bit, big-endian), with Debian's cross compiler.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(DEPRECIATION_TARGET_TRIPLET s390x-linux-gnu)
set(DEPRECIATION_DEBIAN_ARCHITECTURE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
