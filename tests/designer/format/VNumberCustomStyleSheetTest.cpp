// The custom number style's Currency Symbol and Number pages in their
// sheet, clicked and chosen from as a person would, and what they write
// into the sample's number sub-format: the positions offered as the
// negative type changes, the default symbol of a number field, a mixed
// option's three-state box, the zero value token, and the formula buttons
// hidden without a report.
#include "designer/format/VNumberCustomStyleSheet.h"

#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/ReportObjectSample.h"
#include "fields/formulas/ConditionFormulas.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>

namespace {

using namespace formateditortest;
using CustomSheetBits = RDNumericFieldFormatInstance;

// The tests prepare a sample, run the custom style sheet on it by script and read the sample
// again. makeSample has to come first, since number and the sheets work on the sample it creates.
// CustomSheetNumberWatched takes the place of runCustomSheet where a test needs the state of the
// controls, which must be read while the sheet is still open.
class VNumberCustomStyleSheetTest : public FormatEditorTest {
protected:
    // Value type 7 makes a price field, another type a quantity field. The same value has to be
    // passed to number and to the sheet, or they would work on different sub-formats.
    void makeSample(int32_t valueType)
    {
        definition = report.report.addDatabaseField(u"order_lines", valueType == 7 ? u"Price" : u"Quantity",
            valueType);
        field = placeField(groupHeader(), RECT{0, 0, 1440, 240}, definition);
        sample.reset(ReportObjectSample::createForFieldReportObject(*field));
        ASSERT_NE(sample, nullptr);
    }
    // A reference into the sample, not a copy. Changes made through it before a run are what the
    // sheet starts from, and reading it afterwards shows what the sheet wrote.
    RDNumericFieldFormat& number(int32_t valueType)
    {
        RDFieldFormat& format = *sample->getFieldFormat();
        return valueType == 7 ? format.getCurrencyFormat() : format.getNumericFormat();
    }
    // The sheet's run, the currency page's entry count and the number page's
    // box states read as the sheet's OK or Cancel reached them.
    INT_PTR runCustomSheet(int32_t valueType, const std::string& steps, RDFieldManager* fields)
    {
        VNumberCustomStyleSheet sheet(nullptr, field, definition, sample.get(), fields, valueType);
        const INT_PTR result = RunCustomSheetSteps(sheet, steps);
        return result;
    }
    static INT_PTR RunCustomSheetSteps(VNumberCustomStyleSheet& sheet, const std::string& steps)
    {
        return runModal(sheet, steps.c_str());
    }

    // These stay null until makeSample has run. The sample is held here so that it outlives the
    // sheets, which get a plain pointer to it.
    RDFieldDefinition* definition = nullptr;
    RDFieldObject* field = nullptr;
    std::unique_ptr<ReportObjectSample> sample;
};

// The number page's controls as the sheet's OK found them.
class CustomSheetNumberWatched : public VNumberCustomStyleSheet {
public:
    using VNumberCustomStyleSheet::VNumberCustomStyleSheet;
    // The start values show when a page was not read: -1 is neither a check state nor an entry
    // count, and the formula button counts as shown until it is seen hidden.
    int suppressState = -1;
    bool suppressThreeState = false;
    bool formulaButtonShown = true;
    int positionEntries = -1;

    // Both ways of closing are watched, before the base class acts on them. The notification code
    // is not looked at, so a repeated message just reads the controls again.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        if (id == IDOK || id == IDCANCEL)
            watch();
        return VNumberCustomStyleSheet::OnCmdMsg(id, code);
    }
    void watch()
    {
        // A page without a window is skipped and its values stay as they were. A test that needs a
        // page's controls has to bring that page up in its script.
        if (HWND numberWindow = numberPage().m_hWnd) {
            HWND suppress = ::GetDlgItem(numberWindow, VNumberFieldFormatPage::SuppressIfZeroId);
            suppressState = static_cast<int>(SendMessageW(suppress, BM_GETCHECK, 0, 0));
            // The low four bits of a button's style hold its type, and 6 is the automatic
            // three-state check box.
            suppressThreeState = (GetWindowLongW(suppress, GWL_STYLE) & 0xF) == 0x6;
            // IsWindowVisible is also false while a parent is hidden, so the answer means
            // something only when the number page is the one showing as the sheet closes.
            formulaButtonShown = ::IsWindowVisible(::GetDlgItem(numberWindow, 16811)) != FALSE;
        }
        if (HWND currencyWindow = currencyPage().m_hWnd)
            positionEntries = static_cast<int>(
                SendMessageW(::GetDlgItem(currencyWindow, VCurrencyFieldFormatPage::PositionId), CB_GETCOUNT, 0, 0));
    }
};

