// Parameter values end to end on the in-memory engine: the fields of a
// command's parameters, their values collected (defaults, remembered
// values, the host asked once) and handed to the table, connection
// parameters applied to every connection, ranges, the kind 2 and 3 lists
// of verification, and the parameter side of a table's replacement.
#include "database/interface/DBDataInterface.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/parameters/DBParameterPromptHost.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/database/MemoryReportFixture.h"
#include "tests/support/memoryengine/MemoryField.h"

#include <memory>

namespace {

using Value = DSPromptingVarValue::Value;

// A number is held at a hundred times its worth: 10 is stored as 1000.0, and the engine is later
// given 10.0 again.
Value numberValue(double whole)
{
    Value value;
    value.isNull = false;
    value.number = whole * 100.0;
    return value;
}

Value textOf(const char16_t* text)
{
    Value value;
    value.isNull = false;
    value.text = text;
    return value;
}

// Takes the length from the BSTR itself. A value of another type becomes a marker that matches no
// expected text, so the comparison fails with a readable message.
std::u16string textOf(const VARIANT& value)
{
    return value.vt == VT_BSTR ? std::u16string(value.bstrVal, SysStringLen(value.bstrVal)) : u"<not text>";
}

// Takes the values each parameter starts from as the answer, whatever they
// are.
class AcceptAsGiven : public IDBParameterPromptHost {
public:
    DBParameterPromptAnswer askParameterValues(DBParameterPromptQuestion&) override
    {
        return DBParameterPromptAnswer::Ok;
    }
};

// Runs without a host of its own unless a test sets one; the headless host then answers and
// records what it was asked. Helpers put parameters on tables and connections of the memory
// engine, and fields into the report.
class ParameterFlow : public MemoryReportFixture {
protected:
    void SetUp() override
    {
        MemoryReportFixture::SetUp();
        // The headless host is shared by the tests, and several of them count its questions, so
        // the record starts empty.
        GetHeadlessParameterPromptHost().clear();
    }
    void TearDown() override
    {
        // Tests register hosts that are their own local variables, so the pointer must not stay
        // behind for the next test.
        SetParameterPromptHost(nullptr);
        MemoryReportFixture::TearDown();
    }
    // A null value means that the parameter has no default, and nullable lets it go without one.
    // Callers clear their VARIANT after this call and rely on the parameter having its own copy.
    static MemoryParameter* parameterOf(MemoryTable* table, const char16_t* name, LONG type, const VARIANT* value,
        bool nullable = false, bool ranges = false)
    {
        MemoryParameter* parameter = table->addParameter(name, type, QEParameterInput);
        MemoryParameter::Options options;
        options.allowsNull = nullable;
        options.allowsRange = ranges;
        parameter->setOptions(options);
        if (value)
            parameter->setDefaultValue(*value);
        return parameter;
    }
    // Differs from parameterOf in the options: with ranges the parameter takes no single values,
    // otherwise it takes nothing but those.
    static MemoryParameter* connectionParameterOf(MemoryConnection* connection, const char16_t* name, LONG type,
        const VARIANT* value, bool ranges = false)
    {
        ComPtr<IQECollection> parameters;
        EXPECT_EQ(connection->getParameters(parameters.out()), S_OK);
        auto parameter = ComPtr<MemoryParameter>::adopt(MemoryParameter::create(nullptr, name, type, QEParameterInput));
        MemoryParameter::Options options;
        options.allowsRange = ranges;
        options.allowsDiscrete = !ranges;
        parameter->setOptions(options);
        if (value)
            parameter->setDefaultValue(*value);
        parameters->add(static_cast<IQEParameter*>(parameter.get()));
        // The local reference ends here; the parameter lives on through the connection's
        // collection.
        return parameter.get();
    }
    // Makes the command on the connection without adding it to the report. Some tests complete it
    // first and add it later, others never add it.
    MemoryTable* commandOn(MemoryConnection* connection, const char16_t* name)
    {
        MemoryTable* table = connection->addTableNamed(name);
        table->setKind(7);
        table->addField(u"Id", 6, 8);
        return table;
    }
    // Makes a field as if the report already had it. The kind decides where its value goes in
    // verification: 2 to the tables, 3 to the connections, 0 to neither.
    RDPromptingVarFieldDefinition* reportField(const char16_t* name, int32_t type, uint32_t kind)
    {
        auto* field = new RDPromptingVarFieldDefinition(m_fields);
        field->setName(name);
        EXPECT_EQ(field->setValueType(type), Status::Ok);
        field->setParameterType(kind);
        // The field manager owns the field from here on, so the tests never delete it.
        EXPECT_TRUE(m_fields->addField(field));
        return field;
    }
    static const HeadlessParameterPromptHost& asked() { return GetHeadlessParameterPromptHost(); }
};

TEST_F(ParameterFlow, ACommandsParametersGetFieldsAndTheirDefaultsReachTheTable)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* command = commandOn(connection, u"Recent");
    VARIANT from;
    VariantInit(&from);
    from.vt = VT_I4;
    from.lVal = 100;
    VARIANT west = textValue(u"West");
    parameterOf(command, u"From", 4, &from);
    parameterOf(command, u"Region", 11, &west);
    // The text variant owns its string and is cleared once the parameter has taken it; the integer
    // above owns nothing.
    VariantClear(&west);

