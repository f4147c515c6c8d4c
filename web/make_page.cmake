# Writes the page from its template: the version, and the WebAssembly program inside it in
# base64, so that the page needs no other file.
# cmake -DTEMPLATE=depreciation.html.in -DPROGRAM=depreciation.wasm -DVERSION=1.0.0 -DPAGE=out.html
#       -P make_page.cmake
find_program(base64_program base64 REQUIRED)
execute_process(COMMAND ${base64_program} -w 0 ${PROGRAM} OUTPUT_VARIABLE PROGRAM_BASE64
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${TEMPLATE} ${PAGE} @ONLY)
