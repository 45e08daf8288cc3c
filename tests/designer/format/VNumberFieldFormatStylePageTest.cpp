// The Number page inside the field format sheet, chosen from and clicked as
// a person would, and what the sheet's command then writes into the field:
// the styles a field's value type lists, Custom Style over condition
// formulas with the warning before they go, the currency symbol controls
// and the custom style sheet behind Customize.
#include "designer/format/VNumberFieldFormatStylePage.h"

#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VDateTimeFieldFormatStylePage.h"
#include "designer/format/VFieldFormatSheet.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/commands/CSCommand.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/FieldSheetTestSupport.h"
#include "tests/designer/format/FormatEditorTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace formateditortest;
using NumberPageBits = RDNumericFieldFormatInstance;

// A message sink that answers every box with one button and keeps the texts.
class NumberPageAnswer : public IHostMessageSink {
public:
    // Creating the object puts it in place as the message sink and remembers the one before, which
    // the destructor puts back. Its lifetime must therefore cover the sheet's run, and nested
    // sinks must go in reverse order.
    explicit NumberPageAnswer(int answer) : m_answer(answer), m_previous(SetHostMessageSink(this)) {}
    ~NumberPageAnswer() override { SetHostMessageSink(m_previous); }
    // A copy would put the remembered sink back a second time when destroyed, perhaps while the
    // original is still in use.
    NumberPageAnswer(const NumberPageAnswer&) = delete;
    NumberPageAnswer& operator=(const NumberPageAnswer&) = delete;
    // No box is shown. The script goes on at once as if the button had been pressed, and the kept
    // text lets a test check how often and with which words it was asked.
    int showMessageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        return m_answer;
    }
    // Declared before the other members, so the list already exists when the constructor installs
    // the sink.
    std::vector<std::u16string> texts;

private:
    int m_answer;
    IHostMessageSink* m_previous;
};

// Here the whole way is tested, from a script to the field in the report: runNumberSheet runs the
// sheet, and after OK builds its command and executes it on the document. The tests then read the
// field's own format through numberOf, not the sheet's sample. Two fields hold what is lost with
// the sheet: the entries of the style list and whether there was a command.
class VNumberFieldFormatStylePageTest : public FormatEditorTest {
protected:
    RDFieldObject* numberPageField(int32_t valueType)
    {
        RDFieldDefinition* definition = report.report.addDatabaseField(u"order_lines",
            valueType == 7 ? u"Price" : u"Quantity", valueType);
        return placeField(groupHeader(), RECT{0, 0, 1440, 240}, definition);
    }
    // Refers to the format inside the field, so a test that compares before and after needs a copy
    // of the earlier state.
    RDNumericFieldFormat& numberOf(RDFieldObject* field, int32_t valueType)
    {
        RDFieldFormat* format = field->getFieldFormat()->asFieldFormat();
        return valueType == 7 ? format->getCurrencyFormat() : format->getNumericFormat();
    }
    // The sheet on the value-type page, run on the steps; the command of an
    // OK executed.
    INT_PTR runNumberSheet(RDFieldObject* field, int32_t valueType, const std::string& steps)
    {
        VFieldFormatSheet sheet(nullptr, field, valueType, 8, 1);
        const INT_PTR result = runModal(sheet, steps.c_str());
        // Read after the run, so entries added while the sheet was open are included. With another
        // kind of page the cast gives null and the entries of an earlier run remain.
        if (auto* page = dynamic_cast<VNumberFieldFormatStylePage*>(sheet.getValueTypePage()))
            shownEntries = page->choice().entries();
        // Cleared for each run, because Cancel skips the block below and an earlier result would
        // stay.
        commandBuilt = false;
        if (result == IDOK) {
            // No command comes back when OK has nothing to change. This is not a failure;
            // commandBuilt just stays false, which the test of the cancelled custom sheet relies
            // on.
            if (CSCommand* command = sheet.buildFieldCommand(document, nullptr)) {
                commandBuilt = true;
                EXPECT_EQ(document->executeCommand(command), 0u);
            }
        }
        return result;
    }
    void addNegativesFormula(RDFieldObject* field)
    {
        RDFormulaFieldDefinition* made = nullptr;
        ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(u"-1"), 18, 3, nullptr, made), 0u);
        // The formula is added to a copy, which is then set on the field as a whole. Only the
        // number sub-format gets it, so the helper is of use for number fields, not currency ones.
        RDFieldFormat format(*field->getFieldFormat()->asFieldFormat());
        format.getNumericFormat().setConditionFormula(made, 3);
        ASSERT_EQ(field->setFieldFormat(format), 0u);
    }

    std::vector<CString> shownEntries;
    bool commandBuilt = false;
};