    // The second argument is the alias whose remembered values are to be used. The third says
    // whether the host may be asked: 1 here, while 0 leaves it alone.
    ASSERT_EQ(m_data->promptAndFinishCommandTable(command, CString(), 1, nullptr), Status::Ok);
    RDPromptingVarFieldDefinition* fromField = m_fields->findPromptingVarFieldByName(u"From");
    ASSERT_NE(fromField, nullptr);
    EXPECT_EQ(fromField->getParameterType(), RDPromptingVarFieldDefinition::StoredProcedureParameter);
    EXPECT_EQ(fromField->getValueType(), RDFieldDefinition::NumberType) << "integers are numbers to the report";
    ASSERT_NE(m_fields->findPromptingVarFieldByName(u"Region"), nullptr);
    EXPECT_TRUE(m_data->getPromptingVarFields().isEmpty()) << "the fields joined the report";

    ASSERT_EQ(asked().asked().size(), 1u) << "asked once for all of them";
    EXPECT_EQ(asked().asked()[0].tableAlias, u"Recent");
    ASSERT_EQ(asked().asked()[0].parameters.size(), 2u);
    EXPECT_EQ(asked().asked()[0].parameters[0], std::make_pair(CString(u"From"), 1));

    const std::vector<QEHeldValue>& given = command->parameterValues();
    ASSERT_EQ(given.size(), 2u);
    // The default was the integer 100, but the report has one number type, so the table gets a
    // double. Values arrive in the order in which the parameters were declared.
    EXPECT_EQ(given[0].get().vt, VT_R8);
    EXPECT_DOUBLE_EQ(given[0].get().dblVal, 100.0);
    EXPECT_EQ(textOf(given[1].get()), u"West");
    // Looked up in lower case although the alias is Recent, so the case of an alias does not
    // matter.
    const DSPromptingVarInfo* group = m_data->findPromptingVarGroup(u"recent");
    ASSERT_NE(group, nullptr) << "kept under the table's alias";
    EXPECT_EQ(group->getSize(), 2);
}

TEST_F(ParameterFlow, RememberedValuesAreWhereTheNextQuestionStarts)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* command = commandOn(connection, u"Recent");
    VARIANT west = textValue(u"West");
    parameterOf(command, u"Region", 11, &west);
    VariantClear(&west);
    ASSERT_EQ(m_data->promptAndFinishCommandTable(command, CString(), 1, nullptr), Status::Ok);

    // The user's last answer, remembered under the table's alias.
    auto* east = new DSPromptingVarValue(m_fields->findPromptingVarFieldByName(u"Region"));
    const Value answer = textOf(u"East");
    ASSERT_EQ(east->setValue(&answer), Status::Ok);
    auto* values = new DSPromptingVarInfo;
    values->add(east);
    // The first run already kept a group for Recent with the default in it. Adding one under the
    // same alias takes its place, so the next run finds East.
    m_data->addPromptingVarGroup(u"Recent", values);

    ASSERT_EQ(m_data->promptAndFinishCommandTable(command, u"Recent", 1, nullptr), Status::Ok);
    // The host's record runs over both completions, with one question for each.
    ASSERT_EQ(asked().asked().size(), 2u);
    ASSERT_EQ(command->parameterValues().size(), 1u);
    EXPECT_EQ(textOf(command->parameterValues()[0].get()), u"East") << "the remembered value, not the default";
    EXPECT_EQ(m_data->getPromptingVarGroups().getSize(), 1) << "the group was replaced, not added to";
}

