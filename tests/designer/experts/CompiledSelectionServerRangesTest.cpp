// The server's selection of a report taken from the compiled selection's
// ranges where they are tighter than the parsed text's: random selections
// over the sample orders (fields, a formula field read in place, one that
// is not, parameters of one value, several values and a range, years of
// dates, null tests) run through the SQLite driver with the tree of each
// path. The rows of the chosen tree are never fewer than the selection
// keeps (sqlite3 on the selection written by hand) and never more than the
// parsed tree's; where the set-up says the server's tree is complete they
// are exactly the selection's.
#include "designer/experts/CompiledSelectionReader.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/query/DSQuerySetUp.h"
#include "data/ranges/DataSourceSelectionParameters.h"
#include "data/ranges/DataInterfaceSelections.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBDatabaseQuery.h"
#include "database/query/DBRowset.h"
#include "designer/experts/SelectionFormulaContext.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/services/FormulaLanguageServices.h"
#include "platform/base/Utf.h"
#include "report/formulas/FormulaServices.h"
#include "tests/data/ranges/SelectedIds.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

// The minimum counts at the end of the test are fractions of this number: 300 rounds need more
// than 150 readable selections, and more than 30 each that are tighter and complete.
constexpr int ServerRangesRounds = 300;

// A selection written twice: as a formula and as SQL over the orders.
struct ServerRangesWritten {
    // Both texts must keep the same orders, since the rows found with the SQL are the measure for
    // the trees built from the formula.
    std::string formula;
    std::string sql;
};

// Builds random selections by recursion and writes the formula and the SQL side by side from the
// same draws, so that the two cannot drift apart in shape.
class ServerRangesSelectionWriter {
public:
    explicit ServerRangesSelectionWriter(uint32_t seed) : m_random(seed) {}

    // Above depth 0 a pick of 0 to 5 gives a single comparison, 6 an "and", 7 an "or" and 8 a
    // negated "or". At depth 0 the pick stays below 6, which ends the recursion. Depth 3 therefore
    // gives at most 8 comparisons.
    ServerRangesWritten selection(int depth)
    {
        const int pick = below(depth > 0 ? 9 : 6);
        if (pick >= 6) {
            // Two statements fix the order of the random draws; inside one expression the order of
            // the two calls could be left to the compiler.
            ServerRangesWritten first = selection(depth - 1);
            ServerRangesWritten second = selection(depth - 1);
            if (pick == 8)
                return {"not (" + first.formula + " or " + second.formula + ")",
                    "NOT (" + first.sql + " OR " + second.sql + ")"};
            const bool isAnd = pick == 6;
            return {"(" + first.formula + (isAnd ? " and " : " or ") + second.formula + ")",
                "(" + first.sql + (isAnd ? " AND " : " OR ") + second.sql + ")"};
        }
        return comparison();
    }

private:
    // Gives 0 to n - 1, both included, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // One index picks from both operator tables, so they must keep the same order. Index 4 with
    // the value 5 gives "{orders.employee_id} <= 5" and "employee_id <= 5".
    ServerRangesWritten relation(const std::string& formulaSide, const std::string& sqlSide, int value)
    {
        static const char* const formulaOperators[] = {"=", "<>", "<", ">", "<=", ">="};
        static const char* const sqlOperators[] = {"=", "<>", "<", ">", "<=", ">="};
        const int op = below(6);
        const std::string number = std::to_string(value);
        return {formulaSide + " " + formulaOperators[op] + " " + number,
            sqlSide + " " + sqlOperators[op] + " " + number};
    }

