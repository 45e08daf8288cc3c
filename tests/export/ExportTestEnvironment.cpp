// The export tests read the current error, which lives in the module's
// per-thread state: one module object for the whole run. A test that makes
// and ends a module of its own leaves no module behind, so the next test
// gets the run's module made again.
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

class ExportTestModule : public ::testing::Environment, public ::testing::EmptyTestEventListener {
public:
    void SetUp() override { m_module = std::make_unique<TestModule>(); }
    void TearDown() override { m_module.reset(); }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (m_module && !CSModule::getModule()) {
            m_module.reset();
            m_module = std::make_unique<TestModule>();
        }
    }

private:
    std::unique_ptr<TestModule> m_module;
};

ExportTestModule* const exportTestModule = [] {
    auto* module = new ExportTestModule();
    ::testing::AddGlobalTestEnvironment(module);
    return module;
}();

// gtest owns the environment; the listener list only borrows it.
class BorrowedListener : public ::testing::EmptyTestEventListener {
public:
    explicit BorrowedListener(::testing::TestEventListener& target) : m_target(target) {}
    void OnTestStart(const ::testing::TestInfo& info) override { m_target.OnTestStart(info); }

private:
    ::testing::TestEventListener& m_target;
};

const bool exportModuleListened = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new BorrowedListener(*exportTestModule));
    return true;
}();

} // namespace
