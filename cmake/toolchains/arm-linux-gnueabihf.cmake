# Cross builds for Linux on 32-bit ARM with hardware floating point, with Debian's cross compiler.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(DEPRECIATION_TARGET_TRIPLET arm-linux-gnueabihf)
set(DEPRECIATION_DEBIAN_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
