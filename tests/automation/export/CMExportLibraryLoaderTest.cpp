// The default loader finds an export's libraries loading only those of its
// format, or of the format serving an older table's name.
#include "automation/export/CMExportLibraryLoader.h"
#include "export/ExportLibraryFolders.h"
#include "export/ExportLibraryLists.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

// Copies five export libraries into a temporary folder, points the process-wide lists at it and
// checks which libraries a lookup loads and which a full build adds. The guard object below clears
// the lists and the folder setting at both ends of a case. Declaration order carries the cleanup:
// the folder comes first, then the guard, then the loader and its result, so the result goes
// before the lists are cleared and the lists before the folder.
class LoaderListsOver {
public:
    // Lists an earlier test built stay loaded in the process: they go first.
    explicit LoaderListsOver(const std::string& folder)
    {
        ClearExportLibraryLists();
        SetExportLibraryFolders({folder});
    }
    ~LoaderListsOver()
    {
        ClearExportLibraryLists();
        SetExportLibraryFolders({});
    }
};

void loaderInstall(const std::filesystem::path& folder, const std::string& name)
{
    const std::filesystem::path target = folder / name;
    // copy_file throws when the target exists, so a folder takes a given name once.
    std::filesystem::copy_file(testpaths::programFolder() / "exportlibs" / name, target);
    chmod(target.c_str(), 0755);
}

std::vector<std::string> loaderListedNames()
{
    std::vector<std::string> names;
    // A null list gives no names, so the comparison fails instead of the helper crashing.
    if (RXExportFormatDLLList* list = ExportFormatLibraries()) {
        for (const auto& library : *list)
            names.push_back(std::filesystem::path(ToUtf8(library->getPath().str())).filename().string());
    }
    return names;
}

TEST(CMExportLibraryLoaderTest, OnlyTheLibrariesOfTheFormatAskedForAreLoaded)
{
    struct Case {
        const char* what;
        const char16_t* name;
        uint32_t index;
        uint32_t foundIndex;
    };
    const Case cases[] = {
        {"the library's own name", u"lmxf_csv", 0, 0},
        {"an older table's name served by it", u"XRFSEPV", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        for (const char* name : {"lmxf_csv.so", "lmxf_pdf.so", "lmxf_text.so", "lmxf_xlsx.so", "xpddisk.so"})
            loaderInstall(folder.path(), name);
        LoaderListsOver lists(folder.path().string());
        CMExportLibraryLoader loader;
        CMFoundExportLibraries found;
        ASSERT_EQ(loader.findLibraries(c.name, c.index, u"xpddisk", 0, found), Status::Ok);
        ASSERT_NE(found.formatLibrary, nullptr);
        // XRFSEPV asked for at index 1 is answered by entry 0 of lmxf_csv.
        EXPECT_EQ(found.formatEntry.index, c.foundIndex);
        EXPECT_NE(found.destinationLibrary, nullptr);
        // xpddisk.so was found too, but as a destination library it is not in this list of
        // formats.
        EXPECT_EQ(loaderListedNames(), std::vector<std::string>{"lmxf_csv.so"});
        // The dialog's complete lists hold every library afterwards.
        ASSERT_EQ(loader.buildLists(), Status::Ok);
        EXPECT_EQ(loaderListedNames(),
            (std::vector<std::string>{"lmxf_csv.so", "lmxf_pdf.so", "lmxf_text.so", "lmxf_xlsx.so"}));
    }
}

} // namespace
