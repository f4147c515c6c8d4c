# Makes every package, the Debian packages by dpkg-buildpackage, the Windows zip, the Linux
# tarballs and the web page from their presets, and puts them in build/packages with their
# SHA256SUMS, which
# `sha256sum -c` reads. Each package is built in a folder that this script makes from nothing,
# and is written the same whoever builds it, wherever, under any umask, locale, time zone or
# file order: the tarballs' and the zip's members sorted by name, owned by 0:0 without names,
# their modes fixed, and every file dated by the changelog's newest entry, as dpkg dates it.
# Run in the checkout: cmake -P packaging/packages.cmake
# or, for some of them, with -DPACKAGES= a list of their names (below).
cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
get_filename_component(cmake_folder ${CMAKE_COMMAND} DIRECTORY)
find_program(CPACK_PROGRAM cpack HINTS ${cmake_folder} REQUIRED)
find_program(tar_program tar REQUIRED)
find_program(gzip_program gzip REQUIRED)
# The version and the date, as the changelog's newest entry gives them.
include(${source}/cmake/version.cmake)
set(version ${DEPRECIATION_VERSION})
set(packages ${source}/build/packages)
set(work ${source}/build/packaging)

# The date of every file in the packages, and of the Debian package's own members.
set(CPACK_DEPRECIATION_SOURCE_DIR ${source})
include(${CMAKE_CURRENT_LIST_DIR}/package_time.cmake)
set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is no time in seconds: ${epoch}")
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

# The tree's files as the packages hold them: modes 644 and 755 alone, each dated by the changelog.
function(settle tree)
  run(${tree} chmod -R u=rwX,go=rX .)
  run(${tree} find . -exec touch -h -d @${epoch} {} +)
endfunction()

# Packs a tarball again from its files: sorted, 0:0 by number, dated by the changelog, and gzip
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

# Builds the Debian package of an architecture, and its -dbgsym package, with debhelper from
# debian/, in a copy of the source under folder, where they are left: for this machine's
# architecture, or with the cross compiler for another, whose build dependencies a cross build
# does not look for.
function(make_debian architecture folder)
  find_program(dpkg_buildpackage_program dpkg-buildpackage REQUIRED)
  find_program(dpkg_program dpkg REQUIRED)
  execute_process(COMMAND ${dpkg_program} --print-architecture OUTPUT_VARIABLE own
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(MAKE_DIRECTORY ${folder})
  set(build_folder ${folder})
  if(folder MATCHES "[ \t]")
    # dpkg-buildflags maps the build's folder to "." in the debug information with a
    # -ffile-prefix-map option, which cannot hold a blank: under a path with one the build goes to
    # a folder of /tmp, or the path would be left in the package.
    execute_process(COMMAND mktemp -d /tmp/depreciation-deb-XXXXXX OUTPUT_VARIABLE build_folder
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(tree ${build_folder}/depreciation-${version})
  file(MAKE_DIRECTORY ${tree})
  # The source as the checkout holds it, without its builds and history.
  run(${source} sh -c "\"$0\" --exclude=./build --exclude=./.git -cf - . | (cd \"$1\" && \"$0\" -xf -)"
      ${tar_program} ${tree})
  set(options -us -uc -b)
  if(NOT architecture STREQUAL own)
    # debhelper names the cross compiler itself, but dpkg-architecture warns unless CC and CXX
    # name it too.
    list(APPEND options -d --host-arch ${architecture})
    architecture_column(${architecture} triplet triplet)
    set(ENV{CC} ${triplet}-gcc)
    set(ENV{CXX} ${triplet}-g++)
  endif()
  run(${tree} ${dpkg_buildpackage_program} ${options})
  unset(ENV{CC})
  unset(ENV{CXX})
  if(NOT build_folder STREQUAL folder)
    file(GLOB made LIST_DIRECTORIES false ${build_folder}/depreciation*.deb)
    file(COPY ${made} DESTINATION ${folder})
    file(REMOVE_RECURSE ${build_folder})
  endif()
endfunction()

# The packages by name: deb-ARCH the Debian package of a Debian architecture, made from debian/;
# static-ARCH the Linux tarball of its static program, from the preset static for the
# architecture, mingw the Windows zip, from its preset, and web the page that runs the
# WebAssembly program, from the preset wasm.
include(${source}/cmake/architectures.cmake)
list(TRANSFORM DEPRECIATION_LINUX_ARCHITECTURES PREPEND deb- OUTPUT_VARIABLE debian_packages)
list(TRANSFORM DEPRECIATION_LINUX_ARCHITECTURES PREPEND static- OUTPUT_VARIABLE tarballs)
set(all_packages ${debian_packages} mingw ${tarballs} web)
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
  set(folder ${work}/${preset})
  if(preset MATCHES "^deb-(.*)$")
    make_debian(${CMAKE_MATCH_1} ${folder})
    file(GLOB made LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/depreciation*.deb)
  elseif(preset STREQUAL "web")
    run(${source} ${CMAKE_COMMAND} --preset wasm -B ${folder})
    run(${source} ${CMAKE_COMMAND} --build ${folder})
    set(made depreciation-${version}.html)
    file(COPY_FILE ${folder}/web/${made} ${folder}/${made})
  else()
    if(preset MATCHES "^static-")
      set(kind tarball)
      set(generator TGZ)
    else()
      set(kind zip)
      set(generator ZIP)
    endif()
    # static-ARCH is the preset static for the architecture.
    set(configure --preset ${preset})
    if(preset MATCHES "^static-(.*)$")
      set(configure --preset static -DDEPRECIATION_ARCHITECTURE=${CMAKE_MATCH_1})
    endif()
    run(${source} ${CMAKE_COMMAND} ${configure} -B ${folder})
    run(${source} ${CMAKE_COMMAND} --build ${folder})
    run(${folder} ${CPACK_PROGRAM} -G ${generator})
    file(GLOB made LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/depreciation*.zip
         ${folder}/depreciation*.tar.gz)
    foreach(name IN LISTS made)
      cmake_language(CALL repack_${kind} ${folder}/${name} ${folder}/unpacked)
    endforeach()
  endif()
  foreach(name IN LISTS made)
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
     ${packages}/depreciation*.zip ${packages}/depreciation*.tar.gz ${packages}/depreciation*.html)
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
  file(SHA256 ${packages}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${packages}/SHA256SUMS "${sums}")
message(STATUS "Packages and their SHA256SUMS in ${packages}:\n${sums}")
