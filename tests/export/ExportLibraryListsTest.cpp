/*
 * Runs export libraries through their whole life against small fixture libraries copied into
 * temporary folders. A test installs files, points the process-wide lists at the folder, and then
 * looks libraries up by name and index, which yields the format and destination pair that a router
 * is created from. The router holds the instances of both libraries, and deliver() passes the item
 * bytes on to the destination. The lists, the folder setting, the current error and one
 * environment variable are shared by the process or thread, so each test has to set up its folder
 * before the first lookup and drop the lists at its end.
 */
#include "engines/exportlibs/disk/DiskOptions.h"
#include "export/ExportLibraryLists.h"
#include "export/ExportStatusCodes.h"
#include "export/RFExportRouter.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

#include "tests/export/ExportFixtureLibraries.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>

using exporttest::chainHas;
using exporttest::fixture;
using exporttest::install;

namespace {

// The process-wide lists over the given folders, cleared afterwards.
class ListsOver {
public:
    // Sets the folders but does not drop lists that are already built; a test relies on the
    // previous one having cleared them in its destructor.
    explicit ListsOver(const std::vector<std::string>& folders) { SetExportLibraryFolders(folders); }
    ~ListsOver()
    {
        // The lists go before the folder setting is emptied, so the next test starts with neither.
        ClearExportLibraryLists();
        SetExportLibraryFolders({});
    }
};

// A folder with a format library but no destination is a failed build, and the failure is not
// remembered.
TEST(ExportLibraryListsTest, NoDestinationFailsTheBuildAndKeepsNothing)
{
    TemporaryFolder folder;
    install(folder.path(), fixture("exportfixture_format_plain"), "lmxf_text.so");
    // Declared after the folder, so it is destroyed first: the lists are cleared while the library
    // files still exist.
    ListsOver lists({folder.path().string()});
    EXPECT_EQ(BuildExportLibraryLists(), ExportStatus::ListsNotBuilt);
    EXPECT_TRUE(chainHas(ExportStatus::NoExportLibraries));
    // The format library was present, yet its list is null too: a failed build publishes neither
    // half.
    EXPECT_EQ(ExportFormatLibraries(), nullptr);
    EXPECT_EQ(ExportDestinationLibraries(), nullptr);
    // Retried on the next need, and kept once built.
    install(folder.path(), exporttest::diskDestination(), "xpddisk.so");
    EXPECT_EQ(BuildExportLibraryLists(), Status::Ok);
    ASSERT_NE(ExportFormatLibraries(), nullptr);
    // The address is kept to show that the second build is a no-op. The format file is deleted in
    // between, so a fresh scan would give another list or fail; the same pointer with one library
    // in it proves neither happened.
    RXExportFormatDLLList* built = ExportFormatLibraries();
    std::filesystem::remove(folder.path() / "lmxf_text.so");
    EXPECT_EQ(BuildExportLibraryLists(), Status::Ok);
    EXPECT_EQ(ExportFormatLibraries(), built);
    EXPECT_EQ(built->size(), 1u);
}

TEST(ExportLibraryListsTest, FormatNamesAreFoundUnderTheOlderAndTheNewerPrefix)
{
    // One folder content and one lookup; the files pair a fixture's name with the file name it is
    // installed under.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> files;
        const char16_t* name;
        uint32_t index;
        const char* expected; // file name of the library found, or null
    };
    // The lookup ignores folder, extension and letter case and treats the prefixes as equal. So
    // C:\reports\xrftext.dll reduces to the stem "text" and finds lmxf_text.so, while xpfpdf has
    // another stem and finds nothing. The index must match as well: 4 fails where 3 succeeds for
    // the same file.
    const Case cases[] = {
        {"the current prefix", {{"exportfixture_format_plain", "xpftext.so"}}, u"xpftext", 3, "xpftext.so"},
        {"the oldest prefix read as the current", {{"exportfixture_format_plain", "xpftext.so"}}, u"XRFTEXT.dll", 3,
            "xpftext.so"},
        {"an older name finds the newer library",
            {{"exportfixture_format_newer", "lmxf_text.so"}}, u"C:\\reports\\xrftext.dll", 3, "lmxf_text.so"},
        {"the newer name itself", {{"exportfixture_format_newer", "lmxf_text.so"}}, u"lmxf_text", 3, "lmxf_text.so"},
        {"another format index", {{"exportfixture_format_plain", "xpftext.so"}}, u"xpftext", 4, nullptr},
        {"another name", {{"exportfixture_format_plain", "xpftext.so"}}, u"xpfpdf", 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        for (const auto& [source, name] : c.files)
            install(folder.path(), fixture(source), name);
        install(folder.path(), exporttest::diskDestination(), "xpddisk.so");
        ListsOver lists({folder.path().string()});
        // Made anew for each case, so the null check for a failed lookup cannot see a pointer left
        // by the case before.
        RXExportFormatDLL* library = nullptr;
        ExportListEntry entry;
        // This lookup does not build the lists itself, unlike FindExportLibraries; it returns 0
        // even for names that match after the build below.
        const uint16_t found = FindExportFormatLibrary(c.name, c.index, &library, &entry);
        EXPECT_EQ(found, 0); // nothing is found before the lists are built
        ASSERT_EQ(BuildExportLibraryLists(), Status::Ok);
        EXPECT_EQ(FindExportFormatLibrary(c.name, c.index, &library, &entry), c.expected ? 1 : 0);
        if (c.expected) {
            ASSERT_NE(library, nullptr);
            // The whole path is compared, which also shows that the library came from this case's
            // folder.
            EXPECT_EQ(ToUtf8(library->getPath().str()), (folder.path() / c.expected).string());
            EXPECT_EQ(entry.index, c.index);
            EXPECT_EQ(entry.sortFlag, 1);
        } else {
            EXPECT_EQ(library, nullptr);
        }
    }
}

// A missing format is an error, but a missing destination is reported as success with a null
// pointer.
TEST(ExportLibraryListsTest, FindExportLibrariesSaysWhichPartIsMissing)
{
    TemporaryFolder folder;
    install(folder.path(), fixture("exportfixture_format_plain"), "lmxf_text.so");
    install(folder.path(), exporttest::diskDestination(), "xpddisk.so");
    ListsOver lists({folder.path().string()});
    RXExportFormatDLL* format = nullptr;
    RXExportDestinationDLL* destination = nullptr;
    ExportListEntry formatEntry;
    ExportListEntry destinationEntry;
    // Nothing has been built at this point: the call builds what it needs. The destination name is
    // right, so the failure can come from the format alone.
    EXPECT_EQ(FindExportLibraries(u"lmxf_pdf", 3, u"xpddisk", 0, &format, &formatEntry, &destination,
                  &destinationEntry),
        ExportStatus::LibrariesNotFound);
    EXPECT_TRUE(chainHas(ExportStatus::NoSuchFormat));
    // The older destination prefix with a .dll ending, xrddisk.dll, leads to the installed
    // xpddisk.so, as it does for formats.
    EXPECT_EQ(FindExportLibraries(u"lmxf_text", 3, u"xrddisk.dll", 0, &format, &formatEntry, &destination,
                  &destinationEntry),
        Status::Ok);
    EXPECT_NE(format, nullptr);
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destinationEntry.name, u"Disk file");
    // Index 9 matches no destination entry. The pointer still holds the library from the call
    // above, so the null checked below proves that the call resets it. Callers have to test the
    // pointer as well as the status.
    EXPECT_EQ(FindExportLibraries(u"lmxf_text", 3, u"xpddisk", 9, &format, &formatEntry, &destination,
                  &destinationEntry),
        Status::Ok);
    EXPECT_EQ(destination, nullptr);
}

