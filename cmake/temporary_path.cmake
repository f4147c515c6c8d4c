# temporary_path(RESULT NAME): a new path under TMPDIR (/tmp where that is unset or empty) for a
# test script's own files, named depreciation-NAME- and a random suffix.
function(temporary_path result name)
  if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
    set(folder $ENV{TMPDIR})
  else()
    set(folder /tmp)
  endif()
  string(RANDOM LENGTH 12 suffix)
  set(${result} "${folder}/depreciation-${name}-${suffix}" PARENT_SCOPE)
endfunction()
