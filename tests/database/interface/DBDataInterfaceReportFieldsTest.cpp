// What the data interface answers from the report's fields: the tables and
// fields in use, the remembered values of a parameter field, and whether a
// table's parameters have fields in the report.
#include "database/interface/DBDataInterface.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/database/MemoryReportFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <memory>

namespace {

// The helpers build parameter fields and lists of remembered values from raw pointers. A field
// passes to the field manager, a value to its list, and a list to the data interface through
// addPromptingVarGroup; the tests delete none of them.
class ReportFields : public MemoryReportFixture {
protected:
    RDPromptingVarFieldDefinition* parameterField(const char16_t* name)
    {
        // Each with a parameter id of its own.
        auto* field = new RDPromptingVarFieldDefinition(m_fields);
        field->setName(name);
        EXPECT_EQ(field->setValueType(6), Status::Ok);
        field->setEnableMultipleValues(1);
        EXPECT_TRUE(m_fields->addField(field));
        return field;
    }
    // The number member is filled, not the text, because parameterField gives its fields type 6,
    // whose values these tests carry as numbers.
    static DSPromptingVarValue* valueOf(RDPromptingVarFieldDefinition* field, double number)
    {
        auto* value = new DSPromptingVarValue(field);
        DSPromptingVarValue::Value given;
        given.isNull = false;
        given.number = number;
        EXPECT_EQ(value->addValue(&given), Status::Ok);
        return value;
    }
    // Values stand in the list in the order of the arguments, which the lookup tests rely on.
    static DSPromptingVarInfo* listOf(std::initializer_list<DSPromptingVarValue*> values)
    {
        auto* list = new DSPromptingVarInfo;
        for (DSPromptingVarValue* value : values)
            list->add(value);
        return list;
    }
};

TEST_F(ReportFields, OnlyTablesWhoseFieldsAreUsedAreCollectedWithEveryLink)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* orders = connection->addTableNamed(u"Orders");
    MemoryTable* customers = connection->addTableNamed(u"Customers");
    orders->addField(u"Amount", 6, 8);
    orders->addField(u"CustomerId", 4, 4);
    customers->addField(u"Id", 4, 4);
    ASSERT_EQ(m_data->addTable(orders), Status::Ok);
    ASSERT_EQ(m_data->addTable(customers), Status::Ok);
    auto link = ComPtr<MemoryLink>::adopt(MemoryLink::create());
    // The link has no ends set, and it is still accepted and collected below. Collecting links
    // therefore does not depend on which tables or fields are used.
    ASSERT_EQ(m_data->addLink(link.get()), Status::Ok);
    RDFieldDefinition* amount = nullptr;
    // This creates the definition without a use, so the checks up to addUse see a field that
    // exists but does not count.
    ASSERT_EQ(m_fields->findOrCreateDatabaseField(u"Orders", u"Amount", 6, amount), 0u);

    EXPECT_EQ(m_data->getDocument(), m_document.get());
    EXPECT_FALSE(m_data->anyDatabaseFieldInUse());
    std::vector<ComPtr<IQETable>> tables;
    std::vector<ComPtr<IQELink>> links;
    // With false, only tables with a used field are collected. There is none yet, while the link
    // is returned in any case.
    ASSERT_EQ(m_data->collectUsedTablesAndLinks(false, tables, links), Status::Ok);
    EXPECT_TRUE(tables.empty());
    ASSERT_EQ(links.size(), 1u);
    // Both sides are compared as pointers to the same interface, since the address of the whole
    // object need not equal that of one of its interfaces.
    EXPECT_EQ(links[0].get(), static_cast<IQELink*>(link.get()));

    amount->addUse();
    EXPECT_TRUE(m_data->anyDatabaseFieldInUse());
    // The vectors are passed again without being cleared. The tables number 0, then 1, then 2 over
    // the three calls; appending would give 3 at the last, so each call replaces what was there.
    ASSERT_EQ(m_data->collectUsedTablesAndLinks(false, tables, links), Status::Ok);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].get(), static_cast<IQETable*>(orders));
    // With true, Customers is collected too, although none of its fields is used.
    ASSERT_EQ(m_data->collectUsedTablesAndLinks(true, tables, links), Status::Ok);
    EXPECT_EQ(tables.size(), 2u);

    DBDatabaseFieldList used;
    // The alias is found without regard to case, and only the used Amount is listed, not
    // CustomerId.
    ASSERT_EQ(m_data->collectTableFields(u"orders", used), Status::Ok);
    ASSERT_EQ(used.getSize(), 1);
    EXPECT_EQ(used.getField(0)->getName(), CString(u"Amount"));
    DBDatabaseFieldList none;
    // A table without used fields gives Ok and an empty list; only an alias that no table has is
    // an error.
    ASSERT_EQ(m_data->collectTableFields(u"Customers", none), Status::Ok);
    EXPECT_EQ(none.getSize(), 0);
    EXPECT_EQ(m_data->collectTableFields(u"Stock", none), Status::TableNotFound);
    // Gives back the use taken by addUse above, so the two are balanced.
    amount->releaseUse();
}