TEST_F(VNumberCustomStyleSheetTest, ThePositionListHasTwoThreeOrFourEntriesAsTheNegativeTypeChanges)
{
    makeSample(7);
    number(7).setCurrencySymbolType(1);
    struct Case {
        const char* negatives;
        int entries;
    };
    // The sample is shared by the four rounds, so each sheet starts from the negative type the
    // round before stored. "None" ends with two positions, "(123)" with four.
    for (const Case& c : {Case{"None", 2}, Case{"-123", 3}, Case{"123-", 3}, Case{"(123)", 4}}) {
        CustomSheetNumberWatched sheet(nullptr, field, definition, sample.get(),
            report.report.fields, 7);
        // The negatives are picked on the number page. Control+Tab then brings up the currency
        // page, so that its position list exists when OK counts the entries.
        ASSERT_EQ(runModal(sheet, (std::string("pick 16536 ") + c.negatives + "\nkey Control+Tab\nclick 1\n").c_str()),
            IDOK);
        EXPECT_EQ(sheet.positionEntries, c.entries) << c.negatives;
    }
}

TEST_F(VNumberCustomStyleSheetTest, ANumberFieldTurningTheSymbolOnGetsTheDefaultSymbolTypeAndPosition)
{
    makeSample(6);
    // The symbol starts off and empty, so what is found after the run was filled in by the sheet.
    number(6).setCurrencySymbolType(0);
    number(6).setCurrencySymbol(CString());
    // The field is a number (6), but the defaults it must receive are those of the currency value
    // type (7).
    const RDNumericFieldFormat& defaults =
        GetDefaultFieldFormatSettings()->getSettingsForValueType(7)->getCurrencyFormat();
    ASSERT_EQ(runCustomSheet(6, "key Control+Tab\nclick 16528\nclick 1\n", report.report.fields), IDOK);
    EXPECT_EQ(number(6).getCurrencySymbol(), defaults.getCurrencySymbol());
    EXPECT_EQ(number(6).getCurrencySymbolType(), defaults.getCurrencySymbolType());
    EXPECT_EQ(number(6).getCurrencyPositionType(), defaults.getCurrencyPositionType());
}

TEST_F(VNumberCustomStyleSheetTest, AFourCharacterSymbolIsStoredWhole)
{
    makeSample(7);
    number(7).setCurrencySymbolType(1);
    // ReplaceEditText returns more script lines, which are placed between the change of page and
    // OK.
    ASSERT_EQ(runCustomSheet(7, "key Control+Tab\n" + formatdialogtest::ReplaceEditText(16529, "EURO") + "click 1\n",
                  report.report.fields),
        IDOK);
    EXPECT_EQ(number(7).getCurrencySymbol(), CString(u"EURO"));
}

TEST_F(VNumberCustomStyleSheetTest, AMixedSuppressIfZeroIsThreeStateUntilClickedAndThenSetForAll)
{
    makeSample(6);
    // Clearing the bit leaves the option's value alone and only marks it as differing between the
    // selected objects.
    number(6).setSetMask(number(6).getSetMask() & ~CustomSheetBits::SuppressIfZeroBit);
    {
        // The first sheet is cancelled and destroyed before the second is built. The ASSERT after
        // the block confirms that the option is still mixed, so the second sheet starts from the
        // same state.
        CustomSheetNumberWatched sheet(nullptr, field, definition, sample.get(),
            report.report.fields, 6);
        ASSERT_EQ(runModal(sheet, "click 2\n"), IDCANCEL);
        EXPECT_TRUE(sheet.suppressThreeState);
        // Check state 2 is the indeterminate one, neither checked nor unchecked.
        EXPECT_EQ(sheet.suppressState, 2);
    }
    ASSERT_FALSE(number(6).carries(CustomSheetBits::SuppressIfZeroBit));
    CustomSheetNumberWatched sheet(nullptr, field, definition, sample.get(), report.report.fields, 6);
    // One click takes the box out of the indeterminate state, and OK then writes the option for
    // all objects, which sets its bit.
    ASSERT_EQ(runModal(sheet, "click 16518\nclick 1\n"), IDOK);
    EXPECT_NE(sheet.suppressState, 2);
    EXPECT_TRUE(number(6).carries(CustomSheetBits::SuppressIfZeroBit));
}

TEST_F(VNumberCustomStyleSheetTest, TheDefaultFormatZeroValueIsStoredAsTheTokenAndUnchecksAccounting)
{
    makeSample(7);
    number(7).setZeroValueString(CString(u"0"));
    // Accounting is turned on first, so the final 0 proves that the pick turned it off. The zero
    // value goes from "0" to the dash of accounting and then to the token, stored literally and
    // not as formatted text.
    ASSERT_EQ(runCustomSheet(7, "click 16517\npick 17652 <Default Format>\nclick 1\n", report.report.fields), IDOK);
    EXPECT_EQ(number(7).getZeroValueString(), CString(u"<Default Format>"));
    EXPECT_TRUE(number(7).carries(CustomSheetBits::ZeroValueStringBit));
    EXPECT_EQ(number(7).getAccountingFormat(), 0);
}

