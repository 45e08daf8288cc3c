// Names and values from a database or a report that would drive the
// terminal, reorder the line or break the one-record-a-line output, as the
// commands print them: a table, a column and a value carrying escape
// sequences and a right-to-left override, and a report object named with a
// title sequence, all shown escaped and none reaching the terminal.
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/document/CSDoc.h"
#include "objects/drawing/RDBoxObject.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using storagetest::Quoted;

// A title sequence ending in BEL, a screen clear, and the override that
// shows the text after it backwards.
const std::string hostileTable = "t\x1B]2;owned\a";
const std::string hostileColumn = "c\u202Ed";
const std::string hostileValue = "v\x1B[2J";
const std::string shownTable = "t\\e]2;owned\\a";
const std::string shownColumn = "c\\u202Ed";
const std::string shownValue = "v\\e[2J";

// Whether `output` holds nothing a terminal acts on: ESC, BEL, the C1
// control sequence introducer and the right-to-left override.
::testing::AssertionResult drivesNoTerminal(const std::string& output)
{
    for (const std::string& acting : {"\x1B"s, "\a"s, "\u009B"s, "\u202E"s}) {
        if (const size_t at = output.find(acting); at != std::string::npos)
            return ::testing::AssertionFailure() << "a raw control at " << at << " of\n" << output;
    }
    return ::testing::AssertionSuccess();
}

class EscapedOutputTest : public ::testing::Test {
protected:
    // This process opens the report with its database side too.
    void SetUp() override
    {
        InstallSqliteQueryEngine();
        DBDataInterface::installMaker();
    }

    // The hostile column as a database field of the report, shown by a
    // field object in the detail, so that the field list has its table.
    void placeHostileField(const std::string& report)
    {
        RDReportDocument document;
        ASSERT_EQ(document.openDocument(CString::FromUtf8(report), CSDoc::OpenReadWrite, FALSE), 0u);
        RDReportDefinition* definition = document.getReportDefinition();
        auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
        RDFieldDefinition* field = nullptr;
        ASSERT_EQ(fields->findOrCreateDatabaseField(CString::FromUtf8(hostileTable), CString::FromUtf8(hostileColumn),
                      RDFieldDefinition::StringType, field),
            0u);
        RDSection* detail = definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        auto* object = new RDFieldObject(detail, field, 100, 50, nullptr, nullptr, 0, true);
        object->setSize(SIZE{1440, 240});
        detail->addObject(object);
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(report)));
    }

    TemporaryFolder m_folder;
    TestModule m_module;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(EscapedOutputTest, ATablesNamesAndValuesArePrintedEscaped)
{
    const std::string database = (m_folder.path() / "hostile.sqlite").string();
    ChangeSqliteDatabase(database,
        "CREATE TABLE \"" + hostileTable + "\" (\"" + hostileColumn + "\" VARCHAR(20), n INTEGER);"
        "INSERT INTO \"" + hostileTable + "\" VALUES ('" + hostileValue + "', 1);");
    const std::string report = (m_folder.path() / "hostile.rpt").string();
    ASSERT_EQ(RunLumora("new " + Quoted(report)).status, 0);

    const ProgramRun added =
        RunLumora("add-table " + Quoted(report) + " " + Quoted(database) + " " + Quoted(hostileTable));
    ASSERT_EQ(added.status, 0) << added.output;
    EXPECT_EQ(added.output, "added " + shownTable + " as " + shownTable + ", 0 links\n");

    const ProgramRun tables = RunLumora("tables " + Quoted(report));
    ASSERT_EQ(tables.status, 0) << tables.output;
    EXPECT_NE(tables.output.find("tables:\n  " + shownTable + " (" + shownTable + ")\n    " + shownColumn + " type "),
        std::string::npos)
        << tables.output;
    EXPECT_TRUE(drivesNoTerminal(tables.output));

    const ProgramRun query = RunLumoraOutputOnly("query " + Quoted(report));
    ASSERT_EQ(query.status, 0) << query.output;
    const std::string sqlNames = "\"" + shownTable + "\".\"" + shownColumn + "\"";
    EXPECT_EQ(query.output.find(sqlNames), query.output.find("SELECT ") + 7) << query.output;
    EXPECT_NE(query.output.find("\n" + shownValue + "\t1\n"), std::string::npos) << query.output;
    EXPECT_TRUE(drivesNoTerminal(query.output));

    placeHostileField(report);
    const ProgramRun fields = RunLumora("fields " + Quoted(report));
    ASSERT_EQ(fields.status, 0) << fields.output;
    EXPECT_NE(fields.output.find(shownTable + "\n"), std::string::npos) << fields.output;
    EXPECT_NE(fields.output.find(shownColumn + "\n"), std::string::npos) << fields.output;
    EXPECT_TRUE(drivesNoTerminal(fields.output));

    // The column gone from the database: verify names the table in the
    // engine's message and the field it drops.
    ChangeSqliteDatabase(database,
        "ALTER TABLE \"" + hostileTable + "\" RENAME COLUMN \"" + hostileColumn + "\" TO plain;");
    const ProgramRun verified = RunLumora("verify " + Quoted(report));
    ASSERT_EQ(verified.status, 0) << verified.output;
    EXPECT_NE(verified.output.find("\"" + shownTable + "\" has changed"), std::string::npos) << verified.output;
    EXPECT_NE(verified.output.find(shownTable + "." + shownColumn + ": dropped\n"), std::string::npos)
        << verified.output;
    EXPECT_TRUE(drivesNoTerminal(verified.output));
}

// A name the file gives the object, as a load takes it: unchecked.
class BoxNamedByItsFile : public RDBoxObject {
public:
    using RDBoxObject::RDBoxObject;
    void nameAsLoaded(const CString& name)
    {
        ASSERT_TRUE(setNameUnchecked(name));
        (void)registerName(getNameRegistry());
    }
};

TEST_F(EscapedOutputTest, AReportObjectsNameIsPrintedEscaped)
{
    const std::string report = (m_folder.path() / "named.rpt").string();
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        RDSection* detail = document.getReportDefinition()->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
        auto* box = new BoxNamedByItsFile(detail, 0, 0, detail, 720, 240, 1, 20, 0, false, 0, true, false);
        box->setBounds(RECT{0, 0, 720, 240});
        detail->addObject(box);
        box->nameAsLoaded(CString::FromUtf8("Box\x1B]2;owned\a\u202Eevil"));
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(report)));
    }
    const CommandLineRun info = RunCommandLineCaptured({"lumora", "info", report});
    const std::string& output = info.output;
    ASSERT_EQ(info.status, 0) << output;
    EXPECT_NE(output.find("          object 0: Box Box\\e]2;owned\\a\\u202Eevil, at 0, 0"), std::string::npos) << output;
    EXPECT_TRUE(drivesNoTerminal(output));
}

} // namespace
