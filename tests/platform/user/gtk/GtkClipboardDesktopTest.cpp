// The desktop clipboard across two processes, as two running designers
// share it: an X server of its own (Xvfb), one probe process that copies a
// block through the GTK backend and serves it, and a second that pastes
// it. Skipped where Xvfb or the GTK module is missing, failed for it in CI.
#include "tests/platform/user/gtk/DesktopProcesses.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> gtkClipboardFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void gtkClipboardWriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> gtkClipboardUnits(std::u16string_view text)
{
    const auto* first = reinterpret_cast<const uint8_t*>(text.data());
    return std::vector<uint8_t>(first, first + text.size() * sizeof(char16_t));
}

class GtkClipboardDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string xvfb = desktoptest::ProgramOnPath("Xvfb");
        if (xvfb.empty())
            SKIP_OR_FAIL_FOR_MISSING_TOOL("xvfb (Xvfb, the X server of the desktop tests)");
        m_probe = (testpaths::programFolder() / "gtk_clipboard_probe").string();
        if (access(m_probe.c_str(), X_OK) != 0)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("libgtk-4-dev (the GTK display module and its clipboard probe)");
        ASSERT_TRUE(m_server.start(xvfb, m_folder.path().string())) << "Xvfb gave no display";
    }

    // A probe that copies `bytes` under `format` and serves them until it is finished.
    std::unique_ptr<desktoptest::ChildProcess> copyFrom(const std::string& format, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path file = m_folder.path() / "copied";
        gtkClipboardWriteFile(file, bytes);
        auto owner = std::make_unique<desktoptest::ChildProcess>(
            std::vector<std::string>{m_probe, "put", format, file.string()}, m_server.settings());
        EXPECT_EQ(desktoptest::LineWithin(owner->output(), 20000), "ready");
        return owner;
    }

    // Runs a second probe that pastes; its exit status and what it pasted.
    int pasteInto(const std::string& action, const std::string& format, std::vector<uint8_t>& pasted,
        const std::string& waitMilliseconds = "10000", const std::string& limit = "")
    {
        const std::filesystem::path file = m_folder.path() / "pasted";
        std::filesystem::remove(file);
        std::vector<std::string> words{m_probe, action, format, file.string(), waitMilliseconds};
        if (!limit.empty())
            words.push_back(limit);
        desktoptest::ChildProcess reader(words, m_server.settings());
        const int status = reader.finish();
        pasted = gtkClipboardFileBytes(file);
        return status;
    }

    std::string m_probe;
    TemporaryFolder m_folder;
    desktoptest::XvfbServer m_server;
};

TEST_F(GtkClipboardDesktopTest, AReportObjectCopiedInOneProcessPastesInAnother)
{
    // Every byte value, NULs among them, and larger than one transfer step of the display.
    std::vector<uint8_t> archive(200000);
    uint32_t state = 12345;
    for (uint8_t& byte : archive) {
        state = state * 1103515245 + 12345;
        byte = static_cast<uint8_t>(state >> 16);
    }
    auto owner = copyFrom("Lumora Reports Object", archive);
    std::vector<uint8_t> pasted;
    // The name in another case: the second process registers it its own way.
    EXPECT_EQ(pasteInto("get", "LUMORA reports OBJECT", pasted), 0);
    EXPECT_EQ(pasted, archive);
    // A block past the reader's limit is refused part-way, and nothing is pasted.
    EXPECT_EQ(pasteInto("get", "Lumora Reports Object", pasted, "10000", "100000"), 1);
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(pasteInto("get", "Lumora Reports Object", pasted, "10000", "200000"), 0);
    EXPECT_EQ(pasted, archive);
    // A format nobody copied is not offered; the reader says so once its short wait is over.
    EXPECT_EQ(pasteInto("get", "Lumora Reports Object Descriptor", pasted, "500"), 3);
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(owner->finish(), 0);
}

TEST_F(GtkClipboardDesktopTest, TextCopiedOutReadsBackAndIsPlainUtf8OnTheDesktop)
{
    const std::u16string text(u"first line\r\nsecond \u00e9 \U0001F600\r\n\0", 26);
    auto owner = copyFrom("text", gtkClipboardUnits(text));
    std::vector<uint8_t> pasted;
    EXPECT_EQ(pasteInto("get", "text", pasted), 0);
    EXPECT_EQ(pasted, gtkClipboardUnits(text));
    // What any other program of the desktop reads: UTF-8 with line feeds, no terminator.
    EXPECT_EQ(pasteInto("get-type", "text/plain;charset=utf-8", pasted), 0);
    const std::string desktop = "first line\nsecond \xC3\xA9 \xF0\x9F\x98\x80\n";
    EXPECT_EQ(std::string(pasted.begin(), pasted.end()), desktop);
    EXPECT_EQ(owner->finish(), 0);
}

} // namespace
