/*
 * Checks how a data interface keeps prompting variables in two forms: named groups of values, and
 * fields built from the parameters of a connection. The first fixture makes a report for each test
 * and reads the group names back in list order, so one comparison covers both content and
 * position. The second fixture builds on it, puts parameters straight into a memory connection's
 * collection, has the report build fields from them and reads those by index. Tables, connections
 * and parameters come from the memory engine and must be set up before the step under check is
 * called.
 */
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/parameters/DBParameter.h"
#include "engines/queryengine/IQECollection.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/database/NamedPromptingValue.h"

#include <memory>

namespace {

using databasetest::NamedValue;

// The list and its values are made with new and handed on as raw pointers. No test deletes them,
// so the report is left to own what it is given. An empty initializer list gives a list with no
// values, which is not the same input as a null pointer.
DSPromptingVarInfo* valuesOf(std::initializer_list<const char16_t*> fields)
{
    auto* values = new DSPromptingVarInfo;
    for (const char16_t* field : fields)
        values->add(new NamedValue(field));
    return values;
}

class PromptingVarGroups : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        // The interface comes back through a raw out pointer. The assertion leaves SetUp on
        // failure, so m_report takes over only a pointer that came with Ok.
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
    }
    void TearDown() override
    {
        // The report goes before the base fixture's teardown, the reverse of the order in SetUp.
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    // Keeps the order of the list and the spelling of each name. Comparisons are therefore exact
    // in case, even where the report matches names without regard to it.
    std::vector<CString> names() const
    {
        std::vector<CString> found;
        const DBPromptingVarInfoList& groups = m_report->getPromptingVarGroups();
        for (int32_t index = 0; index < groups.getSize(); ++index)
            found.push_back(static_cast<DBPromptingVarInfo*>(groups.getAt(index))->getName());
        return found;
    }
    // The index is the place in the current list, which shifts when a group is replaced or
    // removed, so look a group up again after each change.
    const DBPromptingVarInfo* group(int32_t index) const
    {
        return static_cast<DBPromptingVarInfo*>(m_report->getPromptingVarGroups().getAt(index));
    }

    std::unique_ptr<DBDataInterface> m_report;
};

TEST_F(PromptingVarGroups, AGroupOfTheSameNameIsReplacedAndAnEmptyOneAddsNothing)
{
    m_report->addPromptingVarGroup(u"Orders", valuesOf({u"From"}));
    m_report->addPromptingVarGroup(u"Customers", valuesOf({u"Region"}));
    // ORDERS matches Orders without regard to case. The old group is dropped and the new one goes
    // to the end, so Orders, Customers becomes Customers, ORDERS.
    m_report->addPromptingVarGroup(u"ORDERS", valuesOf({u"From", u"To"}));
    EXPECT_EQ(names(), (std::vector<CString>{u"Customers", u"ORDERS"}));
    // Two values prove that the new list came in with the new name; the group it replaced held
    // one.
    EXPECT_EQ(group(1)->getValues().getSize(), 2);

    // Neither an empty list nor a null one counts as a replacement: the Customers group already
    // there stays, with its name and its place.
    m_report->addPromptingVarGroup(u"Customers", valuesOf({}));
    m_report->addPromptingVarGroup(u"Customers", nullptr);
    EXPECT_EQ(names(), (std::vector<CString>{u"Customers", u"ORDERS"}));
}

TEST_F(PromptingVarGroups, RemovalTakesTheLastOfTheNameOrEveryGroup)
{
    m_report->addPromptingVarGroup(u"Orders", valuesOf({u"From"}));
    m_report->addPromptingVarGroup(u"Customers", valuesOf({u"Region"}));
    // The name is given in another case than the group has, so removal too must ignore case.
    m_report->removePromptingVarGroup(u"customers");
    EXPECT_EQ(names(), (std::vector<CString>{u"Orders"}));
    // Added again so that two groups are present, and removing all of them is more than removing
    // one.
    m_report->addPromptingVarGroup(u"Customers", valuesOf({u"Region"}));
    m_report->removeAllPromptingVarGroups();
    EXPECT_TRUE(names().empty());
}

