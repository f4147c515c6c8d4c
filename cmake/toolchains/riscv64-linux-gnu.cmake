# Cross builds for Linux on 64-bit RISC-V, with Debian's cross compiler.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(DEPRECIATION_TARGET_TRIPLET riscv64-linux-gnu)
set(DEPRECIATION_DEBIAN_ARCHITECTURE riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
