/*
 * Exercises a document's summary properties from their defaults through stamping to storage.
 * Values go into one CSSummaryInfo, storeToStorage writes them to a compound file in memory or on
 * disk, and a second object or the Python olefile library reads them back, so writer and reader
 * are checked apart. The engine clock is state shared by the whole process, and tests that compare
 * times pin it first. Order matters in the stamping tests: startNewDocument opens the editing
 * session, the clock is moved, and stampForSave then adds the time between. Storage failures are
 * provoked through a byte array that can be told to fail.
 */
#include "foundation/propsets/CSSummaryInfo.h"

#include "foundation/calendar/EngineClock.h"
#include "platform/base/Utf.h"
#include "platform/kernel/CurrentUser.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/FillingLockBytes.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// File times count units of 100 nanoseconds, so one second is ten million of them and 5 *
// TicksPerSecond is five seconds of editing.
constexpr uint64_t TicksPerSecond = 10000000;
// The probe for olefile and the run of the metadata script share this path, so the interpreter
// that was probed is the one that reads the file.
constexpr const char* Python = "/usr/bin/python3";

// Fixes the engine clock for one test.
class FixedClock {
public:
    explicit FixedClock(const EngineClockReading& moment) { EngineClock::setFixedTime(moment); }
    // The fixed time is set through static calls and would outlast the test. Restoring it in the
    // destructor also covers a test that an ASSERT leaves early.
    ~FixedClock() { EngineClock::useSystemTime(); }
    void set(const EngineClockReading& moment) { EngineClock::setFixedTime(moment); }
};

// Owns a temporary directory for one test and deletes it with its contents at the end of the
// scope. When the directory can't be made, path() is empty, so a test has to check it before
// building file names from it.
class SummaryFolder {
public:
    SummaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "summaryinfo-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and the pattern holds the real name only after success. On failure m_path stays
        // empty, which the destructor relies on to delete nothing.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~SummaryFolder()
    {
        // With an error code remove_all reports a failed deletion there instead of throwing a
        // filesystem error out of the destructor.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Tells whether the interpreter exists and can import olefile. The exit status of the import is
// the answer, and its output is discarded so that a missing module doesn't clutter the test log.
bool pythonHasOlefile()
{
    if (access(Python, X_OK) != 0)
        return false;
    std::string command = std::string(Python) + " -c \"import olefile\" >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// get_metadata's fields as "name=value" lines: texts decoded from the
// code page, times as "YYYY-MM-DD HH:MM:SS".
std::map<std::string, std::string> olefileMetadata(const std::filesystem::path& file)
{
    // Byte strings are decoded as cp1252, so this reader suits sets that keep the default code
    // page. Wide texts arrive as str and may carry their terminating zeros, which are stripped
    // before comparing. The result is written as UTF-8 bytes to be independent of the console's
    // encoding.
    const std::string script = "import sys, olefile\n"
                               "m = olefile.OleFileIO(sys.argv[1]).get_metadata()\n"
                               "out = []\n"
                               "for k in ['title', 'subject', 'author', 'keywords', 'comments', 'template',\n"
                               "          'last_saved_by', 'revision_number', 'create_time', 'last_saved_time',\n"
                               "          'num_pages', 'num_words', 'num_chars', 'creating_application',\n"
                               "          'codepage']:\n"
                               "    v = getattr(m, k)\n"
                               "    if isinstance(v, bytes): v = v.decode('cp1252')\n"
                               "    elif isinstance(v, str): v = v.rstrip('\\x00')\n"
                               "    elif hasattr(v, 'strftime'): v = v.strftime('%Y-%m-%d %H:%M:%S')\n"
                               "    out.append(k + '=' + str(v))\n"
                               "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n";
    // The script is placed beside the document, so it disappears together with the test's folder.
    std::filesystem::path scriptPath = file.parent_path() / "metadata.py";
    if (FILE* out = std::fopen(scriptPath.c_str(), "w")) {
        std::fputs(script.c_str(), out);
        std::fclose(out);
    }
    // Error output joins the normal output. A Python traceback then ends up in the returned map,
    // mostly under "unparsed", and shows in the failed comparison instead of being lost.
    std::string command = std::string(Python) + " " + scriptPath.string() + " " + file.string() + " 2>&1";
    std::map<std::string, std::string> fields;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return fields;
    std::string output;
    std::array<char, 512> buffer;
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), got);
    pclose(pipe);
    size_t start = 0;
    // Splits at the first equals sign of a line, so later ones stay in the value: "title=a=b"
    // gives the field "title" with "a=b". The last line has no newline; its end is then the
    // output's size, and start moves one past it, which ends the loop.
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            fields[line.substr(0, equals)] = line.substr(equals + 1);
        else
            fields["unparsed"] += line;
        start = end + 1;
    }
    return fields;
}

