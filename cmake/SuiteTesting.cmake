# suite_add_test(NAME name LABEL engine|ui SOURCES ... LIBS ...)
# One CTest test per GoogleTest program. Engine tests use GoogleTest's own
# main and the Qt-free helpers of common_testing_core; ui tests use the
# Qt-aware main and helpers from common_testing, and run on the offscreen
# platform.
#
# Every test runs in the same surroundings on any machine: only the fonts of
# the packages scripts/install-deps installs, the C.UTF-8 locale (a test that
# wants another sets it), UTC, an empty home folder of its own and no desktop
# theme, style or scaling taken from the caller's environment. The set-up
# test suite_test_environment prepares the fonts, home and locales first;
# CTest adds it to any selection of tests, so ./test and a plain ctest agree.

set(SUITE_TEST_ENVIRONMENT_DIR ${CMAKE_BINARY_DIR}/test-environment)
# The glibc locales the tests may select, compiled into the build folder.
set(SUITE_TEST_LOCALES C.UTF-8 de_DE.UTF-8 es_PE.UTF-8)

add_test(NAME suite_test_environment
  COMMAND ${CMAKE_COMMAND}
    -DENVIRONMENT_DIR=${SUITE_TEST_ENVIRONMENT_DIR}
    -DINSTALL_DEPS=${PROJECT_SOURCE_DIR}/scripts/install-deps
    "-DLOCALES=${SUITE_TEST_LOCALES}"
    -P ${CMAKE_CURRENT_LIST_DIR}/PrepareTestEnvironment.cmake)
set_tests_properties(suite_test_environment PROPERTIES
  FIXTURES_SETUP suite_environment
  LABELS setup)

set(suite_home ${SUITE_TEST_ENVIRONMENT_DIR}/home)
set(SUITE_TEST_ENVIRONMENT
  QT_QPA_PLATFORM=set:offscreen
  FONTCONFIG_FILE=set:${SUITE_TEST_ENVIRONMENT_DIR}/fonts.conf
  LOCPATH=set:${SUITE_TEST_ENVIRONMENT_DIR}/locales
  LC_ALL=set:C.UTF-8
  LANG=unset:
  LANGUAGE=unset:
  TZ=set:UTC
  HOME=set:${suite_home}
  XDG_CONFIG_HOME=set:${suite_home}/.config
  XDG_DATA_HOME=set:${suite_home}/.local/share
  XDG_STATE_HOME=set:${suite_home}/.local/state
  XDG_CACHE_HOME=set:${suite_home}/.cache
  XDG_RUNTIME_DIR=set:${suite_home}/runtime
  XDG_CONFIG_DIRS=set:/etc/xdg
  XDG_DATA_DIRS=set:/usr/local/share:/usr/share
  QT_QPA_PLATFORMTHEME=unset:
  QT_STYLE_OVERRIDE=unset:
  QT_QPA_FONTDIR=unset:
  QT_SCALE_FACTOR=unset:
  QT_SCREEN_SCALE_FACTORS=unset:
  QT_SCALE_FACTOR_ROUNDING_POLICY=unset:
  QT_ENABLE_HIGHDPI_SCALING=unset:
  QT_USE_PHYSICAL_DPI=unset:
  QT_FONT_DPI=unset:)

function(suite_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_LABEL STREQUAL "ui")
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} common_testing GTest::gmock)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} common_testing_core GTest::gmock GTest::gtest_main)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS ${T_LABEL}
    ENVIRONMENT_MODIFICATION "${SUITE_TEST_ENVIRONMENT}"
    FIXTURES_REQUIRED suite_environment
    TIMEOUT 600)
endfunction()

# suite_add_run(TEST name SUFFIX suffix FILTER pattern ENVIRONMENT change...)
# Runs the tests of program `name` that match the GoogleTest filter once more,
# as test name_suffix, with the environment changes (CTest's
# ENVIRONMENT_MODIFICATION form, "VAR=set:value") made on top of the usual.
function(suite_add_run)
  cmake_parse_arguments(T "" "TEST;SUFFIX;FILTER" "ENVIRONMENT" ${ARGN})
  get_test_property(${T_TEST} LABELS labels)
  add_test(NAME ${T_TEST}_${T_SUFFIX} COMMAND ${T_TEST} --gtest_filter=${T_FILTER})
  set_tests_properties(${T_TEST}_${T_SUFFIX} PROPERTIES
    LABELS "${labels}"
    ENVIRONMENT_MODIFICATION "${SUITE_TEST_ENVIRONMENT};${T_ENVIRONMENT}"
    FIXTURES_REQUIRED suite_environment
    TIMEOUT 600)
