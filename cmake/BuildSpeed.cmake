# Build time on a fresh machine is mostly spent parsing the same large headers (the JSON library,
# Qt, GoogleTest, the editor state) in every file, so the heavy targets parse them once.

# kavren_precompile(<target> <header>...): headers in angle brackets as written, ours from the root.
function(kavren_precompile target)
  # gcc loads a precompiled header barely faster than it parses the headers, so beside unity batches
  # the header's own build costs more than it saves; clang loads one lazily and gains everywhere.
  if(KAVREN_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  set(headers "")
  foreach(h IN LISTS ARGN)
    if(h MATCHES "^<")
      list(APPEND headers "${h}")
    else()
      list(APPEND headers "${PROJECT_SOURCE_DIR}/${h}")
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# kavren_test_program(<target> [<header>...]): a test or benchmark program's own code is glue around
# the libraries it drives, which keep the build type's flags, so it builds at -O1 with line tables
# only, a third of the time of -O2 with full debug information.
function(kavren_test_program target)
  # gcc 12 at -O1 reports out-of-bounds and overflowing copies inside std::string's own concatenation that cannot
  # happen (its bug 105651).
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>"
    "$<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds;-Wno-stringop-overflow>")
  kavren_precompile(${target} <gtest/gtest.h> <algorithm> <cmath> <functional> <memory> <optional> <string>
    <vector> model/core/Json.h ${ARGN})
endfunction()

# Unity builds: each target's sources compile in batches, so the headers every file shares (the JSON
# library, Qt, GoogleTest) are parsed and their templates instantiated once a batch rather than once
# a file. File-local helpers therefore need names unique within their target.
if(KAVREN_UNITY_BUILD)
  set(KAVREN_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KAVREN_UNITY_BATCH_SIZE})
  # gcc takes every file after a batch's first for a header, and warns of its own types that use its
  # anonymous namespace.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# mold links the test programs, each carrying the libraries' debug information, several times faster
# than the default linker.
find_program(KAVREN_MOLD ld.mold)
if(KAVREN_MOLD)
  add_link_options(-fuse-ld=mold)
endif()