// Returns a storage the caller must release, or null on failure. An existing file of that name is
// replaced, and the exclusive mode means the storage has to be released before another program
// reads the file.
IStorage* createDocfile(const std::filesystem::path& path)
{
    CString name = CString::FromUtf8(path.string());
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfile(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage)))
        return nullptr;
    return storage;
}

IStorage* createMemoryDocfile()
{
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)))
        return nullptr;
    IStorage* storage = nullptr;
    HRESULT created = StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
        &storage);
    // The storage keeps its own reference to the byte array, so the local one is dropped here
    // whether or not creation succeeded. The memory then lives as long as the storage, and the
    // caller has a single object to release.
    bytes->Release();
    return SUCCEEDED(created) ? storage : nullptr;
}

CString summaryText(const CSSummaryInfo& info, uint32_t identifier)
{
    CString value;
    EXPECT_TRUE(info.getText(identifier, value)) << identifier;
    return value;
}

uint64_t fileTime(const CSSummaryInfo& info, uint32_t identifier)
{
    // Starts at a value other than the expected zero, so a getter that reports success without
    // writing its result fails the defaults test. The count helper starts at -1 for the same
    // reason.
    uint64_t value = 1;
    EXPECT_TRUE(info.getFileTime(identifier, value)) << identifier;
    return value;
}

int32_t count(const CSSummaryInfo& info, uint32_t identifier)
{
    int32_t value = -1;
    EXPECT_TRUE(info.getCount(identifier, value)) << identifier;
    return value;
}

// 2024-03-05 10:20:30 as a file time.
constexpr EngineClockReading Moment{2024, 3, 5, 10, 20, 30};
// The moment lies 13354107630 seconds after the start of 1601, where file times begin; times ten
// million this gives 133541076300000000.
constexpr uint64_t MomentFileTime = 133541076300000000ULL;

} // namespace

// Default properties exist with empty or zero values instead of being absent, so the getters are
// expected to succeed on a fresh object. The loops walk from one identifier to another and depend
// on those identifiers being consecutive.
TEST(SummaryInfoTest, ConstructionSetsTheDefaults)
{
    CSSummaryInfo info;
    ASSERT_NE(info.getSection(CSSummaryInfo::FormatId), nullptr);
    EXPECT_EQ(info.getSystemVersion() >> 16, 2u);
    uint32_t size = 0;
    const auto* codePage = static_cast<const uint8_t*>(info.getProperty(CSSummaryInfo::FormatId, 1, size));
    ASSERT_NE(codePage, nullptr);
    ASSERT_EQ(size, 2u);
    // The code page is stored as two bytes, low byte first: 0xE4 and 0x04 give 228 + 1024 = 1252.
    EXPECT_EQ(codePage[0] | (codePage[1] << 8), 1252);
    for (uint32_t id = SummaryProperty::Title; id <= SummaryProperty::LastAuthor; ++id)
        EXPECT_EQ(summaryText(info, id), CString()) << id;
    EXPECT_EQ(summaryText(info, SummaryProperty::RevisionNumber), CString(u"0"));
    for (uint32_t id = SummaryProperty::EditTime; id <= SummaryProperty::LastSaveTime; ++id)
        EXPECT_EQ(fileTime(info, id), 0u) << id;
    for (uint32_t id = SummaryProperty::PageCount; id <= SummaryProperty::CharCount; ++id)
        EXPECT_EQ(count(info, id), 0) << id;
    EXPECT_EQ(summaryText(info, SummaryProperty::AppName), CString());
    // Property 17 is the exception among the defaults: it isn't created at all, so the lookup
    // gives null.
    EXPECT_EQ(info.getSection(CSSummaryInfo::FormatId)->findProperty(17), nullptr);
}

