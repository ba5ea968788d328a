# One CTest test per GoogleTest suite: each suite runs in one process, so a program's start (its
# shared libraries, the application object) and a suite's own set-up (fixture movies made once in
# SetUpTestSuite) are paid once a suite rather than once a test.

set(KAVREN_SUITE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListSuites.cmake)

# kavren_add_suite_tests(<target>): after each build the program lists its suites and every suite
# becomes a test "<Suite>.*", run on the offscreen platform within 600 s.
function(kavren_add_suite_tests target)
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${listed}"
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
      -D "OUTPUT=${listed}" -P "${KAVREN_SUITE_SCRIPT}"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${listed}\")\n  include(\"${listed}\")\nelse()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
