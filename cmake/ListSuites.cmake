# Run after a test program builds (cmake -P): writes OUTPUT, a CTest file with one test per suite of
# PROGRAM. Suite lines of --gtest_list_tests start in the first column and end their name with a dot
# ("Suite.", "Prefix/Suite.", "Typed/0.  # TypeParam = int"); test names are indented.
execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 120)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${listing}\n${errors}")
endif()

# An address no bus answers: a test that reaches for the session bus gets no connection at once,
# where an unset address would have libdbus autolaunch one (a fork that can hang under the sanitizers).
set(no_bus "unix:path=/dev/null/no-session-bus")
set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script "add_test([=[${suite}.*]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND script "set_tests_properties([=[${suite}.*]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=]"
      " ENVIRONMENT [=[QT_QPA_PLATFORM=offscreen;DBUS_SESSION_BUS_ADDRESS=${no_bus}]=] TIMEOUT 600)\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
