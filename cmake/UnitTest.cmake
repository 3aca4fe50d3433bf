include(GoogleTest)

# add_unit_test(name [GUI] SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One test executable per source folder; every GoogleTest case becomes a CTest test.
# GUI tests get a main() that makes a QApplication on the offscreen platform first.
function(add_unit_test name)
    cmake_parse_arguments(UT "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${UT_SOURCES})
    if(UT_GUI)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gui_test_main.cpp)
        target_link_libraries(${name} PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE ${UT_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(${name}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300
        DISCOVERY_TIMEOUT 60)
endfunction()

# A test that `program option` (--help, --version) with its standard output on a device that
# is always full (/dev/full) says so on stderr and exits with status 1 instead of 0.
function(add_full_output_test name program option)
    add_test(NAME ${name}
        COMMAND sh -c "\"$0\" \"$1\" 2>&1 >/dev/full; echo \"status $?\""
                $<TARGET_FILE:${program}> ${option})
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION
        "^${program}: cannot write to standard output: No space left on device\nstatus 1\n$")
endfunction()
