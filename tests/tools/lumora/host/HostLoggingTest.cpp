// The program reads the module's logging settings as a host that loads the
// module does: with the diagnostic log's destination set to a file, a run
// that opens a document writes its events to the log in the private
// per-user folder.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

class HostLoggingTest : public ::testing::Test {
protected:
    void writeMachineHive(const std::string& text)
    {
        fs::create_directories(m_registry);
        std::ofstream(m_registry / "hklm.reg") << text;
    }

    // Every log file's text under the state folder.
    std::string logs() const
    {
        std::string all;
        const fs::path folder = m_state / "lumora" / "logs";
        if (!fs::is_directory(folder))
            return all;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path());
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

    TemporaryFolder m_folder;
    fs::path m_registry = m_folder.path() / "registry";
    fs::path m_state = m_folder.path() / "state";
    ScopedEnvironment m_registryDir{"LUMORA_REGISTRY_DIR", m_registry.c_str()};
    ScopedEnvironment m_stateDir{"XDG_STATE_HOME", m_state.c_str()};
};

TEST_F(HostLoggingTest, AnOpenIsLoggedWhereTheSettingsSay)
{
    writeMachineHive("REGEDIT4\n\n"
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\10.5\\Lumora Reports Designer Component\\Logging\\"
                     "Diagnostics.Lumrun]\n"
                     "\"Destinations\"=dword:00000001\n\n");
    const ProgramRun opened = RunLumora("info " + Quoted((m_folder.path() / "missing.rpt").string()));
    EXPECT_EQ(opened.status, 1) << opened.output;
    EXPECT_NE(logs().find("Load document"), std::string::npos) << logs();
    EXPECT_NE(logs().find("missing.rpt"), std::string::npos) << logs();
    EXPECT_EQ(fs::status(m_state / "lumora" / "logs").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(HostLoggingTest, WithoutSettingsNothingIsLogged)
{
    const ProgramRun opened = RunLumora("info " + Quoted((m_folder.path() / "missing.rpt").string()));
    EXPECT_EQ(opened.status, 1) << opened.output;
    EXPECT_FALSE(fs::exists(m_state / "lumora" / "logs"));
}

} // namespace