// Gives the same answer to each parameter it is asked about. The default answer is a text, so it
// suits text parameters; a test can change it or make the host cancel.
class AnsweringHost : public IDBParameterPromptHost {
public:
    DBParameterPromptAnswer askParameterValues(DBParameterPromptQuestion& question) override
    {
        // Counted before the cancel is looked at, so a cancelled question counts as well.
        ++questions;
        if (cancel)
            return DBParameterPromptAnswer::Cancel;
        for (DBParameterPromptEntry& entry : question.entries)
            EXPECT_EQ(entry.values->setValue(&answer), Status::Ok);
        return DBParameterPromptAnswer::Ok;
    }
    Value answer = textOf(u"Host");
    bool cancel = false;
    int questions = 0;
};

TEST_F(ParameterFlow, TheHostsAnswerIsWhatTheTableGetsAndItsCancelEndsTheCompletion)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* command = commandOn(connection, u"Recent");
    // No default and nothing remembered, so the text the table ends up with can have come from the
    // host alone.
    parameterOf(command, u"Region", 11, nullptr, true);
    AnsweringHost host;
    SetParameterPromptHost(&host);
    ASSERT_EQ(m_data->promptAndFinishCommandTable(command, CString(), 1, nullptr), Status::Ok);
    ASSERT_EQ(command->parameterValues().size(), 1u);
    EXPECT_EQ(textOf(command->parameterValues()[0].get()), u"Host");

    host.cancel = true;
    // A cancel is passed on as its own status and not as a missing value.
    EXPECT_EQ(m_data->promptAndFinishCommandTable(command, u"Recent", 1, nullptr), Status::UserCancelled);
    EXPECT_EQ(host.questions, 2);
    EXPECT_EQ(m_data->promptAndFinishCommandTable(command, u"Recent", 0, nullptr), Status::Ok)
        << "without asking the host is left alone";
    // Still 2: one answered question, one cancelled, and none from the run that was told not to
    // ask.
    EXPECT_EQ(host.questions, 2);
}

TEST_F(ParameterFlow, AMissingRequiredValueAndAValueOfTheWrongTypeGiveTheirStatuses)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* command = commandOn(connection, u"Recent");
    // Neither a default nor permission to be null, so completion depends on somebody giving a
    // value.
    parameterOf(command, u"From", 6, nullptr);
    // Headless, nothing remembered and no default is no answer.
    EXPECT_EQ(m_data->promptAndFinishCommandTable(command, CString(), 1, nullptr), Status::UserCancelled);
    ClearCurrentError();
    // A host that answers with nothing leaves the value missing.
    AcceptAsGiven accepting;
    SetParameterPromptHost(&accepting);
    // The same parameter now gives another status: a host that says Ok without a value has
    // answered, and the lack shows when the values are gathered.
    EXPECT_EQ(m_data->promptAndFinishCommandTable(command, CString(), 1, nullptr), Status::ParameterValueMissing);
    SetParameterPromptHost(nullptr);
    // A failed completion leaves nothing behind, neither fields waiting to join the report nor a
    // remembered group.
    EXPECT_TRUE(m_data->getPromptingVarFields().isEmpty());
    EXPECT_EQ(m_data->findPromptingVarGroup(u"Recent"), nullptr);
    EXPECT_EQ(command->verifyCalls(), 0) << "the engine is not asked without the values";

    MemoryConnection* other = makeConnection();
    connectionParameterOf(other, u"Year", 6, nullptr);
    // The table is what brings the connection into the report, and with it into the reach of
    // applyAllConnectionParameters.
    ASSERT_EQ(m_data->addTable(other->addTableNamed(u"Sales")), Status::Ok);
    // The field has the parameter's name but is a text field. Setting a text on it therefore
    // works, and the mismatch shows when the value is to become the number the connection wants.
    auto* text = new DSPromptingVarValue(reportField(u"Year", RDFieldDefinition::StringType, 3));
    const Value notANumber = textOf(u"nineteen");
    ASSERT_EQ(text->setValue(&notANumber), Status::Ok);
    DSPromptingVarInfo values;
    values.add(text);
    EXPECT_EQ(m_data->applyAllConnectionParameters(values), Status::ParameterValueWrongType);
    // The value is converted before the connection is called, so a wrong one does not reach it.
    EXPECT_EQ(other->parameterValueCalls(), 0);
}