TEST(SummaryInfoTest, ResetDefaultsDropsEarlierValues)
{
    CSSummaryInfo info;
    ASSERT_TRUE(info.setTitle(u"Quarterly"));
    ASSERT_TRUE(info.setCount(SummaryProperty::WordCount, 12));
    // A foreign section is added so that the final count of one proves that resetDefaults removes
    // whole sections and doesn't merely blank the summary's own values.
    ASSERT_NE(info.addSection({1, 2, 3, {}}), nullptr);
    ASSERT_TRUE(info.resetDefaults());
    CString title;
    EXPECT_TRUE(info.getTitle(title));
    EXPECT_EQ(title, CString());
    EXPECT_EQ(count(info, SummaryProperty::WordCount), 0);
    EXPECT_EQ(info.getSectionCount(), 1u);
}

TEST(SummaryInfoTest, StartNewDocumentStampsCreationAndApplication)
{
    TestModule module(u"Lumora Designer");
    FixedClock clock(Moment);
    CSSummaryInfo info;
    ASSERT_TRUE(info.startNewDocument());
    EXPECT_EQ(fileTime(info, SummaryProperty::CreateTime), MomentFileTime);
    EXPECT_EQ(count(info, SummaryProperty::PageCount), 1);
    EXPECT_EQ(summaryText(info, SummaryProperty::AppName), CString(u"Lumora Designer"));
}

TEST(SummaryInfoTest, StampForSaveUpdatesRevisionAuthorTimesAndApplication)
{
    TestModule module(u"Lumora Designer");
    FixedClock clock(Moment);
    CSSummaryInfo info;
    ASSERT_TRUE(info.startNewDocument());
    ASSERT_TRUE(info.setText(SummaryProperty::Author, u"Ann"));
    ASSERT_TRUE(info.setText(SummaryProperty::LastAuthor, u"Bob"));
    ASSERT_TRUE(info.setText(SummaryProperty::RevisionNumber, u"41"));
    ASSERT_TRUE(info.setFileTime(SummaryProperty::EditTime, 5 * TicksPerSecond));
    ASSERT_TRUE(info.setText(SummaryProperty::AppName, u"DelVaro Report Designer 4"));

    // The clock moves from 10:20:30 to 10:22:00, which is 90 seconds. The save time therefore
    // grows by 90 seconds over the creation moment, and the editing time becomes the 5 seconds set
    // above plus 90, which is 95.
    clock.set({2024, 3, 5, 10, 22, 0});
    info.stampForSave();
    EXPECT_EQ(fileTime(info, SummaryProperty::LastSaveTime), MomentFileTime + 90 * TicksPerSecond);
    EXPECT_EQ(summaryText(info, SummaryProperty::RevisionNumber), CString(u"42"));
    // The one saving, not the author.
    EXPECT_EQ(summaryText(info, SummaryProperty::LastAuthor), CString(CurrentUserName()));
    EXPECT_EQ(fileTime(info, SummaryProperty::EditTime), 95 * TicksPerSecond);
    EXPECT_EQ(summaryText(info, SummaryProperty::AppName), CString(u"Lumora Designer"));

    // The session restarts at each save: only the new interval is added.
    ASSERT_TRUE(info.setText(SummaryProperty::AppName, u"Other Tool"));
    // Ten more seconds bring the total to 105. Had the session still counted from 10:20:30,
    // another 100 seconds would have been added and the total would be 195.
    clock.set({2024, 3, 5, 10, 22, 10});
    info.stampForSave();
    EXPECT_EQ(summaryText(info, SummaryProperty::RevisionNumber), CString(u"43"));
    EXPECT_EQ(fileTime(info, SummaryProperty::EditTime), 105 * TicksPerSecond);
    EXPECT_EQ(summaryText(info, SummaryProperty::AppName), CString(u"Other Tool"));
}

// A revision that isn't a number doesn't stop the save stamp: "draft" counts as 0 and the
// increment stores "1".
TEST(SummaryInfoTest, StampForSaveTreatsAnUnreadableRevisionAsZero)
{
    CSSummaryInfo info;
    ASSERT_TRUE(info.setText(SummaryProperty::RevisionNumber, u"draft"));
    info.stampForSave();
    EXPECT_EQ(summaryText(info, SummaryProperty::RevisionNumber), CString(u"1"));
}

