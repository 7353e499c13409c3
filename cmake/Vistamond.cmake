# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers that turn each source folder into one library and each test folder
# into one test program, so that adding a file needs no edit here.

# vistamond_library(<folder> <dependencies...>): a static library named
# vistamond_<folder with / as _> from every .cpp and .h of the folder.
function(vistamond_library folder)
    string(REPLACE "/" "_" name "${folder}")
    set(target vistamond_${name})
    file(GLOB sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    file(GLOB cpp CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    if(cpp)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} PUBLIC ${ARGN})
        target_compile_definitions(${target} PUBLIC
            VISTAMOND_VERSION="${PROJECT_VERSION}" QT_NO_KEYWORDS)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} INTERFACE ${ARGN})
        target_compile_definitions(${target} INTERFACE
            VISTAMOND_VERSION="${PROJECT_VERSION}" QT_NO_KEYWORDS)
    endif()
endfunction()

# vistamond_tests(<folder> <main> <dependencies...>): one GoogleTest
# program from tests/<folder>/*.cpp, registered with CTest test by test.
function(vistamond_tests folder kind)
    string(REPLACE "/" "_" name "${folder}")
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
    if(NOT sources)
        return()
    endif()
    set(target test_${name})
    add_executable(${target} ${sources})
    # The main is "core" (QCoreApplication), "gui" (QGuiApplication) or
    # "widgets" (QApplication); the last two run on the offscreen platform.
    target_link_libraries(${target} PRIVATE vistamond_test_main_${kind})
    target_link_libraries(${target} PRIVATE ${ARGN})
    # One variable per property: the discovery flattens lists, so a second
    # variable in the same ENVIRONMENT would be lost. A test that calls
    # GTEST_SKIP is reported by ctest as skipped, under its name, rather than
    # counted as passed.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "VISTAMOND_TESTDATA=${VISTAMOND_TESTDATA}"
        ENVIRONMENT_MODIFICATION "VISTAMOND_BINARY=set:$<TARGET_FILE:vistamond>"
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
