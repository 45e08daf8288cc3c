#include "engines/exportlibs/disk/DiskOptions.h"
#include "export/ExportLibraryCatalogue.h"
#include "export/ExportLibraryLists.h"
#include "export/ExportStatusCodes.h"
#include "foundation/errors/StatusCodes.h"

#include "tests/export/ExportFixtureLibraries.h"

#include <gtest/gtest.h>

using exporttest::chainHas;
using exporttest::fixture;
using exporttest::install;

namespace {

// The process-wide lists over one folder, cleared afterwards.
class CatalogueFolder {
public:
    CatalogueFolder() { SetExportLibraryFolders({folder.path().string()}); }
    ~CatalogueFolder()
    {
        ClearExportLibraryLists();
        SetExportLibraryFolders({});
    }
    TemporaryFolder folder;
};

} // namespace

TEST(ExportLibraryCatalogueTest, FormatsWithANameAreCataloguedWithTheirLibrary)
{
    struct Case {
        const char* fixture;
        const char16_t* text1; // the entry's texts are read below version 0x0800 only
        const char16_t* text2;
    };
    const Case cases[] = {
        {"exportfixture_format_texts_v500", u"Text one", u"Text two"},
        {"exportfixture_format_texts_v806", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        CatalogueFolder lists;
        install(lists.folder.path(), fixture(c.fixture), "xpftext.so");
        install(lists.folder.path(), exporttest::diskDestination(), "xpddisk.so");
        ASSERT_EQ(BuildExportFormatCatalogue(), Status::Ok);
        // The nameless format of index 4 is left out.
        ASSERT_EQ(ExportFormatCatalogueCount(), 1u);
        const ExportFormatCatalogueItem* item = ExportFormatCatalogueAt(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind, 835);
        EXPECT_EQ(item->name, u"Fixture text");
        EXPECT_EQ(item->text1, c.text1);
        EXPECT_EQ(item->text2, c.text2);
        EXPECT_EQ(item->formatIndex, 3u);
        EXPECT_EQ(item->libraryName, u"xpftext");
        EXPECT_EQ(ExportFormatCatalogueAt(1), nullptr);
        EXPECT_EQ(FindExportFormatCatalogueItem(u"/opt/XPFTEXT.dll", 3), item);
        EXPECT_EQ(FindExportFormatCatalogueItem(u"xpftext", 4), nullptr);
        // No older-prefix forms in the catalogue's search.
        EXPECT_EQ(FindExportFormatCatalogueItem(u"xrftext", 3), nullptr);
        // Cleared with the lists.
        ClearExportLibraryLists();
        EXPECT_EQ(ExportFormatCatalogueCount(), 0u);
        EXPECT_EQ(ExportFormatCatalogueAt(0), nullptr);
    }
}

TEST(ExportLibraryCatalogueTest, DestinationsAreCatalogued)
{
    CatalogueFolder lists;
    install(lists.folder.path(), fixture("exportfixture_format_plain"), "lmxf_text.so");
    install(lists.folder.path(), exporttest::diskDestination(), "xpddisk.so");
    ASSERT_EQ(BuildExportDestinationCatalogue(), Status::Ok);
    ASSERT_GE(ExportDestinationCatalogueCount(), 1u);
    const ExportDestinationCatalogueItem* item = ExportDestinationCatalogueAt(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, 257);
    EXPECT_FALSE(item->name.empty());
    EXPECT_EQ(item->libraryName, u"xpddisk");
    EXPECT_EQ(FindExportDestinationCatalogueItem(u"XPDDISK.DLL", item->destinationIndex), item);
    EXPECT_EQ(FindExportDestinationCatalogueItem(u"xrddisk", item->destinationIndex), nullptr);
}

TEST(ExportLibraryCatalogueTest, WithoutLibrariesTheCatalogueFails)
{
    CatalogueFolder lists;
    install(lists.folder.path(), fixture("exportfixture_format_plain"), "lmxf_text.so");
    EXPECT_EQ(BuildExportFormatCatalogue(), ExportStatus::ListsNotBuilt);
    EXPECT_EQ(BuildExportDestinationCatalogue(), ExportStatus::ListsNotBuilt);
    EXPECT_EQ(ExportFormatCatalogueCount(), 0u);
}

TEST(ExportLibraryCatalogueTest, DiskOptionsAreMadeOnlyForAUsablePathAndTheDiskDestination)
{
    struct Case {
        const char* what;
        std::u16string path;
        bool disk; // the disk destination is installed
        uint32_t status;
        uint32_t cause;
    };
    const Case cases[] = {
        {"a file path", u"/srv/out/Quarterly.pdf", true, Status::Ok, 0},
        {"an empty path", u"", true, ExportStatus::BadDiskOptions, ExportStatus::UnusableDiskPath},
        {"a folder", u"/srv/out/", true, ExportStatus::BadDiskOptions, ExportStatus::UnusableDiskPath},
        {"a zero unit", std::u16string(u"/srv/a\0b", 8), true, ExportStatus::BadDiskOptions,
            ExportStatus::UnusableDiskPath},
        {"too long", u"/" + std::u16string(exportlibs::MaxDiskPathUnits, u'a'), true, ExportStatus::BadDiskOptions,
            ExportStatus::UnusableDiskPath},
        {"no disk destination", u"/srv/out/Quarterly.pdf", false, ExportStatus::ListsUnavailable, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogueFolder lists;
        install(lists.folder.path(), fixture("exportfixture_format_plain"), "lmxf_text.so");
        if (c.disk)
            install(lists.folder.path(), exporttest::diskDestination(), "xpddisk.so");
        DiskDestinationOptions options;
        EXPECT_EQ(BuildDiskDestinationOptions(c.path, options), c.status);
        if (c.cause) {
            EXPECT_TRUE(chainHas(c.cause));
        }
        if (c.status != Status::Ok) {
            EXPECT_EQ(options.options.path, nullptr);
            continue;
        }
        ASSERT_NE(options.options.path, nullptr);
        EXPECT_EQ(std::u16string(options.options.path), c.path);
        EXPECT_NE(options.options.path, c.path.c_str());
        // The disk destination takes them: encoded and decoded, the path
        // comes back.
        RXExportDestinationDLL* disk = nullptr;
        ExportListEntry entry;
        ASSERT_TRUE(FindExportDestinationLibrary(u"xpddisk", 0, &disk, &entry));
        XRBytes encoded{};
        ASSERT_EQ(disk->encodeDestinationOptions(entry.index, &options.options, &encoded), XR_OK);
        std::u16string decoded;
        EXPECT_TRUE(exportlibs::DecodeDiskOptions(encoded.bytes, encoded.size, decoded));
        EXPECT_EQ(decoded, c.path);
        delete[] encoded.bytes;
    }
}