TEST_F(VNumberFieldFormatStylePageTest, ACurrencyFieldListsCurrencyNamesAndAChosenStyleReachesTheField)
{
    RDFieldObject* price = numberPageField(7);
    ASSERT_EQ(runNumberSheet(price, 7, "pick 1000 $(1,123)\nclick 1\n"), IDOK);
    // An ASSERT, since entry 8 is read below and a shorter list has to stop the test first.
    ASSERT_GE(shownEntries.size(), 13u);
    EXPECT_EQ(shownEntries[0], CString(u"System Default Currency Format"));
    EXPECT_EQ(shownEntries[8], CString(u"$(1,123)"));
    const RDNumericFieldFormat& currency = numberOf(price, 7);
    // One named style sets several options together. For "$(1,123)" these are negative type 3, no
    // decimals, and a symbol of type 2 at position 0; the field also stops following the system
    // defaults.
    EXPECT_EQ(currency.getNegativeType(), 3);
    EXPECT_EQ(currency.getDecimalPlaces(), 0);
    EXPECT_EQ(currency.getCurrencyPositionType(), 0);
    EXPECT_EQ(currency.getCurrencySymbolType(), 2);
    EXPECT_EQ(price->getFieldFormat()->asFieldFormat()->getCommonFormat().getUseSystemDefaults(), 0);
}

TEST_F(VNumberFieldFormatStylePageTest, ANumberFieldListsNumberNamesAndADateFieldNeverGetsThePage)
{
    RDFieldObject* quantity = numberPageField(6);
    ASSERT_EQ(runNumberSheet(quantity, 6, "pick 1000 -1,123.00\nclick 1\n"), IDOK);
    EXPECT_EQ(shownEntries[4], CString(u"-1,123.00"));
    EXPECT_EQ(numberOf(quantity, 6).getDecimalPlaces(), 2);
    // The number style leaves the symbol off, while the currency style above turned it on.
    EXPECT_EQ(numberOf(quantity, 6).getCurrencySymbolType(), 0);

    RDFieldObject* date = placeField(groupHeader(), RECT{0, 300, 1440, 540},
        report.report.addDatabaseField(u"orders", u"Ordered", RDFieldDefinitionInterface::DateType));
    // This sheet is never run. Its constructor already chooses the value-type page, so the class
    // of the page can be checked at once.
    VFieldFormatSheet sheet(nullptr, date, RDFieldDefinitionInterface::DateType, 8, 1);
    EXPECT_EQ(dynamic_cast<VNumberFieldFormatStylePage*>(sheet.getValueTypePage()), nullptr);
    EXPECT_NE(dynamic_cast<VDateTimeFieldFormatStylePage*>(sheet.getValueTypePage()), nullptr);
}

