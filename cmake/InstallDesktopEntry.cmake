# Run by `cmake --install`: writes the desktop entry with the installed program's path in its Exec line.
set(program "${CMAKE_INSTALL_PREFIX}/${ZORVIX_BINDIR}/zorvix")
if(NOT IS_ABSOLUTE "${program}")
    set(program "${CMAKE_CURRENT_SOURCE_DIR}/${program}")
endif()
# A path with a reserved character is quoted, with its quotes, backquotes, dollars and backslashes escaped.
if(program MATCHES "[ \t\"'\\`$<>~|&;*?#()]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" program "${program}")
    set(program "\"${program}\"")
endif()
file(READ "${ZORVIX_DESKTOP_ENTRY}" entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${program}" entry "${entry}")
file(WRITE "${ZORVIX_STAGED_ENTRY}" "${entry}")
file(INSTALL "${ZORVIX_STAGED_ENTRY}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZORVIX_APPLICATIONS}")