TEST_F(VNumberCustomStyleSheetTest, ANegativesEntryUnchecksAccounting)
{
    makeSample(7);
    // Accounting writes "-" for zero; picking "123-" then sets negative type 2 and turns
    // accounting off, but does not take the dash back.
    ASSERT_EQ(runCustomSheet(7, "click 16517\npick 16536 123-\nclick 1\n", report.report.fields), IDOK);
    EXPECT_EQ(number(7).getAccountingFormat(), 0);
    EXPECT_EQ(number(7).getNegativeType(), 2);
    EXPECT_EQ(number(7).getZeroValueString(), CString(u"-")) << "the accounting format's dash stays";
}

TEST_F(VNumberCustomStyleSheetTest, AccountingTurnedOnTakesTheDefaultCurrencyNegativesAndADashForZero)
{
    makeSample(7);
    ASSERT_EQ(runCustomSheet(7, "click 16517\nclick 1\n", report.report.fields), IDOK);
    EXPECT_EQ(number(7).getAccountingFormat(), 1);
    EXPECT_EQ(number(7).getZeroValueString(), CString(u"-"));
    EXPECT_EQ(number(7).getCurrencySymbolType(), 1);
    // Compared with the default settings rather than a fixed number, since the negatives come from
    // there.
    EXPECT_EQ(number(7).getNegativeType(),
              GetDefaultFieldFormatSettings()->getSettingsForValueType(7)->getCurrencyFormat().getNegativeType());
}

TEST_F(VNumberCustomStyleSheetTest, WithoutAReportNoFormulaButtonIsShown)
{
    makeSample(6);
    // Only the sample is given: no field, definition or field manager. The watched flag starts as
    // true, so the test passes only if the button was really found hidden.
    CustomSheetNumberWatched sheet(nullptr, nullptr, nullptr, sample.get(), nullptr, 6);
    ASSERT_EQ(runModal(sheet, "click 1\n"), IDOK);
    EXPECT_FALSE(sheet.formulaButtonShown);
}

// The workshop of the formula buttons: what it was asked for, and the
// formula it answers with (none: Cancel).
struct CustomSheetWorkshop {
    // The runner is a plain function without an object, so its answer and its notes are static.
    // They last beyond a test, which has to set the answer before a run and clear it afterwards.
    static inline RDFormulaFieldDefinition* answer = nullptr;
    static inline int32_t askedAttribute = 0;
    static inline int32_t askedKind = 0;
    // The request is noted before the answer is looked at, so a cancelled workshop is recorded
    // too. Returning 0 means Cancel; 1 means the formula has been put into the request.
    static int run(FormatFormulaRequest& request)
    {
        askedAttribute = request.attributeId;
        askedKind = request.valueKind;
        if (!answer)
            return 0;
        request.formula = answer;
        return 1;
    }
};

TEST_F(VNumberCustomStyleSheetTest, ACancelledWorkshopLeavesTheFormulaBitAndAnAnswerSetsIt)
{
    makeSample(6);
    const FormulaWorkshopRunner previous = SetFormulaWorkshopRunner(&CustomSheetWorkshop::run);
    // This bit belongs to the negatives' formula. With it cleared the formula counts as mixed, so
    // a bit found set later must come from the workshop's answer.
    number(6).setSetMask(number(6).getSetMask() & ~0x20000u);
    CustomSheetWorkshop::answer = nullptr;
    ASSERT_EQ(runCustomSheet(6, "click 16813\nclick 1\n", report.report.fields), IDOK);
    EXPECT_EQ(CustomSheetWorkshop::askedAttribute, 3) << "the negatives' formula";
    EXPECT_EQ(CustomSheetWorkshop::askedKind, 18);
    EXPECT_FALSE(number(6).carries(0x20000u)) << "Cancel leaves the formula mixed";
    RDFormulaFieldDefinition* made = nullptr;
    // Made with the same kind, 18, and attribute, 3, that the first run was seen to ask for.
    ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(u"3"), 18, 3, nullptr, made), 0u);
    CustomSheetWorkshop::answer = made;
    ASSERT_EQ(runCustomSheet(6, "click 16813\nclick 1\n", report.report.fields), IDOK);
    EXPECT_TRUE(number(6).carries(0x20000u));
    // The same definition is expected, not a copy, in the slot of attribute 3.
    EXPECT_EQ(number(6).getConditionFormula(3), made);
    CustomSheetWorkshop::answer = nullptr;
    SetFormulaWorkshopRunner(previous);
}

} // namespace
