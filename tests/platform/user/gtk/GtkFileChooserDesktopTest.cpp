// GTK's native file chooser as the file dialogs' sink, on an X server of
// the test's own: a probe asks through GetSaveFileNameW or
// GetOpenFileNameW, xdotool presses a key in the chooser as a person would,
// and the probe prints the path the caller got. Skipped where Xvfb,
// xdotool or the GTK module is missing, failed for it in CI.
#include "tests/platform/user/gtk/DesktopProcesses.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class GtkFileChooserDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string xvfb = desktoptest::ProgramOnPath("Xvfb");
        if (xvfb.empty())
            SKIP_OR_FAIL_FOR_MISSING_TOOL("xvfb (Xvfb, the X server of the desktop tests)");
        m_xdotool = desktoptest::ProgramOnPath("xdotool");
        if (m_xdotool.empty())
            SKIP_OR_FAIL_FOR_MISSING_TOOL("xdotool (the desktop tests' keyboard)");
        m_probe = (testpaths::programFolder() / "gtk_file_chooser_probe").string();
        if (access(m_probe.c_str(), X_OK) != 0)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("libgtk-4-dev (the GTK display module and its file chooser probe)");
        ASSERT_TRUE(m_server.start(xvfb, (m_folder.path() / "data").string())) << "Xvfb gave no display";
        m_files = m_folder.path() / "reports";
        std::filesystem::create_directories(m_files);
        std::ofstream(m_files / "a.rpt") << "a";
        std::ofstream(m_files / "b.txt") << "b";
    }

    // Runs xdotool on the server's display; true when it exits 0.
    bool xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words{m_xdotool};
        words.insert(words.end(), arguments.begin(), arguments.end());
        desktoptest::ChildProcess run(words, m_server.settings());
        return run.started() && run.finish() == 0;
    }

    std::string m_xdotool;
    std::string m_probe;
    TemporaryFolder m_folder;
    desktoptest::XvfbServer m_server;
    std::filesystem::path m_files;
};

TEST_F(GtkFileChooserDesktopTest, TheChooserAnswersWhatTheCallerAsked)
{
    struct Case {
        const char* action;
        const char* title;
        const char* name;
        const char* extension;
        const char* flags;
        const char* key;
        // What the probe prints, the folder written as {}.
        std::string printed;
    };
    const Case cases[] = {
        // Save: the name given, in the initial folder, takes the default extension.
        {"save", "Save Report One", "q3", "rpt", "0x806", "Return", "chosen {}/q3.rpt"},
        // A name with an extension of its own keeps it.
        {"save", "Save Report Two", "q3.csv", "rpt", "0x806", "Return", "chosen {}/q3.csv"},
        // Open: the named file is selected, and must exist.
        {"open", "Open Report One", "a.rpt", "", "0x1004", "Return", "chosen {}/a.rpt"},
        {"open", "Open Report Two", "a.rpt", "", "0x1004", "Escape", "cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        desktoptest::ChildProcess probe({m_probe, c.action, c.title, "Lumora Reports|*.rpt|All Files|*.*||",
                                            m_files.string(), c.name, c.extension, c.flags},
            m_server.settings());
        ASSERT_TRUE(probe.started());
        // The chooser's window by its title, once it is shown; a moment more for its folder to be listed.
        ASSERT_TRUE(xdotool({"search", "--sync", "--name", c.title}));
        usleep(700 * 1000);
        ASSERT_TRUE(xdotool({"search", "--name", c.title, "windowfocus", "--sync"}));
        // Its status is not looked at: a key that closes the chooser leaves
        // xdotool a window gone before its key is released. What the probe
        // prints tells whether the key did its work.
        xdotool({"key", c.key});
        std::string expected = c.printed;
        if (const size_t at = expected.find("{}"); at != std::string::npos)
            expected.replace(at, 2, m_files.string());
        EXPECT_EQ(desktoptest::LineWithin(probe.output(), 10000), expected);
        EXPECT_EQ(probe.finish(), 0);
    }
}

} // namespace
