# suite_add_test(NAME name LABEL engine|ui SOURCES ... LIBS ...)
# One CTest test per GoogleTest program. Engine tests use GoogleTest's own
# main; ui tests use the Qt-aware main from common_testing, and run on the
# offscreen platform.
function(suite_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_LABEL STREQUAL "ui")
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} common_testing GTest::gmock)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS ${T_LABEL}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 600)
endfunction()
