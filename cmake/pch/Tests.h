#pragma once
// The heaviest headers of the test executables, compiled once (cmake/gf_library.cmake).
#include "cmake/pch/Framework.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
