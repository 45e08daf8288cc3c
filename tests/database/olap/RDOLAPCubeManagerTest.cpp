// The cube informations of a report over the OLAP stand-in: equivalence of
// connection texts, server kinds, records 104 to 106, the clipboard and
// legacy forms, connecting under the logon setting and the report's rules,
// and that no password is ever stored.
#include "database/olap/OlapConnectionCipher.h"
#include "database/olap/OlapCubeServices.h"
#include "database/olap/OlapQueryEngineRows.h"
#include "database/queryfiles/QueryFileLocations.h"
#include "engines/olap/IOlapConnection.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/codecs/PasswordScrambler.h"
#include "platform/registry/Registry.h"
#include "platform/user/MessageBox.h"
#include "report/olap/OlapConnectionEquivalence.h"
#include "report/olap/OlapHelpSupplier.h"
#include "foundation/module/PEApp.h"
#include "platform/mfc/app/CWinApp.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "foundation/records/DocumentKey.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/IndependentReportBody.h"
#include "tests/support/MissingTool.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using reporttest::Bytes;

// The u literal in front gives its encoding to the narrow macro text joined to it, so the whole
// path becomes a UTF-16 literal.
const CString SampleCube(u"" LUMORA_SAMPLE_CUBES "/sales.xml");
const CString SampleDatabase(u"" LUMORA_SAMPLE_DATABASE);

// The slash itself is cut off: /data/sales.xml gives /data.
CString folderOf(const CString& path) { return path.Left(path.ReverseFind(u'/')); }

// The extra text is appended as it stands, so it has to bring its own leading semicolon, as in
// ";USER=ann;PWD=Secret1".
CString sampleText(const CString& extra = CString())
{
    return CString(u"Provider=LMOLAP;DATASOURCE=") + SampleCube + u";DATABASE=" + SampleDatabase + u";CUBE=Sales" +
        extra;
}

CString scrambled(const CString& plain)
{
    CString text;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_EQ(ScramblePasswordText(plain, text), 0u);
    return text;
}

// The older, unmarked scrambler form of `plain`, made by hand: each byte
// with table byte 64 + i mod 64.
CString olderForm(const CString& plain)
{
    const PasswordScrambleSettings settings = PasswordScrambleSettings::current();
    std::vector<uint8_t> bytes;
    for (const char16_t unit : plain.view()) {
        // Each UTF-16 unit is split with its low byte first, whatever the byte order of the
        // machine.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= settings.table[64 + i % 64];
    // The encoding needs four characters for every three bytes; the rest is spare room. For 80
    // bytes this reserves 8 + 4 * 27 = 116 characters.
    std::string out(8 + 4 * (bytes.size() / 3 + 1), '\0');
    // The size goes in as the room available and comes back as the length written, to which the
    // text is then cut.
    auto size = static_cast<uint32_t>(out.size());
    EXPECT_TRUE(EncodeScrambledText(bytes.data(), static_cast<uint32_t>(bytes.size()), out.data(), size, settings));
    out.resize(size);
    return CString::FromUtf8(out);
}

// With LUMORA_WRITE_OLAP_CUBE_SEEDS naming a folder, the inputs of the
// cube manager's fuzz target: the first byte chooses the reader.
void writeSeed(const char* name, uint8_t mode, const uint8_t* data, size_t size)
{
    const char* folder = std::getenv("LUMORA_WRITE_OLAP_CUBE_SEEDS");
    if (!folder)
        return;
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    // The mode is shifted left by one, so mode 3 is written as byte 6 and the lowest bit stays 0.
    // The tests use 0 for version 10 records, 1 for the records before them, 2 for the clipboard
    // form and 3 for the legacy form.
    const auto first = static_cast<char>(mode << 1);
    out.write(&first, 1);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void writeSeed(const char* name, uint8_t mode, const Bytes& bytes) { writeSeed(name, mode, bytes.data(), bytes.size()); }

void writeSeed(const char* name, uint8_t mode, reporttest::LegacyBytes& legacy)
{
    writeSeed(name, mode, legacy.file().data(), legacy.file().getLength());
}

// A null text becomes "<null>", so a comparison can tell an absent text from an empty one. The
// length comes from the BSTR itself and not from a search for a terminating zero.
std::u16string cubeText(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(u"<null>"); }

// Installs the SQLite and OLAP services for each test and replaces the connection dialog with a
// scripted one. The helpers listed, write and read take a cube information from plain text to
// stored records and back.
class CubeManagerTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        InstallSqliteQueryEngine();
        InstallOlapQueryEngineRows();
        InstallOlapCubeServices();
        // Cube files named by a loaded report are opened only from the data folders, so the
        // folders of the sample files have to be among them.
        QueryFileLocations::setExtraDataFolders({folderOf(SampleCube), folderOf(SampleDatabase)});
        // The sink outlives a single test, and one test counts the messages shown, so it has to
        // start empty.
        GetHeadlessMessageSink().clear();
        // Each call counts as one dialog shown. An empty m_dialogAnswer plays a user who cancels;
        // any other text is what the user entered.
        SetOlapConnectionDialogHost([this](std::u16string& text) {
            ++m_dialogs;
            if (m_dialogAnswer.IsEmpty())
                return false;
            text = std::u16string(m_dialogAnswer.view());
            return true;
        });
    }
    void TearDown() override
    {
        // The dialog host captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        SetOlapConnectionDialogHost(nullptr);
        QueryFileLocations::setExtraDataFolders({});
        ReportTest::TearDown();
    }
    static void setOption(const char16_t* name, const char16_t* value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Orvanta\\10.5\\Lumora Reports\\DatabaseOptions\\", 0,
                      nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        // A REG_SZ value is sized in bytes and includes its terminating zero: "no" takes (2 + 1) *
        // 2 = 6 bytes.
        const auto bytes = static_cast<DWORD>((std::char_traits<char16_t>::length(value) + 1) * sizeof(char16_t));
        ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // A listed information with the given plain connection text.
    RDOlapCubeInfo* listed(RDOLAPCubeManager& manager, const CString& plain, const OLECHAR* serverType = u"LMOLAP",
        const OLECHAR* database = u"Sales")
    {
        const CString stored = scrambled(plain);
        RDOlapCubeInfo* info = nullptr;
        // If the manager already lists an equivalent cube, findOrCreate returns that one, so two
        // calls with equivalent texts give the same pointer. The information belongs to the
        // manager's list, and a pointer to an unused one must not be used after a store or a
        // prune.
        EXPECT_TRUE(manager.findOrCreate(nullptr, nullptr,
            {serverType, nullptr, u"lmdb_olap.dll", u"local", database, stored.GetString(), nullptr}, info));
        return info;
    }
    // Storing also prunes the manager it is called on, so cubes without a use are gone from memory
    // afterwards and not only from the bytes.
    Bytes write(RDOLAPCubeManager& manager)
    {
        return reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
            const uint32_t status = manager.storeRecord(archive);
            // The sentinel behind the records lets read notice when a reader stops too early or
            // runs too far. It is written only if storing succeeded.
            return status ? status : reporttest::writeSentinel(archive);
        });
    }
    RDOLAPCubeManager* read(const Bytes& bytes, bool version10 = true)
    {
        // The document's version decides the form in which record 106 is read: version 10 has a
        // connection state as an eighth string, version 9 ends after the seventh. It has to be set
        // before the reader runs.
        report.document->setVersion(version10 ? 10 : 9, 0, 0);
        auto archive = reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
        // The caller owns the manager that is returned; the tests put it straight into a
        // unique_ptr.
        RDOLAPCubeManager* manager = nullptr;
        EXPECT_EQ(RDOLAPCubeManager::readFromArchive(*archive, manager), 0u);
        reporttest::expectSentinel(*archive);
        return manager;
    }

    reporttest::TestReport report;
    int m_dialogs = 0;
    CString m_dialogAnswer;
};

