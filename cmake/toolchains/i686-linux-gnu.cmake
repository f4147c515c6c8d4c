# Cross builds for 32-bit x86 Linux, with Debian's cross compiler.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(DEPRECIATION_TARGET_TRIPLET i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/target_tree.cmake)
