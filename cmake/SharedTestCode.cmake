# Checks that the tests' own code compiles with the same command in two build folders configured with
# ORV_SHARED_TEST_CODE (the sanitizer build and the Release build), so that the compiler cache one
# fills serves the other: a unit compiled with the sanitizer in FROM must have, but for the build
# folder's name in its paths, the same command in TO. A difference (a definition naming a path of
# the build folder, a flag set by the build type) is listed, and the check fails.
# cmake -DFROM=<sanitizer build> -DTO=<release build> -P cmake/SharedTestCode.cmake
cmake_minimum_required(VERSION 3.25)
foreach(dir IN ITEMS FROM TO)
    if(NOT ${dir} OR NOT EXISTS ${${dir}}/compile_commands.json)
        message(FATAL_ERROR "SharedTestCode: ${dir} must name a configured build folder")
    endif()
    get_filename_component(${dir} ${${dir}} ABSOLUTE)
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/CompileCommands.cmake)

# add_unit(<file> <command>): <prefix>_<unit> = the command of a test unit compiled with the
# sanitizer, the build folder and the object named alike in every folder; <prefix>_units the units
function(add_unit file command)
    string(REPLACE "${build}/" "<build>/" unit "${file}")
    if(NOT unit MATCHES "^<build>/tests/" OR NOT command MATCHES " -fsanitize=address ")
        return()
    endif()
    string(REPLACE "${build}" "<build>" command "${command}")
    string(REGEX REPLACE " -o [^ ]+ -c " " -c " command "${command}")
    string(MAKE_C_IDENTIFIER "${unit}" key)
    set(${prefix}_${key} "${command}" PARENT_SCOPE)
    set(${prefix}_units ${${prefix}_units} ${key} PARENT_SCOPE)
endfunction()

# shared_units(<build folder> <prefix>): add_unit for each unit of the folder
macro(shared_units build_dir unit_prefix)
    set(build ${build_dir})
    set(prefix ${unit_prefix})
    set(${prefix}_units "")
    orv_for_each_compile_command(${build} add_unit)
endmacro()

shared_units(${FROM} from)
shared_units(${TO} to)
set(differ 0)
foreach(key IN LISTS to_units)
    if(NOT DEFINED from_${key})
        continue()
    endif()
    if(NOT from_${key} STREQUAL to_${key})
        math(EXPR differ "${differ} + 1")
        message("differs: ${key}\n  ${FROM}: ${from_${key}}\n  ${TO}: ${to_${key}}")
    endif()
endforeach()
list(LENGTH to_units count)
if(differ GREATER 0)
    message(FATAL_ERROR "SharedTestCode: ${differ} of ${count} test units compile differently")
endif()
if(count EQUAL 0)
    message(FATAL_ERROR "SharedTestCode: no test unit of ${TO} is compiled with the sanitizer")
endif()
message(STATUS "SharedTestCode: ${count} test units compile alike")