TEST_F(VNumberFieldFormatStylePageTest, AFormulaOpensOnCustomStyleOnceAndCancellingTheWarningKeepsThePage)
{
    RDFieldObject* quantity = numberPageField(6);
    addNegativesFormula(quantity);
    // The warning is answered with Cancel. The sheet then stays open after "click 1", which is why
    // the script needs "click 2" to close it and the result is IDCANCEL.
    NumberPageAnswer answer(IDCANCEL);
    // Away to the Hyperlink tab and back twice: the entry is added once.
    ASSERT_EQ(runNumberSheet(quantity, 6,
                  "key Control+Tab\nkey Control+Tab\nkey Control+Tab\nkey Control+Tab\nkey Control+Tab\n"
                  "key Control+Tab\nkey Control+Tab\nkey Control+Tab\nkey Control+Tab\nkey Control+Tab\n"
                  "pick 1000 -1,123\nclick 1\nclick 2\n"),
        IDCANCEL);
    // Custom Style is the last of 14 entries. Had a return to the page added it again, there would
    // be 15.
    ASSERT_EQ(shownEntries.size(), 14u);
    EXPECT_EQ(shownEntries.back(), CString(u"Custom Style"));
    // Exactly one warning: the tab changes and the final Cancel ask nothing, only OK with the new
    // style does.
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_EQ(answer.texts[0], std::u16string(u"A new format without formulas was selected.  This will delete your "
                                              u"previous formulas."));
    EXPECT_NE(numberOf(quantity, 6).getConditionFormula(3), nullptr) << "Cancel kept the field as it was";
}

TEST_F(VNumberFieldFormatStylePageTest, AcceptingTheWarningRemovesTheFormulaFromTheField)
{
    RDFieldObject* quantity = numberPageField(6);
    addNegativesFormula(quantity);
    // The same choice with the warning accepted. One "click 1" is now enough, as OK goes on to
    // close the sheet and the command removes the formula.
    NumberPageAnswer answer(IDOK);
    ASSERT_EQ(runNumberSheet(quantity, 6, "pick 1000 -1,123\nclick 1\n"), IDOK);
    EXPECT_EQ(answer.texts.size(), 1u);
    EXPECT_EQ(numberOf(quantity, 6).getConditionFormula(3), nullptr);
    EXPECT_EQ(numberOf(quantity, 6).getNegativeType(), 1);
}

TEST_F(VNumberFieldFormatStylePageTest, TurningTheSymbolOnMakesAFloatingDefaultSymbol)
{
    RDFieldObject* price = numberPageField(7);
    // Two clicks come before OK, and no style is picked from the list. The symbol type and the
    // symbol must therefore come from the controls beside it.
    ASSERT_EQ(runNumberSheet(price, 7, "click 1002\nclick 1004\nclick 1\n"), IDOK);
    const RDNumericFieldFormat& currency = numberOf(price, 7);
    EXPECT_EQ(currency.getCurrencySymbolType(), 2);
    // The expected symbol is read from the default currency settings, so the test does not depend
    // on which symbol they hold.
    EXPECT_EQ(currency.getCurrencySymbol(),
              GetDefaultFieldFormatSettings()->getSettingsForValueType(7)->getCurrencyFormat().getCurrencySymbol());
}

TEST_F(VNumberFieldFormatStylePageTest, CancelInTheCustomStyleSheetRestoresEveryOption)
{
    RDFieldObject* quantity = numberPageField(6);
    // As a report read back shows it: the format follows the locale.
    ASSERT_EQ(RDFieldObjectFormatServices::get()->getOrInitTypeFormat(*quantity->getFieldFormat(), 6), 0u);
    // A copy on purpose: a reference would follow the field, and the comparisons below would pass
    // whatever happened to it.
    const RDNumericFieldFormat before(numberOf(quantity, 6));
    // The script changes options on both pages of the inner sheet. "click 2" then cancels that
    // sheet, and the last "click 1" is OK in the outer one, hence IDOK.
    ASSERT_EQ(runNumberSheet(quantity, 6,
                  "click 1001\npick 16534 1.0000\npick 16536 (123)\nclick 16518\nclick 16641\n"
                  "key Control+Tab\nclick 16528\nclick 2\nclick 1\n"),
        IDOK);
    const RDNumericFieldFormat& after = numberOf(quantity, 6);
    EXPECT_EQ(after.getDecimalPlaces(), before.getDecimalPlaces());
    EXPECT_EQ(after.getNegativeType(), before.getNegativeType());
    EXPECT_EQ(after.getSuppressIfZero(), before.getSuppressIfZero());
    EXPECT_EQ(after.getUseLeadingZero(), before.getUseLeadingZero());
    EXPECT_EQ(after.getCurrencySymbolType(), before.getCurrencySymbolType());
    // The outer sheet closed with OK, but with the inner edits undone there was no difference to
    // turn into a command.
    EXPECT_FALSE(commandBuilt) << "nothing reached the report";
}