TEST_F(PromptingVarGroups, RenamingATableRenamesItsGroupIgnoringCase)
{
    MemoryConnection* connection = makeConnection();
    ASSERT_EQ(m_report->addTable(connection->addTableNamed(u"Orders")), Status::Ok);
    // The group is spelled orders and the table Orders. After the rename the group takes the new
    // alias exactly as given and keeps its place in front of Other.
    m_report->addPromptingVarGroup(u"orders", valuesOf({u"From"}));
    m_report->addPromptingVarGroup(u"Other", valuesOf({u"To"}));
    ASSERT_EQ(m_report->renameTable(u"Orders", u"Sales"), Status::Ok);
    EXPECT_EQ(names(), (std::vector<CString>{u"Sales", u"Other"}));
}

TEST_F(PromptingVarGroups, UnnamedGroupsTakeTheAliasOfTheTableWithTheParameter)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* orders = connection->addTableNamed(u"Orders");
    MemoryTable* totals = connection->addTableNamed(u"Totals");
    // Totals is made a stored procedure while Orders keeps its kind, so the search for a parameter
    // has to cover both sorts of table.
    totals->setKind(DBStoredProcedureKind);
    totals->addParameter(u"Year", 7, 1);
    orders->addParameter(u"From", 9, 1);
    ASSERT_EQ(m_report->addTable(orders), Status::Ok);
    ASSERT_EQ(m_report->addTable(totals), Status::Ok);

    // Groups from before names were kept are read in without a name.
    m_report->addPromptingVarGroup(u"Kept", valuesOf({u"From"}));
    // The first value matches no table and the second belongs to Totals. The group still has to
    // get a name, so the search can't stop at the first value without a match.
    m_report->addPromptingVarGroup(u"Loaded", valuesOf({u"Unknown", u"Year"}));
    m_report->addPromptingVarGroup(u"Lost", valuesOf({u"Unknown"}));
    // The groups go in under different names and lose them afterwards, because a group added under
    // a name already in the list would push out the earlier one. The lookup of the old name
    // ignores case here as well.
    m_report->renamePromptingVarGroup(u"loaded", u"");
    m_report->renamePromptingVarGroup(u"LOST", u"");
    ASSERT_EQ(m_report->nameUnnamedGroups(), Status::Ok);
    // Kept holds a parameter of Orders but already has a name, so it is left alone. Lost matches
    // no table and stays unnamed, and the call still returns Ok.
    EXPECT_EQ(names(), (std::vector<CString>{u"Kept", u"Totals", u""}));
}

TEST_F(PromptingVarGroups, TableParametersAreCollectedInTableOrder)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* first = connection->addTableNamed(u"First");
    MemoryTable* second = connection->addTableNamed(u"Second");
    first->addParameter(u"Year", 7, 1);
    second->addParameter(u"Year", 7, 1);
    second->addParameter(u"Month", 7, 1);
    ASSERT_EQ(m_report->addTable(first), Status::Ok);
    ASSERT_EQ(m_report->addTable(second), Status::Ok);

    DBParameterList years;
    // Both tables have a Year, and both must be collected: a parameter is told apart by its table
    // as well as by its name. The aliases below show that the order is the one in which the tables
    // were added.
    ASSERT_EQ(m_report->collectTableParameters(u"Year", years), Status::Ok);
    ASSERT_EQ(years.getSize(), 2);
    EXPECT_EQ(years.getParameter(0)->getTableAlias(), CString(u"First"));
    EXPECT_EQ(years.getParameter(1)->getTableAlias(), CString(u"Second"));
    DBParameterList all;
    ASSERT_EQ(m_report->collectAllTableParameters(all, true), Status::Ok);
    // One parameter from First and two from Second make three; the two called Year are not merged.
    EXPECT_EQ(all.getSize(), 3);
    DBParameterList none;
    // The parameters of the tables do not count as the connection's own, so this list stays empty
    // although the tables share one connection.
    ASSERT_EQ(m_report->collectConnectionParameters(none), Status::Ok);
    EXPECT_EQ(none.getSize(), 0);
}

} // namespace

