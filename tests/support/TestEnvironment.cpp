// Linked into every test program: unless the caller set LUMORA_REGISTRY_DIR,
// the whole run uses a registry of its own, so no test reads or writes the
// machine's settings; and the per-user data folder is one of the run's own,
// so no test loads the user's function libraries. Programs built with LUMORA_TEST_FIELDS build reports:
// the field definitions are installed for them, as the module installs
// them at start-up; with LUMORA_TEST_OBJECT_FORMATS the object formats and
// the kinds of object too.
#include "tests/support/TemporaryFolder.h"
#ifdef LUMORA_TEST_FIELDS
#include "fields/manager/RDFieldManager.h"
#endif
#ifdef LUMORA_TEST_OBJECT_FORMATS
#include "objects/RDReportObjectsInstallation.h"
#endif

#include <gtest/gtest.h>

#include <memory>

namespace {

class IsolatedRegistry : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (std::getenv("LUMORA_REGISTRY_DIR"))
            return;
        m_folder = std::make_unique<TemporaryFolder>();
        m_variable = std::make_unique<ScopedEnvironment>("LUMORA_REGISTRY_DIR", m_folder->path().c_str());
    }

    void TearDown() override
    {
        m_variable.reset();
        m_folder.reset();
    }

private:
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<ScopedEnvironment> m_variable;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new IsolatedRegistry);

class IsolatedUserData : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_folder = std::make_unique<TemporaryFolder>();
        m_variable = std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", m_folder->path().c_str());
    }

    void TearDown() override
    {
        m_variable.reset();
        m_folder.reset();
    }

private:
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<ScopedEnvironment> m_variable;
};

const auto* const userDataIsolated = ::testing::AddGlobalTestEnvironment(new IsolatedUserData);

#ifdef LUMORA_TEST_FIELDS
class InstalledFieldDefinitions : public ::testing::Environment {
public:
    void SetUp() override { RDFieldManager::installMakers(); }
};

const auto* const fieldsInstalled = ::testing::AddGlobalTestEnvironment(new InstalledFieldDefinitions);
#endif

#ifdef LUMORA_TEST_OBJECT_FORMATS
class InstalledObjectFormats : public ::testing::Environment {
public:
    void SetUp() override { installReportObjects(); }
};

const auto* const objectFormatsInstalled = ::testing::AddGlobalTestEnvironment(new InstalledObjectFormats);
#endif

} // namespace