TEST_F(CubeManagerTest, ConnectionTextEquivalence)
{
    struct Case {
        const char16_t* first;
        const char16_t* second;
        bool equivalent;
    };
    // The pairs fix these rules: the first part must match exactly, while the parts after it may
    // come in any order and ignore case in names and values. User names and passwords do not
    // count. A suffix after # must be on both sides and match in case, and a semicolon inside
    // quotes does not split a part.
    const Case cases[] = {
        {u"P=x;A=1;B=2", u"P=x;B=2;A=1", true},
        {u"P=x;A=Sales", u"P=x;a=SALES", true},
        {u"P=x;A=1;USR=ann;PWD=a", u"P=x;A=1;USER=bob;PASSWORD=b;PASSWD=c", true},
        {u"P=x;A=1", u"P=X;A=1", false},
        {u"P=x;A=1#Sales", u"P=x;A=1#Sales", true},
        {u"P=x;A=1#Sales", u"P=x;A=1#sales", false},
        {u"P=x;A=1#Sales", u"P=x;A=1", false},
        {u"P=x;A=1", u"P=x;A=1;B=2", false},
        {u"P=x;A=1;B=2", u"P=x;A=1", false},
        {u"P=x;A=\"1;2\"", u"P=x;A=\"1;2\"", true},
        {u"P=x;A=1", u"P=x;A=2", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AreOlapConnectionTextsEquivalent(c.first, c.second), c.equivalent)
            << CString(c.first).ToUtf8() << " / " << CString(c.second).ToUtf8();
        // The same pairs are run through whole cube informations, which hold their texts
        // scrambled. The driver names differ in case here, so this also shows that the driver is
        // compared without regard to case.
        RDOLAPCubeManager manager;
        RDOlapCubeInfo* one = listed(manager, c.first);
        RDOlapCubeInfo other(&manager);
        const CString stored = scrambled(c.second);
        ASSERT_TRUE(other.init(nullptr, nullptr,
            {u"LMOLAP", nullptr, u"LMDB_OLAP.DLL", u"local", u"Sales", stored.GetString(), nullptr}));
        EXPECT_EQ(one->isEquivalentTo(other), c.equivalent) << CString(c.first).ToUtf8();
    }
}

TEST_F(CubeManagerTest, OtherTextsMustBeEqual)
{
    RDOLAPCubeManager manager;
    RDOlapCubeInfo* one = listed(manager, u"P=x;A=1");
    RDOlapCubeInfo other(&manager);
    const CString stored = scrambled(u"P=x;A=1");
    // Only the case of the fourth text differs from the listed cube. Unlike the driver name, it is
    // compared exactly.
    ASSERT_TRUE(other.init(nullptr, nullptr, {u"LMOLAP", nullptr, u"lmdb_olap.dll", u"LOCAL", u"Sales", stored.GetString(), nullptr}));
    EXPECT_FALSE(one->isEquivalentTo(other));
    ASSERT_TRUE(other.init(nullptr, nullptr, {u"LMOLAP", u"", u"lmdb_olap.dll", u"local", u"Sales", stored.GetString(), nullptr}));
    EXPECT_FALSE(one->isEquivalentTo(other)) << "an empty text is not an absent one";
}