// With an empty folder the error chain holds both levels: the lists are unavailable, and the cause
// is that no libraries were found.
TEST(ExportLibraryListsTest, FindExportLibrariesWithoutListsFails)
{
    TemporaryFolder folder;
    ListsOver lists({folder.path().string()});
    RXExportFormatDLL* format = nullptr;
    RXExportDestinationDLL* destination = nullptr;
    ExportListEntry formatEntry;
    ExportListEntry destinationEntry;
    EXPECT_EQ(FindExportLibraries(u"lmxf_text", 3, u"xpddisk", 0, &format, &formatEntry, &destination,
                  &destinationEntry),
        ExportStatus::LibrariesNotFound);
    EXPECT_TRUE(chainHas(ExportStatus::ListsUnavailable));
    EXPECT_TRUE(chainHas(ExportStatus::NoExportLibraries));
}

// Adding a name takes the item over by emptying the caller's pointer, but only when the name is
// new.
TEST(ExportLibraryListsTest, ANameIsStoredOnceInItsMap)
{
    TemporaryFolder folder;
    ListsOver lists({folder.path().string()});
    auto first = std::make_unique<ExportNameItem>();
    auto second = std::make_unique<ExportNameItem>();
    EXPECT_EQ(AddExportFormatName(u"Text", first), 1);
    EXPECT_EQ(first, nullptr);
    // A duplicate returns 0 and leaves the item with the caller, which is why the same item can be
    // added to the destination map next.
    EXPECT_EQ(AddExportFormatName(u"Text", second), 0);
    EXPECT_NE(second, nullptr);
    // The name "Text" is free here although the format map has it: the two maps are separate.
    EXPECT_EQ(AddExportDestinationName(u"Text", second), 1);
    EXPECT_EQ(SetExportListsFlag(1), 1);
    EXPECT_EQ(ExportListsFlag(), 1);
    ClearExportLibraryLists();
    // Clearing the lists also resets the flag, so a value set for one run does not reach the next.
    EXPECT_EQ(ExportListsFlag(), 0);
}

