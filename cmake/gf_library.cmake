# gf_library(NAME [CALLS folder...] [DEPS target...]): a static library of every .cpp
# below the current folder. CALLS names the framework folders whose code this one
# calls (documentation of the dependency direction; the framework links as one
# group, see the top-level CMakeLists). DEPS are outside libraries.
function(gf_library name)
  cmake_parse_arguments(GF "" "" "CALLS;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${GF_DEPS})
  if(NOT name STREQUAL "gf_platform")
    target_link_libraries(${name} PUBLIC gf_platform)
  endif()
  set_property(TARGET ${name} PROPERTY GF_CALLS "${GF_CALLS}")
endfunction()

# gf_test(NAME [LIBS lib...]): one test executable of every .cpp below the current
# tests/ folder, linked with the whole framework unless LIBS names less.
function(gf_test name)
  cmake_parse_arguments(GF "" "" "LIBS" ${ARGN})
  if(NOT GF_LIBS)
    set(GF_LIBS gf_framework)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${GF_LIBS} gf_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GF_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
