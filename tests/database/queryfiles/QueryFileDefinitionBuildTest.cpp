// A query file's model built into a recording query definition: the logon
// and its driver library, tables, links, result fields, sorts, selection and
// parameters, and the faults that stop the building.
#include "database/queryfiles/CQueryFileReader.h"

#include "foundation/errors/ErrorReporting.h"
#include "tests/database/queryfiles/QueryFileSample.h"
#include "tests/database/queryfiles/RecordingQueryDefinition.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace QueryFileWriting;
using namespace QueryFileTags;

// The tests write a query file in memory, let the reader parse it, and build the parsed model into
// a recording definition that keeps the calls and specs it receives. Reading and building are
// separate steps: the model stays in the reader, so a test can build it again into another
// definition.
class QueryFileDefinitionBuildTest : public ::testing::Test {
protected:
    void TearDown() override { ClearCurrentError(); }
    // Sets the bytes, reads them and builds, returning only the build's result. The read is
    // checked with EXPECT because ASSERT returns without a value, which a function returning
    // HRESULT cannot do.
    HRESULT build(const std::vector<uint8_t>& bytes, bool formulaType = false)
    {
        m_reader.setBytes(bytes, u"/data/sample.qry");
        EXPECT_TRUE(m_reader.read()) << m_reader.getFailure();
        return m_reader.buildQueryDefinition(m_definition, formulaType, m_hasPrompts);
    }
    // Matches a whole recorded line, so a partial text or a difference in case counts as not
    // called.
    bool called(const std::string& line) const
    {
        return std::find(m_definition.calls.begin(), m_definition.calls.end(), line) != m_definition.calls.end();
    }

    TestModule m_module;
    CQueryFileReader m_reader;
    RecordingQueryDefinition m_definition;
    bool m_hasPrompts = false;
};

// A file of one table T (alias A) with fields 1 "Id" (number) and 2 "Name"
// (string, native type `native`) and a dictionary section that `body`
// fills after its header.
std::vector<uint8_t> dictionaryFile(const std::function<void(Writer&)>& body, std::string_view library = "QDSODBC.DLL",
    uint16_t native = 0)
{
    // The header's final 1 announces a dictionary section, so every body has to start with
    // dictionary(). Index 3 has field 1 as its key. The length of Name is written as 10 but shows
    // up as 20 in the built definition, since string lengths double on the way; the number field
    // keeps its 8.
    Writer file;
    file.header(1, 0, 'A', 1).table(1, 2, 1, 0, library, "A", "T").logon({"ODBC - Sales", "dsn", "db", "me"});
    file.field(1, 6, 8, "Id").field(2, 11, 10, "Name", native).index(3, {1});
    file.query(1, 0).queryTable(1, 1, 0);
    body(file);
    return file.bytes();
}

