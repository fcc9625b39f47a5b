# Each fuzz target is built from the sources it exercises (the JSON reader and
# serializer, XXTEA, the configuration readers' text side, and the two core text
# helpers they use), so the fuzz build
# does not depend on the rest of the framework compiling with clang.
file(GLOB fuzz_srcs ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
file(GLOB fuzz_lib_srcs ${CMAKE_SOURCE_DIR}/serialization/json/*.cpp)
list(APPEND fuzz_lib_srcs
  ${CMAKE_SOURCE_DIR}/serialization/crypto/XXTEAHelper.cpp
  ${CMAKE_SOURCE_DIR}/core/base/ObjectText.cpp
  ${CMAKE_SOURCE_DIR}/core/util/Encoding.cpp
  ${CMAKE_SOURCE_DIR}/data/config/ConfigText.cpp)
add_library(gf_fuzz_support STATIC ${fuzz_lib_srcs})
target_include_directories(gf_fuzz_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gf_fuzz_support PUBLIC Boost::headers Boost::json)
set_target_properties(gf_fuzz_support PROPERTIES CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON)
foreach(src IN LISTS fuzz_srcs)
  get_filename_component(n ${src} NAME_WE)
  add_executable(${n} ${src})
  target_link_libraries(${n} PRIVATE gf_fuzz_support)
  target_link_options(${n} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${n} PROPERTIES CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON)
endforeach()
