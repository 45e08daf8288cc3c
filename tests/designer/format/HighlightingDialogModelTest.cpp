// The highlighting expert's model on a number field of a report: the
// subjects it offers, conditions made, typed, checked, reordered and
// handed back, and the command OK's list becomes.
#include "designer/format/HighlightingDialogModel.h"

#include "commands/formats/RDChangeHighlightingCommand.h"
#include "fields/objects/HighlightingValue.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace formateditortest;

// Places a number field and a boolean field from the same table in the detail section. Conditions
// are made on the number field, and the boolean one serves as another field in use that can become
// a condition's subject.
class HighlightingDialogModelTest : public FormatEditorTest {
protected:
    HighlightingDialogModelTest()
    {
        RDSection* detail = report.detail();
        amount = numberField(detail, RECT{0, 0, 1440, 240}, u"amount");
        paid = placeField(detail, RECT{1500, 0, 2940, 240},
            report.report.addDatabaseField(u"order_lines", u"paid", RDFieldDefinition::BooleanType));
    }
    // Builds a model on the object's present conditions and starts it, which the tests do before
    // asking it anything else.
    std::unique_ptr<HighlightingDialogModel> open(RDFieldObject& object)
    {
        auto model = std::make_unique<HighlightingDialogModel>(object, object.getHighlightingItemList());
        EXPECT_EQ(model->start(&report.definition()), Status::Ok);
        return model;
    }
    // Gives the first entry that contains the text, or -1. Part of the name is enough, because an
    // entry may show more than the field's own name.
    static int32_t subjectNamed(const HighlightingDialogModel& model, const std::u16string& text)
    {
        for (int32_t i = 0; i < model.getCount(); ++i)
            if (std::u16string(model.getText(i).GetString()).find(text) != std::u16string::npos)
                return i;
        return -1;
    }
    // Three conditions "value = 1", "value = 2", "value = 3".
    void addThree(HighlightingDialogModel& model)
    {
        // A new condition becomes the selected one, so the typing goes to it. The typed text has
        // to be validated before the next condition is made, since a value left unread can cost
        // its condition when the selection moves.
        for (const char16_t* text : {u"1", u"2", u"3"}) {
            ASSERT_TRUE(model.newCondition(HighlightingItem::DefaultColour, HighlightingItem::DefaultColour, nullptr));
            model.typeValue(false, text);
            ASSERT_TRUE(model.validateValue(false));
        }
    }
    std::vector<std::u16string> rowTexts(const HighlightingDialogModel& model)
    {
        std::vector<std::u16string> texts;
        for (int32_t i = 0; i < model.getRowCount(); ++i)
            texts.push_back(model.getRowText(i).GetString());
        return texts;
    }

    RDFieldObject* amount = nullptr;
    RDFieldObject* paid = nullptr;
};

TEST_F(HighlightingDialogModelTest, WithoutConditionsTheEditorIsDisabledAndNewEnabled)
{
    auto model = open(*amount);
    EXPECT_EQ(model->getRowCount(), 0);
    EXPECT_FALSE(model->isEditorEnabled());
    EXPECT_TRUE(model->isNewEnabled());
    // The object's own field stands first under a fixed name and the way to further fields stands
    // last, so the fields in use lie between the two.
    EXPECT_EQ(model->getText(0), CString(u"this field"));
    EXPECT_EQ(model->getText(model->getCount() - 1), CString(u"Other Fields..."));
    EXPECT_GE(subjectNamed(*model, u"paid"), 1) << "the other field in use is offered";
    EXPECT_EQ(subjectNamed(*model, u"amount"), -1) << "not the object's own field";
}

TEST_F(HighlightingDialogModelTest, ABooleanSubjectTurnsGreaterThanIntoEqualWithTwoComparisonsLeft)
{
    auto model = open(*amount);
    ASSERT_TRUE(model->newCondition(HighlightingItem::DefaultColour, HighlightingItem::DefaultColour, nullptr));
    EXPECT_EQ(model->getOperatorCount(), 8);
    // Code 4 is "greater than", which a boolean subject does not offer. Choosing such a subject
    // therefore moves the condition to code 0, "equal", and cuts the eight comparisons to two.
    model->setOperator(4);
    ASSERT_TRUE(model->chooseSubject(subjectNamed(*model, u"paid"), nullptr));
    EXPECT_EQ(model->getSelectedRow()->operatorCode, 0);
    EXPECT_EQ(model->getOperatorCount(), 2);
    EXPECT_EQ(model->getValueType(), 8);
    // The condition has also changed kind: it now compares another field and no longer the
    // object's own.
    EXPECT_TRUE(model->getSelectedRow()->isFieldItem());
}