TEST_F(QueryFileDefinitionBuildTest, TheSampleFileFillsTheWholeDefinition)
{
    ASSERT_EQ(build(sampleQueryFile().bytes()), S_OK) << m_reader.getFailure();
    EXPECT_TRUE(m_hasPrompts);
    // The order matters as well as the content: the logon comes first because the definition is
    // filled only once it exists, and the connection properties follow the name, path, user and
    // password.
    const std::vector<std::string> opening = {"logon", "property Name=Query", "path /data/sample.qry", "option -1",
        "user reader", "password ", "connection Database DLL=lmdb_odbc.dll",
        "connection Server Type=Microsoft SQL Server", "connection Server Name=server", "connection Database Name=Sales"};
    // Stops the test when there are too few calls, because the next line would otherwise form an
    // iterator past the end of the recording.
    ASSERT_GE(m_definition.calls.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(m_definition.calls.begin(), m_definition.calls.begin() + opening.size()), opening);

    ASSERT_EQ(m_definition.tables.size(), 2u);
    EXPECT_EQ(m_definition.tables[0].alias, CString(u"Cust"));
    EXPECT_EQ(m_definition.tables[0].qualifier, CString(u"dbo"));
    EXPECT_EQ(m_definition.tables[1].name, CString(u"Orders"));

    ASSERT_EQ(m_definition.links.size(), 2u);
    const QueryLinkSpec& back = m_definition.links[0];
    EXPECT_EQ(back.fromAlias, CString(u"Orders"));
    EXPECT_EQ(back.joinKind, 2) << "join code 6 joins as 4 does";
    ASSERT_EQ(back.pairs.size(), 1u);
    EXPECT_EQ(back.pairs[0].to.name, CString(u"Name"));
    const QueryLinkSpec& link = m_definition.links[1];
    // Pairing stops at the shorter list: min(3, 2) is 2, and the third from-field is dropped.
    ASSERT_EQ(link.pairs.size(), 2u) << "three from-fields and two indexes give two pairs";
    EXPECT_EQ(RecordingQueryDefinition::describe(link.pairs[0].from), "Cust.Name type 11 length 60");
    EXPECT_EQ(RecordingQueryDefinition::describe(link.pairs[0].to), "Orders.CustName type 11 length 60");
    EXPECT_EQ(RecordingQueryDefinition::describe(link.pairs[1].to), "Orders.Total type 7 length 8")
        << "each from-field meets the first key of its index";
    EXPECT_EQ(link.pairs[1].comparison, 4);

    std::vector<std::string> results;
    for (const QueryResultSpec& result : m_definition.results)
        results.push_back(RecordingQueryDefinition::describe(result.field) + (result.summary ? " summed" : ""));
    // Expressions come ahead of the field columns, so the summed Total sits at position 4.
    EXPECT_EQ(results, (std::vector<std::string>{"expression 2 + 2 type 25", "expression 1 + 1 type 25",
                           "Cust.Name type 11 length 60", "Cust.Since type 9 length 4",
                           "Orders.Total type 7 length 8 summed", "Orders.Region type 11 length 20"}));
    // Summary 0 is a real operation, what file code 1 maps to. An absent summary is an empty
    // optional, so code must test for presence and not for a non-zero value.
    EXPECT_EQ(*m_definition.results[4].summary, 0);
    EXPECT_EQ(*m_definition.results[0].field.optionNumber, -1);

    ASSERT_EQ(m_definition.sorts.size(), 2u) << "sort order 2 makes no sort field";
    EXPECT_FALSE(m_definition.sorts[0].descending);
    EXPECT_TRUE(m_definition.sorts[1].descending);
    EXPECT_EQ(RecordingQueryDefinition::describe(m_definition.sorts[1].field), "Orders.Total type 7 length 8");

    ASSERT_TRUE(m_definition.selectionSet);
    ASSERT_EQ(m_definition.criteria.size(), 2u);
    EXPECT_EQ(*m_definition.criteria[0].field.valueType, 255) << "native type 61 of the SQL driver holds dates";
    EXPECT_EQ(m_definition.criteria[0].op, 6);
    // The reference stays in the criterion as text. Its value travels separately in the
    // parameters, unlike in the text conversion, which writes literals into the SQL.
    EXPECT_EQ(m_definition.criteria[1].values, (std::vector<CString>{u"East", u"{?Region}"}));

    ASSERT_EQ(m_definition.parameters.size(), 2u);
    const QueryParameterSpec& region = m_definition.parameters[0];
    EXPECT_EQ(region.promptText, CString(u"Which region?"));
    ASSERT_TRUE(region.boundField);
    EXPECT_EQ(RecordingQueryDefinition::describe(*region.boundField), "Orders.Region type 11 length 20");
    EXPECT_EQ(region.defaultValues, (std::vector<CString>{u"East"}));
    EXPECT_EQ(region.currentValues, (std::vector<CString>{u"East"}));
    const QueryParameterSpec& since = m_definition.parameters[1];
    ASSERT_TRUE(since.boundField);
    EXPECT_EQ(since.valueType, 9);
    ASSERT_EQ(since.defaultValues.size(), 1u);
    // Only the presence of a default is checked, so this test does not fix the text form of a
    // date.
    EXPECT_FALSE(since.defaultValues[0].IsEmpty());
    EXPECT_TRUE(m_reader.getPromptValues()[0].used);
}

