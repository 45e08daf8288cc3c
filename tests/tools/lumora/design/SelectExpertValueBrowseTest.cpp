// The select expert's value box drops down the field's values read from
// the sample database, driven as a person would: the down-arrow key in the
// box fills its list, a country is picked from it, and OK makes the
// record selection of that country.
#include "designer/experts/RunSelectExpert.h"

#include "designer/experts/ConditionPanel.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

class SelectExpertValueBrowseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousServices = SetFormulaServices(&m_services);
        GetHeadlessMessageSink().clear();
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(reportPath().string())), 0u);
    }
    std::filesystem::path reportPath() const { return m_folder.path() / "orders-by-country.rpt"; }
    void TearDown() override { SetFormulaServices(m_previousServices); }

    // The expert on a fresh copy of the sample report.
    SelectExpertResult runExpert(const char16_t* fieldName, const char* steps)
    {
        m_document = std::make_unique<RDReportDocument>();
        EXPECT_TRUE(m_document->OnOpenDocument(CString::FromUtf8(reportPath().string())));
        RDFieldDefinition* field = nullptr;
        auto* fields = dynamic_cast<RDFieldManager*>(m_document->getReportDefinition()->getFieldManager());
        EXPECT_EQ(fields->findFieldByFormulaName(fieldName, field), 0u);
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const SelectExpertResult result = RunSelectExpert(*m_document, nullptr, field);
        SetEventSource(previous);
        return result;
    }
    CString recordSelection()
    {
        const RDFieldDefinitionInterface* formula =
            m_document->getReportDefinition()->getSelectionFormula(RDFieldDefinition::RecordSelection);
        return formula ? formula->getFormulaText() : CString();
    }

    formatdialogtest::FormatDialogResources m_resources;
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    TemporaryFolder m_folder;
    std::unique_ptr<RDReportDocument> m_document;
};

TEST_F(SelectExpertValueBrowseTest, ACountryPickedFromTheDroppedValuesBecomesTheSelection)
{
    const struct {
        const char* steps;
        const char* selected;
    } cases[] = {
        // The first down-arrow fills the list and steps to its first value,
        // so that another can be picked from it.
        {"pick 4402 is equal to\nclick 4404\nkey Down\npick 4404 Sweden\nclick 1\n", "\"Sweden\""},
        // Each press steps on through the values in order.
        {"pick 4402 is equal to\nclick 4404\nkey Down\nkey Down\nkey Down\nclick 1\n", "\"Finland\""},
        // A value typed that the database does not hold stays as typed.
        {"pick 4402 is equal to\nclick 4404\ntype Chile\nclick 1\n", "\"Chile\""},
    };
    for (const auto& c : cases) {
        const SelectExpertResult result = runExpert(u"customers.country", c.steps);
        EXPECT_EQ(result.result, IDOK) << c.steps;
        const std::string selection = recordSelection().ToUtf8();
        EXPECT_NE(selection.find(std::string("{customers.country} = ") + c.selected), std::string::npos)
            << c.steps << " gave " << selection;
    }
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
}

} // namespace