namespace {

// Inherits the report of the group tests and adds parameters at the level of the connection, from
// which the report builds its fields.
class ConnectionParameterFields : public PromptingVarGroups {
protected:
    // A parameter of the connection itself, not of one of its tables.
    static MemoryParameter* addConnectionParameter(MemoryConnection* connection, const std::u16string& name,
        LONG valueType, const MemoryParameter::Options& options)
    {
        ComPtr<IQECollection> parameters;
        EXPECT_EQ(connection->getParameters(parameters.out()), S_OK);
        // adopt takes over the reference that create returns, without adding another. That
        // reference ends with this function, so the returned pointer is borrowed and lives through
        // the connection's collection.
        auto parameter = ComPtr<MemoryParameter>::adopt(MemoryParameter::create(nullptr, name, valueType, 1));
        parameter->setOptions(options);
        parameters->add(static_cast<IQEParameter*>(parameter.get()));
        return parameter.get();
    }
    // The cast is unchecked and the index goes straight to the list, so check the number of fields
    // first.
    static RDPromptingVarFieldDefinition* fieldAt(const DBDataInterface& report, int32_t index)
    {
        return static_cast<RDPromptingVarFieldDefinition*>(report.getPromptingVarFields().getAt(index));
    }
};

TEST_F(ConnectionParameterFields, OneFieldPerParameterWithWhatTheEngineTells)
{
    MemoryConnection* connection = makeConnection();
    // Region allows everything and Year gets the default options, so a setting that leaked from
    // one parameter to the next would show in the second field.
    MemoryParameter::Options several;
    several.allowsMultipleValues = true;
    several.allowsRange = true;
    several.allowsNull = true;
    addConnectionParameter(connection, u"Region", 11, several);
    addConnectionParameter(connection, u"Year", 7, MemoryParameter::Options());

    ASSERT_EQ(m_report->buildConnectionParameterFields(connection), Status::Ok);
    ASSERT_EQ(m_report->getPromptingVarFields().getSize(), 2);
    const RDPromptingVarFieldDefinition* region = fieldAt(*m_report, 0);
    // The formula name is the parameter's name with a question mark in front: Region becomes
    // ?Region.
    EXPECT_EQ(region->getFormulaName(), CString(u"?Region"));
    EXPECT_EQ(region->getEnableMultipleValues(), 1);
    EXPECT_EQ(region->getDiscreteAndRange(), 1);
    EXPECT_EQ(region->getEnableNullValue(), 1);
    const RDPromptingVarFieldDefinition* year = fieldAt(*m_report, 1);
    EXPECT_EQ(year->getFormulaName(), CString(u"?Year"));
    EXPECT_EQ(year->getEnableMultipleValues(), 0);
    EXPECT_EQ(year->getDiscreteAndRange(), 0);
    EXPECT_EQ(year->getRange(), 0);

    m_report->clearPromptingVarFields(true);
    EXPECT_EQ(m_report->getPromptingVarFields().getSize(), 0);
}

TEST_F(ConnectionParameterFields, AConnectionWithoutParametersBuildsNothing)
{
    MemoryConnection* connection = makeConnection();
    ASSERT_EQ(m_report->buildConnectionParameterFields(connection), Status::Ok);
    EXPECT_EQ(m_report->getPromptingVarFields().getSize(), 0);
}

} // namespace

namespace {

// The type tag and the union member have to agree: a date goes into date, anything else into
// dblVal. Only VT_R8 and VT_DATE fit this helper.
VARIANT numberVariant(double number, VARTYPE type = VT_R8)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    if (type == VT_DATE)
        value.date = number;
    else
        value.dblVal = number;
    return value;
}

