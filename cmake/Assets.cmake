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
configure_file(cmake/ZorvixVersion.xml.in ${built_assets}/ZorvixVersion.xml @ONLY)

install(DIRECTORY assets DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvix)
install(FILES ${built_assets}/ZorvixVersion.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvix/assets)
