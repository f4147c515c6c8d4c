# Makes every package from its preset, the Debian packages, the Windows zip and the Linux
# tarballs, and puts them in build/packages with their SHA256SUMS, which `sha256sum -c` reads.
# Each package is built in a folder that this script configures from nothing, and is written
# the same whoever builds it, wherever, under any umask, locale, time zone or file order: its
# members sorted by name, owned by 0:0 without names, their modes fixed and dated by the last
# commit.
# Run in the checkout: cmake -P packaging/packages.cmake
# or, for some of them, with -DPACKAGES= a list of their presets' names (below).
cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
get_filename_component(cmake_folder ${CMAKE_COMMAND} DIRECTORY)
find_program(CPACK_PROGRAM cpack HINTS ${cmake_folder} REQUIRED)
find_program(tar_program tar REQUIRED)
find_program(gzip_program gzip REQUIRED)
set(packages ${source}/build/packages)
set(work ${source}/build/packaging)

# The date of every file in the packages, and of the Debian package's own members.
set(CPACK_DEPRECIATION_SOURCE_DIR ${source})
include(${CMAKE_CURRENT_LIST_DIR}/package_time.cmake)
set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No date for the packages: set SOURCE_DATE_EPOCH outside a git checkout")
endif()

# Runs a command in folder, under umask 022 and the C locale in UTC, so that neither the builder's
# umask nor language nor time zone reaches a file; fails the script if the command fails.
function(run folder)
  execute_process(COMMAND sh -c "umask 022 && exec \"$@\"" sh ${ARGN}
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed in ${folder}")
  endif()
endfunction()
set(ENV{LC_ALL} C)
set(ENV{TZ} UTC)

# The tree's files as the packages hold them: modes 644 and 755 alone, each dated by the commit.
function(settle tree)
  run(${tree} chmod -R u=rwX,go=rX .)
  run(${tree} find . -exec touch -h -d @${epoch} {} +)
endfunction()

# Packs a tarball again from its files: sorted, 0:0 by number, dated by the commit, and gzip
# without a name or time.
function(repack_tarball package unpacked)
  file(MAKE_DIRECTORY ${unpacked})
  run(${unpacked} ${tar_program} -xzf ${package})
  settle(${unpacked})
  file(GLOB top RELATIVE ${unpacked} ${unpacked}/*)
  run(${unpacked} sh -c "\"$0\" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
--mtime=@${epoch} -cf - \"$1\" | \"$2\" -9 -n >\"$3\""
      ${tar_program} ${top} ${gzip_program} ${package})
endfunction()

# Packs a zip again from its files: sorted, without Unix owners or extra times, no folders.
function(repack_zip package unpacked)
  find_program(zip_program zip REQUIRED)
  find_program(unzip_program unzip REQUIRED)
  file(MAKE_DIRECTORY ${unpacked})
  run(${unpacked} ${unzip_program} -q ${package})
  settle(${unpacked})
  file(REMOVE ${package})
  run(${unpacked} sh -c "find . -type f | sed 's|^\\./||' | sort | \"$0\" -q -X -D -9 \"$1\" -@"
      ${zip_program} ${package})
endfunction()

# The Installed-Size of the tree, in KiB, from what it holds rather than from what the file
# system gives its folders, which differs from one file system to another: each file's size
# rounded up to a whole KiB, and 1 for each folder and link, as dpkg-gencontrol counts them.
function(installed_size tree result)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
  set(size 0)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    endif()
    if(IS_SYMLINK ${tree}/${entry} OR IS_DIRECTORY ${tree}/${entry})
      math(EXPR size "${size} + 1")
    else()
      file(SIZE ${tree}/${entry} bytes)
      math(EXPR size "${size} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  set(${result} ${size} PARENT_SCOPE)
endfunction()

# Builds the Debian package again from its files with dpkg-deb, which sorts its members, owns
# them by root and dates them by SOURCE_DATE_EPOCH.
function(repack_deb package unpacked)
  find_program(dpkg-deb_program dpkg-deb REQUIRED)
  run(${work} ${dpkg-deb_program} -R ${package} ${unpacked})
  installed_size(${unpacked} size)
  file(READ ${unpacked}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" control
                       "${control}")
  # A Depends leaves the package's own architecture unsaid; the shlibs of a cross compiler's C
  # library, whence a cross build's Depends come, name it: libc6:armhf.
  string(REGEX MATCH "(^|\n)Architecture: ([a-z0-9]+)\n" architecture "${control}")
  string(REPLACE ":${CMAKE_MATCH_2} (" " (" control "${control}")
  file(WRITE ${unpacked}/DEBIAN/control "${control}")
  settle(${unpacked})
  run(${work} ${dpkg-deb_program} --root-owner-group -Zgzip -z9 -b ${unpacked} ${package})
endfunction()

# Each package is made from the preset of its name: deb-ARCH the Debian package of a Debian
# architecture, static-ARCH the Linux tarball of its static program, mingw the Windows zip.
include(${source}/cmake/architectures.cmake)
list(TRANSFORM DEPRECIATION_LINUX_ARCHITECTURES PREPEND deb- OUTPUT_VARIABLE debian_packages)
list(TRANSFORM DEPRECIATION_LINUX_ARCHITECTURES PREPEND static- OUTPUT_VARIABLE tarballs)
set(all_packages ${debian_packages} mingw ${tarballs})
if(NOT DEFINED PACKAGES)
  set(PACKAGES ${all_packages})
endif()
foreach(preset IN LISTS PACKAGES)
  if(NOT preset IN_LIST all_packages)
    string(REPLACE ";" " " known "${all_packages}")
    message(FATAL_ERROR "No package ${preset}: PACKAGES takes some of ${known}")
  endif()
endforeach()

# Only the packages asked for are made again: the others, and their sums, stay.
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${packages} ${work})
foreach(preset IN LISTS all_packages)
  if(NOT preset IN_LIST PACKAGES)
    continue()
  endif()
  if(preset MATCHES "^deb-")
    set(kind deb)
    set(generator DEB)
  elseif(preset MATCHES "^static-")
    set(kind tarball)
    set(generator TGZ)
  else()
    set(kind zip)
    set(generator ZIP)
  endif()
  set(folder ${work}/${preset})
  run(${source} ${CMAKE_COMMAND} --preset ${preset} -B ${folder})
  run(${source} ${CMAKE_COMMAND} --build ${folder})
  run(${folder} ${CPACK_PROGRAM} -G ${generator})
  file(GLOB made LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/depreciation*.deb
       ${folder}/depreciation*.zip ${folder}/depreciation*.tar.gz)
  foreach(name IN LISTS made)
    cmake_language(CALL repack_${kind} ${folder}/${name} ${folder}/unpacked)
    # The same package of any other version goes.
    string(REGEX REPLACE "[0-9]+\\.[0-9]+\\.[0-9]+" "*" pattern ${name})
    file(GLOB earlier ${packages}/${pattern})
    if(earlier)
      file(REMOVE ${earlier})
    endif()
    file(COPY_FILE ${folder}/${name} ${packages}/${name})
  endforeach()
endforeach()

# The sums of every package in the folder, those made before included.
file(GLOB names LIST_DIRECTORIES false RELATIVE ${packages} ${packages}/depreciation*.deb
     ${packages}/depreciation*.zip ${packages}/depreciation*.tar.gz)
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
  file(SHA256 ${packages}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${packages}/SHA256SUMS "${sums}")
message(STATUS "Packages and their SHA256SUMS in ${packages}:\n${sums}")