TEST_F(CubeManagerTest, ServerKinds)
{
    struct Case {
        const char16_t* serverType;
        const char16_t* plain;
        bool oleDb, oleDb8, essbase, essbaseLong, sap;
    };
    // Some kinds follow from the server type alone and others need the connection text too: the
    // same server type counts as OLE DB with one text and not with another. The long Essbase form
    // starts at 21 characters and the short one ends at 19, so a name of exactly 20 is neither.
    const Case cases[] = {
        {u"OLE DB", u"P=x", true, false, false, false, false},
        {u"OLE DB 8", u"P=x", true, true, false, false, false},
        {u"8 OLEDB for OLAP", u"P=x", true, false, false, false, false},
        {u"Delvaro Info Cube", u"vx_oledb;provider=\"MSOLAP\"", true, false, false, false, false},
        {u"Delvaro Info Cube", u"vx_oledb;provider=other", false, false, false, false, false},
        {u"Delvaro Info Cube", u"occa:odbo:x", true, false, false, false, false},
        {u"Hyperion Essbase", u"P=x", false, false, true, false, false},
        {u"Hyperion Essbase 12", u"P=x", false, false, true, false, false},    // 19 characters
        {u"Hyperion Essbase 123", u"P=x", false, false, false, false, false},  // exactly 20
        {u"Hyperion Essbase 1234", u"P=x", false, false, false, true, false}, // 21
        {u"SAP", u"occa:sap:host", false, false, false, false, true},
        {u"SAP", u"occa:SAP:host", false, false, false, false, false},
        {u"SAP", u"one:colon", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets a manager of its own, so findOrCreate cannot return the information of an
        // earlier case.
        RDOLAPCubeManager manager;
        RDOlapCubeInfo* info = listed(manager, c.plain, c.serverType);
        const std::string name = CString(c.serverType).ToUtf8() + " " + CString(c.plain).ToUtf8();
        EXPECT_EQ(info->isOleDbForOlap(), c.oleDb) << name;
        EXPECT_EQ(info->isOleDbForOlap8(), c.oleDb8) << name;
        EXPECT_EQ(info->isEssbaseServer(), c.essbase) << name;
        EXPECT_EQ(info->isEssbaseServerLong(), c.essbaseLong) << name;
        EXPECT_EQ(info->isSapConnection(), c.sap) << name;
    }
}

TEST_F(CubeManagerTest, RecordsRoundTripWithOnlyTheUsedCubes)
{
    RDOLAPCubeManager manager;
    RDOlapCubeInfo* unused = listed(manager, u"P=x;CUBE=Unused");
    RDOlapCubeInfo* used = listed(manager, u"P=x;CUBE=Used;PWD=secret", u"OLE DB");
    listed(manager, u"P=x;CUBE=Other");
    // A new information already has a use count of 1 for its place in the list, so this raises it
    // to 2. Only counts above 1 survive a store.
    used->addUse();
    // The credentials are set on purpose, so that the checks after loading have something to miss.
    ASSERT_TRUE(used->setCredentials(u"ann", u"secret"));
    EXPECT_EQ(unused->getUseCount(), 1);
    const Bytes bytes = write(manager);
    writeSeed("records", 0, bytes);
    ASSERT_EQ(manager.getCubes().getSize(), 1) << "pruned on store";
    std::unique_ptr<RDOLAPCubeManager> loaded(read(bytes));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->getCubes().getSize(), 1);
    const RDOlapCubeInfo* info = loaded->getCubes().getInfo(0);
    // Uses are not stored: the count of 2 comes back as 1, and whoever uses the cube after loading
    // has to add its own.
    EXPECT_EQ(info->getUseCount(), 1);
    EXPECT_EQ(cubeText(info->getText(RDOlapCubeInfo::ServerType)), u"OLE DB");
    EXPECT_EQ(cubeText(info->getText(RDOlapCubeInfo::ExtraText)), u"") << "an absent text is stored empty";
    EXPECT_EQ(cubeText(info->getText(RDOlapCubeInfo::DriverName)), u"lmdb_olap.dll");
    EXPECT_EQ(cubeText(info->getText(RDOlapCubeInfo::DatabaseName)), u"Sales");
    EXPECT_EQ(cubeText(info->getText(RDOlapCubeInfo::UserName)), u"<null>") << "user names are never stored";
    // The password was part of the text given to listed and is cut out on the way to the archive,
    // while the other parts keep their order.
    EXPECT_EQ(info->getPlainConnectionString(), CString(u"P=x;CUBE=Used"));
    EXPECT_EQ(cubeText(info->getConnectionState()), u"") << "the empty state of an unconnected cube";
    // Reading marks the information as named by a report, and this mark brings the checks on
    // servers and files into play when it connects.
    EXPECT_TRUE(info->isNamedByReport());
}

TEST_F(CubeManagerTest, StoredRecordsHoldNoPassword)
{
    // The credentials reach the information only through the dialog. The logon setting must be
    // "no", because otherwise connect would try the listed text first and the dialog would not be
    // shown.
    m_dialogAnswer = sampleText(u";USER=ann;PWD=Secret1");
    setOption(u"AlwaysAttemptOlapLogon", u"no");
    RDOLAPCubeManager manager;
    RDOlapCubeInfo* info = listed(manager, sampleText());
    info->addUse();
    ComPtr<IUnknown> connection;
    ASSERT_EQ(info->connect(connection.out()), 0u);
    ASSERT_TRUE(connection);
    EXPECT_EQ(m_dialogs, 1);
    const Bytes bytes = write(manager);
    // Every string of record 106, deciphered where it is a connection text.
    auto archive = reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
    // The version goes into findRecord with the value the record was written with, and the call
    // may change it.
    uint16_t version = 0x700;
    uint32_t length = 0;
    ASSERT_EQ(archive->findRecord(RDOlapCubeInfo::RecordTag, version, 0xFFFE, length), 0u);
    int strings = 0;
    while (archive->bytesLeftInRecord() > 0) {
        CString text;
        ASSERT_EQ(archive->readString(text), 0u);
        CString plain;
        // A leading z marks a scrambled connection text. Such a text has to be reversed before the
        // search, or a password inside it would go unseen.
        if (!text.IsEmpty() && text.GetString()[0] == u'z') {
            ASSERT_EQ(UnscramblePasswordText(text, plain), 0u);
        }
        for (const CString& seen : {text, plain}) {
            EXPECT_EQ(seen.Find(u"Secret1"), -1) << seen.ToUtf8();
            EXPECT_EQ(seen.Find(u"ann"), -1) << seen.ToUtf8();
        }
        ++strings;
    }
    // Six descriptive texts, the connection text and the connection state. The count also proves
    // that the loop has looked at the whole record and not stopped early.
    EXPECT_EQ(strings, 8);
    // The search over the raw bytes also covers what lies outside record 106.
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_EQ(raw.find("Secret1"), std::string::npos);
    EXPECT_EQ(info->getPlainConnectionString().Find(u"Secret1"), -1) << "nor in memory";
}

TEST_F(CubeManagerTest, OldUriTextsDropTheirCredentials)
{
    const CString plain(u"Provider=OCCA;DATASOURCE=srv;CUBE=Sales");
    // The outer text carries the credentials beside the quoted URI, and the real connection text
    // is inside it in the older scrambled form.
    const CString uri = CString(u"URI=\"") + olderForm(plain) + u"\";USR=\"ann\";PWD=\"pw\"";
    // The records are written by hand because storeRecord writes only the current form. Each step
    // runs only while status is 0, so the first failure is the one returned.
    const Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(104, 0x700, 1);
        // Record 104 carries the number of cubes, then comes one record 106 for each cube, and
        // record 105 closes the group.
        status = status ? status : archive.writeWord(2);
        status = status ? status : archive.endRecord();
        for (const CString& text : {uri, olderForm(plain)}) {
            status = status ? status : archive.beginRecord(106, 0x700, 2);
            // The six descriptive texts come before the connection text. No state follows, because
            // these records are read as version 9.
            for (const char16_t* item : {u"OLE DB", u"", u"QDMOLAP.DLL", u"srv", u"SalesDB", u"ann"})
                status = status ? status : archive.writeString(item);
            status = status ? status : archive.writeString(text.GetString());
            status = status ? status : archive.endRecord();
        }
        status = status ? status : archive.beginRecord(105, 0x700, 0);
        status = status ? status : archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
    writeSeed("uri-records", 1, bytes);
    std::unique_ptr<RDOLAPCubeManager> loaded(read(bytes, false));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->getCubes().getSize(), 2);
    // Taking the connection text out of the URI also appends the record's database name after a #,
    // so SalesDB comes from the fifth string and not from the URI.
    EXPECT_EQ(loaded->getCubes().getInfo(0)->getPlainConnectionString(), plain + u"#SalesDB");
    EXPECT_EQ(loaded->getCubes().getInfo(1)->getPlainConnectionString(), plain) << "no URI: only reversed";
    EXPECT_EQ(cubeText(loaded->getCubes().getInfo(0)->getText(RDOlapCubeInfo::UserName)), u"<null>");
    // The loaded information holds its text in the current marked form, whatever form the record
    // had.
    EXPECT_EQ(cubeText(loaded->getCubes().getInfo(0)->getText(RDOlapCubeInfo::ConnectionString)).front(), u'z');
}