    ServerRangesWritten comparison()
    {
        // Cases 0 and 1 share a branch, so a plain employee comparison comes up twice as often as
        // the others. Only 11 reaches the default.
        switch (below(12)) {
        case 0:
        case 1:
            return relation("{orders.employee_id}", "employee_id", 3 + below(6));
        case 2:
            return relation("{orders.customer_id}", "customer_id", 1 + below(120));
        case 3:
            // Read in place from its compiled form; the parsed text takes it
            // as no range.
            return relation("{@Employee}", "employee_id", 3 + below(6));
        case 4:
            // A calculation rather than a plain field. The SQL repeats the multiplication from the
            // formula added in SetUp, so the two must change together.
            return relation("{@Twice}", "customer_id * 2", 2 + below(240));
        case 5:
            // The SQL of the three parameter cases spells out the values that SetUp gives One,
            // Many and Span. Changing a value in one place only would make the row comparisons
            // fail.
            return {"{orders.employee_id} = {?One}", "employee_id = 5"};
        case 6:
            return {"{orders.employee_id} in {?Many}", "employee_id IN (3, 6, 7)"};
        case 7:
            // A range parameter: no range of the parsed text.
            return {"{orders.customer_id} in {?Span}", "customer_id BETWEEN 20 AND 59"};
        case 8: {
            const int year = 2019 + below(4);
            // strftime returns text, so the year is quoted in the SQL while the formula compares
            // numbers.
            return {"Year({orders.order_date}) = " + std::to_string(year),
                "strftime('%Y', order_date) = '" + std::to_string(year) + "'"};
        }
        case 9:
            return {"IsNull({orders.shipped_date})", "shipped_date IS NULL"};
        case 10: {
            const std::string amount = std::to_string(5 + below(40));
            return {"{orders.freight} > " + amount, "freight > " + amount};
        }
        default:
            // Constants bring in conditions that keep every order or none, also nested under
            // "and", "or" and "not".
            return below(2) ? ServerRangesWritten{"True", "(1 = 1)"} : ServerRangesWritten{"False", "(1 = 0)"};
        }
    }

    std::mt19937 m_random;
};

// The server of the data interface, but for the or selections it takes
// when `ors` is false.
class ServerRangesCapabilities : public DSServerCapabilities {
public:
    explicit ServerRangesCapabilities(DBDataInterface& data) : m_driver(data) {}
    // Answers the "or" question itself only while ors is false; every other request, and this one
    // while ors is true, goes to the driver.
    uint32_t getServerCapability(int32_t number, uint16_t& flag) override
    {
        constexpr int32_t CanPushDownOrSelections = 4;
        if (number == CanPushDownOrSelections && !ors) {
            flag = 0;
            return Status::Ok;
        }
        return m_driver.getServerCapability(number, flag);
    }

    bool ors = true;

private:
    DataInterfaceCapabilities m_driver;
};

// Asks SQLite directly, without range trees or the query engine, so the result is an independent
// measure of what a selection keeps.
std::set<int64_t> serverRangesSampleIds(const std::string& where)
{
    return rangetest::SqliteIds(LUMORA_SAMPLE_DATABASE, "SELECT order_id FROM orders WHERE " + where);
}

// True when outer holds every id of inner, which includes equal sets and an empty inner.
// std::includes needs sorted input, which std::set provides.
bool serverRangesIncludes(const std::set<int64_t>& outer, const std::set<int64_t>& inner)
{
    return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
}

class CompiledSelectionServerRangesTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previousServices = SetFormulaServices(&m_services);
        // Read before the install below replaces it, so that TearDown can put the earlier reader
        // back.
        m_previousReader = GetCompiledSelectionRanges();
        InstallCompiledSelectionReader();
        ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
        m_report.definition->setChangingStructure(false);
        // Connections and the engine component are global. They are dropped before the SQLite
        // engine is installed, so that the test does not pick up an engine left by an earlier one.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // The interface comes back as a raw pointer; from here on m_data owns it and deletes it.
        m_data.reset(made);
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(QEConnectNormal), S_OK);
        ComPtr<IQETable> orders;
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"orders", 1, 0, orders.out()), S_OK);
        ASSERT_EQ(m_data->addTable(orders.get()), Status::Ok);
        // Kept because SelectedIds needs this field to name the rows that a tree selects.
        m_orderId = m_report.addDatabaseField(u"orders", u"order_id", RDFieldDefinition::NumberType);
        m_report.addDatabaseField(u"orders", u"employee_id", RDFieldDefinition::NumberType);
        m_report.addDatabaseField(u"orders", u"customer_id", RDFieldDefinition::NumberType);
        m_report.addDatabaseField(u"orders", u"freight", RDFieldDefinition::NumberType);
        m_report.addDatabaseField(u"orders", u"order_date", 9);
        m_report.addDatabaseField(u"orders", u"shipped_date", 9);
        // Employee only renames a field, while Twice calculates; the pair covers a formula that
        // can be read in place and one that cannot.
        m_report.addFormula(u"Employee", u"{orders.employee_id}");
        m_report.addFormula(u"Twice", u"{orders.customer_id} * 2");
        addParameter(u"One", 1301, false, false, {5});
        addParameter(u"Many", 1302, true, false, {3, 6, 7});
        addParameter(u"Span", 1303, false, true, {20, 59});
        ASSERT_EQ(m_report.fields->createFormulaField(u"selection", m_selection, RDFieldDefinition::RecordSelection),
            0u);
        // Compiled code is kept while a formula is in use, and the test reads that code in every
        // round. TearDown gives the use back.
        m_selection->addUse();
        // DSQuerySetUp is handed only the report definition, so the selection has to be attached
        // there to be found.
        m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, m_selection);
    }
    void TearDown() override
    {
        // The selection is detached before its use is released, so the definition does not refer
        // to it while it is taken down.
        m_report.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, nullptr);
        m_selection->releaseUse();
        for (RDPromptingVarFieldDefinition* parameter : m_parameterFields)
            parameter->releaseUse();
        // The data interface goes first, then the connection whose table it was given, then the
        // engine that made the connection. Only after that are the registry, the class and the
        // component cleared.
        m_data.reset();
        m_connection.reset();
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        SetCompiledSelectionRanges(m_previousReader);
        SetFormulaServices(m_previousServices);
        ReportTest::TearDown();
    }

    // A number parameter with its values: discrete values, or for a range
    // parameter the ends of one range, both included.
    void addParameter(const char16_t* name, uint16_t id, bool several, bool range, std::vector<double> numbers)
    {
        auto* field = new RDPromptingVarFieldDefinition(m_report.fields, name, id, RDFieldDefinition::NumberType);
        field->setDiscreteOrRangeKind(!range, range, false);
        field->setEnableMultipleValues(several ? 1 : 0);
        ASSERT_TRUE(m_report.fields->addField(field));
        field->addUse();
        // Remembered so that TearDown can release the use taken just above.
        m_parameterFields.push_back(field);
        // Held by a unique_ptr so that an ASSERT that leaves early still frees it.
        auto values = std::make_unique<DSPromptingVarValue>(field);
        std::vector<DSPromptingVarValue::Value> given;
        for (double number : numbers) {
            DSPromptingVarValue::Value value;
            value.isNull = false;
            // Kept in hundredths, as the formula language keeps numbers.
            value.number = number * 100;
            given.push_back(value);
        }
        // A range takes the first two numbers as its ends, so the caller must pass at least two,
        // the lower one first. For Span these are 2000 and 5900 in hundredths; with both ends
        // included they match BETWEEN 20 AND 59.
        if (range)
            ASSERT_EQ(values->addRange(&given[0], &given[1], DSPromptingVarValue::IncludeLowerBound
                    | DSPromptingVarValue::IncludeUpperBound),
                Status::Ok);
        else
            for (const DSPromptingVarValue::Value& value : given)
                ASSERT_EQ(values->addValue(&value), Status::Ok);
        // release() gives up ownership here, since m_parameters takes the values over.
        ASSERT_TRUE(m_parameters.addParameter(values.release()));
    }

    // The server's tree of the selection, by the chosen path or the parsed
    // text's alone.
    void serverTree(bool compiled, ServerRangesCapabilities& server, DatabaseFieldRangeTree& tree, bool& incomplete)
    {
        // The factory and the set-up are made anew for each call, so the chosen and the parsed
        // tree of a round share no state from building.
        DataInterfaceSelectionFactory factory(*m_data);
        DSQuerySetUp setUp(*m_report.definition, 0, 1, 1, server, factory);
        setUp.setParameterValues(&m_parameters);
        // The only difference between the two paths; everything else is set up alike, so a
        // difference in the rows comes from the compiled ranges.
        setUp.useCompiledRanges(compiled);
        EXPECT_EQ(setUp.buildServerFieldRanges(tree), Status::Ok);
        // Read after the build, which is what settles whether the tree expresses the whole
        // selection.
        incomplete = setUp.isSelectionIncomplete();
    }

    reporttest::TestReport m_report;
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    CompiledSelectionRanges* m_previousReader = nullptr;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    std::unique_ptr<DBDataInterface> m_data;
    RDDatabaseFieldDefinition* m_orderId = nullptr;
    std::vector<RDPromptingVarFieldDefinition*> m_parameterFields;
    DSDataSourceParameters m_parameters;
    RDFormulaFieldDefinition* m_selection = nullptr;
};