TEST_F(HighlightingDialogModelTest, ANumberThatDoesNotReadKeepsOkFromClosing)
{
    auto model = open(*amount);
    ASSERT_TRUE(model->newCondition(HighlightingItem::DefaultColour, HighlightingItem::DefaultColour, nullptr));
    model->typeValue(false, u"abc");
    EXPECT_EQ(model->getRowText(0), CString(u"value = abc")) << "the row follows the typing";
    // Starts as true so that the false checked below must have been written by accept, which tells
    // by it that the first value is the one at fault.
    bool second = true;
    EXPECT_FALSE(model->accept(second));
    EXPECT_FALSE(second);
    EXPECT_EQ(model->getValueMessage(), CString(u"Please enter a number."));
    // A refused accept leaves no result to take.
    EXPECT_EQ(model->takeResult(), nullptr);
    model->typeValue(false, u"12.5");
    ASSERT_TRUE(model->accept(second));
    std::unique_ptr<HighlightingItemList> result(model->takeResult());
    ASSERT_EQ(result->getSize(), 1);
    // The number is held in hundredths: 12.5 typed is 1250 here.
    EXPECT_DOUBLE_EQ(GetHighlightingNumber(result->item(0)->getFirstValue()), 1250.0);
    // The test owns the list it took and deletes the condition in it separately from the list.
    delete result->item(0);
}

TEST_F(HighlightingDialogModelTest, AValueStillUnreadWhenAnotherRowIsChosenRemovesItsCondition)
{
    auto model = open(*amount);
    addThree(*model);
    model->typeValue(false, u"x");
    // The third condition is selected and holds "x" when row 0 is asked for. The model drops that
    // condition, answers false and selects the last row left, index 1, not the row asked for.
    EXPECT_FALSE(model->selectRow(0));
    EXPECT_EQ(rowTexts(*model), (std::vector<std::u16string>{u"value = 1", u"value = 2"}));
    EXPECT_EQ(model->getSelected(), 1);
}

TEST_F(HighlightingDialogModelTest, RaiseLowerAndDropReorderThePriorities)
{
    auto model = open(*amount);
    addThree(*model);
    ASSERT_TRUE(model->selectRow(0));
    EXPECT_FALSE(model->canRaise()) << "the top row cannot rise";
    EXPECT_FALSE(model->raise());
    // The selection follows the moved condition: row 0 changes places with row 1 and stays
    // selected as row 1.
    ASSERT_TRUE(model->lower());
    EXPECT_EQ(rowTexts(*model), (std::vector<std::u16string>{u"value = 2", u"value = 1", u"value = 3"}));
    EXPECT_EQ(model->getSelected(), 1);
    // The dropped row goes just below its target. From 2, 1, 3 the row with 3 is taken out and put
    // after the 2, which gives 2, 3, 1 and selects index 1.
    ASSERT_TRUE(model->drop(2, 0));
    EXPECT_EQ(rowTexts(*model), (std::vector<std::u16string>{u"value = 2", u"value = 3", u"value = 1"}))
        << "the last row dropped on the first lands second";
    EXPECT_EQ(model->getSelected(), 1);
    // A row dropped on itself changes nothing, and the model says so with false.
    EXPECT_FALSE(model->drop(1, 1));
    EXPECT_FALSE(model->canLower() && model->getSelected() == 2);
}

TEST_F(HighlightingDialogModelTest, TheRangesListTheirValuesInOrder)
{
    auto model = open(*amount);
    ASSERT_TRUE(model->newCondition(HighlightingItem::DefaultColour, HighlightingItem::DefaultColour, nullptr));
    model->setOperator(6);
    // The first value is deliberately the larger. The row text puts the smaller one first, so the
    // order of typing does not show.
    model->typeValue(false, u"10");
    ASSERT_TRUE(model->validateValue(false));
    model->typeValue(true, u"1");
    ASSERT_TRUE(model->validateValue(true));
    EXPECT_EQ(std::u16string(model->getRowText(0).GetString()), u"1 <= value <= 10");
    // Code 6 includes both ends and code 7 is its opposite, so the comparisons turn strict. The
    // two values stay in place when the operator changes.
    model->setOperator(7);
    EXPECT_EQ(std::u16string(model->getRowText(0).GetString()), u"value < 1 or value > 10");
}

TEST_F(HighlightingDialogModelTest, OkBuildsTheCommandWhoseUndoRestoresTheConditions)
{
    auto model = open(*amount);
    addThree(*model);
    // The colour goes to the selected condition, which after three additions is the last, index 2.
    model->setFontColour(0x0000FF);
    bool second = false;
    ASSERT_TRUE(model->accept(second));
    // The accepted list is handed to the command, and the field's own conditions change only when
    // the document runs it. Up to then the model works apart from the field.
    ASSERT_EQ(document->executeCommand(new RDChangeHighlightingCommand(document, amount, model->takeResult())),
        Status::Ok);
    ASSERT_EQ(amount->getHighlightingItemList().getSize(), 3);
    EXPECT_EQ(amount->getHighlightingItemList().item(2)->fontColour, 0x0000FFu);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(amount->getHighlightingItemList().getSize(), 0);
    // Opened again on the redone conditions: the last one selected.
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    auto again = open(*amount);
    EXPECT_EQ(again->getRowCount(), 3);
    // A model opened on existing conditions selects the last one, which also enables the editor.
    EXPECT_EQ(again->getSelected(), 2);
    EXPECT_TRUE(again->isEditorEnabled());
}

} // namespace
