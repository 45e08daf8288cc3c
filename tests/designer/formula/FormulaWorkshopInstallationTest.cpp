// The workshop installed behind the format pages' formula request: a new
// formatting formula is made for the request, opened under "Current
// Formula" restricted to it, and handed back with its one use and the
// typed text; uninstalled, the request answers Cancel again.
#include "designer/formula/FormulaWorkshopInstallation.h"

#include "designer/experts/RunSelectExpert.h"
#include "designer/formula/VGeneralEditorController.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/formulas/FormulaServices.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace formateditortest;

namespace {

// Adds formula language services and a report of its own to the format editor's fixture. The
// services go in after the base's SetUp and come out before its TearDown, and the current error is
// cleared, so that nothing carries over into the next test.
class FormulaWorkshopInstallationTest : public FormatEditorTest {
protected:
    void SetUp() override
    {
        FormatEditorTest::SetUp();
        m_previousServices = SetFormulaServices(&m_services);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previousServices);
        ClearCurrentError();
        FormatEditorTest::TearDown();
    }
    // Plays the steps as input while RunFormulaWorkshop runs and returns its answer. The driver
    // lives on this function's stack, so the previous event source has to be back in place before
    // the return.
    int runFormatRequest(FormatFormulaRequest& request, const char* steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const int result = RunFormulaWorkshop(request);
        SetEventSource(previous);
        return result;
    }

    // SetFormulaServices is given this member's address, so it has to outlive the test body until
    // TearDown puts the previous services back.
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    reporttest::TestReport installedReport;
};

TEST_F(FormulaWorkshopInstallationTest, AFormatPagesNewFormulaIsEditedAndHandedBackWithItsUse)
{
    FormatFormulaRequest request;
    request.fieldManager = installedReport.fields;
    request.valueKind = 1;
    request.attributeId = 1;
    {
        // The workshop stays installed as long as this object lives. The inner block ends it, so
        // the second request below runs without a workshop.
        const auto installed = InstallFormulaWorkshop();
        EXPECT_EQ(runFormatRequest(request, "key Escape\n"), 1);
    }
    ASSERT_NE(request.formula, nullptr);
    EXPECT_EQ(request.formula->getUseKind(), RDFieldDefinition::FormatFormula);
    // The one use now belongs to the caller, which gives it back with releaseUse below.
    EXPECT_EQ(request.formula->getUseCount(), 1);
    EXPECT_EQ(VGeneralEditorController::getOpenWorkshop(), nullptr);
    request.formula->releaseUse();

    FormatFormulaRequest after;
    after.fieldManager = installedReport.fields;
    after.valueKind = 1;
    after.attributeId = 1;
    // The same Control+S saves in the workshop of the next test; here no workshop opens to take
    // it, the answer is 0 and no formula is made.
    EXPECT_EQ(runFormatRequest(after, "key Control+S\n"), 0) << "uninstalled, the request answers Cancel";
    EXPECT_EQ(after.formula, nullptr);
}

TEST_F(FormulaWorkshopInstallationTest, AnUnreadableSelectionIsMendedInTheWorkshopBeforeTheSelectExpert)
{
    installedReport.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    RDFormulaFieldDefinition* record = nullptr;
    ASSERT_EQ(installedReport.fields->createFormulaField(u"rs", record, RDFieldDefinition::RecordSelection), 0u);
    installedReport.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, record);
    RDFormulaFieldDefinition* group = nullptr;
    ASSERT_EQ(installedReport.fields->createFormulaField(u"gs", group, RDFieldDefinition::GroupSelection), 0u);
    installedReport.definition->setSelectionFormula(RDFieldDefinition::GroupSelection, group);
    // The comparison lacks its right side, so the text can't be parsed and the workshop has to
    // open before the select expert.
    record->setFormulaText(u"{Orders.Amount} >", 0);
    // Has to stay alive across RunSelectExpert, or there is no workshop to open.
    const auto installed = InstallFormulaWorkshop();
    InputDriver driver;
    // Control+A selects the broken text so that typing replaces it, and Control+S saves it and
    // leaves the workshop. The click then goes to the select expert, where 2 is IDCANCEL.
    std::istringstream script("key Control+A\ntype {Orders.Amount} > 5\nkey Control+S\nclick 2\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const SelectExpertResult result = RunSelectExpert(*installedReport.document, nullptr, nullptr);
    SetEventSource(previous);
    EXPECT_EQ(result.result, IDCANCEL);
    EXPECT_TRUE(driver.exhausted()) << "the workshop, then the select expert, took the steps";
    // Cancelling the select expert doesn't take back what was saved in the workshop.
    EXPECT_EQ(record->getFormulaText(), CString(u"{Orders.Amount} > 5"));
    CSStringArray names;
    // The mend is the sole undo step, as the setup above leaves none, so a single undo brings the
    // broken text back.
    EXPECT_EQ(installedReport.document->getUndoNames(names), 1);
    ASSERT_EQ(installedReport.document->undoCommand(), 0u);
    EXPECT_EQ(record->getFormulaText(), CString(u"{Orders.Amount} >"));
}

} // namespace