TEST_F(CompiledSelectionServerRangesTest, TheChosenTreeKeepsEveryRecordAndIsNeverLooserThanTheParsedOne)
{
    // The fixed seed repeats the same sequence of selections on every run, so a failing round can
    // be reproduced.
    ServerRangesSelectionWriter writer(20270102);
    int tighter = 0;
    int complete = 0;
    int readable = 0;
    for (int round = 0; round < ServerRangesRounds; ++round) {
        const ServerRangesWritten written = writer.selection(3);
        ASSERT_EQ(SetFormulaTextAndCompile(m_selection, CString::FromUtf8(written.formula), 0), 0u)
            << written.formula;
        // Without compiled code the chosen path would have nothing to read, and the comparison
        // with the parsed path would show little.
        ASSERT_TRUE(m_selection->isCompiled()) << written.formula;
        ServerRangesCapabilities server(*m_data);
        // Every third round the server takes no "or".
        server.ors = round % 3 != 0;
        DatabaseFieldRangeTree chosen;
        DatabaseFieldRangeTree parsed;
        // Both start as incomplete, so a tree counts as complete only when the set-up says so.
        bool chosenIncomplete = true;
        bool parsedIncomplete = true;
        serverTree(true, server, chosen, chosenIncomplete);
        serverTree(false, server, parsed, parsedIncomplete);
        const std::set<int64_t> kept = serverRangesSampleIds(written.sql);
        const std::set<int64_t> chosenRows = rangetest::SelectedIds(*m_data, *m_orderId, chosen);
        const std::set<int64_t> parsedRows = rangetest::SelectedIds(*m_data, *m_orderId, parsed);
        const std::string context = written.formula + "\n  chosen: " + chosen.describe() + "\n  parsed: "
            + parsed.describe() + "\n  where: " + written.sql;
        // A superset is enough here: a tree may let extra rows through, but a row missing from it
        // would be lost to the report.
        EXPECT_TRUE(serverRangesIncludes(chosenRows, kept)) << context;
        // The reader's own ranges, uncut, are a superset as well.
        DataSourceSelectionParameters values(&m_parameters);
        DatabaseFieldRangeTree read;
        bool ok = false;
        ASSERT_EQ(RangesFromCompiledFormula(m_selection, &values, read, ok, false), Status::Ok) << context;
        // A selection the reader cannot follow is no failure; it is left out of the count, and the
        // minimum after the loop limits how often that may happen.
        if (ok) {
            ++readable;
            EXPECT_TRUE(serverRangesIncludes(rangetest::SelectedIds(*m_data, *m_orderId, read), kept))
                << context << "\n  read: " << read.describe();
        }
        // Holds in the other direction: taking the compiled ranges must not bring back a row that
        // the parsed tree already excluded.
        EXPECT_TRUE(serverRangesIncludes(parsedRows, chosenRows)) << context;
        // The compiled ranges never make a complete selection incomplete.
        EXPECT_LE(chosenIncomplete, parsedIncomplete) << context;
        if (!chosenIncomplete) {
            ++complete;
            // A complete tree claims to be the whole selection, so here an extra row is as wrong
            // as a missing one.
            EXPECT_EQ(chosenRows, kept) << context;
        }
        // The chosen rows were just checked to lie within the parsed ones, so a smaller count
        // means a strictly tighter tree.
        if (chosenRows.size() < parsedRows.size())
            ++tighter;
    }
    // The compiled ranges were read and taken, and complete trees were
    // checked.
    EXPECT_GT(readable, ServerRangesRounds / 2);
    EXPECT_GT(tighter, ServerRangesRounds / 10);
    EXPECT_GT(complete, ServerRangesRounds / 10);
}

} // namespace
