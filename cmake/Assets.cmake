# The program looks for its assets beside itself, then in the prefix that it was installed to. They are those of
# assets/, which the build tree links to, and the version file that is made here.

set(built_assets ${PROJECT_BINARY_DIR}/assets)
if(IS_SYMLINK ${built_assets})
    file(REMOVE ${built_assets})
endif()
file(MAKE_DIRECTORY ${built_assets})

file(GLOB assets CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/assets/*)
foreach(asset IN LISTS assets)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets/${asset} ${built_assets}/${asset} SYMBOLIC)
endforeach()

math(EXPR ZORVIX_VERSION_CODE "(${PROJECT_VERSION_MAJOR} * 100 + ${PROJECT_VERSION_MINOR}) * 100 + ${PROJECT_VERSION_PATCH}")
execute_process(COMMAND git rev-parse --short HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE ZORVIX_REVISION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
# The input method's schemas are compiled from Debian's dictionaries into rime.zip, and the digest of what it unpacks
# to goes into the version file, so that a start whose folder matches skips the unpacking.
set(ZORVIX_RIME_HASH "@ZORVIX_RIME_HASH@")
configure_file(cmake/ZorvixVersion.xml.in ${PROJECT_BINARY_DIR}/ZorvixVersion.xml.in @ONLY)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
    OUTPUT ${built_assets}/rime.zip ${built_assets}/ZorvixVersion.xml
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/rime/build_rime.py
        --work ${PROJECT_BINARY_DIR}/rime --zip ${built_assets}/rime.zip
        --version-in ${PROJECT_BINARY_DIR}/ZorvixVersion.xml.in --version-out ${built_assets}/ZorvixVersion.xml
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/rime/build_rime.py ${PROJECT_BINARY_DIR}/ZorvixVersion.xml.in
    COMMENT "Compiling the input method's schemas"
    VERBATIM)
add_custom_target(zorvix_assets ALL DEPENDS ${built_assets}/rime.zip ${built_assets}/ZorvixVersion.xml)

install(DIRECTORY assets DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvix)
install(FILES ${built_assets}/ZorvixVersion.xml ${built_assets}/rime.zip DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvix/assets)
