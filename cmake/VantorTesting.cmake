include(GoogleTest)
enable_testing()

# vantor_add_tests(<label> LIBS <libs...>): every *_test.cpp in the calling folder becomes
# one test program, its cases registered with ctest under <label> (ctest -L <label>).
# Tests run in the programs' folder, where data/ is built.
function(vantor_add_tests label)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(source ${sources})
        get_filename_component(name ${source} NAME_WE)
        set(target ${label}_${name})
        add_executable(${target} ${source})
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${label})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
        target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
        gtest_discover_tests(${target}
            WORKING_DIRECTORY ${VANTOR_BIN_DIR}
            PROPERTIES LABELS ${label} ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
            DISCOVERY_MODE PRE_TEST)
    endforeach()
endfunction()
