// An existing running total edited through its designer interface, the
// designer's host opening the running total expert: on a copy of
// orders-by-country.rpt with a running sum of the quantity placed in the
// details, the operation and the reset condition changed by clicks (on
// change of the customer group, and on a formula the workshop writes), OK
// giving one undoable step whose pages print the new values, and Cancel
// leaving the running total and its formula as they were.
#include "designer/experts/RunningTotalDialog.h"

#include "designer/experts/VRTotalEditDialog.h"
#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/VDesignerHost.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "platform/com/ComPtr.h"
#include "platform/user/InputDriver.h"
#include "report/sections/RDAreaPair.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"
#include "typelib/Lumora/IDRunningTotalFieldDefinition.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace groupsheettest;

// Where the sample's details show the quantity, and where the running
// total is placed (section 4 is the details).
constexpr const char* rtDialogQuantityPlace = "field x 5400 y 0 ";
constexpr const char* rtDialogTotalPlace = "field x 9360 y 0 ";
constexpr const char* rtDialogFormulaText = "{order_lines.quantity} >= 20";

// The quoted text of a field line as a number in hundredths ("1,234.50").
long rtDialogHundredths(const std::string& line)
{
    const size_t open = line.find('"');
    std::string digits;
    for (size_t i = open + 1; open != std::string::npos && i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != ',')
            digits += line[i];
    }
    return std::lround(std::stod(digits.empty() ? "0" : digits) * 100);
}

struct RtDialogRow {
    std::string group;
    long quantity = 0;
    long total = -1;
};

// The details' quantities and running totals in printing order, each with
// the group path of its section.
std::vector<RtDialogRow> rtDialogRows(const std::string& pages)
{
    std::vector<RtDialogRow> rows;
    std::istringstream lines(pages);
    std::string line;
    bool inDetails = false;
    while (std::getline(lines, line)) {
        if (line.rfind("section ", 0) == 0) {
            inDetails = line.rfind("section Da ", 0) == 0;
            if (inDetails)
                rows.push_back({line.substr(line.find(" group ")), 0, -1});
        } else if (inDetails && line.find(rtDialogQuantityPlace) != std::string::npos) {
            rows.back().quantity = rtDialogHundredths(line);
        } else if (inDetails && line.find(rtDialogTotalPlace) != std::string::npos) {
            rows.back().total = rtDialogHundredths(line);
        }
    }
    return rows;
}

// The workshop as the tests script it: the condition formula's new text.
struct RtDialogWorkshop {
    static inline int runs = 0;
    static inline std::string text = rtDialogFormulaText;
    static int run(FormatFormulaRequest& request)
    {
        ++runs;
        if (!request.formula)
            return 0;
        request.formula->setFormulaText(CString::FromUtf8(text), request.formula->getSyntax());
        request.formula->addUse();
        return 1;
    }
};

class RunningTotalDialogTest : public GroupSheetReportTest {
protected:
    void SetUp() override
    {
        GroupSheetReportTest::SetUp();
        const std::string sample = (m_folder.path() / "orders-by-country.rpt").string();
        const std::string placed = (m_folder.path() / "placed.rpt").string();
        const std::string steps = (m_folder.path() / "steps.txt").string();
        std::ofstream(steps, std::ios::binary)
            << "running-total new Balance {order_lines.quantity} sum none none 4 9360 0 1440 240\n";
        const ProgramRun run = RunLumora("history " + storagetest::Quoted(sample) + " --script "
            + storagetest::Quoted(steps) + " --save " + storagetest::Quoted(placed));
        ASSERT_EQ(run.status, 0) << run.output;
        m_document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(placed), CSDoc::OpenReadOnlyDenyWrite, FALSE), 0u);
        m_manager = dynamic_cast<RDFieldManager*>(definition().getFieldManager());
        ASSERT_NE(m_manager, nullptr);
        m_total = m_manager->findRunningTotalField(CString(u"Balance"));
        ASSERT_NE(m_total, nullptr);
        ASSERT_EQ(m_total->queryProxyInterface(IID_IDRunningTotalFieldDefinition,
                      reinterpret_cast<void**>(m_designer.out())),
            S_OK);
        RegisterRunningTotalDialog();
        m_document->setDesignerHost(&VDesignerHost::instance());
        m_previousWorkshop = SetFormulaWorkshopRunner(&RtDialogWorkshop::run);
    }
    void TearDown() override
    {
        SetFormulaWorkshopRunner(m_previousWorkshop);
        if (m_document)
            m_document->setDesignerHost(nullptr);
        VDesignerHost::instance().registerRunningTotalDialog({});
        m_designer = ComPtr<IDRunningTotalFieldDefinition>();
    }

    // The expert opened on the running total, the steps as the person's input.
    HRESULT editWith(const std::string& steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const HRESULT result = m_designer->editRunningTotalField(0);
        SetEventSource(previous);
        return result;
    }
    static std::string click(int id) { return "click " + std::to_string(id) + "\n"; }
    static std::string pick(int id, const std::string& text)
    {
        return "pick " + std::to_string(id) + " " + text + "\n";
    }
    uint32_t resetKind() const
    {
        return m_total->getResetCondition() ? m_total->getResetCondition()->getConditionKind() : 0;
    }
    std::string undoName() const
    {
        CString name;
        return m_document->getUndoCommandName(name) ? name.ToUtf8() : std::string();
    }
    // The pages of a saved copy of the report as it is now.
    std::vector<RtDialogRow> printedRows(const char* name)
    {
        // The document holds the file it saved to: the pages read a copy.
        const std::filesystem::path saved = m_folder.path() / ("saved-" + std::string(name));
        const std::filesystem::path copy = m_folder.path() / name;
        EXPECT_TRUE(m_document->OnSaveDocument(CString::FromUtf8(saved.string())));
        std::filesystem::copy_file(saved, copy);
        const ProgramRun run = RunLumora("pages " + storagetest::Quoted(copy.string()) + " --all");
        EXPECT_EQ(run.status, 0) << run.output;
        return rtDialogRows(run.output);
    }

    RDRunningTotalFieldDefinition* m_total = nullptr;
    ComPtr<IDRunningTotalFieldDefinition> m_designer;
    FormulaWorkshopRunner m_previousWorkshop = nullptr;
};

