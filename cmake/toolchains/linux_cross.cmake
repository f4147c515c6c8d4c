# What every cross build for Linux shares: Debian's cross compiler for the target's triplet, and
# the target's tree. Each CPU's toolchain file names the triplet, the processor as `uname -m`
# names it there (which names its Linux tarball) and its Debian architecture, then includes this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${DEPRECIATION_TARGET_TRIPLET}-g++)
include(${CMAKE_CURRENT_LIST_DIR}/target_tree.cmake)