TEST(SummaryInfoTest, StorageRoundTripKeepsTitleAndComments)
{
    IStorage* storage = createMemoryDocfile();
    ASSERT_NE(storage, nullptr);
    CSSummaryInfo info;
    ASSERT_TRUE(info.setTitle(u"Caf\u00e9 sales"));
    ASSERT_TRUE(info.setComments(u"Line one\r\nline two"));
    ASSERT_EQ(info.storeToStorage(storage), S_OK);

    CSSummaryInfo loaded;
    // The old title makes sure that loading replaces what the object held before, since a load
    // that left it alone would still read back a title.
    ASSERT_TRUE(loaded.setTitle(u"stale"));
    ASSERT_TRUE(loaded.loadFromStorage(storage));
    CString title;
    CString comments;
    EXPECT_TRUE(loaded.getTitle(title));
    EXPECT_TRUE(loaded.getComments(comments));
    EXPECT_EQ(title, CString(u"Caf\u00e9 sales"));
    EXPECT_EQ(comments, CString(u"Line one\r\nline two"));
    storage->Release();
}

// Texts read back as stored: a wide one whole, whatever the code page; an
// 8-bit one through the code page the set names.
TEST(SummaryInfoTest, WideAndEightBitTextsReadBackThroughTheStorage)
{
    struct Case {
        const char* what;
        uint32_t identifier;
        bool wide;
        const char16_t* text;
    };
    const Case cases[] = {
        {"a wide title beyond the code page", SummaryProperty::Title, true, u"Ana \u0141\u00f3d\u017a \u4e2d"},
        {"a wide empty subject", SummaryProperty::Subject, true, u""},
        {"an 8-bit author", SummaryProperty::Author, false, u"Caf\u00e9"},
        {"a wide text over an 8-bit one", SummaryProperty::Keywords, true, u"orders; \u20ac"},
    };
    IStorage* storage = createMemoryDocfile();
    ASSERT_NE(storage, nullptr);
    CSSummaryInfo info;
    // Gives the keywords an earlier value, so the wide text in the table below has something to
    // replace under the same identifier.
    ASSERT_TRUE(info.setText(SummaryProperty::Keywords, u"old"));
    for (const Case& c : cases)
        ASSERT_TRUE(c.wide ? info.setWideText(c.identifier, c.text) : info.setText(c.identifier, c.text)) << c.what;
    ASSERT_EQ(info.storeToStorage(storage), S_OK);
    CSSummaryInfo loaded;
    ASSERT_TRUE(loaded.loadFromStorage(storage));
    for (const Case& c : cases) {
        CString text(u"stale");
        EXPECT_TRUE(loaded.getText(c.identifier, text)) << c.what;
        EXPECT_EQ(text, CString(c.text)) << c.what;
    }
    CString missing(u"stale");
    // For an identifier that was never set, getText returns false and also empties the output, so
    // callers don't keep an old text by mistake.
    EXPECT_FALSE(loaded.getText(SummaryProperty::AppName + 7, missing));
    EXPECT_EQ(missing, CString());
    storage->Release();
}

TEST(SummaryInfoTest, LoadFailsWithoutAUsableStream)
{
    IStorage* storage = createMemoryDocfile();
    ASSERT_NE(storage, nullptr);
    CSSummaryInfo info;
    // A new storage has no summary stream yet, and loading reports that as false.
    EXPECT_FALSE(info.loadFromStorage(storage));

    // A readable set without the summary-information section.
    CSPropertySet other;
    ASSERT_NE(other.addSection({7, 7, 7, {}}), nullptr);
    IStream* stream = nullptr;
    ASSERT_EQ(storage->CreateStream(CSSummaryInfo::StreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                  0, 0, &stream),
        S_OK);
    ASSERT_TRUE(other.writeTo(stream));
    // The stream was created for exclusive use and must be closed before loadFromStorage can open
    // it. The same holds for the damaged stream below, which takes the place of this one under the
    // same name.
    stream->Release();
    EXPECT_FALSE(info.loadFromStorage(storage));

    // A damaged stream.
    ASSERT_EQ(storage->CreateStream(CSSummaryInfo::StreamName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                  0, 0, &stream),
        S_OK);
    // Six bytes are fewer than the header of a property set needs, so reading has to stop on a
    // short stream.
    const uint8_t garbage[] = {0xFE, 0xFF, 0, 0, 1, 2};
    ULONG written = 0;
    ASSERT_EQ(stream->Write(garbage, sizeof garbage, &written), S_OK);
    stream->Release();
    EXPECT_FALSE(info.loadFromStorage(storage));
    EXPECT_FALSE(info.loadFromStorage(nullptr));
    storage->Release();
}

