// The report's parameter fields kept in step with the stored-procedure
// parameters its tables declare, through the data interface: new ones are
// made with their type and the vendor of their connection, and one whose
// procedure left the report goes.
#include "database/interface/DBDataInterface.h"

#include "fields/manager/RDFieldDatabase.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"

#include <memory>

namespace {

// Keeps one open document per test, with m_data and m_fields pointing at parts the document owns.
// A test puts tables on memory connections, adds them through m_data, and has m_fields bring its
// parameter fields into step with them.
class ReportParametersFromTables : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        // setMaker hands back the maker it replaces, so both earlier makers are kept here for
        // TearDown to put back.
        m_previousData = RDDataInterfaceBase::setMaker(nullptr);
        m_previousFields = RDFieldDatabase::setMaker(nullptr);
        // Installed before the document is made, because the document's data interface must turn
        // out to be a DBDataInterface for the cast below to succeed.
        DBDataInterface::installMaker();
        m_document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(m_document->OnNewDocument());
        RDReportDefinition* definition = m_document->getReportDefinition();
        m_data = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
        m_fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        ASSERT_TRUE(m_data && m_fields);
    }
    void TearDown() override
    {
        // The document goes while its makers and the memory engine still stand. m_data and
        // m_fields point into it and must not be used after this.
        m_document.reset();
        RDDataInterfaceBase::setMaker(m_previousData);
        RDFieldDatabase::setMaker(m_previousFields);
        MemoryEngineFixture::TearDown();
    }
    // Lists the parameter fields in the manager's own order, which the tests index into. The
    // static cast relies on ParameterKind holding prompting fields alone.
    std::vector<RDPromptingVarFieldDefinition*> parameters() const
    {
        std::vector<RDPromptingVarFieldDefinition*> found;
        for (int32_t i = 0; i < m_fields->getNFields(RDFieldDefinition::ParameterKind); ++i)
            found.push_back(
                static_cast<RDPromptingVarFieldDefinition*>(m_fields->getField(RDFieldDefinition::ParameterKind, i)));
        return found;
    }

    std::unique_ptr<RDReportDocument> m_document;
    DBDataInterface* m_data = nullptr;
    RDFieldManager* m_fields = nullptr;
    RDDataInterfaceBase::Maker m_previousData = nullptr;
    RDFieldDatabase::Maker m_previousFields = nullptr;
};

TEST_F(ReportParametersFromTables, DeclaredParametersBecomeFieldsAndGoWithTheirTables)
{
    MemoryConnection* vendor = makeConnection(u"lmdb_odbc.dll", u"hr");
    setLogonText(vendor, u"VendorType", u"PeopleSoft ODBC");
    MemoryTable* payroll = vendor->addTableNamed(u"Payroll");
    payroll->setKind(5);
    payroll->addParameter(u"Month", 9, 1);
    // The last argument is the direction: Month and Year have 1 and get fields, while Result has 2
    // and is the output parameter expected to get none.
    payroll->addParameter(u"Result", 6, 2);
    MemoryConnection* plain = makeConnection(u"lmdb_odbc.dll", u"sales");
    setLogonText(plain, u"ServerType", u"Sales Server");
    MemoryTable* totals = plain->addTableNamed(u"Totals");
    totals->setKind(5);
    totals->addParameter(u"Year", 2, 1);
    ASSERT_EQ(m_data->addTable(payroll), Status::Ok);
    ASSERT_EQ(m_data->addTable(totals), Status::Ok);

    ASSERT_EQ(m_fields->syncParametersWithDatabase(), Status::Ok);
    // The fields are expected in the order of the tables: Payroll's Month first, then Year of
    // Totals.
    std::vector<RDPromptingVarFieldDefinition*> made = parameters();
    // Output parameters are not asked for.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->getName(), CString(u"Month"));
    EXPECT_EQ(made[0]->getValueType(), RDFieldDefinition::DateType);
    // The code follows the connection and not the table: 1 where VendorType was set in the logon
    // text, 0 where there is only a ServerType.
    EXPECT_EQ(made[0]->getVendorCode(), 1u);
    EXPECT_EQ(made[1]->getName(), CString(u"Year"));
    // Integer parameters are numbers to the report.
    EXPECT_EQ(made[1]->getValueType(), RDFieldDefinition::NumberType);
    EXPECT_EQ(made[1]->getVendorCode(), 0u);
    for (RDPromptingVarFieldDefinition* parameter : made) {
        EXPECT_EQ(parameter->getParameterType(), RDPromptingVarFieldDefinition::StoredProcedureParameter);
        EXPECT_EQ(parameter->getUseCount(), 1);
    }

    // A second run finds them in step; once the procedure leaves the
    // report its parameter goes.
    ASSERT_EQ(m_fields->syncParametersWithDatabase(), Status::Ok);
    EXPECT_EQ(parameters().size(), 2u);
    ASSERT_EQ(m_data->removeTableByAlias(u"Totals"), Status::Ok);
    ASSERT_EQ(m_fields->syncParametersWithDatabase(), Status::Ok);
    // The earlier list still holds the pointer to Year's field, so it is read anew before an
    // element is used.
    made = parameters();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getName(), CString(u"Month"));
}

} // namespace