TEST_F(ParameterFlow, ConnectionParametersReachEveryConnectionThatHasThem)
{
    // The three differ in their second argument, so that the report sees separate connections and
    // not one.
    MemoryConnection* east = makeConnection(u"lmdb_odbc.dll", u"east");
    MemoryConnection* west = makeConnection(u"lmdb_odbc.dll", u"west");
    MemoryConnection* plain = makeConnection(u"lmdb_odbc.dll", u"plain");
    connectionParameterOf(east, u"Region", 11, nullptr);
    connectionParameterOf(west, u"Region", 11, nullptr);
    ASSERT_EQ(m_data->addTable(east->addTableNamed(u"EastSales")), Status::Ok);
    ASSERT_EQ(m_data->addTable(west->addTableNamed(u"WestSales")), Status::Ok);
    ASSERT_EQ(m_data->addTable(plain->addTableNamed(u"PlainSales")), Status::Ok);
    // One value serves both connections, since it is matched to their parameters by the field's
    // name.
    auto* value = new DSPromptingVarValue(reportField(u"Region", RDFieldDefinition::StringType, 3));
    const Value north = textOf(u"North");
    ASSERT_EQ(value->setValue(&north), Status::Ok);
    DSPromptingVarInfo values;
    values.add(value);

    ASSERT_EQ(m_data->applyAllConnectionParameters(values), Status::Ok);
    for (MemoryConnection* connection : {east, west}) {
        ASSERT_EQ(connection->parameterValues().size(), 1u);
        EXPECT_EQ(textOf(connection->parameterValues()[0].get()), u"North");
    }
    EXPECT_EQ(plain->parameterValueCalls(), 0) << "a connection without parameters is not called";
}

TEST_F(ParameterFlow, ApplyingOneConnectionsParametersBuildsTheirFieldsAndHandsTheirValues)
{
    MemoryConnection* connection = makeConnection();
    VARIANT south = textValue(u"South");
    connectionParameterOf(connection, u"Region", 11, &south);
    VariantClear(&south);
    // Works on the connection directly, with no table of it in the report. No field exists yet
    // either, so it is made here and starts from the default South.
    ASSERT_EQ(m_data->applyConnectionParameters(connection), Status::Ok);
    ASSERT_EQ(connection->parameterValues().size(), 1u);
    EXPECT_EQ(textOf(connection->parameterValues()[0].get()), u"South");
    RDPromptingVarFieldDefinition* field = m_fields->findPromptingVarFieldByName(u"Region");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParameterType(), 3u) << "a connection parameter carries its own value";
    EXPECT_EQ(m_data->findPromptingVarGroup(CString()), nullptr) << "no table's group";

    MemoryConnection* plain = makeConnection();
    // A connection that declares no parameters is a success with nothing to do.
    EXPECT_EQ(m_data->applyConnectionParameters(plain), Status::Ok);
    EXPECT_EQ(plain->parameterValueCalls(), 0);
}

TEST_F(ParameterFlow, AParameterTheEngineCannotDescribeEndsTheFieldsOfItsConnection)
{
    MemoryConnection* connection = makeConnection();
    connectionParameterOf(connection, u"Region", 11, nullptr);
    ComPtr<IQECollection> parameters;
    ASSERT_EQ(connection->getParameters(parameters.out()), S_OK);
    // Direction 0: the engine cannot tell the parameter's direction.
    auto mute = ComPtr<MemoryParameter>::adopt(MemoryParameter::create(nullptr, u"Mute", 11, 0));
    parameters->add(static_cast<IQEParameter*>(mute.get()));
    // Any failure will do here; what counts is that no values were handed over and no field was
    // added.
    EXPECT_NE(m_data->applyConnectionParameters(connection), Status::Ok);
    EXPECT_EQ(connection->parameterValueCalls(), 0);
    EXPECT_EQ(m_fields->findPromptingVarFieldByName(u"Region"), nullptr) << "no field joined the report";
}

