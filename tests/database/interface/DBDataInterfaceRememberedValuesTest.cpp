// A report whose stored-procedure table has a parameter field and values
// remembered for it: saved to a file and opened again, the table, its link
// and its group of values come back, the values bound to the reopened
// report's parameter field.
#include "database/interface/DBDataInterface.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <memory>

namespace {

// Fixture for tests that need real DBDataInterface objects and readable remembered values on top
// of the in-memory engine. Two process-wide hooks decide which data interface a report gets and
// how value records are read, so each test swaps them in and puts the earlier ones back
// afterwards. The static helpers fetch the typed parts of a document and build value lists.
class RememberedValues : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        // Exchanging the hook for nullptr returns the one in force, which has to be kept before
        // installMaker puts in its own. The record reader below is handled the same way.
        m_previousMaker = RDDataInterfaceBase::setMaker(nullptr);
        DBDataInterface::installMaker();
        m_previousReader = DBPromptingVarValueItem::installRecordReader(nullptr);
        DSPromptingVarValue::installRecordReader();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the hooks go back first, and the engine fixture is torn down
        // last.
        DBPromptingVarValueItem::installRecordReader(m_previousReader);
        RDDataInterfaceBase::setMaker(m_previousMaker);
        MemoryEngineFixture::TearDown();
    }
    // Gives nullptr both when the document has no definition and when its data interface is of
    // another type, so one assertion by the caller covers both.
    static DBDataInterface* dataInterfaceOf(const RDReportDocument& document)
    {
        RDReportDefinition* definition = document.getReportDefinition();
        return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    }
    // Unlike dataInterfaceOf, this dereferences the definition unchecked. The tests call it only
    // after asserting a non-null data interface, which proves that the definition exists.
    static RDFieldManager* fieldsOf(const RDReportDocument& document)
    {
        return dynamic_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
    }
    // Puts all the numbers into one value object, and that object into a new list. For {2024,
    // 2025} the list has size 1 and its single entry holds two values.
    static DSPromptingVarInfo* valuesFor(RDPromptingVarFieldDefinition* field, std::initializer_list<double> numbers)
    {
        auto* value = new DSPromptingVarValue(field);
        for (double number : numbers) {
            DSPromptingVarValue::Value given;
            given.isNull = false;
            given.number = number;
            // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns
            // void.
            EXPECT_EQ(value->addValue(&given), Status::Ok);
        }
        auto* values = new DSPromptingVarInfo;
        values->add(value);
        return values;
    }

    RDDataInterfaceBase::Maker m_previousMaker = nullptr;
    DBPromptingVarValueItem::RecordReader m_previousReader = nullptr;
};

