# tuko_add_test(NAME name LABEL unit|integration|render|... [TIMEOUT seconds] SOURCES ... LIBS ...)
# One GoogleTest executable per folder of tests; each test case becomes a CTest test.
find_package(GTest REQUIRED)
include(GoogleTest)

function(tuko_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  # Tests reach shared helpers as "tests/common/...".
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(properties "")
  if(TUKO_ASAN)
    set(lsan "suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    if(T_LABEL STREQUAL "render")
      # The GL driver is loaded at run time and its allocations show up without a module name,
      # so no suppression can name them; rendered tests are checked for memory errors only.
      set(lsan "${lsan}:detect_leaks=0")
    endif()
    set(properties ENVIRONMENT "LSAN_OPTIONS=${lsan}")
  endif()
  if(T_TIMEOUT)
    list(APPEND properties TIMEOUT ${T_TIMEOUT})
  endif()
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS ${T_LABEL} ${properties}
    DISCOVERY_TIMEOUT 60)
endfunction()
