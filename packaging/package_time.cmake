# Read by cpack before it packs, and by packages.cmake: every file in a package is dated by the
# changelog's newest entry where SOURCE_DATE_EPOCH is not set, as dpkg dates a Debian package's,
# so that the same source gives the same bytes, with or without its history.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  include(${CPACK_DEPRECIATION_SOURCE_DIR}/cmake/version.cmake)
  set(ENV{SOURCE_DATE_EPOCH} ${DEPRECIATION_EPOCH})
endif()
