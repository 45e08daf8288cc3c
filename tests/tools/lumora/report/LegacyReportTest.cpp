// Reports of the legacy archive layout, written by the test-side writer
// beside an older "Database (TLV)" stream over the sample database: they
// open with their sections, objects, fields, formulas and groups, `lumora
// save` writes them in the current layout, and the saved file reopens and
// reads its rows. Plain files are told apart from 4.x reports.
#include "foundation/codecs/CSCompressor.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/core/CString.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDSortField.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/data/sources/saved/OldDataSourceArchive.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/report/document/LegacyReportWriter.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "totals/spilled/DSSpilledImage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Writes compound files in the legacy layout from described reports, opens them in this process or
// with the lumora program, and compares what is read with what was described. legacySampleReport
// and legacyCustomers give the usual contents and database definition; a test changes a field or a
// few bytes, and writeLegacyFile stores the streams. The fixture first runs one command in this
// process, since documents opened directly need the engine it installs. Further helpers build
// saved data and list a file's root streams, and the last test compares the stored fuzz seeds with
// the writer's present output.
constexpr DWORD legacyCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Alias and name are the same, so a field such as {customers.company} is found by either. The
// location is the real sample database, which lets the saved report read its rows later.
LegacyTestStreams::Table legacySampleTable(const std::string& name, std::vector<LegacyTestStreams::Field> fields)
{
    LegacyTestStreams::Table table;
    table.library = "QDBXBSE.DLL";
    table.location = LUMORA_SAMPLE_DATABASE;
    table.alias = name;
    table.name = name;
    table.fields = std::move(fields);
    return table;
}

// The database definition of the sample's customers table, written by a
// version 5.0 whose third byte is `third`.
Bytes legacyCustomers(uint8_t third = 0)
{
    LegacyTestStreams::Definition definition;
    definition.tables = {legacySampleTable("customers", {{"customer_id", 4, 4}, {"company", 11, 40}})};
    // The definition is written whole and one byte is patched afterwards: the version's 5 bytes
    // begin at index 6, so the third of them is at index 8.
    Bytes bytes = LegacyTestStreams::write(definition);
    // The first item is the writer's version: tag, length, then 5 bytes.
    bytes[8] = third;
    return bytes;
}

// The parts not set here keep the writer's defaults, which include a group and a sort on the first
// field; the subreport test turns both off. The limit of 3 in the selection is the value the query
// test gives to SQLite.
legacyreport::Report legacySampleReport()
{
    legacyreport::Report report;
    report.fields = {{"customers", "customer_id"}, {"customers", "company"}};
    report.formulas = {{"Doubled", "{customers.customer_id} * 2"}};
    report.recordSelection = "{customers.customer_id} > 3";
    return report;
}

// Tests fill this by position (contents, database definition, class information, further streams),
// so a new field belongs at the end. An optional stream that is not set is left out of the file,
// which is not the same as an empty one.
struct LegacyFile {
    Bytes contents;
    std::optional<Bytes> database;
    std::optional<Bytes> classInfo;
    // Further streams by name (saved data an older file kept).
    std::vector<std::pair<std::u16string, Bytes>> more;
    // A sub-document's storage: its name, its "Contents" and its database
    // definition.
    std::optional<std::pair<std::u16string, std::pair<Bytes, Bytes>>> subDocument;
};

// A failed ASSERT ends only this function and not the test that called it; a caller that must not
// go on has to ask HasFatalFailure.
void writeLegacyFile(const fs::path& path, const LegacyFile& file)
{
    std::vector<std::pair<std::u16string, Bytes>> streams = {{u"Contents", file.contents}};
    if (file.database)
        streams.emplace_back(u"Database (TLV)", *file.database);
    if (file.classInfo)
        streams.emplace_back(u"Contents SS 1552l", *file.classInfo);
    streams.insert(streams.end(), file.more.begin(), file.more.end());
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(CString::FromUtf8(path.string()), legacyCreateMode, 0, &root), S_OK);
    HRESULT hr = S_OK;
    for (const auto& [name, bytes] : streams) {
        IStream* stream = nullptr;
        hr = root->CreateStream(name.c_str(), legacyCreateMode, 0, 0, &stream);
        // A stream without bytes is still created, just not written to.
        if (SUCCEEDED(hr) && !bytes.empty())
            hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
        // Released whether or not the write succeeded; only then does a failure end the loop.
        if (stream)
            stream->Release();
        if (FAILED(hr))
            break;
    }
    if (SUCCEEDED(hr) && file.subDocument) {
        IStorage* sub = nullptr;
        // From here hr carries the first failure along: each later step runs only while it is
        // good, and the releases run in any case.
        hr = root->CreateStorage(file.subDocument->first.c_str(), legacyCreateMode, 0, 0, &sub);
        const std::pair<std::u16string, const Bytes*> inside[] = {
            {u"Contents", &file.subDocument->second.first}, {u"Database (TLV)", &file.subDocument->second.second}};
        for (const auto& [name, bytes] : inside) {
            IStream* stream = nullptr;
            if (SUCCEEDED(hr))
                hr = sub->CreateStream(name.c_str(), legacyCreateMode, 0, 0, &stream);
            if (SUCCEEDED(hr))
                hr = stream->Write(bytes->data(), static_cast<ULONG>(bytes->size()), nullptr);
            if (stream)
                stream->Release();
        }
        // The inner storage is committed and released before the root is committed, so its two
        // streams are part of what the root stores.
        if (SUCCEEDED(hr))
            hr = sub->Commit(STGC_DEFAULT);
        if (sub)
            sub->Release();
    }
    if (SUCCEEDED(hr))
        hr = root->Commit(STGC_DEFAULT);
    root->Release();
    // Asserted after the root is released, so a failure does not leave the file open in exclusive
    // mode.
    ASSERT_EQ(hr, S_OK);
}