TEST_F(QueryFileDefinitionBuildTest, AFormulaColumnTakesItsResultColumnsTypeOrTheFormulaTypeFlag)
{
    // Two formula columns share one query table. Named has a result column of the same name, with
    // type 11 and length 12; Other has none.
    const auto file = dictionaryFile([](Writer& file) {
        file.dictionary(1, 0, 0, 0, 0, 0, "q", "s").queryTable(1, 1, 2).formulaColumn(1, "Named", "a").formulaColumn(
            1, "Other", "b");
        file.resultColumns({{6, {8, "Id"}}, {11, {12, "Named"}}});
    });
    ASSERT_EQ(build(file), S_OK);
    ASSERT_EQ(m_definition.results.size(), 2u);
    // Formula columns arrive in reverse: Named was written first but is result 1. Its length is 12
    // doubled to 24, and Other falls back to type 25.
    EXPECT_EQ(RecordingQueryDefinition::describe(m_definition.results[1].field), "expression a type 11 length 24");
    EXPECT_EQ(RecordingQueryDefinition::describe(m_definition.results[0].field), "expression b type 25");

    RecordingQueryDefinition withFlag;
    bool prompts = false;
    // This builds a second time from the model already read, into a fresh recording, so that
    // result 0 belongs to this pass alone.
    ASSERT_EQ(m_reader.buildQueryDefinition(withFlag, true, prompts), S_OK);
    EXPECT_EQ(RecordingQueryDefinition::describe(withFlag.results[0].field), "expression b")
        << "with the formula type flag the engine decides";
}

TEST_F(QueryFileDefinitionBuildTest, TheDatabaseLibraryComesFromTheLogonsDriver)
{
    // A known server type wins over the table's library: "ODBC - Sales" with QDSORA7.DLL still
    // gives lmdb_odbc.dll. For "Something" the library decides, and QDSSYB10.DLL keeps its case
    // behind lmdb_q2. SQLite, with no library, puts the server type itself into the name. An empty
    // server type with xdb.dll gives an empty name.
    const struct {
        const char* serverType;
        const char* library;
        // Chooses where the logon is written: after the dictionary section's header, or directly
        // after the table in a file without that section. The header flag has to agree with this
        // choice.
        bool fromDictionary;
        const char* databaseDll;
    } cases[] = {
        {"Oracle Server", "", true, "lmdb_oracle.dll"},
        {"Oracle Server", "QDSORA7.DLL", false, "lmdb_oracle.dll"},
        {"DB2 Server", "", true, "lmdb_db2cli.dll"},
        {"Informix Online Server", "", true, "lmdb_q2sifmx.dll"},
        {"sybase server", "", true, "lmdb_q2ssyb10.dll"},
        {"ODBC - Sales", "QDSORA7.DLL", false, "lmdb_odbc.dll"},
        {"Something", "QDSODBC.DLL", false, "lmdb_odbc.dll"},
        {"Something", "QDSSYB10.DLL", false, "lmdb_q2SSYB10.DLL"},
        {"SQLite", "", true, "lmdb_SQLite.dll"},
        {"", "", true, ""},
        {"", "xdb.dll", false, ""},
    };
    for (const auto& test : cases) {
        Writer file;
        file.header(1, 0, 'A', test.fromDictionary ? 1 : 0).table(1, 0, 0, 0, test.library, "A", "T");
        if (!test.fromDictionary)
            file.logon({test.serverType, "srv", "db", "me"});
        file.query(0, 0);
        if (test.fromDictionary)
            file.dictionary(0, 0, 0, 0, 0, 0, "q", "s").logon({test.serverType, "srv", "db", "me"});
        CQueryFileReader reader;
        reader.setBytes(file.bytes());
        ASSERT_TRUE(reader.read()) << reader.getFailure();
        RecordingQueryDefinition definition;
        bool prompts = false;
        ASSERT_EQ(reader.buildQueryDefinition(definition, false, prompts), S_OK);
        // For an empty name the whole line is "connection Database DLL=", so those rows require
        // the property to be set to nothing, not left out.
        const std::string expected = std::string("connection Database DLL=") + test.databaseDll;
        EXPECT_NE(std::find(definition.calls.begin(), definition.calls.end(), expected), definition.calls.end())
            << test.serverType << " / " << test.library;
    }
}