TEST_F(ParameterFlow, ARangeReachesTheEngineAsItsRangeObject)
{
    MemoryConnection* connection = makeConnection();
    // The last argument makes the parameter take ranges alone.
    connectionParameterOf(connection, u"Span", 6, nullptr, true);
    ASSERT_EQ(m_data->addTable(connection->addTableNamed(u"Sales")), Status::Ok);
    RDPromptingVarFieldDefinition* field = reportField(u"Span", RDFieldDefinition::NumberType, 3);
    field->setDiscreteOrRangeKind(0, 1, 0);
    struct Case {
        uint8_t flags;
        bool upperOpen;
    };
    // The first range runs from 10 to 20 with both ends included. The second is given 20 as well,
    // but NoUpperBound makes the engine's range open at the top.
    for (const Case test : {Case{DSPromptingVarValue::IncludeLowerBound | DSPromptingVarValue::IncludeUpperBound, false},
             Case{DSPromptingVarValue::IncludeLowerBound | DSPromptingVarValue::NoUpperBound, true}}) {
        auto* span = new DSPromptingVarValue(field);
        const Value low = numberValue(10);
        const Value high = numberValue(20);
        ASSERT_EQ(span->addRange(&low, &high, test.flags), Status::Ok);
        DSPromptingVarInfo values;
        values.add(span);
        ASSERT_EQ(m_data->applyAllConnectionParameters(values), Status::Ok);
        // Still a single value in the second round, so applying again replaces the earlier range
        // and does not add to it.
        ASSERT_EQ(connection->parameterValues().size(), 1u);
        QERangeEnds ends;
        // A range travels as one variant with an object in it; ReadQERange takes it apart into its
        // ends.
        ASSERT_EQ(ReadQERange(connection->parameterValues()[0].get(), ends), S_OK);
        EXPECT_EQ(ends.lower.vt, VT_R8);
        EXPECT_DOUBLE_EQ(ends.lower.dblVal, 10.0);
        EXPECT_TRUE(ends.lowerIncluded);
        EXPECT_EQ(ends.upperOpen(), test.upperOpen);
        // With an open end there is no upper value to compare.
        if (!test.upperOpen) {
            EXPECT_DOUBLE_EQ(ends.upper.dblVal, 20.0);
            EXPECT_TRUE(ends.upperIncluded);
        }
    }
}

TEST_F(ParameterFlow, VerificationHandsKindTwoValuesToTablesAndKindThreeToConnections)
{
    RDPromptingVarFieldDefinition* from = reportField(u"From", RDFieldDefinition::NumberType, 2);
    RDPromptingVarFieldDefinition* region = reportField(u"Region", RDFieldDefinition::StringType, 3);
    RDPromptingVarFieldDefinition* plain = reportField(u"Plain", RDFieldDefinition::StringType, 0);
    // The defaults on the fields are the values verification will hand out: 700 held for 7, and
    // West.
    ASSERT_EQ(from->addDefaultValue(numberValue(7), CString()), Status::Ok);
    ASSERT_EQ(region->addDefaultValue(textOf(u"West"), CString()), Status::Ok);
    RDPromptingVarFieldDefinitionList all;
    // Listed in the reverse order of their making, with the kind 0 field first, so that the split
    // has to go by kind and not by place.
    for (RDPromptingVarFieldDefinition* field : {plain, region, from})
        all.add(field);
    RDPromptingVarFieldDefinitionList commandFields;
    RDPromptingVarFieldDefinitionList connectionFields;
    DBDataInterface::splitPromptingVarFields(all, commandFields, connectionFields);
    ASSERT_EQ(commandFields.getSize(), 1);
    EXPECT_EQ(commandFields.getAt(0), from);
    ASSERT_EQ(connectionFields.getSize(), 1);
    EXPECT_EQ(connectionFields.getAt(0), region);

    MemoryConnection* connection = makeConnection();
    connectionParameterOf(connection, u"Region", 11, nullptr);
    MemoryTable* command = commandOn(connection, u"Recent");
    parameterOf(command, u"From", 6, nullptr);
    ASSERT_EQ(m_data->addTable(command), Status::Ok);
    DBDataInterface::VerifyOptions options;
    options.silent = true;
    // The options point at the whole list, plain field included; the split happens inside the
    // verification.
    options.promptingVarFields = &all;
    uint32_t flags = 0;
    uint16_t changed = 0;
    ASSERT_EQ(m_data->verifyDatabase(options, flags, changed), Status::Ok);
    ASSERT_EQ(connection->parameterValues().size(), 1u);
    EXPECT_EQ(textOf(connection->parameterValues()[0].get()), u"West");
    ASSERT_EQ(command->parameterValues().size(), 1u) << "the table was verified with its values";
    // The stored 700 reaches the command as 7.0, by way of the kind 2 list.
    EXPECT_DOUBLE_EQ(command->parameterValues()[0].get().dblVal, 7.0);
}