Bytes legacyFileBytes(const fs::path& path)
{
    // A file that cannot be opened gives no bytes rather than an error, so a comparison with
    // contents that are not empty fails.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> legacyLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The end of the text is not a line of its own: "a\nb\n" gives "a" and "b", while an empty
    // line in the middle is kept. Empty text gives no lines.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// The part must lie within a single line; text that spans a line end is not found.
bool legacyHasLineWith(const std::string& output, const std::string& part)
{
    for (const std::string& line : legacyLines(output)) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}


// The rows of `sql` on the database with `parameter` for its one
// parameter, tab-separated, numbers and currency as the query command
// prints them (currency with four decimals, the last two only when not 0).
std::vector<std::string> legacySqliteRows(const std::string& database, const std::string& sql, int parameter)
{
    std::vector<std::string> rows;
    sqlite3* connection = nullptr;
    // The checks here are EXPECT, because ASSERT needs a function that returns nothing. After a
    // failure the statement stays null, the loops below are skipped and the result is empty.
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    if (statement) {
        // SQLite counts parameters from 1. A statement without a parameter makes the binding fail,
        // and that is reported here.
        EXPECT_EQ(sqlite3_bind_int(statement, 1, parameter), SQLITE_OK);
    }
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            if (column)
                row += '\t';
            char number[48];
            // SQLite has no storage type for currency, so the type declared in the table decides.
            // It is null for a column that is an expression.
            const char* declared = sqlite3_column_decltype(statement, column);
            // A NULL matches none of the branches below and adds nothing, which leaves an empty
            // place between the tabs.
            const int type = sqlite3_column_type(statement, column);
            if (declared && std::string(declared) == "CURRENCY" && type != SQLITE_NULL) {
                std::snprintf(number, sizeof number, "%.4f", sqlite3_column_double(statement, column));
                std::string printed = number;
                // Drops at most two zeros: 12.5 is first "12.5000" and becomes "12.50", 12.345
                // becomes "12.345", and 0.1234 stays as it is.
                for (int dropped = 0; dropped < 2 && printed.back() == '0'; ++dropped)
                    printed.pop_back();
                row += printed;
            } else if (type == SQLITE_INTEGER) {
                row += std::to_string(sqlite3_column_int64(statement, column));
            } else if (type == SQLITE_FLOAT) {
                std::snprintf(number, sizeof number, "%.15g", sqlite3_column_double(statement, column));
                row += number;
            } else if (type != SQLITE_NULL) {
                row += reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            }
        }
        rows.push_back(row);
    }
    // Both closing calls accept null, so they are also right when opening or preparing failed.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return rows;
}

class LegacyReportTest : public ::testing::Test {
protected:
    // The command's result is ignored on purpose: install.rpt is there only to give it something
    // to open.
    void SetUp() override
    {
        // The engine as the commands install it, for the documents opened
        // here.
        writeLegacyFile(path("install.rpt"), {legacyreport::writeContents(legacySampleReport()), legacyCustomers()});
        (void)RunCommandLineCaptured({"lumora", "info", path("install.rpt").string()});
    }

    fs::path path(const std::string& name) const { return m_folder.path() / name; }