// The export entry over a format fixture and the recording destination.
struct EntryFixture {
    TemporaryFolder folder;
    // Follows the folder member so that it is destroyed before it, and is created in the
    // constructor body once both library files are in place.
    std::unique_ptr<ListsOver> lists;
    // Both library pointers are borrowed from the process-wide lists and dangle once those are
    // cleared.
    RXExportFormatDLL* format = nullptr;
    RXExportDestinationDLL* destination = nullptr;
    ExportListEntry formatEntry;
    ExportListEntry destinationEntry;
    std::string dump;

    EntryFixture(const char* formatFixture, const std::filesystem::path& destinationFile)
    {
        install(folder.path(), fixture(formatFixture), "lmxf_text.so");
        install(folder.path(), destinationFile, "xpddisk.so");
        lists = std::make_unique<ListsOver>(std::vector<std::string>{folder.path().string()});
        dump = (folder.path() / "records.bin").string();
    }
    // An Ok status can come with a null destination, so both pointers are checked too.
    bool find()
    {
        return FindExportLibraries(u"lmxf_text", 3, u"xpddisk", 0, &format, &formatEntry, &destination,
                   &destinationEntry)
            == Status::Ok
            && format && destination;
    }
    // The result points at this fixture's entries and libraries, so it must not outlive the
    // fixture. Call find() first, or the library pointers are still null.
    ExportEntryArguments arguments()
    {
        ExportEntryArguments made;
        made.formatLibrary = format;
        made.formatEntry = &formatEntry;
        made.destinationLibrary = destination;
        made.destinationEntry = &destinationEntry;
        made.report.reportName = u"/home/reports/Quarterly.rpt";
        made.report.reportPath = u"/home/reports/Quarterly.rpt";
        made.report.comments = std::make_unique<std::u16string>(u"For the board");
        return made;
    }
    uint32_t liveDestinations() const
    {
        // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking for
        // the count never loads it. The handle adds a reference, which dlclose gives back.
        void* handle = dlopen((folder.path() / "xpddisk.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle)
            return 0;
        auto live = reinterpret_cast<uint32_t (*)()>(dlsym(handle, "FixtureLiveInstances"));
        const uint32_t count = live ? live() : 0;
        dlclose(handle);
        return count;
    }
};

// The format is initialised before the destination, so a cancel there leaves no destination
// instance and no records file.
TEST(ExportLibraryListsTest, AFormatCancelledAtInitMakesNoDestinationInstance)
{
    ScopedEnvironment environment("LUMORA_EXPORT_FIXTURE_DUMP", nullptr);
    EntryFixture entry("exportfixture_format_cancel", fixture("exportfixture_destination"));
    // The path is known only once the fixture has made its folder, and the variable must be set
    // before find() loads the destination.
    setenv("LUMORA_EXPORT_FIXTURE_DUMP", entry.dump.c_str(), 1);
    ASSERT_TRUE(entry.find());
    uint32_t status = 0;
    const ExportEntryArguments arguments = entry.arguments();
    EXPECT_EQ(CreateExportRouter(arguments, status), nullptr);
    EXPECT_EQ(status, Status::UserCancelled);
    EXPECT_EQ(entry.liveDestinations(), 0u);
    EXPECT_FALSE(std::filesystem::exists(entry.dump));
}

// Checks the records as the destination received them, by having it write them to a file that a
// separate script decodes.
TEST(ExportLibraryListsTest, TheDestinationIsToldAboutTheItemsAndHandedTheFiles)
{
    ScopedEnvironment environment("LUMORA_EXPORT_FIXTURE_DUMP", nullptr);
    EntryFixture entry("exportfixture_format_plain", fixture("exportfixture_destination"));
    setenv("LUMORA_EXPORT_FIXTURE_DUMP", entry.dump.c_str(), 1);
    ASSERT_TRUE(entry.find());
    uint32_t status = 0;
    std::u16string lastFolder = u"/home/exports";
    ExportEntryArguments arguments = entry.arguments();
    // Passed by pointer: the string has to live as long as the router may read it.
    arguments.lastExportFolder = &lastFolder;
    {
        // The inner block ends the router, and with it the destination instance: the count is 1
        // inside and 0 after.
        std::unique_ptr<RFExportRouter> router = CreateExportRouter(arguments, status);
        ASSERT_NE(router, nullptr) << status;
        // A library of version 0x806 whose entry leaves its kind word 0: a
        // definition export.
        EXPECT_EQ(router->exportKind, 0u);
        EXPECT_EQ(entry.liveDestinations(), 1u);
        EXPECT_EQ(router->deliver({{'h', 'i'}}), Status::Ok);
    }
    EXPECT_EQ(entry.liveDestinations(), 0u);
    // An independent reader of the records, written from their layouts.
    const std::filesystem::path script = std::filesystem::path(LUMORA_EXPORT_DECODER);
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + entry.dump + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // pclose returns the script's exit status, so a decoder that rejects the records fails here
    // and prints what it had written.
    ASSERT_EQ(pclose(pipe), 0) << output;
    // The values trace back to the setup: format index 3 is the one find() asks for, and the
    // pattern Quarterly.txt is the report name Quarterly.rpt with the item's extension txt.
    EXPECT_EQ(output,
        "destination size=32 formatIndex=3 formatInstance=1 items=1 name=/home/reports/Quarterly.rpt "
        "path=/home/reports/Quarterly.rpt comments=For the board one=1\n"
        "item size=34 writtenByFormat=0 fileName=report.txt text1=text/plain text2=- text3=- "
        "lastFolder=/home/exports pattern=Quarterly.txt extension=txt\n"
        "files size=32 count=1 entries=5\n");
}

TEST(ExportLibraryListsTest, AnExportToTheDiskDestinationWritesTheItemsFile)
{
    EntryFixture entry("exportfixture_format_plain", exporttest::diskDestination());
    ASSERT_TRUE(entry.find());
    const std::u16string target = (entry.folder.path() / "Quarterly.txt").u16string();
    // The options hold a bare pointer into target, so that string must outlive every call that
    // uses them.
    XRDiskOptions options{static_cast<uint16_t>(sizeof(XRDiskOptions)), target.c_str()};
    ExportEntryArguments arguments = entry.arguments();
    arguments.destinationOptions = &options;
    uint32_t status = 0;
    {
        std::unique_ptr<RFExportRouter> router = CreateExportRouter(arguments, status);
        ASSERT_NE(router, nullptr) << status;
        EXPECT_EQ(router->deliver({{'h', 'e', 'l', 'l', 'o'}}), Status::Ok);
        ASSERT_EQ(router->files.files.size(), 1u);
        // The router's own file is a temporary one even here; the destination writes Quarterly.txt
        // from it.
        EXPECT_EQ(router->files.files[0]->temporary, 1);
    }
    // Read after the router is gone, which shows that the exported file does not vanish with the
    // temporary one.
    std::ifstream written(entry.folder.path() / "Quarterly.txt");
    std::string text;
    std::getline(written, text);
    EXPECT_EQ(text, "hello");
    // Without a path the disk destination refuses, and the format instance
    // is ended.
    options.path = nullptr;
    // The arguments point at options, so clearing the path there is enough to change this second
    // call.
    EXPECT_EQ(CreateExportRouter(arguments, status), nullptr);
    EXPECT_EQ(status, ExportStatus::ExportFailed);
    EXPECT_NE(ToUtf8(GetCurrentError()->getDetail().str()).find("needs the path"), std::string::npos);
}

// A destination with narrow strings is used through the same calls as a wide one; names and texts
// are converted on the way in and out.
TEST(ExportLibraryListsTest, ANarrowDestinationIsReachedThroughConvertedRecords)
{
    EntryFixture entry("exportfixture_format_plain", fixture("exportfixture_destination_narrow"));
    ASSERT_TRUE(entry.find());
    EXPECT_EQ(entry.destination->isWide(), 0);
    EXPECT_EQ(entry.destinationEntry.name, u"Recorder");
    ExportEntryArguments arguments = entry.arguments();
    arguments.report.reportName = u"Quartals\u00FCbersicht \u20AC";
    uint32_t status = 0;
    std::unique_ptr<RFExportRouter> router = CreateExportRouter(arguments, status);
    ASSERT_NE(router, nullptr) << status;
    // Reaches the copy already loaded by the lists, so the function reads the state the router has
    // just filled.
    void* handle = dlopen((entry.folder.path() / "xpddisk.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto reportName = reinterpret_cast<const char* (*)()>(dlsym(handle, "FixtureLastReportName"));
    ASSERT_NE(reportName, nullptr);
    // The narrow text is UTF-8: U+00FC becomes C3 BC and U+20AC becomes E2 82 AC. The literal is
    // split after \xBC because the following "be" are hex digits and would be read as part of the
    // escape.
    EXPECT_STREQ(reportName(), "Quartals\xC3\xBC" "bersicht \xE2\x82\xAC");
    EXPECT_EQ(router->deliver({{'x'}}), Status::Ok);
    // Asked while the router still lives, since the text belongs to its destination instance.
    EXPECT_EQ(entry.destination->getErrorText(router->destinationInstance), u"the recorder failed");
    router.reset();
    EXPECT_EQ(entry.liveDestinations(), 0u);
    dlclose(handle);
}

TEST(ExportLibraryListsTest, ANarrowFormatLibraryIsReachedOnlyByTheNarrowWrapper)
{
    TemporaryFolder folder;
    const std::string path = install(folder.path(), fixture("exportfixture_format_narrow"), "lmxf_text.so");
    RXExportFormatDLLA narrow(CString(FromUtf8(path)), XR_ENGINE_VERSION);
    EXPECT_EQ(narrow.isWide(), 0);
    EXPECT_EQ(narrow.getVersion(), 0x0806u);
    void* out = &out;
    // Null options are accepted by the conversion and count as success.
    EXPECT_EQ(narrow.a2wFormatOptions(nullptr, &out), 1);
    RXExportFormatDLLW wide(CString(FromUtf8(path + "")), XR_ENGINE_VERSION);
    (void)ClearCurrentError();
    // The error is cleared after the wide wrapper is constructed, so the missing entry point found
    // below was recorded by this call. Version 0 is its failure value.
    EXPECT_EQ(wide.getVersion(), 0u);
    EXPECT_TRUE(chainHas(ExportStatus::MissingEntryPoint));
}

TEST(ExportLibraryListsTest, ItemsGoToTheNamesTheDestinationAsksForElseToTemporaryFiles)
{
    EntryFixture entry("exportfixture_format_plain", fixture("exportfixture_destination"));
    ASSERT_TRUE(entry.find());
    uint32_t status = 0;
    const ExportEntryArguments arguments = entry.arguments();
    std::unique_ptr<RFExportRouter> router = CreateExportRouter(arguments, status);
    ASSERT_NE(router, nullptr) << status;
    // The fixture's format offers one item; with this one there are two, to match the two buffers
    // handed to deliver().
    router->items.emplace_back(); // a second item of the format's
    const std::filesystem::path asked = entry.folder.path() / "second.txt";
    exportlibs::TableBuilder info;
    // One slot per item, in item order: 0 means no name is asked for, so the first item goes to a
    // temporary file and the second to second.txt.
    const uint32_t names = info.addHandleArray({0, info.addWideString(asked.u16string())});
    const uint32_t record = info.addRecord(XR_DESTINATION_INFO_SIZE);
    info.set(record, XR_DestinationInfo_nameCount, 2, 2);
    info.set(record, XR_DestinationInfo_names, 4, names);
    router->infoTable = info.table();
    // The record is a handle into the table set just above; the two must come from the same
    // builder and be replaced together.
    router->destinationInfo = record;
    ASSERT_EQ(router->deliver({{'a'}, {'b', 'c'}}), Status::Ok);
    ASSERT_EQ(router->files.files.size(), 2u);
    EXPECT_EQ(router->files.files[0]->temporary, 1);
    EXPECT_EQ(router->files.files[1]->temporary, 0);
    ASSERT_TRUE(router->files.files[1]->name);
    EXPECT_EQ(*router->files.files[1]->name, asked.u16string());
    // Copied out, because the name belongs to the router and is gone after the reset below.
    const std::filesystem::path temporary = *router->files.files[0]->name;
    EXPECT_TRUE(std::filesystem::exists(temporary));
    router.reset();
    EXPECT_FALSE(std::filesystem::exists(temporary));
    // The file the destination named survives the router, with the two bytes 'b' and 'c' of the
    // second item.
    EXPECT_EQ(std::filesystem::file_size(asked), 2u);
}

TEST(ExportLibraryListsTest, OptionsAreEncodedDecodedAndFreedThroughBothLibraries)
{
    EntryFixture entry("exportfixture_format_plain", exporttest::diskDestination());
    ASSERT_TRUE(entry.find());
    const std::u16string target = u"/tmp/sales.txt";
    XRDiskOptions disk{static_cast<uint16_t>(sizeof(XRDiskOptions)), target.c_str()};
    // The fixture format cannot encode: the destination is not asked.
    EncodedExportOptions encoded;
    // The format is encoded first, and its failure stops the call, so the destination's block
    // stays null.
    EXPECT_EQ(EncodeExportOptions(*entry.format, entry.formatEntry, nullptr, *entry.destination,
                  entry.destinationEntry, &disk, encoded),
        ExportStatus::EncodeFormatOptions);
    EXPECT_EQ(GetCurrentError()->getDetail(), CString(u"the fixture format failed"));
    EXPECT_EQ(encoded.destination.bytes, nullptr);

    const std::vector<uint8_t> diskBytes = exportlibs::EncodeDiskOptions(target);
    // Size 0 means there are no format options to decode, even though the pointer is set; the call
    // can then succeed with the destination's block alone.
    const XRBlock formatBlock{diskBytes.data(), 0};
    void* formatOptions = nullptr;
    void* destinationOptions = nullptr;
    XRBlock destinationBlock{diskBytes.data(), static_cast<uint32_t>(diskBytes.size())};
    ASSERT_EQ(DecodeExportOptions(*entry.format, formatBlock, &formatOptions, *entry.destination, destinationBlock,
                  &destinationOptions),
        Status::Ok);
    ASSERT_NE(destinationOptions, nullptr);
    EXPECT_EQ(std::u16string(static_cast<XRDiskOptions*>(destinationOptions)->path), target);
    // Takes the addresses of the pointers so that it can null them after freeing; the
    // destination's is checked below.
    FreeExportOptions(entry.format, &entry.formatEntry, &formatOptions, entry.destination, &entry.destinationEntry,
        &destinationOptions);
    EXPECT_EQ(destinationOptions, nullptr);

    // The bytes stay the same and only the stated size shrinks, so the decoder has to respect the
    // size. The pointer was nulled by the free above and must still be null after the failure.
    destinationBlock.size = 7; // cut short
    EXPECT_EQ(DecodeExportOptions(*entry.format, formatBlock, &formatOptions, *entry.destination, destinationBlock,
                  &destinationOptions),
        ExportStatus::DecodeDestinationOptions);
    EXPECT_EQ(destinationOptions, nullptr);
}

} // namespace
