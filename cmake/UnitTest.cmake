include(GoogleTest)

# The fonts the tests see: a private fontconfig configuration that lists only the faces the
# tests rely on (the listing font, the Nimbus Mono PS faces, DejaVu as the fallback face for
# symbols) with the system's rules for family names, so that whatever else a machine has
# installed (CJK faces, emoji) changes no result. A user's own font folders are left out too.
set(TEST_FONTS_CONF ${CMAKE_BINARY_DIR}/test-fonts/fonts.conf)
file(GLOB test_font_rules /etc/fonts/conf.d/*.conf)
list(FILTER test_font_rules EXCLUDE REGEX "/5[01]-(user|local)\\.conf$")
set(test_fonts_text "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n")
foreach(dir /usr/share/fonts/truetype/liberation2 /usr/share/fonts/opentype/urw-base35
            /usr/share/fonts/type1/urw-base35 /usr/share/fonts/truetype/dejavu)
    string(APPEND test_fonts_text "  <dir>${dir}</dir>\n")
endforeach()
string(APPEND test_fonts_text "  <cachedir>${CMAKE_BINARY_DIR}/test-fonts/cache</cachedir>\n")
foreach(rule ${test_font_rules})
    string(APPEND test_fonts_text "  <include ignore_missing=\"yes\">${rule}</include>\n")
endforeach()
string(APPEND test_fonts_text "</fontconfig>\n")
file(GENERATE OUTPUT ${TEST_FONTS_CONF} CONTENT "${test_fonts_text}")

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
    # Every test, and the discovery of the tests, runs with the private font configuration.
    set_target_properties(${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "env;FONTCONFIG_FILE=${TEST_FONTS_CONF}")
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
