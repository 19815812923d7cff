include(GoogleTest)
enable_testing()

# LD_LIBRARY_PATH as well as the run path: under the sanitizer, dlopen is called from its
# runtime, whose run path is not the test program's.
set(VANTOR_TEST_ENV "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;VANTOR_DEBUG_QUIET=1;LD_LIBRARY_PATH=${VANTOR_BIN_DIR}")
if(VANTOR_SANITIZE)
    list(APPEND VANTOR_TEST_ENV
        "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()

# vantor_add_tests(<label> LIBS <libs...> [DEPENDS <targets...>] [TIMEOUT <seconds>]
# [WRAPPER <command...>]): every *_test.cpp in the calling folder becomes one test program, its cases registered with ctest
# under <label> (ctest -L <label>); DEPENDS names what must be built before the tests run (data,
# libraries the tests load at run time); TIMEOUT, 300 s unless given, limits each case;
# WRAPPER runs each test program, discovery included (an X server of its own, for instance).
# Tests run in the programs' folder, where data/ is built.
function(vantor_add_tests label)
    cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;DEPENDS;WRAPPER" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(source ${sources})
        get_filename_component(name ${source} NAME_WE)
        set(target ${label}_${name})
        add_executable(${target} ${source})
        if(VANTOR_SANITIZE)
            target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitizer_keep_loaded.c)
        endif()
        # Test programs live outside the programs' folder; the run path lets them load the
        # decoder library from there by its bare name, as the game does from its own folder.
        # The environment goes through env(1): ctest's ENVIRONMENT property keeps only the
        # first entry of a list handed through gtest_discover_tests.
        set_target_properties(${target} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${label}
            BUILD_RPATH ${VANTOR_BIN_DIR}
            CROSSCOMPILING_EMULATOR "${ARG_WRAPPER};env;${VANTOR_TEST_ENV}")
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
        target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
        if(ARG_DEPENDS)
            add_dependencies(${target} ${ARG_DEPENDS})
        endif()
        gtest_discover_tests(${target}
            WORKING_DIRECTORY ${VANTOR_BIN_DIR}
            PROPERTIES LABELS ${label} TIMEOUT ${ARG_TIMEOUT}
            DISCOVERY_MODE PRE_TEST)
    endforeach()
endfunction()

# Whole-tree checks: the platform boundary and the format, over the files present when
# they run, so that files added since configuring are checked too.
add_test(NAME PlatformBoundary COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -P ${CMAKE_SOURCE_DIR}/cmake/CheckBoundary.cmake)
set_tests_properties(PlatformBoundary PROPERTIES LABELS platform)
find_program(VANTOR_CLANG_FORMAT clang-format-16)
add_test(NAME SourceFormat COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DCLANG_FORMAT=${VANTOR_CLANG_FORMAT} -P ${CMAKE_SOURCE_DIR}/cmake/CheckFormat.cmake)
set_tests_properties(SourceFormat PROPERTIES LABELS format)