TEST_F(QueryFileDefinitionBuildTest, AnSqlTextTakesItsFieldsFromTheResultColumnsFromTheSecondOn)
{
    const auto file = dictionaryFile([](Writer& file) {
        // The column and the sort are there to be ignored: with an SQL text the definition gets no
        // tables, links or sorts from the records.
        file.dictionary(1, 0, 1, 0, 0, 0, "q", "s").queryTable(1, 1, 1).fieldColumn(1, 1, "Id").sort(1, 1, 0);
        file.text(SqlText, "select * from T where Name = {?who}");
        file.text(ResultColumnNames, "First\n\nThird");
        // Skipped is passed over. "one" takes the name First and its string length 5 becomes 10.
        // "two" meets the empty line and keeps its own name, and "three" keeps its own too,
        // although the list goes on with Third.
        file.resultColumns({{6, {8, "Skipped"}}, {11, {5, "one"}}, {6, {8, "two"}}, {8, {2, "three"}}});
        file.prompt("WHO", "Who?", 11, false);
    });
    ASSERT_EQ(build(file), S_OK) << m_reader.getFailure();
    EXPECT_TRUE(called("sql select * from T where Name = {?who}"));
    EXPECT_TRUE(m_definition.tables.empty());
    EXPECT_TRUE(m_definition.links.empty());
    EXPECT_TRUE(m_definition.sorts.empty());
    EXPECT_FALSE(m_definition.selectionSet);
    std::vector<std::string> results;
    for (const QueryResultSpec& result : m_definition.results)
        results.push_back(RecordingQueryDefinition::describe(result.field));
    EXPECT_EQ(results, (std::vector<std::string>{".First type 11 length 10", ".two type 6 length 8",
                           ".three type 8 length 2"}))
        << "after an empty line every name is the column's own";
    ASSERT_EQ(m_definition.parameters.size(), 1u);
    // The prompt is matched through the SQL despite its other case, but no selection record names
    // a column for it, so it has no field to bind to.
    EXPECT_FALSE(m_definition.parameters[0].boundField);
    EXPECT_TRUE(m_definition.parameters[0].defaultValues.empty());
    EXPECT_TRUE(m_reader.getPromptValues()[0].used);
}

TEST_F(QueryFileDefinitionBuildTest, AReferenceToAMissingPromptFailsTheBuilding)
{
    const auto sql = dictionaryFile([](Writer& file) {
        // The first reference resolves, so the failure has to come from the second one.
        file.dictionary(0, 0, 0, 0, 0, 0, "q", "s").text(SqlText, "select {?there}, {?missing}");
        file.prompt("there", "?", 11, false);
    });
    EXPECT_TRUE(FAILED(build(sql)));
    EXPECT_FALSE(m_reader.getFailure().empty());
    // References are checked before the SQL is handed over, so the definition receives neither the
    // text nor parameters.
    EXPECT_FALSE(called("sql select {?there}, {?missing}"));
    EXPECT_TRUE(m_definition.parameters.empty());

    RecordingQueryDefinition selection;
    CQueryFileReader reader;
    reader.setBytes(dictionaryFile([](Writer& file) {
        file.dictionary(1, 0, 0, 1, 0, 0, "q", "s").queryTable(1, 1, 1).fieldColumn(1, 2, "Name");
        file.selection(1, 1, 0, {"{?nobody}"});
    }));
    // A reference to an absent prompt passes the reading and is found only by the build, so a
    // successful read does not mean the model can be built.
    ASSERT_TRUE(reader.read());
    bool prompts = false;
    EXPECT_TRUE(FAILED(reader.buildQueryDefinition(selection, false, prompts)));
    EXPECT_FALSE(selection.selectionSet);
}