// The limits of a connection parameter reach its field in the field's own
// terms: a currency limit in whole units, a number limit as the report
// holds numbers (hundredths), dates and times in their places.
TEST_F(ConnectionParameterFields, LimitsAreConvertedForTheFieldsValueType)
{
    // An empty variant stands for a limit that is not set. OnlyAMinimum uses it as its maximum and
    // expects the range limit to be off, while the minimum of 5 still arrives as 500.
    VARIANT none;
    VariantInit(&none);
    // 1 January 2024 and 1 February 2024 at 06:30, as automation dates.
    const double january = 45292;
    // The whole part is 31 days after the January value, and the fraction is 6.5 / 24, which is
    // half past six.
    const double february = 45323.2708333333333;
    struct Case {
        const char16_t* name;
        LONG type;
        VARIANT minimum;
        VARIANT maximum;
        int16_t rangeLimit;
        double low;
        double high;
    } cases[] = {
        {u"Currency", 7, numberVariant(5), numberVariant(12.5), 1, 5, 12.5},
        {u"Number", 6, numberVariant(5), numberVariant(12.5), 1, 500, 1250},
        {u"OnlyAMinimum", 6, numberVariant(5), none, 0, 500, 0},
        {u"Date", 9, numberVariant(january, VT_DATE), numberVariant(february, VT_DATE), 1, 0, 0},
        {u"Time", 10, numberVariant(january, VT_DATE), numberVariant(february, VT_DATE), 1, 0, 0},
        {u"DateTime", 15, numberVariant(january, VT_DATE), numberVariant(february, VT_DATE), 1, 0, 0},
    };
    MemoryConnection* connection = makeConnection();
    // All six go onto one connection in the order of the table, so the index of a field is also
    // the index of its case.
    for (const Case& test : cases)
        addConnectionParameter(connection, test.name, test.type, MemoryParameter::Options())
            ->setLimits(test.minimum, test.maximum);
    ASSERT_EQ(m_report->buildConnectionParameterFields(connection), Status::Ok);
    ASSERT_EQ(m_report->getPromptingVarFields().getSize(), 6);
    for (int32_t index = 0; index < 6; ++index) {
        const Case& test = cases[index];
        SCOPED_TRACE(CString(test.name).ToUtf8());
        const RDPromptingVarFieldDefinition* field = fieldAt(*m_report, index);
        EXPECT_EQ(field->getEnableRangeLimit(), test.rangeLimit);
        EXPECT_DOUBLE_EQ(field->getMinimumValue(), test.low);
        EXPECT_DOUBLE_EQ(field->getMaximumValue(), test.high);
        EXPECT_EQ(field->getParameterType(), 3u);
    }
    // The date limits sit in the first two places as day numbers, so 45323 - 45292 gives 31. The
    // time of day in the maximum is dropped.
    const int32_t* date = fieldAt(*m_report, 3)->getLimits();
    EXPECT_EQ(date[1] - date[0], 31);
    EXPECT_EQ(date[2], -1);
    // Times are seconds since midnight in places two and three. The January value has no fraction
    // and gives 0; 06:30 gives 21600 + 1800 = 23400.
    const int32_t* time = fieldAt(*m_report, 4)->getLimits();
    EXPECT_EQ(time[2], 0);
    EXPECT_EQ(time[3], 6 * 3600 + 30 * 60);
    // A date with a time uses places four to seven: day and seconds of the minimum, then day and
    // seconds of the maximum. The days must equal those of the plain date field.
    const int32_t* dateTime = fieldAt(*m_report, 5)->getLimits();
    EXPECT_EQ(dateTime[4], date[0]);
    EXPECT_EQ(dateTime[5], 0);
    EXPECT_EQ(dateTime[6], date[1]);
    EXPECT_EQ(dateTime[7], 6 * 3600 + 30 * 60);
}

TEST_F(ConnectionParameterFields, TheDefaultValueAndEditMaskReachTheField)
{
    MemoryConnection* connection = makeConnection();
    MemoryParameter* secret = addConnectionParameter(connection, u"Secret", 11, MemoryParameter::Options());
    secret->setEditMask(u"Password");
    // The text holds a semicolon and an equals sign, which separate properties in a connection
    // text. It has to arrive as one default value, not cut at either sign.
    VARIANT text = textValue(u"North;Region=South");
    secret->setDefaultValue(text);
    // The variant is freed before the fields are built, so the parameter must hold a text of its
    // own by now.
    VariantClear(&text);
    addConnectionParameter(connection, u"Plain", 11, MemoryParameter::Options());
    ASSERT_EQ(m_report->buildConnectionParameterFields(connection), Status::Ok);
    const RDPromptingVarFieldDefinition* field = fieldAt(*m_report, 0);
    EXPECT_EQ(field->getEditMask(), CString(u"Password"));
    ASSERT_EQ(field->getDefaultValues().size(), 1u);
    EXPECT_EQ(field->getDefaultValues()[0].text, CString(u"North;Region=South"));
    EXPECT_TRUE(fieldAt(*m_report, 1)->getEditMask().IsEmpty());
    EXPECT_TRUE(fieldAt(*m_report, 1)->getDefaultValues().empty());
}

} // namespace
