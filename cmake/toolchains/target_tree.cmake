# What every cross toolchain here shares: libraries, headers and packages come from the target's
# own tree under /usr/<triplet>, programs that the build runs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${DEPRECIATION_TARGET_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