TEST_F(QueryFileDefinitionBuildTest, ASelectionValueThatIsAPromptReferenceBindsItsParameter)
{
    const auto file = dictionaryFile(
        [](Writer& file) {
            file.dictionary(1, 0, 0, 1, 0, 0, "q", "s").queryTable(1, 1, 2).fieldColumn(1, 2, "Name").fieldColumn(
                2, 1, "Id");
            // Operator 17 is the last one the map accepts and becomes 25.
            file.selection(1, 1, 17, {"{?Region}"});
            file.prompt("Region", "Where?", 11, true, textBytes("North"));
            file.prompt("Unbound", "Else?", 6, false);
        },
        "QDSSQL.DLL", 58);
    ASSERT_EQ(build(file), S_OK) << m_reader.getFailure();
    ASSERT_EQ(m_definition.criteria.size(), 1u);
    EXPECT_EQ(m_definition.criteria[0].op, 25);
    // Native type 58 under QDSSQL.DLL is a date-time, so the criterion gets value type 255. The
    // parameter's bound field below still describes the same column as type 11.
    EXPECT_EQ(*m_definition.criteria[0].field.valueType, 255);
    ASSERT_EQ(m_definition.parameters.size(), 2u);
    ASSERT_TRUE(m_definition.parameters[0].boundField);
    EXPECT_EQ(RecordingQueryDefinition::describe(*m_definition.parameters[0].boundField), "A.Name type 11 length 20");
    EXPECT_TRUE(m_reader.getPromptValues()[0].used) << "bound without any SQL text";
    // A prompt that nothing refers to still becomes a parameter, but it has no bound field and is
    // not marked used.
    EXPECT_FALSE(m_definition.parameters[1].boundField);
    EXPECT_FALSE(m_reader.getPromptValues()[1].used);
}

TEST_F(QueryFileDefinitionBuildTest, WithAnSqlTextTheSelectionRecordsStillBindPrompts)
{
    const auto file = dictionaryFile([](Writer& file) {
        // The column's query table names no table of the catalog; its field
        // still knows its own table's alias.
        file.dictionary(1, 0, 0, 1, 0, 0, "q", "s").queryTable(1, 8, 1).fieldColumn(1, 2, "Name");
        // The selection is still walked to find the field for the prompt, even though it is not
        // passed on as criteria. Skipping these records when there is an SQL text would leave the
        // parameter unbound.
        file.selection(1, 1, 0, {"{?who}"});
        file.text(SqlText, "select * from T where Name = {?who}");
        file.prompt("who", "Who?", 11, false);
    });
    ASSERT_EQ(build(file), S_OK) << m_reader.getFailure();
    EXPECT_FALSE(m_definition.selectionSet) << "the SQL text carries the selection";
    ASSERT_EQ(m_definition.parameters.size(), 1u);
    ASSERT_TRUE(m_definition.parameters[0].boundField);
    EXPECT_EQ(RecordingQueryDefinition::describe(*m_definition.parameters[0].boundField), "A.Name type 11 length 20");
}

