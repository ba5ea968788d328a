# Window tests: programs that open real windows on the xcb platform, one application per program
# and one CTest test per program, labelled "window". Each starts a private Xvfb server, so they run
# side by side. Screenshots go to <build>/screenshots.
set(KAVREN_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)

# kavren_add_window_test(<target> <sources>... LIBRARIES <libraries>... [TIMEOUT <seconds>]
#                        [WINDOW_MANAGERS <name>...])
# TIMEOUT (default 240 s) is a few times the program's usual time, so a hang fails at once and names
# the program. Each of WINDOW_MANAGERS (openbox, xfwm4) runs the program once more under that manager
# on its private server, as test <target>_<name>.
function(kavren_add_window_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBRARIES;WINDOW_MANAGERS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 240)
  endif()
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS} ${PROJECT_SOURCE_DIR}/tests/app/WindowTestMain.cpp)
  kavren_test_program(${target} <QTest> <QWidget>)
  find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} Qt6::Widgets Qt6::Test GTest::gtest)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE KAVREN_SCREENSHOT_DIR="${KAVREN_SCREENSHOT_DIR}")
  target_compile_options(${target} PRIVATE -Wno-psabi)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  add_test(NAME ${target} COMMAND ${PROJECT_SOURCE_DIR}/tests/app/with-display.sh $<TARGET_FILE:${target}>)
  set_tests_properties(${target} PROPERTIES LABELS window ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT ${ARG_TIMEOUT})
  foreach(wm IN LISTS ARG_WINDOW_MANAGERS)
    add_test(NAME ${target}_${wm} COMMAND ${PROJECT_SOURCE_DIR}/tests/app/with-display.sh --wm ${wm}
                                          $<TARGET_FILE:${target}>)
    set_tests_properties(${target}_${wm} PROPERTIES LABELS window ENVIRONMENT "QT_QPA_PLATFORM=xcb"
                                                    TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()

# kavren_add_offscreen_test(<target> <sources>... LIBRARIES <libraries>...)
# A program of widget tests that need no display: the editor state's test support is compiled in,
# and each test runs on the offscreen platform.
function(kavren_add_offscreen_test target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS} ${PROJECT_SOURCE_DIR}/tests/app/state/StateTestSupport.cpp)
  kavren_test_program(${target} <QTest> <QWidget> tests/app/state/StateTestSupport.h)
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} Qt6::Widgets Qt6::Test GTest::gtest)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wno-psabi)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  kavren_add_suite_tests(${target})
endfunction()
