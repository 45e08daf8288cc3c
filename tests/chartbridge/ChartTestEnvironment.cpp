// The chart bridge tests read the current error, which lives in the
// module's per-thread state: one module object for the whole run.
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

class ChartTestModule : public ::testing::Environment {
public:
    void SetUp() override { m_module = std::make_unique<TestModule>(); }
    void TearDown() override { m_module.reset(); }

private:
    std::unique_ptr<TestModule> m_module;
};

const ::testing::Environment* const chartTestModule = ::testing::AddGlobalTestEnvironment(new ChartTestModule());

} // namespace