TEST_F(RunningTotalDialogTest, TheMaximumPerCustomerChosenInTheExpertIsPrintedAndUndoTakesItBack)
{
    const std::string undoBefore = undoName();
    const std::string company = definition().getGroupAreaPair(1)->getName().ToUtf8();
    const std::string steps = pick(VRTotalEditDialog::OperationList, "maximum")
        + click(VRTotalEditDialog::ResetGroupRadio) + pick(VRTotalEditDialog::ResetGroupList, company);

    ASSERT_EQ(editWith(steps + click(IDCANCEL)), S_OK);
    EXPECT_EQ(m_total->getOperation(), 0) << "Cancel keeps the sum";
    EXPECT_EQ(resetKind(), 0u);
    EXPECT_EQ(undoName(), undoBefore) << "Cancel records nothing";

    ASSERT_EQ(editWith(steps + click(IDOK)), S_OK);
    EXPECT_EQ(m_total->getOperation(), 4);
    ASSERT_EQ(resetKind(), RDRTotalConditionRef::OnChangeOfGroup);
    EXPECT_EQ(m_total->getResetCondition()->getAreaPair(), definition().getGroupAreaPair(1));
    ASSERT_NE(m_total->getSummarizedField(), nullptr);
    EXPECT_EQ(m_total->getSummarizedField()->getFormulaName().ToUtf8(), "order_lines.quantity");
    EXPECT_EQ(undoName(), "Edit Running Total");

    const std::vector<RtDialogRow> rows = printedRows("maximum.rpt");
    ASSERT_GT(rows.size(), 100u);
    long maximum = 0;
    std::string group;
    size_t groups = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].group != group) {
            maximum = 0;
            ++groups;
        }
        group = rows[i].group;
        maximum = std::max(maximum, rows[i].quantity);
        ASSERT_EQ(rows[i].total, maximum) << "row " << i << " of " << rows[i].group;
    }
    EXPECT_GT(groups, 1u);

    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(m_total->getOperation(), 0);
    EXPECT_EQ(resetKind(), 0u);
    EXPECT_EQ(undoName(), undoBefore);
}

TEST_F(RunningTotalDialogTest, AResetFormulaWrittenInTheWorkshopIsKeptOnlyAfterOk)
{
    const int32_t formulasBefore = m_manager->getNFormulaFields(false);
    const std::string steps = click(VRTotalEditDialog::ResetFormulaRadio)
        + click(VRTotalEditDialog::ResetFormulaButton);
    const int runs = RtDialogWorkshop::runs;
    ASSERT_EQ(editWith(steps + click(IDCANCEL)), S_OK);
    EXPECT_EQ(RtDialogWorkshop::runs, runs + 1) << "the workshop ran";
    EXPECT_EQ(resetKind(), 0u);
    EXPECT_EQ(m_manager->getNFormulaFields(false), formulasBefore) << "the formula the expert made is gone";

    ASSERT_EQ(editWith(steps + click(IDOK)), S_OK);
    ASSERT_EQ(resetKind(), RDRTotalConditionRef::OnFormula);
    const RDFormulaFieldDefinition* formula = m_total->getResetCondition()->getFormula();
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->getFormulaText().ToUtf8(), rtDialogFormulaText);
    EXPECT_EQ(m_total->getOperation(), 0) << "the operation stays a sum";

    // The sum starts again at each line of 20 or more: that line is the
    // first of the new sum.
    const std::vector<RtDialogRow> rows = printedRows("formula.rpt");
    ASSERT_GT(rows.size(), 100u);
    long sum = 0;
    size_t resets = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].quantity >= 2000) {
            sum = 0;
            ++resets;
        }
        sum += rows[i].quantity;
        ASSERT_EQ(rows[i].total, sum) << "row " << i;
    }
    EXPECT_GT(resets, 1u);

    // With the formula in place, a changed text cancelled goes back.
    RtDialogWorkshop::text = "{order_lines.quantity} >= 30";
    const HRESULT cancelled = editWith(click(VRTotalEditDialog::ResetFormulaButton) + click(IDCANCEL));
    RtDialogWorkshop::text = rtDialogFormulaText;
    ASSERT_EQ(cancelled, S_OK);
    ASSERT_EQ(resetKind(), RDRTotalConditionRef::OnFormula);
    EXPECT_EQ(m_total->getResetCondition()->getFormula()->getFormulaText().ToUtf8(), rtDialogFormulaText);

    EXPECT_EQ(undoName(), "Edit Running Total") << "one step, which undo takes back";
    ASSERT_EQ(m_document->undoCommand(), 0u);
    EXPECT_EQ(resetKind(), 0u);
    ASSERT_EQ(m_document->redoCommand(), 0u);
    ASSERT_EQ(resetKind(), RDRTotalConditionRef::OnFormula);
    EXPECT_EQ(m_total->getResetCondition()->getFormula()->getFormulaText().ToUtf8(), rtDialogFormulaText);
}

} // namespace