TEST_F(ParameterFlow, ReplacementCompletesTheNewTablesParametersAndDropsTheFieldsOfThoseThatWent)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* old = commandOn(connection, u"Orders");
    // Both may be null and have no default, so the accepting host's empty answer completes the
    // table without an error.
    parameterOf(old, u"From", 6, nullptr, true);
    parameterOf(old, u"To", 6, nullptr, true);
    // Answered with nothing, so that nothing is remembered.
    AcceptAsGiven accepting;
    SetParameterPromptHost(&accepting);
    ASSERT_EQ(m_data->promptAndFinishCommandTable(old, CString(), 1, nullptr), Status::Ok);
    // Back to the headless host, so that the replacement further down starts from the new
    // parameter's default and goes on with it.
    SetParameterPromptHost(nullptr);
    ASSERT_EQ(m_data->addTable(old), Status::Ok);
    ASSERT_NE(m_fields->findPromptingVarFieldByName(u"To"), nullptr);

    // Has the old command's name and its From, but no To, which makes To the one field without a
    // table.
    MemoryTable* replacing = commandOn(connection, u"Orders");
    VARIANT five;
    VariantInit(&five);
    five.vt = VT_I4;
    five.lVal = 5;
    parameterOf(replacing, u"From", 6, &five);
    DBDataInterface::ReplaceOptions options;
    options.useDataObject = true;
    ASSERT_EQ(m_data->replaceTable(old, replacing, options), Status::Ok);

    EXPECT_EQ(m_fields->findPromptingVarFieldByName(u"To"), nullptr) << "its parameter went";
    // From is declared by the new table too, so its field outlives the old table.
    EXPECT_NE(m_fields->findPromptingVarFieldByName(u"From"), nullptr);
    ASSERT_EQ(replacing->parameterValues().size(), 1u) << "the new table was completed with its values";
    EXPECT_EQ(replacing->parameterValues()[0].get().vt, VT_R8)
        << "nothing was remembered under the old alias: the new parameter's default";
    EXPECT_DOUBLE_EQ(replacing->parameterValues()[0].get().dblVal, 5.0);
    EXPECT_NE(m_data->findPromptingVarGroup(u"Orders"), nullptr);
    ASSERT_EQ(m_data->getNumberOfTables(), 1);
    // Both sides are compared as IQETable pointers, which shows that the report holds the new
    // table object itself and not merely one with the same name.
    EXPECT_EQ(m_data->getTables().getTable(0)->get(), static_cast<IQETable*>(replacing));

    MemoryTable* unverified = commandOn(connection, u"Orders");
    parameterOf(unverified, u"From", 6, &five);
    // The other options stay as they were, so the missing verification is the one difference from
    // the first replacement.
    options.noVerify = true;
    ASSERT_EQ(m_data->replaceTable(replacing, unverified, options), Status::Ok);
    EXPECT_EQ(unverified->verifyCalls(), 0) << "without verification it is not completed";
}

} // namespace