TEST_F(ReportFields, RememberedValuesAreFoundAndCopiedByTheirField)
{
    RDPromptingVarFieldDefinition* year = parameterField(u"Year");
    RDPromptingVarFieldDefinition* month = parameterField(u"Month");
    // Month stands before Year in the first group, so a lookup that took the first value of a
    // group would return the wrong one. Year occurs in both groups, with 2024 in the earlier and
    // 2025 in the later.
    m_data->addPromptingVarGroup(u"Orders", listOf({valueOf(month, 1), valueOf(year, 2024)}));
    m_data->addPromptingVarGroup(u"Totals", listOf({valueOf(year, 2025)}));

    const auto* found = dynamic_cast<const DSPromptingVarValue*>(m_data->findPromptingVarValue(year->getNumber()));
    ASSERT_TRUE(found);
    // When several groups remember the same field, the first group decides: 2024, not 2025.
    EXPECT_EQ(found->getNthDiscreteValue(0)->number, 2024);
    // A number for which no value is remembered gives null. The cast is needed because the sum is
    // computed as int.
    EXPECT_EQ(m_data->findPromptingVarValue(static_cast<uint16_t>(year->getNumber() + 100)), nullptr);

    DSPromptingVarInfo copies;
    int32_t copied = 0;
    ASSERT_EQ(m_data->collectPromptingVarValues(year->getNumber(), copies, copied), Status::Ok);
    // Year has one value in each group and Month is passed over, so two copies come back, in the
    // order of the groups.
    ASSERT_EQ(copied, 2);
    ASSERT_EQ(copies.getSize(), 2);
    const auto* second = dynamic_cast<const DSPromptingVarValue*>(copies.getAt(1));
    ASSERT_TRUE(second);
    const void* original = m_data->findPromptingVarValue(year->getNumber());
    // The list must hold new objects, not the remembered ones. The addresses are compared as void
    // pointers because the two calls give different pointer types.
    EXPECT_NE(static_cast<const void*>(copies.getAt(0)), original);
    EXPECT_EQ(second->getNthDiscreteValue(0)->number, 2025);
    // The copy still refers to the same field definition; only the value object is duplicated.
    EXPECT_EQ(second->getFieldDefinition(), year);
}

TEST_F(ReportFields, ATableHasParameterFieldsOnlyForItsInputParameters)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* procedure = connection->addTableNamed(u"Totals");
    // Both tables are marked as stored procedures and given their parameters before they are added
    // to the report.
    procedure->setKind(DBStoredProcedureKind);
    procedure->addParameter(u"Year", 6, QEParameterInput);
    procedure->addParameter(u"Sum", 6, QEParameterOutput);
    MemoryTable* other = connection->addTableNamed(u"Other");
    other->setKind(DBStoredProcedureKind);
    other->addParameter(u"Sum", 6, QEParameterOutput);
    ASSERT_EQ(m_data->addTable(procedure), Status::Ok);
    ASSERT_EQ(m_data->addTable(other), Status::Ok);
    const DBDatabaseTable& totals = *m_data->findTableByAlias(u"Totals");
    const DBDatabaseTable& outputsOnly = *m_data->findTableByAlias(u"Other");

    // Totals has an input parameter, but the report has no parameter field yet.
    EXPECT_FALSE(m_data->tableHasParameterFields(totals));
    parameterField(u"Sum");
    EXPECT_FALSE(m_data->tableHasParameterFields(totals)) << "Sum is an output";
    // Other has no input parameter at all, so the field named Sum cannot count for it either.
    EXPECT_FALSE(m_data->tableHasParameterFields(outputsOnly));
    parameterField(u"Year");
    // Year is an input and now has a field of the same name. The Sum field that was there before
    // makes no difference.
    EXPECT_TRUE(m_data->tableHasParameterFields(totals));
}

TEST_F(ReportFields, AParameterOfAnEngineObjectAlreadyListedIsNotAddedAgain)
{
    MemoryTable* procedure = makeConnection()->addTableNamed(u"Totals");
    MemoryParameter* year = procedure->addParameter(u"Year", 6, QEParameterInput);
    MemoryParameter* month = procedure->addParameter(u"Month", 6, QEParameterInput);
    DBParameterList parameters;
    // first and again are two separate wrappers around one engine parameter, so a comparison of
    // wrapper pointers would not see that they stand for the same thing.
    auto first = std::make_unique<DBParameter>(static_cast<IQEParameter*>(year), m_data);
    auto again = std::make_unique<DBParameter>(static_cast<IQEParameter*>(year), m_data);
    auto other = std::make_unique<DBParameter>(static_cast<IQEParameter*>(month), m_data);
    ASSERT_TRUE(AddParameterIfNew(first.get(), parameters));
    // After a successful add the list holds the pointer, so the unique_ptr must let go of it or
    // the wrapper would be deleted twice. Releasing only after success keeps the wrapper owned if
    // the assertion fails.
    first.release();
    // A refused wrapper stays with the caller: again is not released and is deleted by its
    // unique_ptr at the end of the test.
    EXPECT_FALSE(AddParameterIfNew(again.get(), parameters));
    ASSERT_TRUE(AddParameterIfNew(other.get(), parameters));
    other.release();
    // Three wrappers were offered for two engine parameters, so the list holds two.
    EXPECT_EQ(parameters.getSize(), 2);
}

} // namespace
