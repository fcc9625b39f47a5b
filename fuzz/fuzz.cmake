# Fuzz targets, added to the build by tools/run_fuzz.sh through
#   -DCMAKE_PROJECT_INCLUDE=<this file>
# so that the main CMake files stay as they are. The targets are defined once the
# top-level CMakeLists has been read, so they can link the framework's libraries.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL
  include ${CMAKE_SOURCE_DIR}/fuzz/targets.cmake)
