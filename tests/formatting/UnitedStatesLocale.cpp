// The default field formats follow the user's locale as it is when they are
// first made, once for the process; the whole run is in US English so that
// the defaults the tests format by are known.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class UnitedStatesLocale : public ::testing::Environment {
public:
    void SetUp() override { setenv("LC_ALL", "en_US.UTF-8", 1); }
};

const ::testing::Environment* const unitedStates = ::testing::AddGlobalTestEnvironment(new UnitedStatesLocale);

} // namespace
