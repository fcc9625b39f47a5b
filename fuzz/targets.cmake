# Each fuzz target links the framework's libraries as the app does (gf_framework,
# every folder library over the stand-in layer), so what is fuzzed is the code
# that ships.
file(GLOB fuzz_srcs ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
foreach(src IN LISTS fuzz_srcs)
  get_filename_component(n ${src} NAME_WE)
  add_executable(${n} ${src})
  target_link_libraries(${n} PRIVATE gf_framework)
  target_link_options(${n} PRIVATE -fsanitize=fuzzer)
endforeach()
