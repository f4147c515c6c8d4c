# Cross builds for Linux on 32-bit x86, with Debian's cross compiler.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DEPRECIATION_TARGET_TRIPLET i686-linux-gnu)
set(DEPRECIATION_DEBIAN_ARCHITECTURE i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
