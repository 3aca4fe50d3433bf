include(GoogleTest)

# add_unit_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One test executable per source folder; every GoogleTest case becomes a CTest test.
function(add_unit_test name)
    cmake_parse_arguments(UT "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${UT_SOURCES})
    target_link_libraries(${name} PRIVATE ${UT_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(${name}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        DISCOVERY_TIMEOUT 60)
endfunction()
