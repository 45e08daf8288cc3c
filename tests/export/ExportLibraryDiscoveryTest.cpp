#include "export/ExportLibraryLists.h"
#include "export/ExportStatusCodes.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

#include "tests/export/ExportFixtureLibraries.h"

#include <gtest/gtest.h>

using exporttest::chainHas;
using exporttest::fixture;
using exporttest::install;

namespace {

std::string wrapperPath(const CSDLL& library)
{
    return ToUtf8(library.getPath().str());
}

const ExportLibraryFinding* findingFor(const std::vector<ExportLibraryFinding>& findings, const std::string& end)
{
    for (const ExportLibraryFinding& each : findings) {
        if (each.path.size() >= end.size() && each.path.compare(each.path.size() - end.size(), end.size(), end) == 0)
            return &each;
    }
    return nullptr;
}

std::u16string firstFormatName(RXExportFormatDLL& library)
{
    std::vector<ExportListEntry> entries;
    return GetFormatEntries(library, entries) && !entries.empty() ? entries[0].name : std::u16string(u"(none)");
}

TEST(ExportLibraryDiscoveryTest, TheNewerPrefixReplacesTheOlderLibraryOfTheSameFormat)
{
    TemporaryFolder folder;
    install(folder.path(), fixture("exportfixture_format_plain"), "xpftext.so");
    install(folder.path(), fixture("exportfixture_format_newer"), "lmxf_text.so");
    install(folder.path(), fixture("exportfixture_format_plain"), "xpfother.so");
    RXExportFormatDLLList list;
    std::vector<ExportLibraryFinding> findings;
    BuildExportFormatDLLList(list, XR_ENGINE_VERSION, {folder.path().string()}, &findings);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(wrapperPath(*list[0]), (folder.path() / "lmxf_text.so").string());
    EXPECT_EQ(firstFormatName(*list[0]), u"Newer fixture");
    EXPECT_EQ(wrapperPath(*list[1]), (folder.path() / "xpfother.so").string());
    const ExportLibraryFinding* older = findingFor(findings, "/xpftext.so");
    ASSERT_NE(older, nullptr);
    EXPECT_FALSE(older->used);
    EXPECT_NE(older->why.find("lmxf_"), std::string::npos) << older->why;
}

TEST(ExportLibraryDiscoveryTest, TheEnginesFolderWinsOverTheUsers)
{
    TemporaryFolder engine;
    TemporaryFolder user;
    install(engine.path(), fixture("exportfixture_format_newer"), "lmxf_text.so");
    install(user.path(), fixture("exportfixture_format_plain"), "lmxf_text.so");
    install(user.path(), fixture("exportfixture_format_plain"), "xpftext.so");
    RXExportFormatDLLList list;
    BuildExportFormatDLLList(list, XR_ENGINE_VERSION, {engine.path().string(), user.path().string()});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(wrapperPath(*list[0]), (engine.path() / "lmxf_text.so").string());
}

TEST(ExportLibraryDiscoveryTest, OnlyTheDiskDestinationIsUsed)
{
    TemporaryFolder folder;
    install(folder.path(), fixture("exportfixture_destination"), "xpdmail.so");
    install(folder.path(), fixture("exportfixture_destination"), "XPDDISK.so");
    RXExportDestinationDLLList list;
    std::vector<ExportLibraryFinding> findings;
    BuildExportDestinationDLLList(list, XR_ENGINE_VERSION, {folder.path().string()}, &findings);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(wrapperPath(*list[0]), (folder.path() / "XPDDISK.so").string());
    const ExportLibraryFinding* mail = findingFor(findings, "/xpdmail.so");
    ASSERT_NE(mail, nullptr);
    EXPECT_NE(mail->why.find("only the disk destination"), std::string::npos);
}

TEST(ExportLibraryDiscoveryTest, FilesThatMayNotBeLoadedAreLeftOutAndSaySo)
{
    struct Case {
        const char* what;
        const char* fixtureName;
        const char* fileName;
        mode_t folderMode;
        mode_t fileMode;
        const char* why;
    };
    const Case cases[] = {
        {"a group-writable folder", "exportfixture_format_plain", "lmxf_text.so", 0770, 0755, "folder is writable"},
        {"a world-writable file", "exportfixture_format_plain", "lmxf_text.so", 0700, 0757, "file is writable"},
        {"an unknown prefix", "exportfixture_format_plain", "text.so", 0700, 0755, "unknown prefix"},
        {"narrow entry points only", "exportfixture_format_narrow", "lmxf_text.so", 0700, 0755, "no wide entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const std::string path = install(folder.path(), fixture(c.fixtureName), c.fileName);
        chmod(path.c_str(), c.fileMode);
        chmod(folder.path().c_str(), c.folderMode);
        RXExportFormatDLLList list;
        std::vector<ExportLibraryFinding> findings;
        BuildExportFormatDLLList(list, XR_ENGINE_VERSION, {folder.path().string()}, &findings);
        EXPECT_TRUE(list.empty());
        const ExportLibraryFinding* finding = findingFor(findings, std::string("/") + c.fileName);
        ASSERT_NE(finding, nullptr);
        EXPECT_FALSE(finding->used);
        EXPECT_NE(finding->why.find(c.why), std::string::npos) << finding->why;
        chmod(folder.path().c_str(), 0700);
    }
}

TEST(ExportLibraryDiscoveryTest, TheVersionHandshakeAndInitialiseDecideWhetherALibraryServes)
{
    struct Case {
        const char* fixtureName;
        bool serves;
        uint32_t inChain;
    };
    const Case cases[] = {
        {"exportfixture_format_plain", true, 0},
        {"exportfixture_format_v600", false, ExportStatus::BadLibraryVersion},
        {"exportfixture_format_init7", false, Status::DllFailedBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixtureName);
        TemporaryFolder folder;
        const std::string path = install(folder.path(), fixture(c.fixtureName), "lmxf_text.so");
        RXExportFormatDLLW library(CString(FromUtf8(path)), XR_ENGINE_VERSION);
        (void)ClearCurrentError();
        const XRObjectTable* table = nullptr;
        const uint32_t list = library.getExportFormats(&table);
        EXPECT_EQ(list != 0, c.serves);
        if (c.serves) {
            EXPECT_EQ(library.getVersion(), 0x0806u);
            continue;
        }
        EXPECT_TRUE(chainHas(c.inChain));
        // Refused once, refused for good: every later call answers 7 (or 0
        // for a value) and says the library failed before.
        (void)ClearCurrentError();
        EXPECT_EQ(library.terminate(), XR_NOT_IMPLEMENTED);
        EXPECT_EQ(library.getErrorText(0), u"");
        EXPECT_TRUE(chainHas(Status::DllFailedBefore));
        EXPECT_NE(ToUtf8(GetCurrentError()->getDetail().str()).find("lmxf_text.so"), std::string::npos);
    }
}

TEST(ExportLibraryDiscoveryTest, ADestinationOfAnotherVersionIsRefused)
{
    const struct {
        const char* fixtureName;
        bool serves;
    } cases[] = {{"exportfixture_destination", true}, {"exportfixture_destination_v452", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixtureName);
        TemporaryFolder folder;
        const std::string path = install(folder.path(), fixture(c.fixtureName), "xpddisk.so");
        RXExportDestinationDLLW library(CString(FromUtf8(path)), XR_ENGINE_VERSION);
        (void)ClearCurrentError();
        std::vector<ExportListEntry> entries;
        EXPECT_EQ(GetDestinationEntries(library, entries), c.serves);
        if (!c.serves) {
            EXPECT_TRUE(chainHas(ExportStatus::BadLibraryVersion));
        }
    }
}

TEST(ExportLibraryDiscoveryTest, ALibraryIsNeverLoadedByABareName)
{
    RXExportFormatDLLW library(CString(u"lmxf_text.so"), XR_ENGINE_VERSION);
    EXPECT_EQ(library.getVersion(), 0u);
    EXPECT_TRUE(chainHas(Status::DllNotLoaded));
}

TEST(ExportLibraryDiscoveryTest, WideToNarrowSizesItsBufferForEveryUnit)
{
    const std::u16string text = u"\u20AC\u4E2D\u00E9a\U0001F600";
    const auto narrow = WideToNarrow(text.c_str());
    ASSERT_TRUE(narrow);
    EXPECT_EQ(std::string(narrow.get()), "\xE2\x82\xAC\xE4\xB8\xAD\xC3\xA9" "a\xF0\x9F\x98\x80");
    EXPECT_EQ(WideToNarrow(nullptr), nullptr);
}

} // namespace
