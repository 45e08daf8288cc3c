#include "export/ExportDestinationRecords.h"
#include "export/ExportStatusCodes.h"
#include "foundation/errors/StatusCodes.h"

#include "tests/export/ExportFixtureLibraries.h"

#include <gtest/gtest.h>

using exporttest::chainHas;

namespace {

int32_t anyEntry1(uint32_t, uint32_t)
{
    return 1;
}

int32_t anyEntry4(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return 1;
}

TEST(ExportDestinationRecordsTest, ThePatternIsTheReportsNameAndTheItemsExtension)
{
    const std::u16string txt = u"txt";
    const std::u16string empty;
    const struct {
        const char16_t* reportName;
        const std::u16string* extension;
        const char16_t* pattern;
    } cases[] = {
        {u"", &txt, u"*.txt"},
        {u"C:\\reports\\Sales.rpt", nullptr, u"Sales.*"},
        {u"/home/me/Sales.rpt", &empty, u"Sales.*"},
        {u"/home/me/Sales.2026.rpt", &txt, u"Sales.2026.txt"},
        {u"/home/me/", &txt, u"*.txt"},
        {u"Plain", nullptr, u"Plain.*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reportName, c.reportName + std::char_traits<char16_t>::length(c.reportName)));
        EXPECT_EQ(ItemFileNamePattern(c.reportName, c.extension), c.pattern);
    }
    EXPECT_EQ(ItemFileNamePattern(std::u16string(300, u'a'), &txt).size(), 260u);
}

TEST(ExportDestinationRecordsTest, LibraryResultsMapToStatusCodes)
{
    const struct {
        int32_t result;
        uint32_t status;
        uint32_t raised;
    } cases[] = {
        {0, Status::Ok, 0},
        {1, Status::NotImplemented, 0},
        {7, Status::NotImplemented, 0},
        {2, Status::MemoryFull, 0},
        {3, Status::DiskFull, Status::DiskFull},
        {6, Status::UserCancelled, 0},
        {-1, ExportStatus::LibraryError, ExportStatus::LibraryError},
        {4, Status::NotSupported, 0},
        {99, Status::NotSupported, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        (void)ClearCurrentError();
        EXPECT_EQ(MapLibraryResult(c.result, u"the printer caught fire"), c.status);
        if (c.raised) {
            EXPECT_TRUE(chainHas(c.raised));
        } else {
            EXPECT_FALSE(GetCurrentError());
        }
    }
    (void)MapLibraryResult(-1, u"the printer caught fire");
    EXPECT_EQ(GetCurrentError()->getDetail(), CString(u"the printer caught fire"));
}

TEST(ExportDestinationRecordsTest, TheIntermediateFilesEntriesAreGivenOnlyForFilesOfTheEngine)
{
    const struct {
        const char* what;
        std::vector<std::pair<const char16_t*, uint16_t>> files; // name (null: none), released
        bool entries;
    } cases[] = {
        {"no files", {}, false},
        {"released or nameless", {{u"/tmp/a", 1}, {nullptr, 0}}, false},
        {"one of the engine's", {{u"/tmp/a", 1}, {u"/tmp/b", 0}}, true},
    };
    const IntermediateFileEntries entries{anyEntry1, anyEntry1, anyEntry1, anyEntry4, anyEntry4};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IntermediateFileList list;
        for (const auto& [name, released] : c.files) {
            auto file = std::make_unique<IntermediateFile>();
            if (name)
                file->name = std::make_unique<std::u16string>(name);
            file->released = released;
            list.files.push_back(std::move(file));
        }
        const IntermediateFileList copy(list);
        exportlibs::TableBuilder table;
        uint32_t record = 0;
        ASSERT_EQ(CreateIntermediateFilesRecord(table, &record, copy, 9, entries), XR_OK);
        const XRObjectTable* built = table.table();
        const exportlibs::RecordView view(exportlibs::ResolveBlock(built, record));
        EXPECT_EQ(view.size(), 32u);
        EXPECT_EQ(view.u(XR_ExportIntermediateFilesRecord_fileCount, 2), c.files.size());
        EXPECT_EQ(view.u(XR_ExportIntermediateFilesRecord_job, 4), 9u);
        for (uint32_t offset = XR_ExportIntermediateFilesRecord_entry0;
             offset <= XR_ExportIntermediateFilesRecord_entry4; offset += 4) {
            const XRCallback entry = exportlibs::ResolveEntry(built, view.u(offset, 4));
            EXPECT_EQ(entry != nullptr, c.entries) << offset;
        }
        std::vector<uint32_t> names;
        ASSERT_TRUE(exportlibs::ResolveHandleArray(built, view.u(XR_ExportIntermediateFilesRecord_fileNames, 4),
            static_cast<uint32_t>(c.files.size()), names));
        for (size_t i = 0; i < names.size(); ++i) {
            std::u16string name;
            bool present = false;
            ASSERT_TRUE(exportlibs::ResolveWideString(built, names[i], name, &present));
            EXPECT_EQ(present, c.files[i].first != nullptr);
            if (present) {
                EXPECT_EQ(name, c.files[i].first);
            }
        }
    }
    exportlibs::TableBuilder table;
    EXPECT_EQ(CreateIntermediateFilesRecord(table, nullptr, IntermediateFileList(), 1, entries), XR_BAD_ARGUMENT);
}

TEST(ExportDestinationRecordsTest, DamagedOutputItemListsAreRefused)
{
    exportlibs::TableBuilder good;
    const uint32_t item = good.addRecord(XR_OUTPUT_ITEM_SIZE);
    good.set(item, XR_OutputItem_extension, 4, good.addWideString(u"csv"));
    good.set(item, XR_OutputItem_writtenByFormat, 4, 1);
    const uint32_t array = good.addHandleArray({item});
    const uint32_t list = good.addRecord(XR_OUTPUT_ITEM_LIST_SIZE);
    good.set(list, XR_OutputItemList_count, 2, 1);
    good.set(list, XR_OutputItemList_items, 4, array);
    std::vector<OutputItemStrings> items;
    ASSERT_TRUE(ReadOutputItems(good.table(), list, items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].writtenByFormat, 1u);
    ASSERT_TRUE(items[0].extension);
    EXPECT_EQ(*items[0].extension, u"csv");
    EXPECT_FALSE(items[0].fileName);

    const struct {
        const char* what;
        uint32_t offset;
        uint32_t width;
        uint32_t value;
        uint32_t record;
    } damages[] = {
        {"more items than the array holds", XR_OutputItemList_count, 2, 2, list},
        {"an array handle past the table", XR_OutputItemList_items, 4, 40, list},
        {"a string handle past the table", XR_OutputItem_fileName, 4, 99, item},
        {"an item shorter than its fields", 0, 2, 10, item},
        {"the list as an item", XR_OutputItemList_items, 4, list, list},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        exportlibs::TableBuilder table;
        const uint32_t i = table.addRecord(XR_OUTPUT_ITEM_SIZE);
        const uint32_t a = table.addHandleArray({i});
        const uint32_t l = table.addRecord(XR_OUTPUT_ITEM_LIST_SIZE);
        table.set(l, XR_OutputItemList_count, 2, 1);
        table.set(l, XR_OutputItemList_items, 4, a);
        table.set(d.record == list ? l : i, d.offset, d.width, d.value == array ? a : d.value == list ? l : d.value);
        EXPECT_FALSE(ReadOutputItems(table.table(), l, items));
    }
}

TEST(ExportDestinationRecordsTest, FieldsPastAShortRecordsSizeReadAsZero)
{
    exportlibs::TableBuilder table;
    const uint32_t entry = table.addRecord(20);
    table.set(entry, XR_FormatEntry_pageExportFlags, 4, 0x01020304);
    const exportlibs::RecordView view(exportlibs::ResolveBlock(table.table(), entry));
    EXPECT_EQ(view.size(), 20u);
    EXPECT_EQ(view.u(XR_FormatEntry_pageExportFlags, 4), 0x01020304u);
    EXPECT_EQ(view.u(XR_FormatEntry_encapsulation, 2), 0u);
    // A size field larger than its block is bounded by the block.
    table.set(entry, 0, 2, 900);
    EXPECT_EQ(view.size(), 20u);
    EXPECT_EQ(exportlibs::ResolveBlock(table.table(), 0), nullptr);
    EXPECT_EQ(exportlibs::ResolveBlock(table.table(), 2), nullptr);
}

} // namespace
