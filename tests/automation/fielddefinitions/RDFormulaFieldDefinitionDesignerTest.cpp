// The designer's face of a formula (IDFormulaFieldDefinition) against a
// designer host and message boxes that answer as scripted: the workshop's
// change and the rename come back as undoable commands, and a delete asks
// before it takes a used formula's uses and says so when some remain.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "tests/automation/fielddefinitions/FieldDefinitionsFixture.h"
#include "typelib/Lumora/IDFormulaFieldDefinition.h"

namespace {

using namespace fielddefinitionstest;

// Runs a formula's designer interface through rename, edit and delete, and checks the outcome on
// the formula object, the field manager and the undo history. The fixture gives its scripted host
// to the document after the base set-up, because the document has to exist first. A test makes its
// formulas through the manager, asks the model object for its designer interface and then calls
// that. An unscripted host counts as cancelled, so a new name or text has to be scripted before
// the call that should bring it in.
class FormulaDesignerTest : public FieldDefinitionsReport {
protected:
    void SetUp() override
    {
        FieldDefinitionsReport::SetUp();
        document->setDesignerHost(&host);
    }
    // The text is compiled at once and has to compile, so it may name only fields that exist
    // already: the test that needs {@Base} + 1 makes Base first.
    RDFormulaFieldDefinition* formulaNamed(const char16_t* name, const char16_t* text)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(manager().createFormulaField(name, formula, RDFieldDefinition::ReportFormula), Status::Ok);
        formula->setFormulaText(text, 0);
        EXPECT_EQ(formula->compile(), Status::Ok);
        return formula;
    }
    // The returned pointer holds its own reference and can outlive the formula, which the delete
    // test relies on when it calls the interface again afterwards.
    static ComPtr<IDFormulaFieldDefinition> designerOf(RDFormulaFieldDefinition* formula)
    {
        ComPtr<IDFormulaFieldDefinition> face;
        EXPECT_EQ(formula->queryProxyInterface(IID_IDFormulaFieldDefinition, reinterpret_cast<void**>(face.out())),
            S_OK);
        return face;
    }

    ScriptedDesignerHost host;
    ScriptedMessages messages;
};

TEST_F(FormulaDesignerTest, RenameAsksTheFieldNameDialogAndIsUndoable)
{
    RDFormulaFieldDefinition* formula = formulaNamed(u"Profit", u"1");
    ComPtr<IDFormulaFieldDefinition> designer = designerOf(formula);
    // Cancelled: nothing changes.
    EXPECT_EQ(designer->renameFormula(0x1234), S_OK);
    EXPECT_EQ(host.askedKind, RDFieldDefinition::FormulaKind);
    EXPECT_EQ(host.offeredName, CString(u"Profit"));
    // The window handle travels through the interface as a plain number and has to reach the
    // dialog as the same value.
    EXPECT_EQ(host.askedParent, reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234)));
    EXPECT_EQ(formula->getName(), CString(u"Profit"));

    host.nameAnswer = IDOK;
    host.enteredName = u"Margin";
    EXPECT_EQ(designer->renameFormula(0), S_OK);
    EXPECT_EQ(formula->getName(), CString(u"Margin"));
    EXPECT_EQ(manager().findFormulaFieldByName(u"Margin"), formula);
    // One undo is enough, and the formula pointer stays good because the rename changes the object
    // in place.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(formula->getName(), CString(u"Profit"));
}

TEST_F(FormulaDesignerTest, TheWorkshopsChangeComesBackAsACommand)
{
    RDFormulaFieldDefinition* formula = formulaNamed(u"Profit", u"1");
    ComPtr<IDFormulaFieldDefinition> designer = designerOf(formula);
    EXPECT_EQ(designer->editFormula(0), S_OK);
    EXPECT_EQ(host.workshopField, formula);
    EXPECT_EQ(formula->getFormulaText(), CString(u"1")) << "cancelled";
    // A scripted text stands for a confirmed workshop; the call above had none and so left "1" in
    // place.
    host.workshopText = u"2 + 3";
    EXPECT_EQ(designer->editFormula(0), S_OK);
    EXPECT_EQ(formula->getFormulaText(), CString(u"2 + 3"));
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(formula->getFormulaText(), CString(u"1"));
}

TEST_F(FormulaDesignerTest, AnUnusedFormulaIsDeletedWithoutAQuestion)
{
    RDFormulaFieldDefinition* formula = formulaNamed(u"Spare", u"1");
    ComPtr<IDFormulaFieldDefinition> designer = designerOf(formula);
    EXPECT_EQ(designer->deleteFormula(), S_OK);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(manager().findFormulaFieldByName(u"Spare"), nullptr);
    EXPECT_EQ(designer->deleteFormula(), E_POINTER) << "its object is an orphan now";
    EXPECT_EQ(designer->renameFormula(0), E_POINTER);
    // The command kept what undo needs to make it again.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Undo makes another object, so the formula is looked up again and the old pointer is left
    // alone.
    RDFormulaFieldDefinition* again = manager().findFormulaFieldByName(u"Spare");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getFormulaText(), CString(u"1"));
}

TEST_F(FormulaDesignerTest, AUsedFormulaAsksFirstAndSaysWhenItCannotGo)
{
    RDFormulaFieldDefinition* base = formulaNamed(u"Base", u"1");
    RDFormulaFieldDefinition* user = formulaNamed(u"User", u"{@Base} + 1");
    user->addUse();
    ASSERT_GT(base->getUseCount(), 0) << "the using formula holds a use of it";
    ComPtr<IDFormulaFieldDefinition> designer = designerOf(base);

    messages.answers = {IDNO};
    // Answering No is a normal outcome and returns S_OK; that nothing was deleted shows only in
    // the manager.
    EXPECT_EQ(designer->deleteFormula(), S_OK);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].substr(0, 36), u"The field '@Base' is being used in t");
    EXPECT_EQ(manager().findFormulaFieldByName(u"Base"), base);

    // Yes: the uses a formula holds do not go, so the formula stays.
    messages.texts.clear();
    messages.answers = {IDYES};
    EXPECT_EQ(designer->deleteFormula(), S_OK);
    // The first text is the question, the second the notice that the formula stayed.
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[1].substr(0, 45), u"The field '@Base' could not be deleted. To de");
    EXPECT_EQ(manager().findFormulaFieldByName(u"Base"), base);
    // Gives back the use taken by hand above.
    user->releaseUse();
}

} // namespace
