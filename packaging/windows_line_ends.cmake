# Copies the text file IN to OUT with Windows line ends, for the Windows zip.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/windows_text.cmake)
file(READ ${IN} text)
write_windows_text(${OUT} "${text}")