TEST_F(CubeManagerTest, VersionTenTextsAreReencoded)
{
    // Only the scrambled text carries a password, while the enciphered one is made without it.
    // Both have to end up as the same plain text.
    const CString plain(u"Provider=LMOLAP;CUBE=Sales;PWD=pw");
    CString enciphered;
    ASSERT_EQ(EncipherOlapConnectionString(u"Provider=LMOLAP;CUBE=Sales", enciphered, OlapFormFeedbackCipher), 0u);
    const Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(104, 0x700, 1);
        status = status ? status : archive.writeWord(2);
        status = status ? status : archive.endRecord();
        // One cube is stored for each of the two encodings, so a single archive takes both paths
        // through the reader.
        for (const CString& text : {enciphered, scrambled(plain)}) {
            status = status ? status : archive.beginRecord(106, 0x700, 2);
            for (const char16_t* item : {u"LMOLAP", u"", u"lmdb_olap.dll", u"", u"Sales", u""})
                status = status ? status : archive.writeString(item);
            status = status ? status : archive.writeString(text.GetString());
            status = status ? status : archive.writeString(u"state");
            status = status ? status : archive.endRecord();
        }
        status = status ? status : archive.beginRecord(105, 0x700, 0);
        status = status ? status : archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
    writeSeed("version10-records", 0, bytes);
    std::unique_ptr<RDOLAPCubeManager> loaded(read(bytes));
    ASSERT_TRUE(loaded);
    for (int32_t index = 0; index < 2; ++index) {
        const RDOlapCubeInfo* info = loaded->getCubes().getInfo(index);
        // After loading, nothing tells the two encodings apart: both texts have the marked form,
        // and the password is gone from the second.
        EXPECT_EQ(cubeText(info->getText(RDOlapCubeInfo::ConnectionString)).front(), u'z');
        EXPECT_EQ(info->getPlainConnectionString(), CString(u"Provider=LMOLAP;CUBE=Sales"));
        EXPECT_EQ(cubeText(info->getConnectionState()), u"state");
    }
}

TEST_F(CubeManagerTest, ClipboardFormMergesWithAnEquivalentCube)
{
    RDOLAPCubeManager source;
    RDOlapCubeInfo* info = listed(source, u"P=x;CUBE=Sales;B=2");
    // The layout is written once and then read twice below, into a manager that has an equivalent
    // cube and into an empty one.
    reporttest::LegacyBytes clip([&](CSArchive& archive) { return info->writeLayout(archive); });
    writeSeed("clipboard", 2, clip);
    RDOLAPCubeManager target;
    // This text differs from the copied one in order, case and password, and none of these
    // prevents a match.
    RDOlapCubeInfo* existing = listed(target, u"P=x;b=2;CUBE=SALES;PWD=x");
    RDOlapCubeInfo* pasted = nullptr;
    EXPECT_EQ(clip.read([&](CSArchive& archive) { return target.readFromClipboard(archive, pasted); }), 0u);
    // The paste gives back the cube already listed and adds nothing, so its text stays the one the
    // target had.
    EXPECT_EQ(pasted, existing);
    EXPECT_EQ(target.getCubes().getSize(), 1);
    RDOLAPCubeManager empty;
    EXPECT_EQ(clip.read([&](CSArchive& archive) { return empty.readFromClipboard(archive, pasted); }), 0u);
    ASSERT_EQ(empty.getCubes().getSize(), 1);
    EXPECT_EQ(pasted->getPlainConnectionString(), CString(u"P=x;CUBE=Sales;B=2"));
    // A pasted cube starts with the list's own count of 1. Without a further addUse it would be
    // pruned at the next store.
    EXPECT_EQ(pasted->getUseCount(), 1);
}

TEST_F(CubeManagerTest, LegacyFormRenamesDriversAndStripsCredentials)
{
    reporttest::LegacyBytes legacy([](CSArchive& archive) {
        // The legacy form starts with a version word and an object reference, which is null here.
        // Seven strings follow, with the connection text last and in plain form.
        uint32_t status = archive.writeWordSafe(uint16_t{0x500});
        status = status ? status : archive.writeObjectSafe(nullptr);
        for (const char16_t* text : {u"OLE DB", u"", u"qdmkorve.dll", u"srv", u"Sales", u"ann",
                 u"Provider=MSOLAP;USER=ann;PASSWORD=pw;CUBE=Sales"})
            status = status ? status : archive.writeStringSafe(text);
        return status;
    });
    writeSeed("legacy", 3, legacy);
    // This information belongs to no manager; reading the legacy form does not need one.
    RDOlapCubeInfo info;
    EXPECT_EQ(legacy.read([&](CSArchive& archive) { return info.serialize(archive); }), 0u);
    // The old driver name is replaced while reading, so the rest of the program meets only the new
    // one.
    EXPECT_EQ(cubeText(info.getText(RDOlapCubeInfo::DriverName)), u"QDMOLAP.DLL");
    EXPECT_EQ(info.getPlainConnectionString(), CString(u"Provider=MSOLAP;CUBE=Sales"));
    EXPECT_EQ(cubeText(info.getText(RDOlapCubeInfo::UserName)), u"<null>");
}

