# The folders' direction is written once, in the table of tools/check_layers.sh;
# each folder's library links the top-level folders its line names.
file(STRINGS ${CMAKE_SOURCE_DIR}/tools/check_layers.sh GF_LAYER_LINES)
set(GF_IN_TABLE OFF)
set(GF_LAYER_FOLDERS)
foreach(line IN LISTS GF_LAYER_LINES)
  if(line MATCHES "^read -r -d '' ALLOWED")
    set(GF_IN_TABLE ON)
  elseif(line STREQUAL "TABLE")
    set(GF_IN_TABLE OFF)
  elseif(GF_IN_TABLE AND line MATCHES "^([a-z_/]+):(.*)$")
    set(folder ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" targets)
    separate_arguments(targets)
    string(REPLACE "/" "_" key ${folder})
    set(GF_LAYER_${key} ${targets})
    list(APPEND GF_LAYER_FOLDERS ${folder})
  endif()
endforeach()

# The library target of a folder of the table (core's subfolders are all gf_core,
# except core/startup).
function(gf_folder_target folder out)
  if(folder STREQUAL "core/startup")
    set(${out} gf_startup PARENT_SCOPE)
  elseif(folder MATCHES "^core")
    set(${out} gf_core PARENT_SCOPE)
  else()
    set(${out} gf_${folder} PARENT_SCOPE)
  endif()
endfunction()

# The heaviest headers, compiled once per target instead of once per source file:
# the standard library's, Boost.JSON and fmt for every library (their include
# folders come with the stand-in layer every folder links), GoogleTest and GoogleMock
# beside them for the test executables. GF_PCH=OFF builds without them, to see that
# each file still includes what it uses.
option(GF_PCH "Precompile the heaviest headers" ON)
option(GF_UNITY_TESTS "Compile each test executable's files in batches" ON)
set(GF_UNITY_BATCH 8 CACHE STRING "Test files per batch")
set(GF_PCH_HEADERS ${CMAKE_SOURCE_DIR}/cmake/pch/Framework.h)
set(GF_PCH_TEST_HEADERS ${CMAKE_SOURCE_DIR}/cmake/pch/Tests.h)
# g++ 12 reports false -Warray-bounds and -Wstringop-overflow overruns in inlined
# std::string copies once the standard headers come precompiled (the same files
# compile clean without them; the sanitizer builds check the bounds at run time).
if(GF_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-array-bounds -Wno-stringop-overflow)
endif()
# The test executables share the test support library's precompiled headers, so
# they are all compiled with the same flags (gf_testflags in tests/support).

# gf_library(NAME FOLDER folder [EXCLUDE subfolder...] [DEPS target...]): a static
# library of every .cpp below the current folder (but the excluded subfolders),
# linked with the libraries of the folders the layer table lets FOLDER include.
# DEPS are outside libraries.
function(gf_library name)
  cmake_parse_arguments(GF "" "FOLDER" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS GF_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${GF_DEPS})
  # Every folder library is compiled with the same flags, so they share the stand-in
  # layer's precompiled headers (the first library made).
  if(GF_PCH AND name STREQUAL "gf_platform")
    target_precompile_headers(${name} PRIVATE ${GF_PCH_HEADERS})
  elseif(GF_PCH)
    target_precompile_headers(${name} REUSE_FROM gf_platform)
  endif()
  string(REPLACE "/" "_" key ${GF_FOLDER})
  if(NOT GF_FOLDER IN_LIST GF_LAYER_FOLDERS)
    message(FATAL_ERROR "folder ${GF_FOLDER} is not in the layer table of tools/check_layers.sh")
  endif()
  foreach(dep IN LISTS GF_LAYER_${key})
    gf_folder_target(${dep} target)
    string(REGEX REPLACE "/.*" "" top ${dep})
    if(NOT target STREQUAL name AND EXISTS ${CMAKE_SOURCE_DIR}/${top}/CMakeLists.txt)
      target_link_libraries(${name} PUBLIC ${target})
    endif()
  endforeach()
endfunction()

# gf_test(NAME [LIBS lib...]): one test executable of every .cpp below the current
# tests/ folder. Without LIBS it links the whole framework and runs with the
# framework's test environment (every type registered once, before the first
# test); with LIBS it links only those.
function(gf_test name)
  cmake_parse_arguments(GF "" "" "LIBS" ${ARGN})
  if(GF_LIBS)
    set(main GTest::gtest_main)
  else()
    set(GF_LIBS gf_framework)
    set(main gf_frameworktest)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${GF_LIBS} gf_testsupport ${main} GTest::gtest GTest::gmock)
  if(GF_PCH)
    target_precompile_headers(${name} REUSE_FROM gf_testsupport)
  endif()
  if(GF_UNITY_TESTS)
    # g++ takes every batched file for a header, whose types from an anonymous
    # namespace it warns about.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${GF_UNITY_BATCH})
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GF_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