endfunction()

# suite_add_locale_runs(TEST name FILTER pattern LOCALES locale...)
# suite_add_run once in each locale (name_de_DE for de_DE.UTF-8), selected
# through the environment before the program starts, as a desktop session
# does. The locales must be among SUITE_TEST_LOCALES.
function(suite_add_locale_runs)
  cmake_parse_arguments(T "" "TEST;FILTER" "LOCALES" ${ARGN})
  foreach(locale IN LISTS T_LOCALES)
    if(NOT locale IN_LIST SUITE_TEST_LOCALES)
      message(FATAL_ERROR "suite_add_locale_runs: ${locale} is not among the test locales: ${SUITE_TEST_LOCALES}")
    endif()
    string(REGEX REPLACE "\\..*" "" short ${locale})
    suite_add_run(TEST ${T_TEST} SUFFIX ${short} FILTER ${T_FILTER} ENVIRONMENT LC_ALL=set:${locale})
  endforeach()
endfunction()

# The fonts of the test surroundings as a machine may match them instead: a
# proportional font for Courier New and for the desktop's fixed font.
set(SUITE_MISLEADING_FONTS FONTCONFIG_FILE=set:${SUITE_TEST_ENVIRONMENT_DIR}/fonts-misleading.conf)

# suite_add_x11_run(TEST name FILTER pattern)
# Runs the tests of program `name` that match the GoogleTest filter once more,
# as test name_x11, on Qt's xcb platform inside an X server of their own
# (xvfb-run -a), for what only a real X11 window shows: window types and
# transient parents as a window manager reads them.
function(suite_add_x11_run)
  cmake_parse_arguments(T "" "TEST;FILTER" "" ${ARGN})
  get_test_property(${T_TEST} LABELS labels)
  add_test(NAME ${T_TEST}_x11
    COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:${T_TEST}> --gtest_filter=${T_FILTER})
  set_tests_properties(${T_TEST}_x11 PROPERTIES
    LABELS "${labels}"
    ENVIRONMENT_MODIFICATION "${SUITE_TEST_ENVIRONMENT};QT_QPA_PLATFORM=set:xcb"
    FIXTURES_REQUIRED suite_environment
    TIMEOUT 600)
endfunction()

# suite_add_scale_runs(TEST name FILTER pattern)
# Runs the tests of program `name` that match the GoogleTest filter once more
# at each scale a desktop uses (QT_SCALE_FACTOR 1, 1.5 and 2, as tests
# name_scale1, name_scale1_5 and name_scale2), each on an offscreen screen
# whose logical size is then 800x600: an 800x600, 1200x900 or 1600x1200
# pixel screen.
function(suite_add_scale_runs)
  cmake_parse_arguments(T "" "TEST;FILTER" "" ${ARGN})
  get_test_property(${T_TEST} LABELS labels)
  foreach(run IN ITEMS "1;800;600" "1.5;1200;900" "2;1600;1200")
    list(GET run 0 scale)
    list(GET run 1 width)
    list(GET run 2 height)
    set(screen ${SUITE_TEST_ENVIRONMENT_DIR}/screen-${width}x${height}.json)
    file(CONFIGURE OUTPUT ${screen} CONTENT
      "{ \"screens\": [ { \"name\": \"offscreen\", \"x\": 0, \"y\": 0, \"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n")
    string(REPLACE "." "_" suffix scale${scale})
    add_test(NAME ${T_TEST}_${suffix} COMMAND ${T_TEST} --gtest_filter=${T_FILTER})
    set_tests_properties(${T_TEST}_${suffix} PROPERTIES
      LABELS "${labels}"
      ENVIRONMENT_MODIFICATION
        "${SUITE_TEST_ENVIRONMENT};QT_QPA_PLATFORM=set:offscreen:configfile=${screen};QT_SCALE_FACTOR=set:${scale}"
      FIXTURES_REQUIRED suite_environment
      TIMEOUT 600)
  endforeach()
endfunction()
