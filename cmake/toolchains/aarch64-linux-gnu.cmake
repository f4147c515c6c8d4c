# Cross builds for Linux on 64-bit ARM, with Debian's cross compiler.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DEPRECIATION_TARGET_TRIPLET aarch64-linux-gnu)
set(DEPRECIATION_DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
