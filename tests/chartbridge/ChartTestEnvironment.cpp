// The chart bridge tests read the current error, which lives in the
// module's per-thread state: one module object for the whole run. It is
// the application object the map bridge hangs on, so that no test makes
// (and, going, takes away) a module of its own.
#include "foundation/module/PEApp.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RunApplication : public PEApp {
public:
    RunApplication()
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        m_hInstance = AfxGetInstanceHandle();
        m_pszAppName = u"Lumora Test";
        attachThread(nullptr);
    }
};

class ChartTestModule : public ::testing::Environment {
public:
    void SetUp() override { m_module = std::make_unique<RunApplication>(); }
    void TearDown() override { m_module.reset(); }

private:
    std::unique_ptr<RunApplication> m_module;
};

const ::testing::Environment* const chartTestModule = ::testing::AddGlobalTestEnvironment(new ChartTestModule());

} // namespace
