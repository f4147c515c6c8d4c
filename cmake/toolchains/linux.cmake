# Builds for the Linux architecture DEPRECIATION_ARCHITECTURE, a Debian architecture of
# cmake/architectures.cmake (this machine's where it is not given): with Debian's cross
# compiler, of the triplet that the table names, where it is another than this machine's.
include(${CMAKE_CURRENT_LIST_DIR}/../architectures.cmake)
# The compiler checks build projects of their own, which take the architecture from here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DEPRECIATION_ARCHITECTURE)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE own_architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT DEPRECIATION_ARCHITECTURE)
  set(DEPRECIATION_ARCHITECTURE ${own_architecture} CACHE STRING
      "The Debian architecture to build for")
endif()
architecture_column(${DEPRECIATION_ARCHITECTURE} processor processor)
if(NOT DEPRECIATION_ARCHITECTURE STREQUAL own_architecture)
  architecture_column(${DEPRECIATION_ARCHITECTURE} triplet triplet)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${processor})
  set(CMAKE_CXX_COMPILER ${triplet}-g++)
  set(DEPRECIATION_TARGET_TRIPLET ${triplet})
  include(${CMAKE_CURRENT_LIST_DIR}/target_tree.cmake)
endif()
