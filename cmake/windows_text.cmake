# write_windows_text(FILE TEXT): writes TEXT to FILE with each line end CR LF, as Windows text
# files end their lines: the one place where the Windows zip's texts get their line ends.
function(write_windows_text file text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${file} "${text}")
endfunction()