TEST_F(CubeManagerTest, MissingLogonSettingConnectsFirst)
{
    RDOLAPCubeManager manager;
    RDOlapCubeInfo* info = listed(manager, sampleText());
    ComPtr<IUnknown> connection;
    // No logon setting is written in this test. The default is to try the connection text first,
    // and the dialog count of 0 below proves it.
    ASSERT_EQ(info->connect(connection.out()), 0u);
    ASSERT_TRUE(connection);
    EXPECT_EQ(m_dialogs, 0);
    ComPtr<IUnknown> cube;
    info->getCube(cube.out());
    EXPECT_TRUE(ComPtr<IOlapCube>::query(cube.get(), IID_IOlapCube));
    EXPECT_EQ(info->testConnection(), 0u) << "a query view over the held connection";
    // A second connect hands out the connection already held instead of opening another.
    ComPtr<IUnknown> again;
    EXPECT_EQ(info->connect(again.out()), 0u);
    EXPECT_EQ(again.get(), connection.get());
}

TEST_F(CubeManagerTest, LogonSettingNoAsksTheHost)
{
    // The three spellings show that the setting's value is read without regard to case.
    for (const char16_t* value : {u"no", u"NO", u"No"}) {
        setOption(u"AlwaysAttemptOlapLogon", value);
        // The counter belongs to the fixture and has to be reset for each round, or the check for
        // exactly one dialog would fail in the second.
        m_dialogs = 0;
        RDOLAPCubeManager manager;
        RDOlapCubeInfo* info = listed(manager, sampleText());
        ComPtr<IUnknown> connection;
        // m_dialogAnswer is empty in this test, so the scripted host cancels.
        EXPECT_EQ(info->connect(connection.out()), Status::UserCancelled) << "a cancel is no success";
        EXPECT_FALSE(connection);
        EXPECT_FALSE(info->getConnection());
        EXPECT_EQ(m_dialogs, 1);
        EXPECT_EQ(info->testConnection(), 31794u) << "no password and no logon attempt";
        // The failed test leaves an error behind, which must not reach the next round.
        ClearCurrentError();
    }
    setOption(u"AlwaysAttemptOlapLogon", u"yes");
    RDOLAPCubeManager manager;
    ComPtr<IUnknown> connection;
    EXPECT_EQ(listed(manager, sampleText())->connect(connection.out()), 0u);
    EXPECT_TRUE(connection);
}

TEST_F(CubeManagerTest, AFailedOpenFallsBackToTheDialog)
{
    RDOLAPCubeManager manager;
    // The path does not exist, so the first attempt fails. This information was made in memory and
    // not read from a report, so the failure leads to the dialog and not to a refusal.
    RDOlapCubeInfo* info = listed(manager, u"Provider=LMOLAP;DATASOURCE=/nowhere/cube.xml;DATABASE=x;CUBE=Sales");
    m_dialogAnswer = sampleText();
    ComPtr<IUnknown> connection;
    ASSERT_EQ(info->connect(connection.out()), 0u);
    EXPECT_TRUE(connection);
    EXPECT_EQ(m_dialogs, 1);
    // The text entered in the dialog replaces the failing one, so later connects start from the
    // text that worked.
    EXPECT_EQ(info->getPlainConnectionString(), sampleText());
}

TEST_F(CubeManagerTest, ServersAReportNamesNeedTheAllowListOrTheHost)
{
    const CString plain(u"Provider=LMOLAP;SERVER=olap.example;CUBE=Sales");
    // The lambda lets the writing manager go out of scope, so only the bytes are carried on.
    // Reading them back is what marks the cube as named by a report.
    const Bytes bytes = [&] {
        RDOLAPCubeManager manager;
        listed(manager, plain)->addUse();
        return write(manager);
    }();
    std::unique_ptr<RDOLAPCubeManager> loaded(read(bytes));
    RDOlapCubeInfo* info = loaded->getCubes().getInfo(0);
    ComPtr<IUnknown> connection;
    // Headless: the host answers No, and nothing is reached.
    EXPECT_EQ(info->connect(connection.out()), Status::UserCancelled);
    // The status is UserCancelled in each step of this test, so it is the dialog count that tells
    // a refused server from one that was tried. A count of 0 means the connection was not even
    // attempted.
    EXPECT_EQ(m_dialogs, 0);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_NE(GetHeadlessMessageSink().shown()[0].text.find(u"olap.example"), std::u16string::npos);
    // testConnection is held to the same question as connect and offers no way round it.
    EXPECT_EQ(info->testConnection(), Status::UserCancelled);
    // Allow-listed: reached (the stand-in has no servers, so the open fails
    // and the dialog is offered).
    setOption(u"OlapAllowedServers", u"other; OLAP.example");
    // The list is split at semicolons, and the entry matches although it follows a space and
    // differs in case from the server's name.
    EXPECT_EQ(info->connect(connection.out()), Status::UserCancelled);
    EXPECT_EQ(m_dialogs, 1);
    // A host that confirms.
    struct Yes final : IHostMessageSink {
        int showMessageBox(const MessageBoxRequest&) override { return IDYES; }
    } yes;
    setOption(u"OlapAllowedServers", u"");
    // The sink is a local object, so the previous one has to be put back before the test ends.
    IHostMessageSink* previous = SetHostMessageSink(&yes);
    EXPECT_EQ(info->connect(connection.out()), Status::UserCancelled);
    SetHostMessageSink(previous);
    // The count rises from 1 to 2: with the host's Yes, the connection was tried and the dialog
    // offered again.
    EXPECT_EQ(m_dialogs, 2);
    ClearCurrentError();
}

TEST_F(CubeManagerTest, CubeFilesAReportNamesFollowTheDataFolders)
{
    const Bytes bytes = [&] {
        RDOLAPCubeManager manager;
        // The first cube names a file outside the data folders, the second the sample file, whose
        // folder SetUp has added.
        listed(manager, u"Provider=LMOLAP;DATASOURCE=/etc/passwd;DATABASE=x;CUBE=Sales")->addUse();
        listed(manager, sampleText())->addUse();
        return write(manager);
    }();
    std::unique_ptr<RDOLAPCubeManager> loaded(read(bytes));
    ASSERT_EQ(loaded->getCubes().getSize(), 2);
    ComPtr<IUnknown> connection;
    // The refusal has a status of its own and does not fall back to the dialog.
    EXPECT_EQ(loaded->getCubes().getInfo(0)->connect(connection.out()), 31880u);
    EXPECT_FALSE(connection);
    ClearCurrentError();
    // The second cube comes from the same report and connects, so it is the folder that decides
    // and not the mark alone.
    EXPECT_EQ(loaded->getCubes().getInfo(1)->connect(connection.out()), 0u);
    EXPECT_TRUE(connection);
}

