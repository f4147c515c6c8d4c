# Makes every package from its preset, the Debian package, the Windows zip and the two Linux
# tarballs, and puts them in build/packages with their SHA256SUMS, which `sha256sum -c` reads.
# Run in the checkout: cmake -P packaging/packages.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
get_filename_component(cmake_folder ${CMAKE_COMMAND} DIRECTORY)
find_program(CPACK_PROGRAM cpack HINTS ${cmake_folder} REQUIRED)
set(packages ${source}/build/packages)

function(run folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${folder} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed in ${folder}")
  endif()
endfunction()

file(REMOVE_RECURSE ${packages})
file(MAKE_DIRECTORY ${packages})
set(presets release mingw static arm64)
set(generators DEB ZIP TGZ TGZ)
set(names)
foreach(preset generator IN ZIP_LISTS presets generators)
  run(${source} ${CMAKE_COMMAND} --preset ${preset})
  run(${source} ${CMAKE_COMMAND} --build --preset ${preset})
  run(${source}/build/${preset} ${CPACK_PROGRAM} -G ${generator})
  file(GLOB made LIST_DIRECTORIES false RELATIVE ${source}/build/${preset}
       ${source}/build/${preset}/depreciation*.deb ${source}/build/${preset}/depreciation*.zip
       ${source}/build/${preset}/depreciation*.tar.gz)
  foreach(name IN LISTS made)
    file(COPY_FILE ${source}/build/${preset}/${name} ${packages}/${name})
    list(APPEND names ${name})
  endforeach()
endforeach()

list(SORT names)
set(sums "")
foreach(name IN LISTS names)
  file(SHA256 ${packages}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${packages}/SHA256SUMS "${sums}")
message(STATUS "Packages and their SHA256SUMS in ${packages}:\n${sums}")
