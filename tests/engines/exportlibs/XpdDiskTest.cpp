/*
 * Checks the disk export destination from two sides: its option encoding through functions called
 * directly, and its exported entry points through a library loaded at run time. TableBuilder
 * objects hold the records handed to that library, in which strings, arrays and records refer to
 * one another by handle. The full export test runs in a fixed order: decode the options, open an
 * instance, export, read the error text, end the instance, free the options. Its later checks
 * depend on the files and the instance left by the earlier ones.
 */
#include "engines/exportlibs/disk/DiskOptions.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <sstream>

using namespace exportlibs;

namespace {

// The disk destination, loaded for one test.
class DiskLibrary {
public:
    DiskLibrary()
    {
        // RTLD_NOW resolves the library's undefined functions during loading, so a missing one
        // makes loaded() false instead of stopping a test midway. RTLD_LOCAL keeps its symbols out
        // of the lookups of libraries loaded later.
        m_handle = dlopen((testpaths::programFolder() / "exportlibs" / "xpddisk.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~DiskLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    // The cast checks nothing, so the type given must match the exported function's real
    // signature. Null means either that the library did not load or that it has no such name. A
    // pointer must not be called after this object is gone, because the destructor may unmap the
    // code.
    template <typename Function>
    Function entry(const char* name) const
    {
        return m_handle ? reinterpret_cast<Function>(dlsym(m_handle, name)) : nullptr;
    }
    bool loaded() const { return m_handle != nullptr; }

private:
    void* m_handle = nullptr;
};

// Reads in binary mode so that the comparison is byte for byte. A file that cannot be opened gives
// an empty string, which still fails against the non-empty texts expected here.
std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A destination record of `items` descriptions, the first two with the
// given file names.
uint32_t destinationRecord(TableBuilder& table, const std::vector<std::u16string>& fileNames)
{
    std::vector<uint32_t> items;
    for (const std::u16string& name : fileNames) {
        const uint32_t item = table.addRecord(XR_ITEM_DESCRIPTION_SIZE);
        table.set(item, XR_ItemDescription_fileName, 4, table.addWideString(name));
        table.set(item, XR_ItemDescription_pattern, 4, table.addWideString(u"Sales.txt"));
        table.set(item, XR_ItemDescription_extension, 4, table.addWideString(u"txt"));
        items.push_back(item);
    }
    // The array holds the handles of the items, so it can be added only after them. Count and
    // array both come from the same vector and agree; DamagedRecordsAreRefused breaks that
    // agreement afterwards.
    const uint32_t array = table.addHandleArray(items);
    const uint32_t record = table.addRecord(XR_DESTINATION_RECORD_SIZE);
    table.set(record, XR_ExportDestinationRecord_itemCount, 2, static_cast<uint32_t>(items.size()));
    table.set(record, XR_ExportDestinationRecord_items, 4, array);
    table.set(record, XR_ExportDestinationRecord_reportName, 4, table.addWideString(u"Sales"));
    return record;
}

TEST(XpdDiskTest, EncodedOptionsAreReadBackOnlyWhenWhole)
{
    // The path has 12 UTF-16 units, so the block is an 8-byte header and 24 bytes of text, 32 in
    // all. The header holds the size at offset 0, the version at 2 and the unit count at 4.
    const std::vector<uint8_t> good = EncodeDiskOptions(u"/tmp/out.txt");
    std::u16string path;
    ASSERT_TRUE(DecodeDiskOptions(good.data(), static_cast<uint32_t>(good.size()), path));
    EXPECT_EQ(path, u"/tmp/out.txt");
    // Each row overwrites one field of a good block, then passes at most blockSize bytes. For
    // example, 13 units need 8 + 26 = 34 bytes, two more than the block has. The last row has a
    // width of 0 and does its damage through the block size alone, 6 bytes against a header of 8.
    const struct {
        const char* what;
        uint32_t offset;
        uint32_t width;
        uint32_t value;
        uint32_t blockSize;
    } damages[] = {
        {"a size past the block", 0, 2, 200, 32},
        {"a size below the header", 0, 2, 4, 32},
        {"another version", 2, 2, 2, 32},
        {"more units than bytes", 4, 4, 13, 32},
        {"no units", 4, 4, 0, 32},
        {"a zero unit", 8, 2, 0, 32},
        {"a block shorter than the header", 0, 0, 0, 6},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        // A fresh copy for each row keeps one damage from hiding another.
        std::vector<uint8_t> bytes = good;
        WriteField(bytes.data(), static_cast<uint32_t>(bytes.size()), d.offset, d.width, d.value);
        EXPECT_FALSE(DecodeDiskOptions(bytes.data(), std::min<uint32_t>(d.blockSize, bytes.size()), path));
    }
}

TEST(XpdDiskTest, EachItemIsWrittenToItsFileThroughAFileBesideIt)
{
    // Declared first, the library is destroyed last, so the entry points below stay callable for
    // the whole test.
    DiskLibrary library;
    ASSERT_TRUE(library.loaded());
    auto init = library.entry<XRDInitExportDestinationFunction>("XRDInitExportDestinationW");
    auto exportTo = library.entry<XRDExportToDestinationFunction>("XRDExportToDestinationW");
    auto term = library.entry<XRDTermExportDestinationFunction>("XRDTermExportDestinationW");
    auto decode = library.entry<XRDDecodeDestinationOptionsFunction>("XRDDecodeDestinationOptionsW");
    auto freeOptions = library.entry<XRDFreeDestinationOptionsFunction>("XRDFreeDestinationOptionsW");
    ASSERT_TRUE(init && exportTo && term && decode && freeOptions);

    TemporaryFolder folder;
    const std::filesystem::path target = folder.path() / "Sales.txt";
    {
        // The inner scope closes the stream, so the old text is on disk before the export has to
        // replace it.
        std::ofstream old(target);
        old << "the previous export";
    }
    const std::vector<uint8_t> encoded = EncodeDiskOptions(std::u16string(target.u16string()));
    const XRBlock block{encoded.data(), static_cast<uint32_t>(encoded.size())};
    void* options = nullptr;
    ASSERT_EQ(decode(&block, &options), XR_OK);

    TableBuilder records;
    // The empty name makes the first item go to the path in the options, Sales.txt; the second
    // goes to its own name in the same folder.
    const uint32_t record = destinationRecord(records, {u"", u"Sales-notes.txt"});
    uint32_t instance = 0;
    const XRObjectTable* infoTable = nullptr;
    uint32_t info = 0;
    ASSERT_EQ(init(0, 0, options, records.table(), record, &instance, &infoTable, &info), XR_OK);
    const RecordView view(ResolveBlock(infoTable, info));
    EXPECT_EQ(view.size(), XR_DESTINATION_INFO_SIZE);
    EXPECT_EQ(view.u(XR_DestinationInfo_openItem, 4), 0u); // files, not streams
    EXPECT_EQ(view.u(XR_DestinationInfo_nameCount, 2), 2u);

    const std::filesystem::path first = folder.path() / "intermediate-1";
    const std::filesystem::path second = folder.path() / "intermediate-2";
    // These unnamed streams close at the end of their statements, so both files are complete
    // before the library reads them.
    std::ofstream(first) << "the new export";
    std::ofstream(second) << "notes";
    TableBuilder files;
    const uint32_t names = files.addHandleArray(
        {files.addWideString(first.u16string()), files.addWideString(second.u16string())});
    const uint32_t filesRecord = files.addRecord(XR_INTERMEDIATE_FILES_SIZE);
    files.set(filesRecord, XR_ExportIntermediateFilesRecord_fileCount, 2, 2);
    files.set(filesRecord, XR_ExportIntermediateFilesRecord_fileNames, 4, names);
    EXPECT_EQ(exportTo(instance, files.table(), filesRecord), XR_OK);
    EXPECT_EQ(contents(target), "the new export");
    EXPECT_EQ(contents(folder.path() / "Sales-notes.txt"), "notes");
    size_t entries = 0;
    for (const auto& each : std::filesystem::directory_iterator(folder.path())) {
        // rfind with position 0 matches only at the start of the name, so npos means that no
        // working file with this prefix was left behind.
        EXPECT_EQ(each.path().filename().string().rfind(".xpddisk-", 0), std::string::npos) << each.path();
        ++entries;
    }
    // Two intermediate files and two exported ones: the sources are still there after the export.
    EXPECT_EQ(entries, 4u);

    // A file that cannot be read fails with the library's text, and the
    // target keeps what it had.
    TableBuilder missing;
    const uint32_t missingNames = missing.addHandleArray({missing.addWideString(u"/nonexistent/intermediate")});
    const uint32_t missingRecord = missing.addRecord(XR_INTERMEDIATE_FILES_SIZE);
    missing.set(missingRecord, XR_ExportIntermediateFilesRecord_fileCount, 2, 1);
    missing.set(missingRecord, XR_ExportIntermediateFilesRecord_fileNames, 4, missingNames);
    EXPECT_EQ(exportTo(instance, missing.table(), missingRecord), XR_FAILED);
    auto errorText = library.entry<XRDGetErrorTextFunction>("XRDGetErrorTextW");
    ASSERT_TRUE(errorText);
    // The text belongs to the instance, so it is read before term ends it.
    EXPECT_NE(std::u16string(static_cast<const char16_t*>(errorText(instance))).find(u"cannot read"),
        std::u16string::npos);
    EXPECT_EQ(contents(target), "the new export");

    EXPECT_EQ(term(instance, 0), XR_OK);
    // The files record is the one that succeeded earlier, so only the ended instance can be the
    // cause of this refusal.
    EXPECT_EQ(exportTo(instance, files.table(), filesRecord), XR_BAD_ARGUMENT);
    EXPECT_EQ(freeOptions(0, options), XR_OK);
}

TEST(XpdDiskTest, DamagedRecordsAreRefused)
{
    DiskLibrary library;
    ASSERT_TRUE(library.loaded());
    auto init = library.entry<XRDInitExportDestinationFunction>("XRDInitExportDestinationW");
    ASSERT_TRUE(init);
    const std::u16string path = u"/tmp/never-written.txt";
    // Built directly instead of decoded from a block. The structure only points at the characters
    // of path, so path has to outlive every init call below.
    const XRDiskOptions options{static_cast<uint16_t>(sizeof(XRDiskOptions)), path.c_str()};
    const struct {
        const char* what;
        uint32_t offset;
        uint32_t value;
    } damages[] = {
        {"an item count past the array", XR_ExportDestinationRecord_itemCount, 5},
        {"an array handle past the table", XR_ExportDestinationRecord_items, 77},
        {"a short record", 0, 20},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        TableBuilder records;
        const uint32_t record = destinationRecord(records, {u"a.txt"});
        // The field at offset 0 and the item count are 2 bytes wide, while the array handle takes
        // 4. The record is sound until this call; a count of 5, for instance, then claims four
        // items more than the single one in the array.
        records.set(
            record, d.offset, d.offset == XR_ExportDestinationRecord_itemCount || d.offset == 0 ? 2 : 4, d.value);
        uint32_t instance = 0;
        const XRObjectTable* infoTable = nullptr;
        uint32_t info = 0;
        EXPECT_EQ(init(0, 0, const_cast<XRDiskOptions*>(&options), records.table(), record, &instance, &infoTable,
                      &info),
            XR_FAILED);
    }
}

} // namespace
