# install_gzipped(SOURCE DESTINATION): installs SOURCE compressed as SOURCE.gz into DESTINATION,
# as Debian wants manual pages and changelogs; uncompressed where there is no gzip.
find_program(GZIP_PROGRAM gzip)

function(install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  if(NOT GZIP_PROGRAM)
    install(FILES ${source} DESTINATION ${destination})
    return()
  endif()
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -DGZIP=${GZIP_PROGRAM} -DIN=${source} -DOUT=${compressed}
                             -P ${PROJECT_SOURCE_DIR}/packaging/gzip_file.cmake
                     DEPENDS ${source} ${PROJECT_SOURCE_DIR}/packaging/gzip_file.cmake
                     VERBATIM)
  add_custom_target(gzip_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
