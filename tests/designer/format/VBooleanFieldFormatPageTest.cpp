// The Boolean page in the field sheet: a selection whose output types
// differ shows no choice until one is picked, and a formula without a text
// leaves the button on the new-formula picture.
#include "designer/format/VBooleanFieldFormatPage.h"

#include "commands/formats/RDFormatMultipleFieldObjectCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VFieldFormatSheet.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "tests/designer/format/FieldSheetTestSupport.h"

namespace {

using namespace fieldsheettest;

// The sheet noting, as OK is pressed, the Boolean page's choice and button.
class BooleanPageSheet : public VFieldFormatSheet {
public:
    using VFieldFormatSheet::VFieldFormatSheet;
    // -2 means that OK was never noted; -1 is what CB_GETCURSEL gives for a box without a
    // selection.
    int shownIndex = -2;
    std::string buttonPicture;

protected:
    // The controls are read before the base class handles OK, because the dialog may close there
    // and its windows are gone when runModal returns. The page's handle is checked as well, since
    // a page object can exist without a window.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        auto* page = dynamic_cast<VBooleanFieldFormatPage*>(getValueTypePage());
        if (id == IDOK && code == BN_CLICKED && page && page->m_hWnd) {
            shownIndex = static_cast<int>(
                SendDlgItemMessageW(page->m_hWnd, VBooleanFieldFormatPage::BooleanTextId, CB_GETCURSEL, 0, 0));
            // FromHandlePermanent gives only an object already attached to the window, so the cast
            // finds the page's own button or null, and null leaves the picture name empty.
            auto* button = dynamic_cast<CSImageButton*>(
                CWnd::FromHandlePermanent(::GetDlgItem(page->m_hWnd, VBooleanFieldFormatPage::FormulaButtonId)));
            buttonPicture = button ? button->getBitmapName().ToUtf8() : std::string();
        }
        return VFieldFormatSheet::OnCmdMsg(id, code);
    }
};

class VBooleanFieldFormatPageTest : public FieldSheetTest {
protected:
    // Places a boolean field with the given output type. Rows are 300 twips apart and fields 240
    // high, so fields on different rows do not overlap.
    RDFieldObject* discontinued(const char16_t* table, int32_t outputType, int32_t row)
    {
        RDFieldObject* field = placeField(report.detail(), RECT{0, row * 300, 1440, row * 300 + 240},
            report.report.addDatabaseField(table, u"discontinued", RDFieldDefinition::BooleanType));
        // The format is copied, changed and set back as a whole, so the rest of the field's format
        // stays as it was.
        RDFieldFormat format(fieldFormatOf(field));
        format.getBooleanFormat().setOutputType(outputType);
        EXPECT_EQ(field->setFieldFormat(format), Status::Ok);
        return field;
    }
};

TEST_F(VBooleanFieldFormatPageTest, DifferentOutputTypesShowNoChoiceAndAChoiceSetsBoth)
{
    RDFieldObject* first = discontinued(u"products", 0, 0);
    RDFieldObject* second = discontinued(u"products_archive", 3, 1);
    RDFieldFormat merged(fieldFormatOf(first));
    RDBooleanFieldFormat& boolean = merged.getBooleanFormat();
    // The two fields have output types 0 and 3; clearing the bit makes the merged format say that
    // they differ, which the page shows as no choice.
    boolean.setSetMask(boolean.getSetMask() & ~RDBooleanFieldFormat::OutputTypeBit);
    // Builds a new sheet over the same two fields at each call, so the run left untouched and the
    // run with a choice start from equal states.
    auto sheetOver = [&] {
        return std::make_unique<BooleanPageSheet>(nullptr, std::vector<RDReportObject*>{first, second},
            VFieldFormatSheetBase::ValueTypeStartPage, RDFieldDefinition::BooleanType, 0, objectFormatOf(first),
            borderOf(first), merged, fontColourOf(first), CSFontDescription(), VFieldFormatSheetBase::NotSetColour);
    };
    {
        auto untouched = sheetOver();
        ASSERT_EQ(runModal(*untouched, "click 1\n"), IDOK);
        EXPECT_EQ(untouched->shownIndex, -1);
        // OK without a choice yields no command at all, so the differing output types stay as they
        // are.
        EXPECT_EQ(untouched->buildFieldCommand(document, nullptr), nullptr);
    }
    auto sheet = sheetOver();
    // The choice at index 2 differs from both starting types, 0 and 3, so the checks at the end
    // show that the command changed each field.
    ASSERT_EQ(runModal(*sheet, "pick 16672 Yes or No\nclick 1\n"), IDOK);
    EXPECT_EQ(sheet->shownIndex, 2);
    CSCommand* command = sheet->buildFieldCommand(document, nullptr);
    ASSERT_NE(dynamic_cast<RDFormatMultipleFieldObjectCommand*>(command), nullptr);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(fieldFormatOf(first).getBooleanFormat().getOutputType(), 2);
    EXPECT_EQ(fieldFormatOf(second).getBooleanFormat().getOutputType(), 2);
}

TEST_F(VBooleanFieldFormatPageTest, AFormulaWithoutATextLeavesTheNewFormulaPicture)
{
    RDFieldObject* field = discontinued(u"products", 1, 0);
    {
        // The block ends this workshop before the one with a text is installed below. The empty
        // text it supplies must leave the format without a formula, and the button on the picture
        // for a new one.
        FieldSheetWorkshopInstalled workshop(report.report.fields, u"");
        BooleanPageSheet sheet(nullptr, field, RDFieldDefinition::BooleanType, 1,
            VFieldFormatSheetBase::ValueTypeStartPage);
        ASSERT_EQ(runModal(sheet, "click 16711\nclick 1\n"), IDOK);
        EXPECT_EQ(FieldSheetWorkshop::seen.valueKind, VBooleanFieldFormatPage::FormulaKind);
        EXPECT_EQ(FieldSheetWorkshop::seen.attributeId, VBooleanFieldFormatPage::FormulaOption);
        EXPECT_EQ(sheet.buttonPicture, "FFNEWFORMULA");
        EXPECT_EQ(sheet.getSample()->getFieldFormat()->getBooleanFormat().getOutputTypeFormula(), nullptr);
    }
    // The same field serves again: no command was built from the first sheet, so the field was not
    // reformatted. This time a text comes back, and the button turns to the picture for editing.
    FieldSheetWorkshopInstalled workshop(report.report.fields, u"{products.discontinued}");
    BooleanPageSheet sheet(nullptr, field, RDFieldDefinition::BooleanType, 1, VFieldFormatSheetBase::ValueTypeStartPage);
    ASSERT_EQ(runModal(sheet, "click 16711\nclick 1\n"), IDOK);
    EXPECT_EQ(sheet.buttonPicture, "FFEDITFORMULA");
}

} // namespace
