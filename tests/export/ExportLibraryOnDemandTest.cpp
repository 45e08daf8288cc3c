// An export of one format loads only that format's libraries; the complete
// lists, built later, are the ones a first complete build gives.
#include "export/ExportLibraryLists.h"
#include "export/ExportStatusCodes.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

#include "tests/export/ExportFixtureLibraries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using exporttest::fixture;
using exporttest::install;

namespace {

class OnDemandListsOver {
public:
    // Lists an earlier test built stay loaded in the process: they go first.
    explicit OnDemandListsOver(const std::vector<std::string>& folders)
    {
        ClearExportLibraryLists();
        SetExportLibraryFolders(folders);
    }
    ~OnDemandListsOver()
    {
        ClearExportLibraryLists();
        SetExportLibraryFolders({});
    }
};

// The file names of the listed format libraries, in list order.
std::vector<std::string> onDemandListedNames()
{
    std::vector<std::string> names;
    if (RXExportFormatDLLList* list = ExportFormatLibraries()) {
        for (const auto& library : *list)
            names.push_back(std::filesystem::path(ToUtf8(library->getPath().str())).filename().string());
    }
    return names;
}

// The file names the builds so far tried to load, sorted: the libraries
// with a finding that is not about the folder's contents alone.
std::vector<std::string> onDemandProbedNames()
{
    std::vector<std::string> names;
    for (const ExportLibraryFinding& finding : ExportLibraryFindings()) {
        const bool seenOnly = finding.kind == ExportLibraryKind::None
            || finding.why.find("found first") != std::string::npos || finding.why.find("replaced") != std::string::npos
            || finding.why.find("only the disk") != std::string::npos;
        if (!seenOnly)
            names.push_back(std::filesystem::path(finding.path).filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of three format libraries (one that cannot be loaded) and the
// disk destination.
void onDemandFill(const std::filesystem::path& folder)
{
    install(folder, fixture("exportfixture_format_plain"), "lmxf_alpha.so");
    install(folder, fixture("exportfixture_format_newer"), "lmxf_text.so");
    install(folder, fixture("exportfixture_format_plain"), "xpfzulu.so");
    std::ofstream(folder / "lmxf_broken.so") << "not a library";
    std::filesystem::permissions(folder / "lmxf_broken.so", std::filesystem::perms::owner_write,
        std::filesystem::perm_options::remove);
    install(folder, exporttest::diskDestination(), "xpddisk.so");
}

TEST(ExportLibraryOnDemandTest, AnExportLoadsOnlyTheLibrariesOfItsFormat)
{
    struct Case {
        const char* what;
        const char16_t* name;
        std::vector<std::string> probed; // the libraries loaded, sorted
    };
    const Case cases[] = {
        {"the newer prefix", u"lmxf_text", {"lmxf_text.so", "xpddisk.so"}},
        {"an older name of the newer library", u"C:\\reports\\xrftext.dll", {"lmxf_text.so", "xpddisk.so"}},
        {"the current prefix", u"xpfzulu", {"xpddisk.so", "xpfzulu.so"}},
        {"a library that cannot be loaded tries every one", u"lmxf_broken",
         {"lmxf_alpha.so", "lmxf_broken.so", "lmxf_text.so", "xpddisk.so", "xpfzulu.so"}},
        {"an unknown name tries every one", u"lmxf_pdf",
         {"lmxf_alpha.so", "lmxf_broken.so", "lmxf_text.so", "xpddisk.so", "xpfzulu.so"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        onDemandFill(folder.path());
        OnDemandListsOver lists({folder.path().string()});
        ASSERT_EQ(BuildExportLibraryListsFor({c.name}), Status::Ok);
        EXPECT_EQ(onDemandProbedNames(), c.probed);
    }
}

TEST(ExportLibraryOnDemandTest, TheCompleteListsAfterAnExportAreInTheirOwnOrder)
{
    TemporaryFolder folder;
    onDemandFill(folder.path());
    OnDemandListsOver lists({folder.path().string()});
    ASSERT_EQ(BuildExportLibraryLists(), Status::Ok);
    const std::vector<std::string> complete = onDemandListedNames();
    ASSERT_EQ(complete, (std::vector<std::string>{"lmxf_alpha.so", "lmxf_text.so", "xpfzulu.so"}));
    ClearExportLibraryLists();

    ASSERT_EQ(BuildExportLibraryListsFor({u"xpfzulu"}), Status::Ok);
    ASSERT_EQ(onDemandListedNames(), std::vector<std::string>{"xpfzulu.so"});
    RXExportFormatDLL* zulu = ExportFormatLibraries()->front().get();
    // Other formats later in the same run add their libraries; a name no
    // library has adds nothing while another name is found.
    ASSERT_EQ(BuildExportLibraryListsFor({u"XRFSEPV", u"lmxf_text"}), Status::Ok);
    EXPECT_EQ(onDemandListedNames(), (std::vector<std::string>{"lmxf_text.so", "xpfzulu.so"}));
    ASSERT_EQ(BuildExportLibraryLists(), Status::Ok);
    EXPECT_EQ(onDemandListedNames(), complete);
    // A library handed out before stays where it was.
    EXPECT_EQ(ExportFormatLibraries()->back().get(), zulu);
    const std::vector<ExportLibraryFinding> findings = ExportLibraryFindings();
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                  [](const ExportLibraryFinding& each) { return each.why == "cannot be loaded"; }),
        1);
}

TEST(ExportLibraryOnDemandTest, FindingTheLibrariesOfOneFormatLeavesTheOthersUnloaded)
{
    TemporaryFolder folder;
    onDemandFill(folder.path());
    OnDemandListsOver lists({folder.path().string()});
    RXExportFormatDLL* format = nullptr;
    RXExportDestinationDLL* destination = nullptr;
    ExportListEntry formatEntry;
    ExportListEntry destinationEntry;
    ASSERT_EQ(FindExportLibraries(u"lmxf_text", 3, u"xpddisk", 0, &format, &formatEntry, &destination,
                  &destinationEntry),
        Status::Ok);
    ASSERT_NE(format, nullptr);
    EXPECT_NE(destination, nullptr);
    EXPECT_EQ(onDemandListedNames(), std::vector<std::string>{"lmxf_text.so"});
    // A format the fixture has not is still told apart from missing lists.
    EXPECT_EQ(FindExportLibraries(u"lmxf_pdf", 3, u"xpddisk", 0, &format, &formatEntry, &destination,
                  &destinationEntry),
        ExportStatus::LibrariesNotFound);
    EXPECT_TRUE(exporttest::chainHas(ExportStatus::NoSuchFormat));
    EXPECT_EQ(onDemandListedNames().size(), 3u);
}

} // namespace
