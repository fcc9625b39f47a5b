# gf_library(NAME folder DEPS ...): a static library from every .cpp below the folder.
function(gf_library name)
  cmake_parse_arguments(GF "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${GF_DEPS})
endfunction()

# gf_test(NAME folder LIBS ...): one test executable from every .cpp below tests/<folder>.
function(gf_test name)
  cmake_parse_arguments(GF "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${GF_LIBS} gf_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GF_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