    // Opens the file in this process; the status of the open.
    uint32_t open(RDReportDocument& document, const fs::path& file, uint32_t mode = CSDoc::OpenReadOnlyDenyWrite)
    {
        // The default mode is read-only; a test that saves the document passes OpenReadWrite or
        // the mode that discards saved data.
        return document.OpenDocumentFile(CString::FromUtf8(file.string()), mode, 0);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Declared after m_folder because it uses the folder's path. It is set when the fixture is
    // built, so it is already in effect for the command that SetUp runs.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(LegacyReportTest, AnOlderReportOpensWithItsSectionsObjectsFieldsFormulasAndGroup)
{
    writeLegacyFile(path("older.rpt"), {legacyreport::writeContents(legacySampleReport()), legacyCustomers()});
    RDReportDocument document;
    ASSERT_EQ(open(document, path("older.rpt")), Status::Ok);
    const RDReportDefinition* definition = document.getReportDefinition();
    ASSERT_NE(definition, nullptr);
    // A file of version 5.1 becomes one of version 5.0, letter 0.
    EXPECT_EQ(document.getVersionMajor(), 5);
    EXPECT_EQ(document.getVersionMinor(), 0);
    EXPECT_EQ(document.getVersionLetter(), 0);
    // Report header and footer, page header and footer, the group's two
    // and the detail: in the order the areas list them.
    const std::vector<std::string> names = {"ReportHeaderSection1", "PageHeaderSection1", "GroupHeaderSection1",
        "DetailSection1", "GroupFooterSection1", "ReportFooterSection1", "PageFooterSection1"};
    const RDSectionList& sections = definition->getSections();
    // Fatal on purpose, since the loop below asks for a section at each index of the list of
    // names.
    ASSERT_EQ(sections.getSize(), static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(sections.section(static_cast<int32_t>(i))->getName().ToUtf8(), names[i]) << i;
    // Index 3 is DetailSection1 in the list above.
    EXPECT_EQ(sections.section(3)->getObjectCount(), 3);
    EXPECT_EQ(definition->getNGroups(), 1);
    ASSERT_NE(definition->getGroupAreaPair(0), nullptr);
    const RDFieldDefinitionInterface* condition = definition->getGroupAreaPair(0)->getGroupOptions().getConditionField();
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->getFormulaName().ToUtf8(), "customers.customer_id");
    ASSERT_EQ(definition->getNRecordSortFields(), 1);
    // The same object and not an equal one: the sort and the group must share one field definition
    // after loading.
    EXPECT_EQ(definition->getRecordSortField(0)->getField(), condition);
    const RDFieldDefinitionInterface* selection =
        definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getFormulaText().ToUtf8(), "{customers.customer_id} > 3");
    EXPECT_NE(definition->getFieldManager()->findFormulaField(u"Doubled"), nullptr);
}

TEST_F(LegacyReportTest, TheCubeOfAnOlderReportOpensWithoutItsCredentials)
{
    struct Case {
        uint16_t definitionVersion;
        int32_t cubes;
    };
    // Definitions before 0x502 keep no cube manager.
    const Case cases[] = {{0x502, 1}, {0x503, 1}, {0x501, 0}};
    // All the cases use one file name. Creating the file replaces the previous one, and the
    // document of each turn is closed at the end of that turn, before the next file is written.
    for (const Case& c : cases) {
        legacyreport::Report report = legacySampleReport();
        report.definitionVersion = c.definitionVersion;
        report.cubeConnection = "Provider=MSOLAP;USER=annika7;PASSWORD=Secret1pw;CUBE=Sales";
        writeLegacyFile(path("cubes.rpt"), {legacyreport::writeContents(report), legacyCustomers()});
        RDReportDocument document;
        ASSERT_EQ(open(document, path("cubes.rpt")), Status::Ok) << std::hex << c.definitionVersion;
        RDReportDefinition* definition = document.getReportDefinition();
        ASSERT_NE(definition, nullptr);
        // The manager is there even for a definition that stored none; it then has no cubes.
        const RDOLAPCubeManager* manager = definition->getOlapCubeManager();
        ASSERT_NE(manager, nullptr);
        // Fatal because the checks further down ask for the first cube.
        ASSERT_EQ(manager->getCubes().getSize(), c.cubes) << std::hex << c.definitionVersion;
        const CommandLineRun shown = RunCommandLineCaptured({"lumora", "info", path("cubes.rpt").string()});
        const std::string& printed = shown.output;
        ASSERT_EQ(shown.status, 0) << printed;
        // The user's name and password were in the connection string that was written, so this
        // looks for them in the whole output and not just in the line of the cube.
        EXPECT_EQ(printed.find("annika7"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Secret1pw"), std::string::npos) << printed;
        if (c.cubes == 0) {
            EXPECT_NE(printed.find("  OLAP cubes: 0\n"), std::string::npos) << printed;
            continue;
        }
        // The back links must be set again on loading: the cube to its manager, and the manager to
        // its definition.
        EXPECT_EQ(manager->getOwner(), definition);
        const RDOlapCubeInfo* info = manager->getCubes().getInfo(0);
        EXPECT_EQ(info->getOwner(), manager);
        EXPECT_EQ(CString(info->getText(RDOlapCubeInfo::DriverName)), CString(u"QDMOLAP.DLL"));
        EXPECT_EQ(info->getText(RDOlapCubeInfo::UserName), nullptr);
        // Of the four parts written, the user and the password are taken out; the provider and the
        // cube stay in their order.
        EXPECT_EQ(info->getPlainConnectionString(), CString(u"Provider=MSOLAP;CUBE=Sales"));
        EXPECT_NE(printed.find("  OLAP cubes: 1\n    OLE DB: Provider=MSOLAP;CUBE=Sales\n"), std::string::npos)
            << printed;
    }
}

TEST_F(LegacyReportTest, TheDocumentTakesTheVersionThatWroteTheDatabaseDefinition)
{
    struct Case {
        uint16_t minor;
        uint8_t third;
    };
    // The contents' own minor version varies too and must have no effect: contents of 5.1 with the
    // third byte 'b' still give a document of version 5.0, letter 98.
    for (const Case& each : {Case{0, 0}, Case{1, 0}, Case{1, 'b'}}) {
        SCOPED_TRACE(std::to_string(each.minor) + " " + std::to_string(each.third));
        legacyreport::Report described = legacySampleReport();
        described.minor = each.minor;
        // Both numbers go into the name, so each case has its own file: "version 00", "version 10"
        // and "version 198".
        const fs::path report = path("version " + std::to_string(each.minor) + std::to_string(each.third) + ".rpt");
        writeLegacyFile(report, {legacyreport::writeContents(described), legacyCustomers(each.third)});
        RDReportDocument document;
        ASSERT_EQ(open(document, report), Status::Ok);
        EXPECT_EQ(document.getVersionMajor(), 5);
        EXPECT_EQ(document.getVersionMinor(), 0);
        EXPECT_EQ(document.getVersionLetter(), each.third);
    }
}

TEST_F(LegacyReportTest, TheSideStreamGivesTheDynamicClassInformationAndItsAbsenceTheDefaults)
{
    struct Case {
        const char* name;
        bool withSideStream;
        uint32_t cookie;
        uint32_t nextMember;
        uint32_t firstId;
    };
    // Without the side stream the cookie and the identifiers are 0, but the next member number
    // starts at 0x4000.
    const Case cases[] = {
        {"with", true, 77, 0x4123, 0x11223344},
        {"without", false, 0, 0x4000, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        LegacyFile file{legacyreport::writeContents(legacySampleReport()), legacyCustomers()};
        if (each.withSideStream)
            file.classInfo = legacyreport::writeClassInfo(each.firstId, each.cookie, each.nextMember);
        const fs::path report = path(std::string(each.name) + ".rpt");
        writeLegacyFile(report, file);
        RDReportDocument document;
        ASSERT_EQ(open(document, report), Status::Ok);
        EXPECT_EQ(document.getDynamicClassCookie(), each.cookie);
        EXPECT_EQ(document.getNextMemberId(), each.nextMember);
        EXPECT_EQ(document.getTypeLibraryId().Data1, each.firstId);
        // The writer gives the second identifier a first part one higher than that of the first,
        // here 0x11223345, so a reader that swaps the two is noticed.
        EXPECT_EQ(document.getDynamicTypeId().Data1, each.withSideStream ? each.firstId + 1 : 0u);
        EXPECT_EQ(document.getTypeLibraryId().Data2, each.withSideStream ? 0x1234 : 0);
    }
}

TEST_F(LegacyReportTest, ADiscardingOpenLeavesTheFileAsItWasAndRemembersTheStreamsOfTheData)
{
    struct Case {
        const char* name;
        uint16_t schema;
        std::vector<std::array<uint32_t, 6>> streams;
        std::vector<std::pair<std::string, uint32_t>> remembered;
    };
    // In the older schema just the first number of an entry counts, and an entry of 0 names no
    // stream, so two entries give one name. In 0x502 the 0 in third place gives none either, but
    // the 0 in the last place is remembered as IndexStream 0.
    const Case cases[] = {
        {"one number each", 0x500, {{5, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}, {{"DataSource0", 5}}},
        {"six numbers each", 0x502, {{5, 6, 0, 8, 9, 0}},
            {{"DataSource0", 5}, {"TotallerStream", 6}, {"FormulaRecordsStream", 8}, {"IndexStream", 9},
                {"IndexStream", 0}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        legacyreport::Report described = legacySampleReport();
        described.schema = each.schema;
        described.withSavedData = true;
        described.savedDataFlags = RDReportDocument::SaveDataFlag;
        described.savedDataStreams = each.streams;
        const fs::path report = path(std::string("data ") + each.name + ".rpt");
        // Just one data stream is really in the file. The names expected in the second case
        // therefore come from the table in the contents and not from a look at the storage.
        writeLegacyFile(report, {legacyreport::writeContents(described), legacyCustomers(), std::nullopt,
                                    {{u"DataSource0 5", Bytes{1, 2, 3}}}});
        const Bytes before = legacyFileBytes(report);
        RDReportDocument document;
        ASSERT_EQ(open(document, report, RDReportDocument::AccessModeDiscardSavedData), Status::Ok);
        EXPECT_EQ(legacyFileBytes(report), before);
        // The flag was stored as set; discarding the data also clears it in the open document.
        EXPECT_FALSE(document.isSaveDataWithReport());
        std::vector<std::pair<std::string, uint32_t>> remembered;
        for (const RDReportDocument::DiscardedStream& stream : document.getDiscardedStreams())
            remembered.emplace_back(stream.baseName.ToUtf8(), stream.number);
        // Compares the order and the number of the streams as well as their names.
        EXPECT_EQ(remembered, each.remembered);
    }
}

TEST_F(LegacyReportTest, DamagedOrRefusedLayoutsGiveTheirStatus)
{
    struct Case {
        const char* name;
        Bytes contents;
        bool database;
        uint32_t mode;
        uint32_t expected;
    };
    // Takes a function that alters the sample's description and returns the contents written from
    // it, so each case states only its own difference.
    auto changed = [](auto change) {
        legacyreport::Report report = legacySampleReport();
        change(report);
        return legacyreport::writeContents(report);
    };
    Bytes truncated = legacyreport::writeContents(legacySampleReport());
    truncated.resize(truncated.size() - 3);
    // Written first as a valid table of one entry and patched afterwards. The places are counted
    // from the end of the stream, so a change in what the writer puts there also moves them.
    Bytes hugeCount = changed([](legacyreport::Report& report) {
        report.withSavedData = true;
        report.savedDataStreams = {{1, 0, 0, 0, 0, 0}};
    });
    // The table's count sits before its one entry of a word and six numbers.
    hugeCount[hugeCount.size() - 27] = 0xFF;
    hugeCount[hugeCount.size() - 26] = 0xFF;
    Bytes wrongEntry = changed([](legacyreport::Report& report) {
        report.withSavedData = true;
        report.savedDataStreams = {{1, 0, 0, 0, 0, 0}};
    });
    wrongEntry[wrongEntry.size() - 25] = 0x01;
    // The two damaged tables are opened in this mode because it reads the table itself to learn
    // which streams to discard; an open that keeps the data hands it to the data layer.
    const uint32_t discard = RDReportDocument::AccessModeDiscardSavedData;
    const uint32_t keep = CSDoc::OpenReadOnlyDenyWrite;
    // The cause of an archive exception is added to a base, so each cause has a status of its own.
    const uint32_t endOfArchive = Status::ArchiveExceptionBase + CArchiveException::endOfFile;
    // The refused numbers lie just past accepted ones: schema 0x502, version 5.1 and definition
    // 0x503 open in the tests above, while 0x503, 5.2 and 0x504 do not. A new version that is
    // accepted must move these limits.
    const Case cases[] = {
        {"schema 0x503", changed([](legacyreport::Report& report) { report.schema = 0x503; }), true, keep, 29831},
        {"version 5.2", changed([](legacyreport::Report& report) { report.minor = 2; }), true, keep, 29832},
        {"version 6.0", changed([](legacyreport::Report& report) { report.major = 6; report.minor = 0; }), true,
            keep, 29832},
        {"definition 0x504", changed([](legacyreport::Report& report) { report.definitionVersion = 0x504; }),
            true, keep, Status::BadVersion},
        {"no database definition", legacyreport::writeContents(legacySampleReport()), false, keep, 31821},
        {"cut short", truncated, true, keep, endOfArchive},
        {"a table longer than the stream", hugeCount, true, discard, endOfArchive},
        {"a table entry without its word", wrongEntry, true, discard, Status::BadVersion},
        // An owned slot that refers back to an object read before is
        // damage, never a second owner.
        {"the definition as a font", changed([](legacyreport::Report& report) { report.fontIsDefinition = true; }),
            true, keep, Status::ArchiveExceptionBase + CArchiveException::badIndex},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const fs::path report = path(std::string(each.name) + ".rpt");
        LegacyFile file{each.contents};
        if (each.database)
            file.database = legacyCustomers();
        writeLegacyFile(report, file);
        RDReportDocument document;
        // These opens are meant to fail, and the returned status is all that is compared.
        document.setReportErrors(false);
        const uint32_t status = open(document, report, each.mode);
        EXPECT_EQ(status, each.expected);
    }
}

TEST_F(LegacyReportTest, SaveWritesTheCurrentLayoutAndTheSavedFileReopensAndReadsItsRows)
{
    const fs::path older = path("older.rpt");
    const fs::path newer = path("newer.rpt");
    writeLegacyFile(older, {legacyreport::writeContents(legacySampleReport()), legacyCustomers()});
    const ProgramRun before = RunLumora("info " + storagetest::Quoted(older.string()));
    ASSERT_EQ(before.status, 0) << before.output;
    EXPECT_TRUE(legacyHasLineWith(before.output, "5.0")) << before.output;
    const ProgramRun saved =
        RunLumora("save " + storagetest::Quoted(older.string()) + " " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(saved.status, 0) << saved.output;
    const ProgramRun after = RunLumora("info " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_TRUE(legacyHasLineWith(after.output, "10.5")) << after.output;
    // The names must come through the change of layout: two sections, the two database fields and
    // the formula's object.
    for (const char* name : {"DetailSection1", "GroupHeaderSection1", "Field1", "Field2", "FormulaObject1"})
        EXPECT_TRUE(legacyHasLineWith(after.output, name)) << name << "\n" << after.output;

    // Opened again in this process as well, to look at parts of the definition directly and not
    // through printed text.
    RDReportDocument reopened;
    ASSERT_EQ(open(reopened, newer), Status::Ok);
    ASSERT_NE(reopened.getReportDefinition(), nullptr);
    EXPECT_EQ(reopened.getVersionMajor(), 10);
    EXPECT_EQ(reopened.getVersionMinor(), 5);
    EXPECT_EQ(reopened.getReportDefinition()->getNGroups(), 1);
    const RDFieldDefinitionInterface* selection =
        reopened.getReportDefinition()->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->getFormulaText().ToUtf8(), "{customers.customer_id} > 3");

    // The rows the saved report reads are those the sample gives for the
    // statement it prints.
    const ProgramRun query = RunLumoraOutputOnly("query " + storagetest::Quoted(newer.string()));
    ASSERT_EQ(query.status, 0) << query.output;
    std::vector<std::string> lines = legacyLines(query.output);
    ASSERT_GT(lines.size(), 1u) << query.output;
    // The command prints the statement first and then the rows; the statement is taken off so that
    // only the rows remain to compare.
    const std::string sql = lines.front();
    lines.erase(lines.begin());
    EXPECT_NE(sql.find("customers"), std::string::npos) << sql;
    // The record selection keeps the customers above 3.
    const std::vector<std::string> expected = legacySqliteRows(LUMORA_SAMPLE_DATABASE, sql, 3);
    // Two empty lists would be equal, so an empty result must stop the test before the comparison.
    ASSERT_FALSE(expected.empty()) << sql;
    EXPECT_EQ(lines, expected);
}

TEST_F(LegacyReportTest, TheSavedBodyIsEncipheredAsItsHeaderSaysWhateverTheSetting)
{
    for (bool encipher : {true, false}) {
        SCOPED_TRACE(encipher ? "enciphering" : "not enciphering");
        const fs::path older = path(std::string("older ") + (encipher ? "1" : "0") + ".rpt");
        const fs::path newer = path(std::string("newer ") + (encipher ? "1" : "0") + ".rpt");
        writeLegacyFile(older, {legacyreport::writeContents(legacySampleReport()), legacyCustomers()});
        {
            // The block closes the first document before the saved file is opened again.
            RDReportDocument document;
            ASSERT_EQ(open(document, older, CSDoc::OpenReadWrite), Status::Ok);
            document.setEncipherOnSave(encipher);
            ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(newer.string())));
        }
        RDReportDocument reopened;
        ASSERT_EQ(open(reopened, newer), Status::Ok);
        ASSERT_NE(reopened.getReportDefinition(), nullptr);
        // Finding all seven sections shows that the body was read back under either setting, and
        // not merely that the open succeeded.
        EXPECT_EQ(reopened.getReportDefinition()->getSections().getSize(), 7);
    }
}

TEST_F(LegacyReportTest, SavedDataThatDoesNotLoadLeavesTheReportOpenWithoutIt)
{
    // The stream table where the data sources' own older list belongs:
    // the data layer cannot read it, and the report opens without data.
    legacyreport::Report described = legacySampleReport();
    described.withSavedData = true;
    described.savedDataFlags = RDReportDocument::SaveDataFlag;
    described.savedDataStreams = {{5, 6, 0, 8, 9, 0}};
    const fs::path report = path("keeping.rpt");
    // The table names data streams, but none is put into the file.
    writeLegacyFile(report, {legacyreport::writeContents(described), legacyCustomers()});
    const ProgramRun run = RunLumora("info " + storagetest::Quoted(report.string()));
    // Data that cannot be loaded is a message and not a failure: the status stays 0 and the
    // sections are still listed.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The data saved with this report could not be loaded."), std::string::npos)
        << run.output;
    // The user's choice to save data stays; no data source holds any.
    EXPECT_TRUE(legacyHasLineWith(run.output, "save data with report: yes")) << run.output;
    EXPECT_TRUE(legacyHasLineWith(run.output, "data sources of the report: 0")) << run.output;
    EXPECT_TRUE(legacyHasLineWith(run.output, "name DetailSection1, 3 objects")) << run.output;
}

// A data source as older versions stored it (totals kept, no constant
// values, no formula state), its archive's bytes.
Bytes legacyOldDataSource(const olddatasource::OldDataSource& source)
{
    CSMemFile file(256);
    {
        // The archive keeps up to 4096 bytes back in its buffer, so it has to be closed before the
        // file's bytes are copied below.
        CSArchive archive(&file, CArchive::store, 4096);
        EXPECT_EQ(olddatasource::writeOldDataSource(archive, source), Status::Ok);
        archive.Close();
    }
    return Bytes(file.data(), file.data() + file.getLength());
}

// The older totaller stream: the totals image of the report and its
// groups (name, record count), imploded.
Bytes legacyImplodedTotals(const std::vector<std::pair<std::u16string, uint32_t>>& groups)
{
    uint32_t total = 0;
    for (const auto& group : groups)
        total += group.second;
    // Two levels: level 0 holds one entry for the whole report, level 1 one entry for each group.
    DSSpilledImage image(2);
    const uint32_t report[4] = {0, 0, total, DSSpilledImageFormat::None};
    EXPECT_EQ(image.level(0).groups.append(report), Status::Ok);
    uint32_t first = 0;
    // Each group's records follow those of the group before. The counts 2, 3 and 1 give the first
    // records 0, 2 and 5 and a total of 6.
    for (const auto& [name, count] : groups) {
        const uint32_t words[4] = {first, first, count, DSSpilledImageFormat::None};
        EXPECT_EQ(image.level(1).groups.append(words), Status::Ok);
        // Names are kept in a list beside the entries, so one must be added for each entry, in the
        // same order.
        image.level(1).names.push_back(name);
        first += count;
    }
    CSMemFile spill;
    EXPECT_EQ(image.write(spill), Status::Ok);
    CSMemFile plain;
    // Copies the image's own bytes out of the spill file, from its base and for its length, so
    // that nothing around them is compressed.
    EXPECT_EQ(plain.write(spill.data() + image.getBase(), image.getLength()), Status::Ok);
    // The write left the position at the end; the compressor has to read from the start.
    EXPECT_EQ(plain.seekToBegin(), Status::Ok);
    CSMemFile imploded;
    CSCompressor compressor(&plain, &imploded, nullptr, 0);
    // An EXPECT like the others here, since the function returns its bytes; a failed step shows as
    // a failure of the test that asked for them.
    EXPECT_TRUE(compressor.compress(nullptr, nullptr));
    return Bytes(imploded.data(), imploded.data() + imploded.getLength());
}

TEST_F(LegacyReportTest, TheGroupsOfAnOlderReportsSavedDataAreItsSavedTotals)
{
    // The report's one group is on the customer number; the totals the
    // older version saved name each group and count its records.
    const std::vector<std::pair<std::u16string, uint32_t>> groups = {{u"1", 2}, {u"2", 3}, {u"5", 1}};
    olddatasource::OldDataSource source;
    source.version = 0x0501;
    source.constantFormulaFields = 0;
    // This number leads from the data source to its totals: it must match the 41 in the stream's
    // name below.
    source.totallerStreamNumber = 41;
    legacyreport::Report described = legacySampleReport();
    described.withSavedData = true;
    described.savedDataFlags = RDReportDocument::SaveDataFlag;
    // The first number of the entry leads from the contents to the stream "DataSource0 21l"; the
    // rest stay 0, as the totals are named by the data source itself.
    described.savedDataStreams = {{21, 0, 0, 0, 0, 0}};
    const fs::path report = path("older totals.rpt");
    writeLegacyFile(report, {legacyreport::writeContents(described), legacyCustomers(), std::nullopt,
                                {{u"DataSource0 21l", legacyOldDataSource(source)},
                                    {u"TotallerStream 41l", legacyImplodedTotals(groups)}}});
    // Stops here if the file could not be written, which the helper's own ASSERT cannot do for
    // this test.
    ASSERT_FALSE(HasFatalFailure());
    const Bytes before = legacyFileBytes(report);

    const CommandLineRun listed = RunCommandLineCaptured({"lumora", "groups", "--saved", report.string()});
    const std::string& printed = listed.output;
    ASSERT_EQ(listed.status, 0) << printed;
    uint32_t total = 0;
    std::string expected;
    for (const auto& [name, count] : groups) {
        // A line is the level, the name and the record count with tabs between them, for example
        // "1", "2" and "3" for the second group.
        expected += "1\t" + CString(std::u16string_view(name)).ToUtf8() + "\t" + std::to_string(count) + "\n";
        total += count;
    }
    // The report's line comes first in the output, with level 0 and no name, but its total of 6 is
    // known only after the loop.
    expected = "0\t\t" + std::to_string(total) + "\n" + expected;
    EXPECT_EQ(printed, expected);
    // Read for the groups, the older file is as it was.
    EXPECT_EQ(legacyFileBytes(report), before);
}

// The names of the streams at the root of a compound file.
std::vector<std::string> legacyRootStreams(const fs::path& file)
{
    std::vector<std::string> names;
    IStorage* root = nullptr;
    // A file that cannot be opened gives an empty list.
    if (FAILED(StgOpenStorage(CString::FromUtf8(file.string()), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
            0, &root)))
        return names;
    IEnumSTATSTG* elements = nullptr;
    if (SUCCEEDED(root->EnumElements(0, nullptr, 0, &elements)) && elements) {
        STATSTG element;
        ULONG fetched = 0;
        // Asks for one element at a time; the end comes as a status other than S_OK.
        while (elements->Next(1, &element, &fetched) == S_OK && fetched == 1) {
            if (element.pwcsName) {
                if (element.type == STGTY_STREAM)
                    names.push_back(CString(element.pwcsName).ToUtf8());
                // The enumerator allocates the name for the caller, so it is freed for storages
                // too, although only streams are listed.
                CoTaskMemFree(element.pwcsName);
            }
        }
        elements->Release();
    }
    root->Release();
    return names;
}

bool legacyHoldsDataStream(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        // The space at the end belongs to the prefix: "DataSource0 5l" matches, and a longer base
        // name that merely starts the same way does not.
        for (const char* base : {"DataSource0 ", "TotallerStream ", "IndexStream "}) {
            if (name.rfind(base, 0) == 0)
                return true;
        }
    }
    return false;
}

TEST_F(LegacyReportTest, DiscardedSavedDataIsNotCopiedIntoTheNewFileAndStaysInTheOldOne)
{
    legacyreport::Report described = legacySampleReport();
    described.withSavedData = true;
    described.savedDataFlags = RDReportDocument::SaveDataFlag;
    described.savedDataStreams = {{5, 6, 0, 0, 0, 0}};
    // The names follow the table: 5 and 6 from its first two numbers and IndexStream with 0, three
    // streams in all.
    const std::vector<std::pair<std::u16string, Bytes>> dataStreams = {
        {u"DataSource0 5l", Bytes{1, 2, 3}}, {u"TotallerStream 6l", Bytes{4}}, {u"IndexStream 0l", Bytes{5}}};
    const fs::path older = path("with data.rpt");
    const fs::path target = path("without data.rpt");
    writeLegacyFile(older, {legacyreport::writeContents(described), legacyCustomers(), std::nullopt, dataStreams});
    // Shows that the helper finds the streams in the old file; otherwise their absence from the
    // new one would prove nothing.
    ASSERT_TRUE(legacyHoldsDataStream(legacyRootStreams(older)));
    const Bytes before = legacyFileBytes(older);
    {
        RDReportDocument document;
        ASSERT_EQ(open(document, older, RDReportDocument::AccessModeDiscardSavedData), Status::Ok);
        EXPECT_EQ(document.getDiscardedStreams().size(), 3u);
        // Saved under another name, so the old file must stay byte for byte as it was, data
        // streams included.
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(target.string())));
        // The new file never held them: nothing is left to remove.
        EXPECT_TRUE(document.getDiscardedStreams().empty());
    }
    EXPECT_FALSE(legacyHoldsDataStream(legacyRootStreams(target)));
    EXPECT_EQ(legacyFileBytes(older), before);
    RDReportDocument reopened;
    ASSERT_EQ(open(reopened, target), Status::Ok);
    EXPECT_EQ(reopened.getVersionMajor(), 10);
}

TEST_F(LegacyReportTest, ASubreportOfAnOlderReportOpensAndSavesWithItsOwnDefinition)
{
    legacyreport::Report main = legacySampleReport();
    // The number must match the storage's name "Subdocument 7" below, or the main report would not
    // find its sub-document.
    main.subreport = 7;
    legacyreport::Report sub;
    sub.fields = {{"customers", "company"}};
    // Without a group there are no group header and footer, so 5 sections remain of the usual 7.
    sub.group = false;
    sub.sortOnFirstField = false;
    const fs::path older = path("with subreport.rpt");
    const fs::path newer = path("with subreport saved.rpt");
    LegacyFile file{legacyreport::writeContents(main), legacyCustomers()};
    file.subDocument = {{u"Subdocument 7", {legacyreport::writeContents(sub), legacyCustomers()}}};
    writeLegacyFile(older, file);
    // Both turns read the same old file, and the second one saves over the first one's result.
    for (bool encipher : {true, false}) {
        SCOPED_TRACE(encipher ? "enciphering" : "not enciphering");
        {
            RDReportDocument document;
            ASSERT_EQ(open(document, older, CSDoc::OpenReadWrite), Status::Ok);
            ASSERT_EQ(document.getSubDocumentCount(), 1);
            RDReportDocument* subDocument = document.getSubDocument(0);
            ASSERT_NE(subDocument->getReportDefinition(), nullptr);
            EXPECT_EQ(subDocument->getVersionMajor(), 5);
            // Report header and footer, page header and footer, detail.
            EXPECT_EQ(subDocument->getReportDefinition()->getSections().getSize(), 5);
            document.setEncipherOnSave(encipher);
            // The setting belongs to each document, so the sub-document is given it separately.
            subDocument->setEncipherOnSave(encipher);
            ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(newer.string())))
                << document.getLastOpenOrSaveStatus() << " " << GetCurrentError().getCode();
        }
        RDReportDocument reopened;
        ASSERT_EQ(open(reopened, newer), Status::Ok);
        ASSERT_EQ(reopened.getSubDocumentCount(), 1);
        const RDReportDefinition* definition = reopened.getSubDocument(0)->getReportDefinition();
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->getSections().getSize(), 5);
        // Without group sections the detail is at index 2, after the two headers; its one object
        // stands for the one field.
        EXPECT_EQ(definition->getSections().section(2)->getObjectCount(), 1);
    }
}