TEST_F(CubeManagerTest, RememberedCredentialsGoOnlyToTheirServer)
{
    // With the setting at "no", testConnection does not try a logon without a password. Its status
    // therefore shows whether the remembered credentials were used.
    setOption(u"AlwaysAttemptOlapLogon", u"no");
    RDOLAPCubeManager manager;
    RDOlapCubeInfo* info = listed(manager, sampleText());
    ASSERT_TRUE(info->setCredentials(u"ann", u"pw"));
    EXPECT_EQ(info->testConnection(), 0u) << "credentials entered for this text";
    // Only the server is added to the text, which is enough to cut the link to the credentials
    // entered before.
    ASSERT_EQ(info->setPlainConnectionString(sampleText(u";SERVER=elsewhere")), 0u);
    EXPECT_EQ(info->testConnection(), 31794u) << "another server gets no password";
    ClearCurrentError();
}

TEST_F(CubeManagerTest, PruneAndLookUps)
{
    RDOLAPCubeManager manager;
    RDOlapCubeInfo* first = listed(manager, u"P=x;CUBE=A");
    RDOlapCubeInfo* again = listed(manager, u"P=x;cube=a");
    EXPECT_EQ(first, again) << "findOrCreate gives the matching one";
    RDOlapCubeInfo* info = nullptr;
    EXPECT_EQ(RDOLAPCubeManager::findOrAddFromTexts(manager, u"", nullptr, u"", nullptr, u"", info), 0u);
    // Success can come with a null information, so a caller has to check the pointer as well as
    // the status.
    EXPECT_EQ(info, nullptr);
    RDOlapCubeInfo other(&manager);
    const CString stored = scrambled(u"P=x;CUBE=B");
    ASSERT_TRUE(other.init(nullptr, nullptr, {u"LMOLAP", nullptr, u"lmdb_olap.dll", u"local", u"Sales", stored.GetString(), nullptr}));
    RDOlapCubeInfo* added = nullptr;
    ASSERT_TRUE(manager.getOrAdd(other, added));
    // The list takes an information of its own and not the object passed in. That matters here,
    // because the object passed in lives on the stack.
    EXPECT_NE(added, &other);
    EXPECT_EQ(manager.getCubes().getSize(), 2);
    // Both listed cubes have a count of 1 up to here. This use raises the added one to 2, and the
    // prune then removes only the first.
    added->addUse();
    manager.pruneUnused();
    ASSERT_EQ(manager.getCubes().getSize(), 1);
    EXPECT_EQ(manager.getCubes().getInfo(0), added);
}

TEST_F(CubeManagerTest, AListedCubeTakesTheConnectionOfAnEquivalentOne)
{
    RDOLAPCubeManager manager;
    RDOlapCubeInfo* listedInfo = listed(manager, sampleText());
    // This information is not in the list, although it is equivalent to the one that is.
    RDOlapCubeInfo other(&manager);
    const CString stored = scrambled(sampleText());
    ASSERT_TRUE(other.init(nullptr, nullptr,
        {u"LMOLAP", nullptr, u"lmdb_olap.dll", u"local", u"Sales", stored.GetString(), nullptr}));
    ComPtr<IUnknown> connection;
    ASSERT_EQ(other.connect(connection.out()), 0u);
    RDOlapCubeInfo* found = nullptr;
    ASSERT_TRUE(manager.getOrAdd(other, found));
    EXPECT_EQ(found, listedInfo);
    // The listed cube had no connection of its own. It takes over the one opened by its
    // equivalent, so the user is not asked a second time.
    EXPECT_EQ(found->getConnection(), connection.get());
    EXPECT_EQ(manager.getCubes().getSize(), 1);
}

TEST_F(CubeManagerTest, TheConnectionStateIsAppliedAndStoredAgain)
{
    const Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(104, 0x700, 1);
        // The count in record 104 has to match the single record 106 that follows.
        status = status ? status : archive.writeWord(1);
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(106, 0x700, 2);
        for (const char16_t* item : {u"LMOLAP", u"", u"lmdb_olap.dll", u"", u"Sales", u""})
            status = status ? status : archive.writeString(item);
        status = status ? status : archive.writeString(scrambled(sampleText()).GetString());
        // The state is the eighth string and is read because the document is set to version 10.
        status = status ? status : archive.writeString(u"<state expanded=\"Time\"/>");
        status = status ? status : archive.endRecord();
        status = status ? status : archive.beginRecord(105, 0x700, 0);
        status = status ? status : archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
    std::unique_ptr<RDOLAPCubeManager> loaded(read(bytes));
    RDOlapCubeInfo* info = loaded->getCubes().getInfo(0);
    ComPtr<IUnknown> connection;
    ASSERT_EQ(info->connect(connection.out()), 0u);
    // Once the connection has taken the state, the information no longer keeps a copy, and the
    // connection becomes the only place to ask for it.
    EXPECT_EQ(info->getConnectionState(), nullptr) << "applied, then freed";
    auto olap = ComPtr<IOlapConnection>::query(connection.get(), IID_IOlapConnection);
    // getState hands over a string that the caller has to free.
    BSTR state = nullptr;
    ASSERT_EQ(olap->getState(&state), S_OK);
    EXPECT_EQ(cubeText(state), u"<state expanded=\"Time\"/>");
    SysFreeString(state);
    // The loaded cube has only the list's count of 1; without this use it would be pruned by the
    // store below.
    info->addUse();
    // The information's own copy is gone by now, so the state in the new records has to come from
    // the live connection.
    std::unique_ptr<RDOLAPCubeManager> again(read(write(*loaded)));
    EXPECT_EQ(cubeText(again->getCubes().getInfo(0)->getConnectionState()), u"<state expanded=\"Time\"/>");
}

TEST_F(CubeManagerTest, TheCubeCountIsBoundedByASetting)
{
    RDOLAPCubeManager manager;
    listed(manager, u"P=x;CUBE=A")->addUse();
    listed(manager, u"P=x;CUBE=B")->addUse();
    // The bytes are written before the limit is set, so the limit acts on reading alone.
    const Bytes bytes = write(manager);
    HKEY key = nullptr;
    // The limit is a machine-wide value, unlike the database options, which setOption writes for
    // the current user.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Orvanta\\10.5\\Lumora Reports", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const DWORD limit = 1;
    ASSERT_EQ(RegSetValueExW(key, u"OlapCubeLimit", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&limit), 4),
        ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RDOLAPCubeManager::getCubeLimit(), 1);
    report.document->setVersion(10, 0, 0);
    // The archive is read here directly, because the read helper expects success and a sentinel
    // after the records.
    auto archive = reporttest::readerOf(reporttest::ArchiveKind::plain, &report, bytes);
    RDOLAPCubeManager* loaded = nullptr;
    // Two cubes are stored and one is allowed, so the whole read fails. No manager with a
    // shortened list is handed out.
    EXPECT_EQ(RDOLAPCubeManager::readFromArchive(*archive, loaded), 14598u);
    EXPECT_EQ(loaded, nullptr);
    ClearCurrentError();
}

