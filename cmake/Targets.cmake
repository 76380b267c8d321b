# The few kinds of target that the project has. Each takes
#   SOURCES   its files
#   USES      other targets of ours
#   PACKAGES  pkg-config names of libraries that only its own source files see

find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)

set(ZORVIX_PRECOMPILED
    <algorithm> <array> <atomic> <chrono> <cmath> <concepts> <condition_variable> <coroutine> <cstdint> <deque>
    <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <ranges> <set> <span> <sstream> <string>
    <string_view> <thread> <unordered_map> <unordered_set> <utility> <variant> <vector>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(zorvix_precompile target)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(${target} OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    target_compile_options(${target} PRIVATE -fpch-instantiate-templates)
    target_link_libraries(${target} PRIVATE fmt::fmt)
endfunction()

function(zorvix_configure target precompiled)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES;PACKAGES" ${ARGN})
    target_sources(${target} PRIVATE ${ARG_SOURCES})
    target_precompile_headers(${target} REUSE_FROM ${precompiled})
    target_link_libraries(${target} PUBLIC fmt::fmt ${ARG_USES})
    foreach(package IN LISTS ARG_PACKAGES)
        pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${package})
        target_link_libraries(${target} PRIVATE PkgConfig::${package})
    endforeach()
endfunction()

zorvix_precompile(precompiled ${ZORVIX_PRECOMPILED})
add_library(platform INTERFACE)
add_library(app INTERFACE)

# A folder of src/platform/. It names the other folders that it uses, and they form no cycle.
function(zorvix_platform_library name)
    add_library(${name} STATIC)
    zorvix_configure(${name} precompiled ${ARGN})
    target_link_libraries(platform INTERFACE ${name})
endfunction()

# A folder of the app. These call each other freely, so programs link all of them, as `app`.
function(zorvix_app_library name)
    add_library(${name} STATIC)
    zorvix_configure(${name} precompiled ${ARGN} USES platform)
    target_link_libraries(app INTERFACE ${name})
endfunction()

function(zorvix_program name)
    add_executable(${name})
    zorvix_configure(${name} precompiled ${ARGN})
endfunction()
