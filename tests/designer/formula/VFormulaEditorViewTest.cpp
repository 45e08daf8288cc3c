// The workshop's editor host: an editor built on the expression editor
// base with nothing but its language, its text and its save is shown for
// the kind it is installed for, holds its field while shown and lets it go
// when closed; without an installed editor a field of that kind opens none;
// a formula field gets the formula editor and its title.
#include "designer/formula/VFormulaEditorView.h"

#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "tests/designer/formula/WorkshopEditorTestSupport.h"
#include "widgets/editor/VEditLangConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

using namespace workshopeditortest;

namespace {

// An editor of SQL expressions in its least form: the base with its
// language, its text and a save that only counts.
class LeastExpressionEditor : public VExpressionEditorBase {
public:
    LeastExpressionEditor(RDFieldDefinitionInterface* field, RDFieldManager* manager, CWnd* parent,
        VGeneralEditorController* frame)
        : VExpressionEditorBase(SQLExpressionHelpId, manager, parent, SQLExpressionFieldKind, nullptr, frame),
          m_field(field)
    {
    }

    bool save(bool) override
    {
        ++saves;
        return true;
    }
    CString getDefinitionText() const override { return m_field->getFormulaText(); }
    void applyLanguage() override { (void)m_codeEditor.setLanguage(VEditLanguageSQL, nullptr, nullptr); }

    static int saves;

private:
    RDFieldDefinitionInterface* m_field;
};

int LeastExpressionEditor::saves = 0;

std::unique_ptr<VExpressionEditorBase> makeLeastExpressionEditor(RDFieldDefinitionInterface* field,
    RDFieldManager* manager, VFormulaEditorView* view, VGeneralEditorController* frame, bool readOnly)
{
    auto editor = std::unique_ptr<LeastExpressionEditor>(new (std::nothrow) LeastExpressionEditor(field, manager,
        view, frame));
    if (editor)
        editor->setReadOnlyAtCreation(readOnly);
    return editor;
}

class VFormulaEditorViewTest : public WorkshopEditorTest {
protected:
    void SetUp() override
    {
        WorkshopEditorTest::SetUp();
        total = addFormula(u"Total", u"1", 0);
        ASSERT_EQ(fields->createSQLExpressionField(u"Upper", expression), 0u);
        expression->setFormulaText(u"UPPER(\"name\")", 0);
    }

    RDFormulaFieldDefinition* total = nullptr;
    RDSQLExpressionFieldDefinition* expression = nullptr;
};

TEST_F(VFormulaEditorViewTest, AnInstalledEditorIsShownForItsKindAndHoldsItsField)
{
    for (const bool installed : {true, false}) {
        const VFormulaEditorView::EditorMaker previous = VFormulaEditorView::setEditorMaker(
            VFormulaEditorView::SQLExpressionEditorKind, installed ? makeLeastExpressionEditor : nullptr);
        const uint16_t holds = expression->getHoldCount();
        bool shown = false;
        uint32_t kind = 0;
        uint16_t heldWhileShown = 0;
        CString text;
        bool closed = false;
        bool readOnly = false;
        runWorkshop(total, "key Escape\n", [&](EditorTestFrame& open) {
            VFormulaEditorView& view = open.getEditorView();
            shown = view.showEditorFor(expression, true);
            kind = view.getEditorKind();
            heldWhileShown = expression->getHoldCount();
            text = view.getText();
            readOnly = view.getEditor() && view.getEditor()->isReadOnly();
            closed = view.queryCloseEditor(false);
        });
        VFormulaEditorView::setEditorMaker(VFormulaEditorView::SQLExpressionEditorKind, previous);
        EXPECT_EQ(shown, installed);
        EXPECT_TRUE(closed);
        EXPECT_EQ(expression->getHoldCount(), holds) << "the hold is let go on close";
        if (installed) {
            EXPECT_EQ(kind, VFormulaEditorView::SQLExpressionEditorKind);
            EXPECT_EQ(heldWhileShown, holds + 1);
            EXPECT_EQ(text, CString(u"UPPER(\"name\")"));
            EXPECT_TRUE(readOnly);
        } else {
            EXPECT_EQ(kind, VFormulaEditorView::NoEditorKind);
            EXPECT_EQ(heldWhileShown, holds);
        }
    }
    EXPECT_EQ(LeastExpressionEditor::saves, 0) << "an unchanged editor is not saved on close";
}

TEST_F(VFormulaEditorViewTest, AFormulaFieldGetsTheFormulaEditorAndItsTitle)
{
    uint32_t kind = 0;
    CString title;
    bool formulaEditor = false;
    runWorkshop(total, "key Escape\n", [&](EditorTestFrame& open) {
        kind = open.getEditorView().getEditorKind();
        title = open.getEditorView().getTitleText();
        formulaEditor = open.editor() != nullptr;
    });
    EXPECT_EQ(kind, VFormulaEditorView::FormulaEditorKind);
    EXPECT_TRUE(formulaEditor);
    EXPECT_EQ(title, CString(u"Formula Editor"));
}

} // namespace
