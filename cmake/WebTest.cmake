# The browser build, checked from the native build's test run (label "web"): web.build makes it
# with scripts/build-web.sh, web.boards checks that its tuko-cli generates the same boards as
# the native one, web.browser plays it in headless Chromium. Each is skipped (not failed) on a
# machine without emcc or Chromium.
if(EMSCRIPTEN)
  return()
endif()
set(TUKO_WEB_TEST_BUILD ${PROJECT_SOURCE_DIR}/build-web CACHE PATH "Where the web tests build the browser version")
set(web_env "TUKO_WEB_BUILD_DIR=${TUKO_WEB_TEST_BUILD}")
add_test(NAME web.build COMMAND ${PROJECT_SOURCE_DIR}/web/test.sh build)
add_test(NAME web.boards COMMAND ${PROJECT_SOURCE_DIR}/web/test.sh boards $<TARGET_FILE:tuko-cli>)
add_test(NAME web.browser COMMAND ${PROJECT_SOURCE_DIR}/web/test.sh browser)
set_tests_properties(web.build PROPERTIES FIXTURES_SETUP tuko_web)
set_tests_properties(web.boards web.browser PROPERTIES FIXTURES_REQUIRED tuko_web)
set_tests_properties(web.build web.boards web.browser PROPERTIES
  LABELS web SKIP_RETURN_CODE 77 ENVIRONMENT "${web_env}" TIMEOUT 1800)
# The web build is heavy and single-minded: let nothing else compete with it for the machine.
set_tests_properties(web.build PROPERTIES RUN_SERIAL ON)