TEST_F(RememberedValues, AReportWithTablesLinksAndParametersSavesAndReopensWithThem)
{
    TemporaryFolder folder;
    const CString path = CString::FromUtf8((folder.path() / "parameters.rpt").string());
    MemoryConnection* connection = makeConnection();
    MemoryTable* orders = connection->addTableNamed(u"Orders");
    MemoryTable* totals = connection->addTableNamed(u"Totals");
    totals->setKind(DBStoredProcedureKind);
    totals->addParameter(u"Year", 6, QEParameterInput);
    // The link, like the connection, is made outside the inner block so that it outlives the first
    // document and can be compared with what the reopened one finds.
    auto link = ComPtr<MemoryLink>::adopt(MemoryLink::create());
    link->setFromField(static_cast<IQEField*>(orders->addField(u"Year", 6, 8)));
    link->setToField(static_cast<IQEField*>(totals->addField(u"Year", 6, 8)));
    // Kept as a plain number because the field itself belongs to the document that ends with the
    // block below.
    uint16_t yearId = 0;
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        DBDataInterface* dataInterface = dataInterfaceOf(*document);
        ASSERT_TRUE(dataInterface);
        ASSERT_EQ(dataInterface->addTable(orders), Status::Ok);
        ASSERT_EQ(dataInterface->addTable(totals), Status::Ok);
        ASSERT_EQ(dataInterface->addLink(link.get()), Status::Ok);
        RDFieldManager* fields = fieldsOf(*document);
        auto* year =
            new RDPromptingVarFieldDefinition(fields, u"Year", RDPromptingVarFieldDefinition::peekNextParameterId(), 6);
        year->setParameterType(RDPromptingVarFieldDefinition::StoredProcedureParameter);
        year->setEnableMultipleValues(1);
        ASSERT_TRUE(fields->addField(year));
        yearId = year->getNumber();
        // The group carries the name of the procedure table, and the field the name of its
        // parameter Year.
        dataInterface->addPromptingVarGroup(u"Totals", valuesFor(year, {2024, 2025}));
        ASSERT_TRUE(document->OnSaveDocument(path));
    }

    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(path));
    DBDataInterface* dataInterface = dataInterfaceOf(*reopened);
    ASSERT_TRUE(dataInterface);
    ASSERT_EQ(dataInterface->getNumberOfTables(), 2);
    // Tables count from 0 in the order added, so Orders is 0 and Totals is 1.
    EXPECT_EQ(dataInterface->getTableAlias(1), CString(u"Totals"));
    ASSERT_EQ(dataInterface->getLinks().getSize(), 1);
    // Compares pointers: the reopened report must reach the very same engine link, not an equal
    // copy.
    EXPECT_EQ(dataInterface->getLinks().getLink(0)->get(), static_cast<IQELink*>(link.get()));
    RDPromptingVarFieldDefinition* year = fieldsOf(*reopened)->findPromptingVarFieldByName(u"Year");
    ASSERT_TRUE(year);
    EXPECT_EQ(year->getNumber(), yearId);

    const DBPromptingVarInfoList& groups = dataInterface->getPromptingVarGroups();
    ASSERT_EQ(groups.getSize(), 1);
    const auto* group = static_cast<const DBPromptingVarInfo*>(groups.getAt(0));
    EXPECT_EQ(group->getName(), CString(u"Totals"));
    ASSERT_EQ(group->getValues().getSize(), 1);
    const auto* value = dynamic_cast<const DSPromptingVarValue*>(group->getValues().getAt(0));
    ASSERT_TRUE(value);
    // Also identity: the value must point at the field object of the reopened report's own
    // manager.
    EXPECT_EQ(value->getFieldDefinition(), year);
    ASSERT_EQ(value->getNumberOfValues(), 2);
    EXPECT_EQ(value->getNthDiscreteValue(0)->number, 2024);
    EXPECT_EQ(value->getNthDiscreteValue(1)->number, 2025);
}

} // namespace

namespace {

// A value whose field went keeps the field's id; once the report's database
// is opened again it is bound to the parameter field that has the id now.
TEST_F(RememberedValues, AfterTheDatabaseIsOpenedValuesAreBoundToTheFieldsOfTheirIds)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    DBDataInterface* dataInterface = dataInterfaceOf(*document);
    ASSERT_TRUE(dataInterface);
    RDFieldManager* fields = fieldsOf(*document);
    // Both fields below are given this same id explicitly, since the id is what ties the value to
    // its field.
    const uint16_t id = RDPromptingVarFieldDefinition::peekNextParameterId();
    auto* first = new RDPromptingVarFieldDefinition(fields, u"Year", id, 6);
    ASSERT_TRUE(fields->addField(first));
    dataInterface->addPromptingVarGroup(u"Totals", valuesFor(first, {2024}));
    // This pointer is followed through the rest of the test, while the fields it refers to come
    // and go.
    const auto* value = dynamic_cast<const DSPromptingVarValue*>(dataInterface->findPromptingVarValue(id));
    ASSERT_TRUE(value);
    // The field leaves the manager before it is deleted. The value must then hold nullptr, not a
    // dangling pointer, and still know the id.
    ASSERT_TRUE(fields->removeField(first));
    delete first;
    EXPECT_EQ(value->getFieldDefinition(), nullptr);
    EXPECT_EQ(value->getParameterFieldId(), id);

    auto* second = new RDPromptingVarFieldDefinition(fields, u"Year", id, 6);
    ASSERT_TRUE(fields->addField(second));
    // Called directly, with no database opened, to run just the step that rebinds values by id.
    ASSERT_EQ(document->afterDatabaseOpen(), Status::Ok);
    EXPECT_EQ(value->getFieldDefinition(), second);

    ASSERT_TRUE(fields->removeField(second));
    delete second;
    // The value still carries the id but no field has it now, so the same call must report a
    // failure.
    EXPECT_EQ(document->afterDatabaseOpen(), Status::BadVersion);
}

} // namespace
