// The designer interface of a field object (IDFieldObject): the field
// questions a designer's menus ask, and the number-format toolbar commands,
// each an undoable command of the document's history.
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "fields/objects/HighlightingItemList.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/document/RDDesignerHostInterface.h"
#include "tests/automation/reportobjects/FieldObjectAutomationFixture.h"

namespace {

// A designer whose highlighting dialog is answered OK with one item that
// shows the value red.
class HighlightingDesignerHost final : public RDDesignerHostInterface {
public:
    void sectionRemoving(RDSection*) override {}
    // Stands in for a user pressing OK. The new list passes to the caller through edited and the
    // host keeps no pointer to it. The incoming items are only counted.
    int runHighlightingDialog(RDReportObject&, const HighlightingItemList& items,
        HighlightingItemList*& edited) override
    {
        shownItems = items.getSize();
        edited = new HighlightingItemList;
        auto* item = new CurrentFieldHighlightingItem;
        item->fontColour = 0x0000FF;
        (void)edited->add(item);
        return IDOK;
    }
    // Starts at -1 so that a dialog that never ran differs from one shown an empty list.
    int32_t shownItems = -1;
};

class FieldObjectDesignerTest : public FieldObjectAutomationFixture {
protected:
    void SetUp() override
    {
        FieldObjectAutomationFixture::SetUp();
        amount = placeFieldOfType(u"amount", RDFieldDefinitionInterface::NumberType, 0);
        ASSERT_NE(amount, nullptr);
        // Settled after the field is placed, so the hints a test reads are those of its own calls.
        settle();
    }
    // Looked up afresh on each call and returned by reference, so a test reads the live format and
    // can also set it directly, without a command.
    RDNumericFieldFormat& numeric() { return fieldFormatOf(*amount).getNumericFormat(); }
    // The command run and undone: the option it changed comes back.
    void runAndUndo(LMFieldFormatCommandID command)
    {
        // The four values are copied first because numeric() refers to the format the command is
        // about to change.
        const CString symbol = numeric().getCurrencySymbol();
        const int32_t symbolType = numeric().getCurrencySymbolType();
        const uint16_t separators = numeric().getUseThousandsSeparators();
        const uint16_t decimals = numeric().getDecimalPlaces();
        // A failed ASSERT leaves this helper but not its caller, so the loop that calls it goes on
        // to the next command.
        ASSERT_EQ(designerOf(*amount)->setNumericFieldFormat(command), S_OK);
        ASSERT_TRUE(canUndo()) << command;
        // A single undo has to bring back all four. Percent, for instance, changes both the symbol
        // and its type, and both must return together.
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(numeric().getCurrencySymbol(), symbol) << command;
        EXPECT_EQ(numeric().getCurrencySymbolType(), symbolType) << command;
        EXPECT_EQ(numeric().getUseThousandsSeparators(), separators) << command;
        EXPECT_EQ(numeric().getDecimalPlaces(), decimals) << command;
    }
    RDFieldObject* amount = nullptr;
};

TEST_F(FieldObjectDesignerTest, TheFieldQuestionsAnswerOneOrZero)
{
    const ComPtr<IDFieldObject> designer = designerOf(*amount);
    LONG answer = -1;
    ASSERT_EQ(designer->isSummaryField(&answer), S_OK);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(designer->isPercentageSummaryField(&answer), S_OK);
    EXPECT_EQ(answer, 0);
    // A null argument is E_INVALIDARG here, where the cross-tab's designer interface answers
    // E_POINTER.
    EXPECT_EQ(designer->isPercentageSummaryField(nullptr), E_INVALIDARG);
    ASSERT_EQ(designer->isFieldObjectInCrossTab(&answer), S_OK);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(designer->canHighlight(&answer), S_OK);
    // The answer is a LONG of 1, not VARIANT_TRUE, which would read as -1.
    EXPECT_EQ(answer, 1);
    ComPtr<IDispatch> crossTab;
    // A field outside a cross-tab has no parent to give: the call fails and the pointer stays
    // null.
    EXPECT_EQ(designer->getFieldObjectInCrossTabParent(crossTab.out()), E_INVALIDARG);
    EXPECT_FALSE(crossTab);
}

TEST_F(FieldObjectDesignerTest, TheFormattedNameIsASampleOrWithShowFieldsTheFieldsName)
{
    RDFieldObject* remark = placeFieldOfType(u"remark", RDFieldDefinitionInterface::StringType, 300);
    ASSERT_NE(remark, nullptr);
    // Five characters of a string field are shown as five X.
    remark->getField()->setValueLength(10);
    const ComPtr<IDFieldObject> designer = designerOf(*remark);
    BSTR text = nullptr;
    ASSERT_EQ(designer->getFieldFormattedName(&text), S_OK);
    EXPECT_EQ(CString(text), CString(u"XXXXX"));
    SysFreeString(text);
    // The options source is shared beyond this test, so the previous one is kept and put back at
    // the end. The checks in between are EXPECT, because a failed ASSERT would return before that.
    const RDDesignerOptionsSource previous = SetDesignerOptionsSource([](RDDesignerOptions& options) {
        options.showFields = 1;
    });
    // Reset because the string was just freed. If the next call failed without writing, the old
    // pointer would be freed twice.
    text = nullptr;
    EXPECT_EQ(designer->getFieldFormattedName(&text), S_OK);
    EXPECT_EQ(CString(text), remark->getField()->getShortName());
    SysFreeString(text);
    (void)SetDesignerOptionsSource(previous);
}

TEST_F(FieldObjectDesignerTest, CancelledDialogsChangeNothing)
{
    const ComPtr<IDFieldObject> designer = designerOf(*amount);
    // No designer host is set here. Both calls still answer S_OK, as after a cancelled dialog.
    EXPECT_EQ(designer->editSummaryField(), S_OK);
    EXPECT_EQ(designer->changeHighlight(), S_OK);
    EXPECT_TRUE(view.hints().empty());
    CString name;
    // The history already holds a step, so the test looks at its name rather than at whether one
    // exists.
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_NE(name, CString(u"Change Highlighting")) << "no command ran";
}

TEST_F(FieldObjectDesignerTest, TheHighlightingTheDialogGivesIsAnUndoableCommand)
{
    HighlightingDesignerHost host;
    document->setDesignerHost(&host);
    EXPECT_EQ(designerOf(*amount)->changeHighlight(), S_OK);
    // The host is a local of this test, so the document must forget it before an ASSERT below can
    // return early. The call above is an EXPECT for the same reason.
    document->setDesignerHost(nullptr);
    EXPECT_EQ(host.shownItems, 0);
    // Must hold before item 0 is read.
    ASSERT_EQ(amount->getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(amount->getHighlightingItemList().item(0)->fontColour, 0x0000FFu);
    ASSERT_TRUE(canUndo());
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(amount->getHighlightingItemList().getSize(), 0);
}

TEST_F(FieldObjectDesignerTest, EveryToolbarCommandIsOneUndoableStep)
{
    for (LMFieldFormatCommandID command : {lmFieldFormatDollar, lmFieldFormatComma, lmFieldFormatPercent,
             lmFieldFormatIncDecimal, lmFieldFormatDecDecimal})
        runAndUndo(command);
}

TEST_F(FieldObjectDesignerTest, DollarTwiceShowsTheDefaultSymbolThenSwitchesItOff)
{
    // Type 0 is the state without a symbol. Starting there makes the first command switch it on
    // and the second switch it off.
    numeric().setCurrencySymbolType(0);
    const ComPtr<IDFieldObject> designer = designerOf(*amount);
    ASSERT_EQ(designer->setNumericFieldFormat(lmFieldFormatDollar), S_OK);
    EXPECT_NE(numeric().getCurrencySymbolType(), 0);
    EXPECT_NE(numeric().getCurrencySymbol(), CString(u"%"));
    // The command also takes the field off the system defaults, so that its own symbol counts.
    EXPECT_EQ(fieldFormatOf(*amount).getCommonFormat().getUseSystemDefaults(), 0);
    ASSERT_EQ(designer->setNumericFieldFormat(lmFieldFormatDollar), S_OK);
    EXPECT_EQ(numeric().getCurrencySymbolType(), 0);
}

TEST_F(FieldObjectDesignerTest, PercentShowsATrailingFloatingPercentAndThenTakesItBack)
{
    const ComPtr<IDFieldObject> designer = designerOf(*amount);
    ASSERT_EQ(designer->setNumericFieldFormat(lmFieldFormatPercent), S_OK);
    // The percent sign is kept as the currency symbol, so this command and the dollar command
    // write to the same options.
    EXPECT_EQ(numeric().getCurrencySymbol(), CString(u"%"));
    EXPECT_EQ(numeric().getCurrencyPositionType(), lmTrailingCurrencyOutsideNegative);
    EXPECT_EQ(numeric().getCurrencySymbolType(), lmCSTFloatingSymbol);
    ASSERT_EQ(designer->setNumericFieldFormat(lmFieldFormatPercent), S_OK);
    EXPECT_NE(numeric().getCurrencySymbol(), CString(u"%"));
    EXPECT_EQ(numeric().getCurrencySymbolType(), 0);
}

TEST_F(FieldObjectDesignerTest, DecimalsStepWithTheirRoundingWithinZeroToTen)
{
    const ComPtr<IDFieldObject> designer = designerOf(*amount);
    numeric().setDecimalPlaces(2);
    ASSERT_EQ(designer->setNumericFieldFormat(lmFieldFormatDecDecimal), S_OK);
    EXPECT_EQ(numeric().getDecimalPlaces(), 1);
    // The rounding follows the decimals: from 2 places to 1, so values are rounded to tenths.
    EXPECT_EQ(numeric().getRoundingType(), lmRoundToTenth);
    numeric().setDecimalPlaces(10);
    // With the places already at 10 the command cannot raise them. The flag is set so that it
    // still has something visible to change, from 1 to 0.
    fieldFormatOf(*amount).getCommonFormat().setUseSystemDefaults(1);
    // The direct changes above are settled first, so the one hint expected below is the command's.
    settle();
    ASSERT_EQ(designer->setNumericFieldFormat(lmFieldFormatIncDecimal), S_OK);
    EXPECT_EQ(numeric().getDecimalPlaces(), 10);
    EXPECT_EQ(fieldFormatOf(*amount).getCommonFormat().getUseSystemDefaults(), 0) << "a command still ran";
    EXPECT_EQ(view.hints(), std::vector<int32_t>{1018});
}

} // namespace
