// The chart bridge tests read the current error, which lives in the
// module's per-thread state: one module object for the whole run. cairo is
// held for the run as the drawing layer holds it in the engine, so that
// unloading the chart engine module does not unload cairo with the blocks
// it keeps for its life.
#include "tests/foundation/module/TestModule.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

class ChartTestModule : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_module = std::make_unique<TestModule>();
        m_cairo = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    }
    void TearDown() override { m_module.reset(); }

private:
    std::unique_ptr<TestModule> m_module;
    void* m_cairo = nullptr;
};

const ::testing::Environment* const chartTestModule = ::testing::AddGlobalTestEnvironment(new ChartTestModule());

} // namespace
