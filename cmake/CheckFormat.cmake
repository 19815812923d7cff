# Run as a test: cmake -DSOURCE_DIR=<tree> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
# Every C and C++ file of the tree, as it stands when the test runs, in the tree's format.
cmake_minimum_required(VERSION 3.25)

if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "clang-format-16 is not installed (setup.sh installs it).")
endif()

execute_process(COMMAND git ls-files -- *.h *.hpp *.c *.cc *.cpp
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE listed RESULT_VARIABLE git_result ERROR_QUIET)
if(git_result EQUAL 0)
    string(REPLACE "\n" ";" files "${listed}")
else()
    # Not a checkout: every such file outside the build folders.
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
        ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.c ${SOURCE_DIR}/*.cc ${SOURCE_DIR}/*.cpp)
    list(FILTER files EXCLUDE REGEX "^build[^/]*/")
endif()
set(present "")
foreach(path IN LISTS files)
    # A file removed from the working tree but not yet from the index.
    if(path AND EXISTS ${SOURCE_DIR}/${path})
        list(APPEND present ${path})
    endif()
endforeach()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${present}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Files above are not in the tree's format: run ${CLANG_FORMAT} -i on them.")
endif()
list(LENGTH present nFiles)
message(STATUS "${nFiles} files in the tree's format.")
