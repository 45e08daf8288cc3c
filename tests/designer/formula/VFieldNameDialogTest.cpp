// The field name dialogs typed into through the driver: captions, messages
// and help ids by kind, a name held by a field of the same kind refused
// with the kind's message while one of another kind is taken, renaming to
// the same name ending as cancelled and a case-only rename taken, the old
// name cut to 255 characters, and the expert button disabled while the
// name is empty.
#include "designer/formula/VFieldNameDialog.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/definitions/RDFieldDefinitionLists.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace formateditortest;

namespace {

// Gives each test a report that already holds a formula named Total and a running total named
// Running, the two names the checks can collide with.
class VFieldNameDialogTest : public FormatEditorTest {
protected:
    void SetUp() override
    {
        FormatEditorTest::SetUp();
        // Drops messages left over from before, so that `shown()` reports only what this test
        // causes.
        GetHeadlessMessageSink().clear();
        fields = dynamic_cast<RDFieldManager*>(report.report.definition->getFieldManager());
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use `fields`
        // without checking it.
        ASSERT_NE(fields, nullptr);
        RDFormulaFieldDefinition* formula = nullptr;
        ASSERT_EQ(fields->createFormulaField(u"Total", formula, RDFieldDefinition::ReportFormula), 0u);
        RDRunningTotalFieldDefinition* running = nullptr;
        ASSERT_EQ(fields->createRunningTotalField(amount->getField(), 0, nullptr, 0, u"Running", nullptr, nullptr, 0,
                      running),
            0u);
    }
    // Reading also empties the sink: each call returns just the messages since the one before,
    // which lets the cases in a loop be checked separately.
    static std::vector<std::u16string> shown()
    {
        std::vector<std::u16string> texts;
        for (const MessageBoxRequest& request : GetHeadlessMessageSink().shown())
            texts.push_back(request.text);
        GetHeadlessMessageSink().clear();
        return texts;
    }

    RDFieldManager* fields = nullptr;
    // Created while the fixture is constructed, so it is there when SetUp builds the running total
    // on its field.
    RDFieldObject* amount = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"amount");
};

// Needs neither a report nor a window, since the model answers from the kind and the old name
// alone.
TEST(VFieldNameDialogModel, CaptionsMessagesAndHelpIdsByKind)
{
    RDFieldManager manager(nullptr);
    // An empty old name stands for a new field, any other for a rename, and the caption tells the
    // two apart. The help id is the template's id plus an offset per kind: a parameter gives 16733
    // + 20001 = 36734. Only formulas and SQL expressions have different help ids for new and
    // rename. Zero means there is no such text, as with the summary kind.
    const struct {
        int32_t kind;
        const char16_t* oldName;
        uint32_t caption;
        uint32_t empty;
        uint32_t exists;
        uint32_t help;
    } cases[] = {
        {RDFieldDefinition::FormulaKind, u"", 17414, 17087, 17090, 16733},
        {RDFieldDefinition::FormulaKind, u"Total", 16870, 17087, 17090, 16733 + 20000},
        {RDFieldDefinition::ParameterKind, u"", 17416, 17089, 17088, 16733 + 20001},
        {RDFieldDefinition::ParameterKind, u"Year", 16897, 17089, 17088, 16733 + 20001},
        {RDFieldDefinition::RunningTotalKind, u"", 17417, 17412, 17342, 16733 + 20004},
        {RDFieldDefinition::RunningTotalKind, u"Running", 17345, 17412, 17342, 16733 + 20004},
        {RDFieldDefinition::SQLExpressionKind, u"", 17415, 17410, 17411, 16733 + 20002},
        {RDFieldDefinition::SQLExpressionKind, u"Upper", 17413, 17410, 17411, 16733 + 20003},
        {RDFieldDefinition::CustomFunctionKind, u"", 18106, 0, 0, 16733},
        {RDFieldDefinition::CustomFunctionKind, u"Twice", 18105, 0, 0, 16733},
        {RDFieldDefinition::SummaryKind, u"", 0, 0, 0, 16733},
    };
    for (const auto& c : cases) {
        const VFieldNameDialogModel model(manager, c.kind, c.oldName);
        EXPECT_EQ(model.getCaptionId(), c.caption) << c.kind << " " << CString(c.oldName).ToUtf8();
        EXPECT_EQ(model.getEmptyNameMessageId(), c.empty) << c.kind;
        EXPECT_EQ(model.getNameExistsMessageId(), c.exists) << c.kind;
        EXPECT_EQ(model.getHelpId(16733, false), c.help) << c.kind << " " << CString(c.oldName).ToUtf8();
        EXPECT_EQ(model.getHelpId(16888, true), 16888u) << "the variant keeps its template's id";
    }
}

