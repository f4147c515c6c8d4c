# Copies the text file IN to OUT with Windows line ends, for the Windows zip.
cmake_minimum_required(VERSION 3.25)
file(READ ${IN} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
