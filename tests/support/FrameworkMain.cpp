// The main of the framework's test programs: registers every framework type once,
// before the first test, as the app's start-up hook does.
#include <gtest/gtest.h>

#include "core/startup/FrameworkTypes.h"

namespace {

class FrameworkEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GameFramework::RegisterAllTypes(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new FrameworkEnvironment);
    return RUN_ALL_TESTS();
}