// Each case runs a fresh dialog against the same fields and checks how it ended, the name it
// returned and the messages it showed.
TEST_F(VFieldNameDialogTest, NamesAreCheckedAgainstTheFieldsOfTheirKind)
{
    const struct {
        int32_t kind;
        const char16_t* oldName;
        // A script for the driver: 17385 is the name box, 1 is IDOK and 2 is IDCANCEL. A refused
        // name leaves the dialog open, so those cases need the final "click 2" to end.
        const char* steps;
        INT_PTR result;
        const char16_t* name;
        std::vector<std::u16string> messages;
    } cases[] = {
        {RDFieldDefinition::FormulaKind, u"", "click 17385\ntype Total\nclick 1\nclick 2\n", IDCANCEL, u"",
            {u"Formula name already exists!"}},
        // The check is per kind: a formula may be named like a running total.
        {RDFieldDefinition::FormulaKind, u"", "click 17385\ntype Running\nclick 1\n", IDOK, u"Running", {}},
        {RDFieldDefinition::RunningTotalKind, u"", "click 17385\ntype Running\nclick 1\nclick 2\n", IDCANCEL, u"",
            {u"Running Total name already exists!"}},
        {RDFieldDefinition::FormulaKind, u"Total", "click 1\n", IDCANCEL, u"Total", {}},
        // A rename in case only is taken.
        {RDFieldDefinition::FormulaKind, u"Total", "click 17385\nkey Home\nkey Shift+End\ntype TOTAL\nclick 1\n", IDOK,
            u"TOTAL", {}},
        {RDFieldDefinition::CustomFunctionKind, u"", "click 17385\ntype 2x\nclick 1\nclick 2\n", IDCANCEL, u"",
            {u"A custom function name can only use letters, numbers, and the underscore, and cannot begin with a "
             u"number."}},
        {RDFieldDefinition::CustomFunctionKind, u"", "click 17385\ntype Sum\nclick 1\nclick 2\n", IDCANCEL, u"",
            {u"'Sum' is an existing formula language keyword or function name. Please try another name."}},
        {RDFieldDefinition::CustomFunctionKind, u"", "click 17385\ntype Twice\nclick 1\n", IDOK, u"Twice", {}},
    };
    for (const auto& c : cases) {
        // The constructor without a name makes a new field; the one with a name makes a rename.
        auto dialog = CString(c.oldName).IsEmpty()
            ? std::make_unique<VFieldNameDialog>(*fields, c.kind, nullptr)
            : std::make_unique<VFieldNameDialog>(*fields, c.kind, CString(c.oldName), nullptr);
        EXPECT_EQ(runModal(*dialog, c.steps), c.result) << c.steps;
        // The name counts only when the dialog ended with OK, so the names given in the cancelled
        // cases are not compared.
        if (c.result == IDOK) {
            EXPECT_EQ(dialog->getName(), CString(c.name)) << c.steps;
        }
        EXPECT_EQ(shown(), c.messages) << c.steps;
    }
}

// What the dialog showed when it closed.
class VFieldNameDialogShown : public VFieldNameWExpertDialog {
public:
    using VFieldNameWExpertDialog::VFieldNameWExpertDialog;
    // The states are read before the base call, which ends the dialog, because they have to come
    // from controls that still exist.
    void OnCancel() override
    {
        expertEnabled = ::IsWindowEnabled(GetDlgItem(ExpertButton)) != FALSE;
        okEnabled = ::IsWindowEnabled(GetDlgItem(IDOK)) != FALSE;
        caption = ControlText(m_hWnd);
        VFieldNameWExpertDialog::OnCancel();
    }
    // Both flags start as true, so finding them false afterwards also proves that `OnCancel` ran
    // and read the buttons.
    bool expertEnabled = true;
    bool okEnabled = true;
    std::u16string caption;
};

TEST_F(VFieldNameDialogTest, TheExpertButtonEndsTheDialogOnlyForAName)
{
    VFieldNameDialogShown empty(*fields, RDFieldDefinition::FormulaKind,
        VFieldNameDialogModel::NewFormulaWithExpertTemplate, nullptr);
    // With no name typed the expert button 17791 is disabled and its click does nothing, so the
    // dialog is still open for "click 2" to cancel.
    EXPECT_EQ(runModal(empty, "click 17791\nclick 2\n"), IDCANCEL);
    EXPECT_FALSE(empty.expertEnabled);
    EXPECT_FALSE(empty.okEnabled);
    EXPECT_EQ(empty.getUseExpert(), 0);
    EXPECT_EQ(empty.caption, u"Formula Name");

    VFieldNameWExpertDialog named(*fields, RDFieldDefinition::FormulaKind,
        VFieldNameDialogModel::NewFormulaWithExpertTemplate, nullptr);
    // Typing a name enables the button. It then ends the dialog as OK would, and only
    // `getUseExpert()` tells the two apart: 1 here, 0 when plain OK is clicked, as in the editor
    // case below.
    EXPECT_EQ(runModal(named, "click 17385\ntype Margin\nclick 17791\n"), IDOK);
    EXPECT_EQ(named.getUseExpert(), 1);
    EXPECT_EQ(named.getName(), CString(u"Margin"));

    VFieldNameWExpertDialog editor(*fields, RDFieldDefinition::CustomFunctionKind,
        VFieldNameDialogModel::NewCustomFunctionWithExtractorTemplate, nullptr);
    EXPECT_EQ(runModal(editor, "click 17385\ntype Twice\nclick 1\n"), IDOK);
    EXPECT_EQ(editor.getUseExpert(), 0);
}

TEST_F(VFieldNameDialogTest, ALongOldNameIsShownCutTo255Characters)
{
    // 300 characters are cut to 255 when shown. OK compares the shown text with the full old name,
    // finds them different and so ends with IDOK, not as the cancelled rename that an unchanged
    // name gives.
    const CString longName(std::u16string(300, u'a').c_str());
    VFieldNameDialog dialog(*fields, RDFieldDefinition::FormulaKind, longName, nullptr);
    EXPECT_EQ(runModal(dialog, "click 1\n"), IDOK) << "the cut name is another name";
    EXPECT_EQ(dialog.getName().GetLength(), 255);
}

} // namespace
