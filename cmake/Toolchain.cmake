# Flags that every target shares.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

add_compile_options(
    -Wall -Wextra -Werror
    -Wno-missing-field-initializers # Option structs name only the fields that differ from their defaults.
    -Wno-deprecated-declarations # Debian 12's own std::stable_sort trips it.
    -pthread
    "SHELL:-Xclang -fno-pch-timestamp" # Lets ccache reuse the precompiled header.
)
add_compile_definitions(GLM_FORCE_CTOR_INIT)
# The line tables are kept for sanitizer reports and profiles, packed: each of the many test programs carries the whole
# app, and unpacked they would take several gigabytes of a build folder.
add_link_options(-fuse-ld=mold -pthread -Wl,--compress-debug-sections=zlib)
include_directories(${PROJECT_SOURCE_DIR}/src)

set(ZORVIX_SANITIZE "" CACHE STRING "What to pass to -fsanitize")
if(ZORVIX_SANITIZE)
    add_compile_options(-fsanitize=${ZORVIX_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ZORVIX_SANITIZE})
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