TEST(SummaryInfoTest, OlefileReadsTheSameMetadata)
{
    if (!pythonHasOlefile())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    SummaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const auto file = folder.path() / "summary.lum";

    TestModule module(u"Lumora Designer");
    FixedClock clock(Moment);
    CSSummaryInfo info;
    ASSERT_TRUE(info.startNewDocument());
    ASSERT_TRUE(info.setTitle(u"Caf\u00e9 report"));
    ASSERT_TRUE(info.setText(SummaryProperty::Subject, u"Sales"));
    ASSERT_TRUE(info.setText(SummaryProperty::Author, u"Ann Lee"));
    ASSERT_TRUE(info.setText(SummaryProperty::Keywords, u"sales; q1"));
    ASSERT_TRUE(info.setComments(u"Totals \u20ac"));
    ASSERT_TRUE(info.setText(SummaryProperty::Template, u"Standard"));
    ASSERT_TRUE(info.setText(SummaryProperty::RevisionNumber, u"6"));
    ASSERT_TRUE(info.setCount(SummaryProperty::PageCount, 3));
    ASSERT_TRUE(info.setCount(SummaryProperty::WordCount, 420));
    ASSERT_TRUE(info.setCount(SummaryProperty::CharCount, 2345));
    // Saving a day later separates the two times in the expected metadata: creation keeps 5 March
    // and the last save shows 6 March. The same stamp raises the revision from "6" to "7" and
    // fills in the current user.
    clock.set({2024, 3, 6, 8, 0, 5});
    info.stampForSave();

    IStorage* storage = createDocfile(file);
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(info.storeToStorage(storage), S_OK);
    // Releasing the storage closes the file, so its contents are complete before olefile opens it.
    storage->Release();

    const std::map<std::string, std::string> expected = {
        {"title", "Caf\u00e9 report"},
        {"subject", "Sales"},
        {"author", "Ann Lee"},
        {"keywords", "sales; q1"},
        {"comments", "Totals \u20ac"},
        {"template", "Standard"},
        {"last_saved_by", ToUtf8(CurrentUserName())},
        {"revision_number", "7"},
        {"create_time", "2024-03-05 10:20:30"},
        {"last_saved_time", "2024-03-06 08:00:05"},
        {"num_pages", "3"},
        {"num_words", "420"},
        {"num_chars", "2345"},
        {"creating_application", "Lumora Designer"},
        {"codepage", "1252"},
    };
    // The maps are compared whole, so an "unparsed" entry from a Python error fails the test just
    // as a wrong value does.
    EXPECT_EQ(olefileMetadata(file), expected);
}

// storeToStorage must hand back the exact code of the failed write, not a general failure, so a
// caller can tell a full medium from denied access.
TEST(SummaryInfoTest, AFailedStoreGivesTheResultOfTheWrite)
{
    for (HRESULT failure : {STG_E_MEDIUMFULL, STG_E_ACCESSDENIED, STG_E_WRITEFAULT}) {
        SCOPED_TRACE(static_cast<unsigned>(failure));
        ILockBytes* memory = nullptr;
        ASSERT_TRUE(SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &memory)));
        auto* bytes = new FillingLockBytes(memory);
        IStorage* storage = nullptr;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
            S_OK);
        // The failure is switched on only after the storage exists, because creating it writes to
        // the same byte array. Once it is switched off again, the same storage must accept a
        // complete store.
        bytes->failure = failure;
        CSSummaryInfo info;
        ASSERT_TRUE(info.setTitle(u"Sales"));
        EXPECT_EQ(info.storeToStorage(storage), failure);
        bytes->failure = S_OK;
        EXPECT_EQ(info.storeToStorage(storage), S_OK);
        storage->Release();
        // The test keeps its own reference until the end, since it still changes the failure field
        // while the storage is using the array.
        bytes->Release();
    }
}
