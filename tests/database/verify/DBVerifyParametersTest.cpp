// A stored procedure that gained a parameter, as the in-memory engine tells
// it: the verification sets the bit of changed fields and gives the report
// a parameter field for the new parameter, once.
#include "database/interface/DBDataInterface.h"

#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQEParameter.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/database/MemoryReportFixture.h"

#include <memory>

namespace {

// Builds a report around one table of kind 5 with a single field. A test then adds parameters to
// that table, scripts the engine's answer if it needs one, and verifies. The outcome is read back
// from the flags and from the report's field manager, which the base fixture supplies together
// with m_data.
class VerifyingParameters : public MemoryReportFixture {
protected:
    VerifyingParameters() : MemoryReportFixture(false) {}
    void SetUp() override
    {
        MemoryReportFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a half-built report.
        if (HasFatalFailure())
            return;
        m_procedure = makeConnection()->addTableNamed(u"SalesByRegion");
        m_procedure->setKind(5);
        m_procedure->addField(u"Region", 11, 20);
        ASSERT_EQ(m_data->addTable(m_procedure), 0u);
    }
    // Counts on after a match, so a duplicate made by a second verification shows up as 2.
    int parameterFieldsNamed(const char16_t* name) const
    {
        int count = 0;
        for (int32_t at = 0; at < m_fields->getNPromptingVarFields(false, false); ++at) {
            const RDPromptingVarFieldDefinition* field = m_fields->getPromptingVarField(at, false, false);
            if (field && field->getName() == CString(name))
                ++count;
        }
        return count;
    }
    // The caller's flags go in as they are, so their starting value is up to the test.
    uint32_t verify(uint32_t& flags)
    {
        DBDataInterface::VerifyOptions options;
        options.silent = true;
        uint16_t changed = 0;
        return m_data->verifyDatabase(options, flags, changed);
    }

    MemoryTable* m_procedure = nullptr;
};

TEST_F(VerifyingParameters, AnAddedInputParameterBecomesAParameterFieldOnce)
{
    m_procedure->addParameter(u"FromDate", 9, QEParameterInput);
    m_procedure->addParameter(u"Total", 7, QEParameterOutput);
    // The fourth value is the parameter word, where 0x10 stands for an added parameter. The table
    // and field words stay 0, so the flag can come from the parameters alone.
    m_procedure->answerVerify({S_OK, 0, 0, 0x10, 0});
    uint32_t flags = 0;
    ASSERT_EQ(verify(flags), 0u);
    EXPECT_EQ(flags, DBDataInterface::VerifyFieldsChanged);
    ASSERT_EQ(parameterFieldsNamed(u"FromDate"), 1);
    EXPECT_EQ(parameterFieldsNamed(u"Total"), 0);
    for (int32_t at = 0; at < m_fields->getNPromptingVarFields(false, false); ++at) {
        const RDPromptingVarFieldDefinition* field = m_fields->getPromptingVarField(at, false, false);
        if (field->getName() == CString(u"FromDate")) {
            EXPECT_EQ(field->getParameterType(), RDPromptingVarFieldDefinition::StoredProcedureParameter);
            EXPECT_EQ(field->getValueType(), 9);
        }
    }
    // This run must find the parameter field made by the first one and leave it alone.
    ASSERT_EQ(verify(flags), 0u);
    EXPECT_EQ(parameterFieldsNamed(u"FromDate"), 1);
}

TEST_F(VerifyingParameters, WithoutAParameterChangeNoParameterFieldIsMade)
{
    // The parameter exists but no answer is scripted, so having a parameter is not enough to get a
    // field for it.
    m_procedure->addParameter(u"FromDate", 9, QEParameterInput);
    uint32_t flags = 0;
    ASSERT_EQ(verify(flags), 0u);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(parameterFieldsNamed(u"FromDate"), 0);
}

} // namespace