TEST_F(QueryFileDefinitionBuildTest, FaultsOfTheModelAndTheEngineStopTheBuilding)
{
    // Each body is well formed as a file but breaks one rule of the model, with numbers just
    // outside what exists: summary codes end at 5, selection operators at 17, and the table has
    // only fields 1 and 2.
    const struct {
        const char* why;
        std::function<void(Writer&)> body;
    } cases[] = {
        {"a summary of kind 6",
            [](Writer& file) { file.dictionary(1, 0, 0, 0, 0, 0, "q", "s").queryTable(1, 1, 1).fieldColumn(1, 1, "Id", 6); }},
        {"a column without its field",
            [](Writer& file) { file.dictionary(1, 0, 0, 0, 0, 0, "q", "s").queryTable(1, 1, 1).fieldColumn(1, 9, "Id"); }},
        {"a selection operator of 18", [](Writer& file) {
             file.dictionary(1, 0, 0, 1, 0, 0, "q", "s").queryTable(1, 1, 1).fieldColumn(1, 1, "Id");
             file.selection(1, 1, 18, {"1"});
         }},
        {"a selection of no column", [](Writer& file) {
             // The header announces no query tables and so no columns, which leaves column 4
             // pointing at nothing.
             file.dictionary(0, 0, 0, 1, 0, 0, "q", "s").selection(1, 4, 0, {"1"});
         }},
        {"a sorted formula without a formula", [](Writer& file) {
             // The sort names column 1, a formula column whose text is empty, so there is no
             // expression to sort by.
             file.dictionary(1, 0, 1, 0, 0, 0, "q", "s").queryTable(1, 1, 1).formulaColumn(1, "F", "").sort(1, 1, 1);
         }},
        {"a column of a table the catalog lacks", [](Writer& file) {
             // Table 8 is the same gap that passes when an SQL text is present; without one the
             // column needs its table from the catalog.
             file.dictionary(1, 0, 0, 0, 0, 0, "q", "s").queryTable(1, 8, 1).fieldColumn(1, 1, "Id");
         }},
    };
    for (const auto& test : cases) {
        CQueryFileReader reader;
        reader.setBytes(dictionaryFile(test.body));
        // Reading must succeed here, or the case would test the parser and not the build.
        ASSERT_TRUE(reader.read()) << test.why << ": " << reader.getFailure();
        RecordingQueryDefinition definition;
        bool prompts = false;
        // Faults in the model give E_UNEXPECTED with a failure text, while a failing call on the
        // definition gives back its own code.
        EXPECT_EQ(reader.buildQueryDefinition(definition, false, prompts), E_UNEXPECTED) << test.why;
        EXPECT_FALSE(reader.getFailure().empty()) << test.why;
    }
}

TEST_F(QueryFileDefinitionBuildTest, ALogonGivenAsNothingAndAFailingCallEndTheBuilding)
{
    // The logon call now reports success but hands over no object. The build must stop there,
    // before it uses the missing logon.
    m_definition.givesLogon = false;
    EXPECT_EQ(build(sampleQueryFile().bytes()), E_POINTER) << "success without the object is no success";
    EXPECT_EQ(m_definition.calls, (std::vector<std::string>{"logon"}));

    // The numbers count calls from 1, so 1 is the logon, 2 the name and 7 the Database DLL
    // property; 12 and 20 fall after the opening calls. The model read by the build above is used
    // again for each.
    for (const int failing : {1, 2, 7, 12, 20}) {
        RecordingQueryDefinition definition;
        definition.failingCall = failing;
        definition.failure = E_ACCESSDENIED;
        bool prompts = false;
        EXPECT_EQ(m_reader.buildQueryDefinition(definition, false, prompts), E_ACCESSDENIED) << failing;
        // The failing call is itself recorded, so a size equal to its number means that it was
        // reached and was the last.
        EXPECT_EQ(static_cast<int>(definition.calls.size()), failing) << "nothing is called after the failure";
    }
}

TEST_F(QueryFileDefinitionBuildTest, PromptReferencesAreMarkedIgnoringCase)
{
    const auto file = dictionaryFile([](Writer& file) {
        file.dictionary(0, 0, 0, 0, 0, 0, "q", "s");
        file.prompt("REGION", "?", 11, false).prompt("Other", "?", 11, false);
    });
    // The file is read but not built, so the flags checked below come from markUsedPrompts alone.
    m_reader.setBytes(file);
    ASSERT_TRUE(m_reader.read());
    EXPECT_TRUE(m_reader.markUsedPrompts(u"where a = {?REGION} or b = {?region}"));
    EXPECT_TRUE(m_reader.getPromptValues()[0].used);
    // This has to be checked before the last call below, which marks Other.
    EXPECT_FALSE(m_reader.getPromptValues()[1].used);
    EXPECT_TRUE(m_reader.markUsedPrompts(u"no references"));
    EXPECT_FALSE(m_reader.markUsedPrompts(u"an open {?Other")) << "the name without a closing brace is empty";
    // References are handled from left to right: Other is found and marked, then nobody fails the
    // call. A caller cannot take false to mean that no flag changed.
    EXPECT_FALSE(m_reader.markUsedPrompts(u"{?Other} then {?nobody}"));
    EXPECT_TRUE(m_reader.getPromptValues()[1].used) << "the flags set before the failure stay";
}

