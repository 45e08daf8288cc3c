// Completion in the workshop's editors, typed through the input driver:
// Ctrl+Space completes one fitting word at once and offers several in the
// popup, which narrows as the user types on; Tab takes the chosen word,
// Enter takes it and breaks the line, Escape closes only the popup; after
// a delimiter the word goes in at the caret; the custom function editor
// also offers its function's own name; a read-only editor offers nothing.
#include "designer/formula/VCustomFunctionEditor.h"
#include "designer/formula/WordOptionsDialog.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "tests/designer/formula/WorkshopEditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace workshopeditortest;

namespace {

class ExpressionEditorWordListTest : public WorkshopEditorTest {
protected:
    void SetUp() override
    {
        WorkshopEditorTest::SetUp();
        total = addFormula(u"Total", u"1", 0);
    }
    // The text the editor holds after the steps, and the popup's words as
    // the workshop closes (none when it is closed).
    CString typeInto(RDFieldDefinitionInterface* target, const std::string& steps,
        std::vector<CString>* shown = nullptr)
    {
        CString text;
        runWorkshop(target, "key Control+A\nkey Delete\n" + steps + "close\n", [&](EditorTestFrame& open) {
            VExpressionEditorBase* editor = open.getEditorView().getEditor();
            ASSERT_NE(editor, nullptr);
            text = editor->getCodeEditorText();
            if (shown)
                *shown = editor->getWordPopup() ? editor->getWordPopup()->getCandidates() : std::vector<CString>();
            open.getEditorView().closeEditor(true, true);
        });
        return text;
    }

    RDFormulaFieldDefinition* total = nullptr;
};

TEST_F(ExpressionEditorWordListTest, CtrlSpaceCompletesOneWordAtOnceAndOffersSeveral)
{
    const std::vector<CString> trims = {u"Trim", u"TrimLeft", u"TrimRight"};
    std::vector<CString> shown;
    EXPECT_EQ(typeInto(total, "type 1 + Trim\nkey Control+Space\n", &shown).ToUtf8(), "1 + Trim");
    EXPECT_EQ(shown, trims);
    EXPECT_EQ(typeInto(total, "type 1 + triml\nkey Control+Space\n", &shown).ToUtf8(), "1 + TrimLeft")
        << "the one fitting word replaces the typed one";
    EXPECT_TRUE(shown.empty()) << "no popup for a single word";
    // Shortened until words fit: "Trimx" offers what "Trim" does.
    EXPECT_EQ(typeInto(total, "type Trimx\nkey Control+Space\n", &shown).ToUtf8(), "Trimx");
    EXPECT_EQ(shown, trims);
    EXPECT_EQ(total->getFormulaText(), CString(u"1"));
}

TEST_F(ExpressionEditorWordListTest, ThePopupNarrowsAsTheUserTypesAndItsKeysTakeTheWord)
{
    std::vector<CString> shown;
    typeInto(total, "type Tr\nkey Control+Space\n", &shown);
    EXPECT_EQ(shown, (std::vector<CString>{u"Trim", u"TrimLeft", u"TrimRight", u"Truncate"}));
    typeInto(total, "type Tr\nkey Control+Space\ntype im\n", &shown);
    EXPECT_EQ(shown, (std::vector<CString>{u"Trim", u"TrimLeft", u"TrimRight"})) << "typing on narrows the list";
    const struct {
        const char* steps;
        const char* text;
    } cases[] = {
        {"type Trim\nkey Control+Space\nkey Down\nkey Tab\n", "TrimLeft"},
        // The driver's key step gives no character, so no space follows here.
        {"type Trim\nkey Control+Space\nkey Down\nkey Down\nkey Space\n", "TrimRight"},
        {"type Trim\nkey Control+Space\nkey Enter\n", "Trim\r\n"},
        {"type Trim\nkey Control+Space\nkey Escape\n", "Trim"},
        {"type Tr\nkey Control+Space\ntype imr\n", "TrimRight"},
        // After a delimiter the word goes in at the caret; the parenthesis stays.
        {"type Round (Tr\nkey Control+Space\nkey Down\nkey Down\nkey Down\nkey Tab\n", "Round (Truncate"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typeInto(total, c.steps, &shown).ToUtf8(), c.text) << c.steps;
        EXPECT_TRUE(shown.empty()) << c.steps << ": the popup closed";
    }
    EXPECT_EQ(typeInto(total, "type Round (\nkey Control+Space\nkey Tab\n", &shown).Left(7).ToUtf8(), "Round (")
        << "the word after the parenthesis does not replace it";
    EXPECT_EQ(total->getFormulaText(), CString(u"1")) << "Escape closed only the popup, and nothing was saved";
}

TEST_F(ExpressionEditorWordListTest, TheCustomFunctionEditorOffersItsOwnName)
{
    RDCustomFunctionFieldDefinition* taxable = nullptr;
    ASSERT_EQ(fields->createCustomFunctionField(u"Taxable", taxable), 0u);
    taxable->setFormulaText(u"Function () 1", 0);
    std::vector<CString> shown;
    EXPECT_EQ(typeInto(taxable, "type Function () taxa\nkey Control+Space\n", &shown),
        CString(u"Function () Taxable"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(ExpressionEditorWordListTest, AReadOnlyEditorOffersNothing)
{
    bool popup = true;
    CString text;
    runWorkshop(total, "key Escape\n", [&](EditorTestFrame& open) {
        VExpressionEditorBase* editor = open.getEditorView().getEditor();
        ASSERT_NE(editor, nullptr);
        editor->setReadOnly(true);
        editor->getCodeEditor().moveToEnd();
        editor->showWordList();
        popup = editor->getWordPopup() != nullptr;
        text = editor->getCodeEditorText();
    });
    EXPECT_FALSE(popup);
    EXPECT_EQ(text, CString(u"1"));
}

} // namespace