TEST_F(CubeManagerTest, HelpSupplierAnswersItsInterfaces)
{
    // The supplier lives on the stack, so its Release must not delete it, not even when it returns
    // 0.
    OlapHelpSupplier help;
    void* object = nullptr;
    EXPECT_EQ(help.QueryInterface(IID_ISHelpSupplier, &object), S_OK);
    EXPECT_EQ(object, &help);
    EXPECT_EQ(help.QueryInterface(IID_IOlapView, &object), E_NOINTERFACE);
    EXPECT_EQ(help.QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
    // This gives back the one reference handed out by the successful QueryInterface; the refused
    // calls handed out none.
    EXPECT_EQ(help.Release(), 0u);
    EXPECT_EQ(help.Release(), 0u) << "never below 0";
}

// The host's face as far as help goes: the contexts it is asked for.
class HelpRecorder final : public PEApplicationObject {
public:
    // The two report functions are here only because the base class demands them; the test looks
    // at the help contexts alone.
    int32_t getReportCount() const override { return 0; }
    uint32_t getReportPrintingProgress(int32_t, bool&, int32_t&) override { return 0; }
    int32_t fireCommandHelp(DWORD helpContext) override
    {
        contexts.push_back(helpContext);
        return 1;
    }
    std::vector<DWORD> contexts;
};

TEST_F(CubeManagerTest, TheDialogsHelpGoesToTheHost)
{
    OlapHelpSupplier help;
    // Another test in the same process may have left an application object, in which case that one
    // is used.
    auto* module = dynamic_cast<PEApp*>(AfxGetApp());
    std::unique_ptr<PEApp> own;
    if (!module) {
        // Constructing an application object registers it, so the same look-up finds it
        // afterwards. The unique_ptr removes it again at the end of the test.
        own = std::make_unique<PEApp>();
        module = dynamic_cast<PEApp*>(AfxGetApp());
    }
    ASSERT_NE(module, nullptr);
    HelpRecorder host;
    module->addApplication(&host);
    EXPECT_EQ(help.showHelp(4711), S_OK);
    EXPECT_EQ(help.showHelp(12), S_OK);
    // The recorder is a local object and has to leave the module's list before it goes out of
    // scope.
    module->removeApplication(&host);
    EXPECT_EQ(host.contexts, (std::vector<DWORD>{4711, 12}));
}

} // namespace