TEST_F(VNumberFieldFormatStylePageTest, OkInTheCustomStyleSheetKeepsItsEditsAndTheListTurnsCustom)
{
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        // In force for one round of the loop. It is declared before the field and the run so that
        // both happen under that locale.
        formatdialogtest::FormatDialogLocale shown(locale);
        // A new field in each round, so the second locale does not start from the format stored by
        // the first.
        RDFieldObject* quantity = numberPageField(6);
        // The first "click 1" accepts the inner sheet and the second the outer one. The entry
        // "1.000" must be found under both locales; it stands for the three decimals checked
        // below.
        ASSERT_EQ(runNumberSheet(quantity, 6,
                      std::string("click 1001\npick 16534 1.000\npick 16536 123-\n") +
                          formatdialogtest::ReplaceEditText(16519, ",") + "click 1\nclick 1\n"),
            IDOK)
            << locale;
        const RDNumericFieldFormat& after = numberOf(quantity, 6);
        EXPECT_EQ(after.getDecimalPlaces(), 3) << locale;
        EXPECT_EQ(after.getNegativeType(), 2) << locale;
        EXPECT_EQ(after.getDecimalSymbol(), CString(u",")) << locale;
        // The edited options now come from the custom sheet, so the list has gained Custom Style
        // as its last entry.
        EXPECT_EQ(shownEntries.back(), CString(u"Custom Style")) << locale;
    }
}

// Whether the workshop heard of a selection of several objects.
struct NumberPageWorkshop {
    // Static because the runner is a plain function. The count tells whether the workshop ran at
    // all, without which the flag below would show only its old value.
    static inline int runs = 0;
    static inline bool multiple = false;
    static int run(FormatFormulaRequest& request)
    {
        ++runs;
        multiple = request.multiple;
        // Answers as Cancel, so no formula is needed for the test.
        return 0;
    }
};

TEST_F(VNumberFieldFormatStylePageTest, TheCustomSheetsFormulaButtonsKnowASelectionOfSeveralObjects)
{
    using namespace fieldsheettest;
    RDFieldObject* first = numberPageField(6);
    RDFieldObject* second = placeField(groupHeader(), RECT{0, 300, 1440, 540},
        report.report.addDatabaseField(u"order_lines", u"Weight", RDFieldDefinition::NumberType));
    // Built directly, since runNumberSheet takes a single field. The common formats are those of
    // the first field; the list of two objects makes it a selection of several.
    VFieldFormatSheet sheet(nullptr, std::vector<RDReportObject*>{first, second}, 1, RDFieldDefinition::NumberType, 0,
        objectFormatOf(first), borderOf(first), fieldFormatOf(first), fontColourOf(first), CSFontDescription(),
        VFieldFormatSheetBase::NotSetColour);
    const FormulaWorkshopRunner previous = SetFormulaWorkshopRunner(&NumberPageWorkshop::run);
    NumberPageWorkshop::runs = 0;
    // Customize opens the inner sheet, its formula button calls the workshop, and "click 1" closes
    // the inner sheet. Escape then cancels the outer one, so the result is IDCANCEL and the fields
    // stay as they were.
    EXPECT_EQ(runModal(sheet, "click 1001\nclick 16813\nclick 1\nkey Escape\n"), IDCANCEL);
    // Put back before the checks, so the runner does not stay installed for later tests if one of
    // them fails.
    SetFormulaWorkshopRunner(previous);
    EXPECT_EQ(NumberPageWorkshop::runs, 1);
    EXPECT_TRUE(NumberPageWorkshop::multiple);
}

} // namespace