TEST_F(LegacyReportTest, APlainFileIsA4xReportOnlyWhenItBeginsWithTheHeaderItem)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // Tag and length are stored with the low byte first, then come zeros: tag 0x1000 and length 65
    // begin 00 10 41 00. The payload has a size of its own, so a case can make it disagree with
    // the stated length.
    auto header = [](uint16_t tag, uint16_t length, size_t payload) {
        Bytes bytes = {static_cast<uint8_t>(tag), static_cast<uint8_t>(tag >> 8), static_cast<uint8_t>(length),
            static_cast<uint8_t>(length >> 8)};
        bytes.resize(bytes.size() + payload, 0);
        return bytes;
    };
    const std::string text = "just some text\n";
    // 14564 means the file was not recognised, 29832 that it was but its version was refused.
    // Lengths of 65 and 16 are recognised, and the second also with bytes following the header. A
    // length of 17, a tag of 0x1001, or a header of 65 with 10 bytes behind it is not.
    const Case cases[] = {
        {"text", Bytes(text.begin(), text.end()), "not a report file (14564)"},
        // These reach the conversion, which refuses their version 0.0.
        {"header of 65 bytes", header(0x1000, 65, 65), "Invalid report version. (29832)"},
        {"header of 16 bytes", header(0x1000, 16, 20), "Invalid report version. (29832)"},
        {"header of a length no header has", header(0x1000, 17, 17), "not a report file (14564)"},
        {"header longer than the file", header(0x1000, 65, 10), "not a report file (14564)"},
        {"another first item", header(0x1001, 65, 65), "not a report file (14564)"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const fs::path file = path(std::string(each.name) + ".txt");
        {
            std::ofstream out(file, std::ios::binary);
            // Written in binary mode with an explicit size, since most of the cases contain zero
            // bytes.
            out.write(reinterpret_cast<const char*>(each.bytes.data()), static_cast<std::streamsize>(each.bytes.size()));
        }
        const ProgramRun run = RunLumora("info " + storagetest::Quoted(file.string()));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(each.message), std::string::npos) << run.output;
    }
}