// The report's own cube manager through a whole saved file: every stream,
// deciphered by an independent reader, is searched for the credentials the
// connection was opened with.
class SavedReportCubeTest : public CubeManagerTest {
protected:
    static CString pathText(const std::filesystem::path& path) { return CString::FromUtf8(path.string()); }
    static Bytes readFile(const std::filesystem::path& path)
    {
        // The binary mode keeps the bytes as they are on disk, without any translation of line
        // ends.
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The streams of the compound file, each as stored and, where it is an
    // enciphered body, deciphered and inflated.
    std::vector<std::pair<std::string, Bytes>> streamsOf(const std::filesystem::path& report)
    {
        // The script takes the report, the stream's name and the output file, and copies the
        // stream's bytes unchanged.
        static constexpr const char* rawStreamScript =
            "import sys,olefile\n"
            "open(sys.argv[3],'wb').write(olefile.OleFileIO(sys.argv[1]).openstream(sys.argv[2]).read())\n";
        const std::filesystem::path list = m_folder.path() / "streams";
        // The list is a text file with one stream name on each line, as the loop below reads it.
        EXPECT_EQ(independentbody::listStreams(report, list), 0);
        std::ifstream names(list);
        std::vector<std::pair<std::string, Bytes>> streams;
        for (std::string name; std::getline(names, name);) {
            const std::filesystem::path raw = m_folder.path() / "raw";
            EXPECT_EQ(independentbody::runScript(rawStreamScript, {report.string(), name, raw.string()}, raw), 0)
                << name;
            streams.emplace_back(name, readFile(raw));
            const std::filesystem::path body = m_folder.path() / "body";
            // Each stream starts without the body file of the one before it.
            std::filesystem::remove(body);
            // A failure is no error here: streams that are not enciphered bodies cannot be
            // inflated and are searched only in their stored form.
            if (independentbody::inflateStream(report, name.c_str(), GetDocumentKey(), body) == 0)
                streams.emplace_back(name + " (deciphered)", readFile(body));
        }
        return streams;
    }
    // The tags of the top-level records of a deciphered "Contents" body.
    static std::vector<uint16_t> topLevelTags(const Bytes& body)
    {
        std::vector<uint16_t> tags;
        independentbody::RecordHeader header;
        // Each step jumps over the whole body, so records nested in it are not listed. A body that
        // starts at 10 and has length 20 puts the next header at 30.
        for (size_t at = 0; independentbody::readRecordHeader(body, at, body.size(), 0, header);
             at = header.bodyStart + header.length)
            tags.push_back(header.tag);
        return tags;
    }
    Bytes contentsOf(const std::filesystem::path& report)
    {
        const std::filesystem::path body = m_folder.path() / "contents";
        EXPECT_EQ(independentbody::inflateStream(report, "Contents", GetDocumentKey(), body), 0);
        return readFile(body);
    }
    // Whether the text is in the bytes as UTF-8 or UTF-16, plain or XORed
    // with one byte: scrambled records, however deeply nested, XOR their
    // bytes with one value.
    static bool holds(const Bytes& bytes, const char16_t* text)
    {
        const std::string haystack(bytes.begin(), bytes.end());
        const std::string utf8 = CString(text).ToUtf8();
        std::string utf16;
        // The UTF-16 form has its low byte first, as the strings are stored.
        for (const char16_t* unit = text; *unit; ++unit) {
            utf16 += static_cast<char>(*unit & 0xFF);
            utf16 += static_cast<char>(*unit >> 8);
        }
        // Key 0 leaves the text unchanged, so the plain form is covered by the same loop as the
        // 255 scrambled ones.
        for (int key = 0; key < 256; ++key) {
            for (const std::string& plain : {utf8, utf16}) {
                std::string scrambled = plain;
                for (char& byte : scrambled)
                    byte = static_cast<char>(byte ^ key);
                if (haystack.find(scrambled) != std::string::npos)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(SavedReportCubeTest, SavedReportKeepsTheCubeWithoutCredentials)
{
    if (!independentbody::available())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile and python3-cryptography");
    // Both credentials are long and unusual, since short ones could match by chance somewhere in
    // the file under one of the 256 keys.
    m_dialogAnswer = sampleText(u";USER=annika7;PWD=Secret1x");
    setOption(u"AlwaysAttemptOlapLogon", u"no");
    const std::filesystem::path path = m_folder.path() / "cubes.rpt";
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        RDOLAPCubeManager* manager = document->getReportDefinition()->getOlapCubeManager();
        ASSERT_NE(manager, nullptr);
        RDOlapCubeInfo* info = listed(*manager, sampleText());
        // Without a use the cube would be pruned on saving, and the searches below would pass on a
        // file that holds no cube.
        info->addUse();
        ComPtr<IUnknown> connection;
        ASSERT_EQ(info->connect(connection.out()), 0u);
        ASSERT_TRUE(connection);
        ASSERT_EQ(m_dialogs, 1) << "the credentials came from the connection dialog";
        ASSERT_TRUE(document->OnSaveDocument(pathText(path)));
    }
    const auto streams = streamsOf(path);
    // This guards against a search that finds nothing because deciphering failed: the driver name
    // has to be found by the same function that must not find the credentials.
    bool cubeSeen = false;
    for (const auto& [name, bytes] : streams) {
        EXPECT_FALSE(holds(bytes, u"Secret1x")) << name;
        EXPECT_FALSE(holds(bytes, u"annika7")) << name;
        cubeSeen = cubeSeen || holds(bytes, u"lmdb_olap.dll");
    }
    EXPECT_TRUE(cubeSeen) << "the search reads the stream the cube is stored in";

    // The cube records stand right after the printer's, and are all that
    // differs from a report without cubes.
    const std::filesystem::path withoutCubes = m_folder.path() / "plain.rpt";
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        ASSERT_TRUE(document->OnSaveDocument(pathText(withoutCubes)));
    }
    std::vector<uint16_t> tags = topLevelTags(contentsOf(path));
    const std::vector<uint16_t> plainTags = topLevelTags(contentsOf(withoutCubes));
    const auto cubes = std::find(tags.begin(), tags.end(), RDOLAPCubeManager::RecordTag);
    ASSERT_NE(cubes, tags.end());
    // The three records have to be there before the range below may be built from the iterator.
    ASSERT_GE(tags.end() - cubes, 3);
    EXPECT_EQ(std::vector<uint16_t>(cubes, cubes + 3),
        (std::vector<uint16_t>{RDOLAPCubeManager::RecordTag, RDOlapCubeInfo::RecordTag, RDOLAPCubeManager::EndTag}));
    // Stepping back by one is allowed only if something stands before the cubes.
    ASSERT_NE(cubes, tags.begin());
    const uint16_t before = *(cubes - 1);
    EXPECT_TRUE(before == 2 || before == 4 || before == 6) << "a printer's end record, not " << before;
    EXPECT_NE(std::find(tags.begin(), cubes, 102), cubes) << "after the definition's header";
    // With the three tags taken out, the sequence has to equal that of the report without cubes.
    // The iterator to them is invalid from here on.
    tags.erase(cubes, cubes + 3);
    EXPECT_EQ(tags, plainTags);

    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(pathText(path)));
    RDOLAPCubeManager* manager = reopened->getReportDefinition()->getOlapCubeManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->getCubes().getSize(), 1);
    const RDOlapCubeInfo* info = manager->getCubes().getInfo(0);
    // The manager read from the file has to point to the definition of the reopened document, not
    // to the one that was saved.
    EXPECT_EQ(manager->getOwner(), reopened->getReportDefinition());
    EXPECT_EQ(cubeText(info->getText(RDOlapCubeInfo::ServerType)), u"LMOLAP");
    EXPECT_EQ(cubeText(info->getText(RDOlapCubeInfo::DatabaseName)), u"Sales");
    EXPECT_EQ(cubeText(info->getText(RDOlapCubeInfo::UserName)), u"<null>") << "user names are never stored";
    const CString plain = info->getPlainConnectionString();
    // The dialog's text was the sample text plus user and password, so equality with the bare
    // sample text shows that exactly these two parts were dropped.
    EXPECT_EQ(plain, sampleText()) << plain.ToUtf8();
    EXPECT_TRUE(info->isNamedByReport());
}

TEST_F(SavedReportCubeTest, OnlyCubesInUseAreStored)
{
    struct Case {
        const char* name;
        bool inUse;
        // The expected count holds twice: for the manager in memory after saving and for the one
        // in the reopened document.
        int32_t reopenedCubes;
    };
    const Case cases[] = {{"used.rpt", true, 1}, {"unused.rpt", false, 0}};
    for (const Case& c : cases) {
        const std::filesystem::path path = m_folder.path() / c.name;
        {
            auto document = std::make_unique<RDReportDocument>();
            ASSERT_TRUE(document->OnNewDocument());
            RDOLAPCubeManager* manager = document->getReportDefinition()->getOlapCubeManager();
            ASSERT_NE(manager, nullptr);
            RDOlapCubeInfo* info = listed(*manager, u"P=x;CUBE=Used");
            // The second cube has no use in either case and must go even when its neighbour stays.
            listed(*manager, u"P=x;CUBE=Unused");
            if (c.inUse)
                info->addUse();
            ASSERT_TRUE(document->OnSaveDocument(pathText(path)));
            EXPECT_EQ(manager->getCubes().getSize(), c.reopenedCubes) << c.name << ": pruned on saving";
        }
        auto reopened = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(reopened->OnOpenDocument(pathText(path))) << c.name;
        const RDOLAPCubeManager* manager = reopened->getReportDefinition()->getOlapCubeManager();
        ASSERT_NE(manager, nullptr) << c.name << ": an empty manager when none is stored";
        ASSERT_EQ(manager->getCubes().getSize(), c.reopenedCubes) << c.name;
        // Only the case in use has a first entry to look at; the other list is empty.
        if (c.inUse) {
            EXPECT_EQ(manager->getCubes().getInfo(0)->getPlainConnectionString(), CString(u"P=x;CUBE=Used"));
        }
    }
}
