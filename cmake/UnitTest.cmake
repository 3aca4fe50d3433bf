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
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        DISCOVERY_TIMEOUT 60)
endfunction()