// The legacy seeds of the report-contents fuzz target: the first byte picks
// keeping (0) or discarding (1) saved data, the rest is "Contents". The
// target reads no database, so most seeds name formulas only.
std::vector<std::pair<std::string, Bytes>> legacyContentsSeeds()
{
    legacyreport::Report formulas;
    formulas.formulas = {{"Doubled", "2 * 21"}, {"Greeting", "\"hello\""}};
    formulas.recordSelection = "true";
    // The seeds are copies of the first description with one part changed, so this one differs in
    // its schema and definition version alone.
    legacyreport::Report oldest = formulas;
    oldest.schema = 0x500;
    oldest.definitionVersion = 0x500;
    legacyreport::Report data = formulas;
    // Serves two seeds below, once discarding and once keeping the data, so both ways of reading
    // the same bytes are covered.
    data.withSavedData = true;
    data.savedDataFlags = RDReportDocument::SaveDataFlag;
    data.savedDataStreams = {{5, 6, 7, 8, 9, 10}};
    legacyreport::Report fields = formulas;
    fields.fields = {{"customers", "customer_id"}};
    // A subreport whose sub-document storage the target's file lacks.
    legacyreport::Report subreport = formulas;
    subreport.subreport = 3;
    legacyreport::Report cube = formulas;
    cube.cubeConnection = "Provider=MSOLAP;USER=u;PASSWORD=p;CUBE=Sales";
    // The mode byte goes in front of the finished contents and is no part of the report's own
    // layout.
    auto seed = [](uint8_t mode, const legacyreport::Report& report) {
        Bytes bytes = legacyreport::writeContents(report);
        bytes.insert(bytes.begin(), mode);
        return bytes;
    };
    return {{"seed-legacy-formulas", seed(0, formulas)}, {"seed-legacy-schema-500", seed(0, oldest)},
        {"seed-legacy-discarding-data", seed(1, data)}, {"seed-legacy-keeping-data", seed(0, data)},
        {"seed-legacy-database-field", seed(0, fields)}, {"seed-legacy-subreport", seed(0, subreport)},
        {"seed-legacy-cube", seed(0, cube)}};
}

// Every committed legacy seed is what the writer makes today; with
// LUMORA_WRITE_LEGACY_REPORT_SEEDS set the seeds are written again.
TEST(LegacyReportSeeds, TheCommittedSeedsAreWhatTheWriterMakes)
{
    const fs::path corpus = LUMORA_CONTENTS_CORPUS;
    // The variable need only exist; even an empty value makes the seeds be written again.
    const bool rewrite = std::getenv("LUMORA_WRITE_LEGACY_REPORT_SEEDS") != nullptr;
    for (const auto& [name, bytes] : legacyContentsSeeds()) {
        SCOPED_TRACE(name);
        if (rewrite) {
            // The stream closes at the end of this block, before the file is read back for the
            // comparison.
            std::ofstream out(corpus / name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        // Also run after rewriting, where it checks that the bytes reached the file. A missing
        // seed reads as no bytes and fails too, since each seed has at least its mode byte.
        EXPECT_EQ(legacyFileBytes(corpus / name), bytes);
    }
}

} // namespace