TEST(QueryFileMapsTest, TheValueMapsOfTheConversion)
{
    // Types 0 to 15 and 20 to 24 map to themselves, 250 becomes 25, and the rest, such as 16 or
    // 251, become 255. Running to 299 covers both sides of each gap.
    for (int32_t type = 0; type < 300; ++type) {
        const int32_t expected = (type <= 15 || (type >= 20 && type <= 24)) ? type : type == 250 ? 25 : 255;
        EXPECT_EQ(QueryFileMaps::mapValueType(type), expected) << type;
    }
    // Each row holds the file's join code, the expected kind and the expected comparison. Codes 0,
    // 3 and 12 lie outside 4 to 11 and fall back to kind 1 with comparison 4, so an unknown code
    // is not an error.
    const int32_t joins[][3] = {{4, 2, 4}, {5, 4, 4}, {6, 2, 4}, {7, 1, 64}, {8, 1, 16}, {9, 1, 128}, {10, 1, 32},
        {11, 1, 8}, {0, 1, 4}, {3, 1, 4}, {12, 1, 4}};
    for (const auto& row : joins) {
        const QueryFileMaps::Join join = QueryFileMaps::mapJoinCode(static_cast<uint16_t>(row[0]));
        EXPECT_EQ(join.kind, row[1]) << row[0];
        EXPECT_EQ(join.comparison, row[2]) << row[0];
    }
    // The position is the file's operator and the entry is its mapped value. The order is not
    // monotonic: 4 becomes 6, while 5 becomes 4.
    const int32_t operators[] = {0, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 13, 14, 21, 22, 17, 18, 25};
    // The loop runs two past the table to see 18 and 19 refused; the table is read only for
    // operators up to 17.
    for (uint16_t op = 0; op < 20; ++op) {
        int32_t mapped = -1;
        ASSERT_EQ(QueryFileMaps::mapSelectionOperator(op, mapped), op <= 17) << op;
        if (op <= 17) {
            EXPECT_EQ(mapped, operators[op]) << op;
        }
    }
    // Each row holds the summary code, a second file value and the expected operation. Code 5
    // shows the second value at work: with 0 it gives 6, with 1 it gives 9.
    const int32_t summaries[][3] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 4}, {4, 0, 5}, {5, 0, 6}, {5, 1, 9}};
    for (const auto& row : summaries) {
        int32_t mapped = -1;
        ASSERT_TRUE(QueryFileMaps::mapSummaryOperation(static_cast<uint16_t>(row[0]), static_cast<uint16_t>(row[1]), mapped));
        EXPECT_EQ(mapped, row[2]);
    }
    int32_t mapped = 0;
    // Codes 0 and 6 are the neighbours of the valid range 1 to 5, and both must be refused instead
    // of getting a default.
    EXPECT_FALSE(QueryFileMaps::mapSummaryOperation(0, 0, mapped));
    EXPECT_FALSE(QueryFileMaps::mapSummaryOperation(6, 0, mapped));

    // A native type number has meaning only together with its library: 11 is a date-time for
    // QDSODBC.DLL and QDSDB2.DLL but not for QDSSQL.DLL. Library names match in either case, and
    // with an empty name even 61 is no date-time.
    const struct {
        const char16_t* library;
        uint16_t native;
        bool dateTime;
    } natives[] = {
        {u"QDSIFMX.DLL", 10, true}, {u"qdsifmx.dll", 11, false}, {u"QDSORA7.DLL", 12, true},
        {u"QDSODBC.DLL", 11, true}, {u"QDSDB2.DLL", 11, true}, {u"QDSDB2.DLL", 12, false},
        {u"QDSSYB10.DLL", 12, true}, {u"QDSSYB10.DLL", 13, true}, {u"QDSSQL.DLL", 61, true},
        {u"qdssql.dll", 58, true}, {u"QDSSQL.DLL", 11, false}, {u"", 61, false},
    };
    for (const auto& row : natives)
        EXPECT_EQ(QueryFileMaps::isDateTimeNativeType(row.library, row.native), row.dateTime)
            << CString(row.library).ToUtf8() << " " << row.native;
}

} // namespace
