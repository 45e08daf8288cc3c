// The Hyperlink page of an object's Format Editor clicked through as a
// person would, and the hyperlink it leaves in the format the sheet turns
// into its command.
#include "designer/format/VHyperlinkFormatPage.h"

#include "designer/format/ReportObjectSample.h"
#include "designer/format/VFieldFormatSheet.h"
#include "designer/format/VFormatFieldTextSheet.h"
#include "designer/format/VObjectPropertySheet.h"
#include "tests/designer/format/FieldSheetTestSupport.h"

#include <functional>
#include <memory>

namespace {

using namespace formateditortest;

// The tests drive a real property sheet with a script of clicks and keys, then look at the
// hyperlink in the sheet's sample. runHyperlinkSheet builds a new sheet on each call and copies
// the results into the fields below, because the sheet and its sample are gone once it returns.
// The tests after this fixture build field sheets themselves and question the page through
// getHyperlinkPage.
class VHyperlinkFormatPageTest : public FormatEditorTest {
protected:
    // The sheet on the Hyperlink page run on `steps`; the kind and text the
    // page wrote.
    INT_PTR runHyperlinkSheet(RDReportObject* object, const char* steps)
    {
        VObjectPropertySheet sheet(VObjectPropertySheet::CaptionId, nullptr, object,
            VObjectPropertySheet::HyperlinkStartPage, true);
        // Each script given to this helper ends with "click 1" (OK) or "click 2" (Cancel). That
        // last click closes the dialog and becomes the result.
        const INT_PTR result = runModal(sheet, steps);
        // The format is taken from the sheet's sample, not from the object. No command is built
        // here, so the object itself stays unchanged whatever the page wrote.
        const RDReportObjectFormat* format = sheet.getSample() ? sheet.getSample()->getObjectFormat() : nullptr;
        // An EXPECT rather than an ASSERT, since a function that returns a value cannot use
        // ASSERT. The check for null that follows is therefore needed.
        EXPECT_NE(format, nullptr);
        if (format) {
            kind = format->getHyperlinkKindValue();
            text = format->getHyperlinkTextValue();
            // The set bit is separate from the kind and text: it tells whether the format has a
            // hyperlink setting at all, even when the text is empty.
            linked = format->carries(RDReportObjectFormatInstance::HyperlinkBit);
        }
        return result;
    }

    // These three keep what the latest run copied. A run that finds no format leaves them as they
    // were.
    uint32_t kind = 99;
    CString text;
    bool linked = false;
};

TEST_F(VHyperlinkFormatPageTest, AWebsiteWithoutMoreTypedStoresAnEmptyWebsiteLink)
{
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Linked");
    ASSERT_EQ(runHyperlinkSheet(field, "click 1005\nclick 1\n"), IDOK);
    EXPECT_TRUE(linked);
    EXPECT_EQ(kind, HyperlinkFormatValues::Website);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(VHyperlinkFormatPageTest, ATypedAddressIsStoredAndCancelStoresNothing)
{
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 1440, 240}, u"Linked");
    ASSERT_EQ(runHyperlinkSheet(field, "click 1005\nclick 1010\nkey End\ntype example.com\nclick 1\n"), IDOK);
    EXPECT_EQ(kind, HyperlinkFormatValues::Website);
    EXPECT_EQ(text, u"http://example.com");
    // The same field is used again. NoHyperlink shows two things: the choice dropped by Cancel is
    // not in the sample, and the link accepted in the first run never reached the field.
    ASSERT_EQ(runHyperlinkSheet(field, "click 1006\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(kind, HyperlinkFormatValues::NoHyperlink);
}

class VHyperlinkFieldValuesTest : public fieldsheettest::FieldSheetTest {};

// The field sheets tell the Hyperlink page whether every formatted field
// holds a string: only then are the two field-value types offered, and a
// click on one makes the link of the field's values. Elsewhere the radios
// are disabled and the click leaves the link as it was ("No Hyperlink").
TEST_F(VHyperlinkFieldValuesTest, TheFieldValueTypesAreOfferedOnlyWhenEveryFieldHoldsAString)
{
    using namespace fieldsheettest;
    RDFieldObject* name = fieldOf(RDFieldDefinition::StringType, u"Name", 0);
    RDFieldObject* mail = fieldOf(RDFieldDefinition::StringType, u"Mail", 1);
    RDFieldObject* amount = fieldOf(RDFieldDefinition::NumberType, u"Amount", 2);
    // A memo is not of StringType, yet it counts as a string here: the text and memo case expects
    // the field-value types to be offered.
    RDFieldObject* notes = fieldOf(RDFieldDefinition::PersistentMemoType, u"Notes", 3);
    RDTextObject* label = placeText(report.detail(), RECT{0, 1200, 1440, 1440}, u"Label");
    using Sheet = std::unique_ptr<VObjectPropertySheet>;
    const FormatAttributeSet paragraph;
    auto one = [&](RDFieldObject* field) {
        return Sheet(new VFieldFormatSheet(nullptr, field, field->getField()->getValueType(), 20,
            VFieldFormatSheetBase::DefaultStartPage));
    };
    // The value type and formats come from the first field alone. For a string followed by a
    // number the sheet is told "string", so the page must look at the other fields to refuse the
    // field-value types. The list must not be empty and must start with a field object.
    auto several = [&](std::vector<RDReportObject*> fields) {
        RDFieldObject* first = dynamic_cast<RDFieldObject*>(fields.front());
        return Sheet(new VFieldFormatSheet(nullptr, fields, VFieldFormatSheetBase::DefaultStartPage,
            first->getField()->getValueType(), 0, objectFormatOf(first), borderOf(first), fieldFormatOf(first),
            fontColourOf(first), CSFontDescription(), VFieldFormatSheetBase::NotSetColour));
    };
    // The label has no field value, so the answer depends on the field beside it: a memo gets the
    // types offered, a number does not. The formats are the field's.
    auto withText = [&](RDFieldObject* field) {
        return Sheet(new VFormatFieldTextSheet(nullptr, {label, field}, field->getField()->getValueType(), 1,
            objectFormatOf(field), borderOf(field), paragraph, CSFontDescription(),
            VFieldFormatSheetBase::NotSetColour));
    };
    struct Case {
        const char* what;
        // A maker rather than a finished sheet, so each sheet is built only when its case runs and
        // no case sees the clicks of another.
        std::function<Sheet()> make;
        const char* radio;
        // Also the expected state of the radios: NoHyperlink stands for disabled, another kind for
        // enabled.
        uint32_t kind;
    };
    const Case cases[] = {
        {"a string field", [&] { return one(name); }, "click 1009\n", HyperlinkFormatValues::WebsiteField},
        {"a string field, e-mail", [&] { return one(name); }, "click 17273\n", HyperlinkFormatValues::EmailField},
        {"a number field", [&] { return one(amount); }, "click 1009\n", HyperlinkFormatValues::NoHyperlink},
        {"two string fields", [&] { return several({name, mail}); }, "click 17273\n",
            HyperlinkFormatValues::EmailField},
        {"a string and a number field", [&] { return several({name, amount}); }, "click 1009\n",
            HyperlinkFormatValues::NoHyperlink},
        {"a text and a memo field", [&] { return withText(notes); }, "click 1009\n",
            HyperlinkFormatValues::WebsiteField},
        {"a text and a number field", [&] { return withText(amount); }, "click 1009\n",
            HyperlinkFormatValues::NoHyperlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sheet sheet = c.make();
        // Set before the run so that either sheet class opens on the Hyperlink page and the
        // scripts can click a radio at once.
        sheet->setStartPageCaption(CString(u"Hyperlink"));
        ASSERT_EQ(runModal(*sheet, (std::string(c.radio) + "click 1\n").c_str()), IDOK);
        const RDReportObjectFormat& format = *sheet->getSample()->getObjectFormat();
        EXPECT_EQ(format.getHyperlinkKindValue(), c.kind);
        EXPECT_EQ(sheet->getHyperlinkPage().values().fieldValueTypesEnabled(),
            c.kind != HyperlinkFormatValues::NoHyperlink);
    }
}

// A field sheet noting, as OK is pressed, the picture of the Hyperlink
// page's formula button.
class HyperlinkButtonSheet : public VFieldFormatSheet {
public:
    using VFieldFormatSheet::VFieldFormatSheet;
    // Stays empty if OK was not pressed or the page had no window. "(no button)" means the page
    // was there but its image button was not found.
    std::string picture;

protected:
    // The picture is noted before the base class handles OK, while the page's window and its
    // button still exist.
    BOOL OnCmdMsg(UINT id, int code) override
    {
        VHyperlinkFormatPage& page = getHyperlinkPage();
        if (id == IDOK && code == BN_CLICKED && page.m_hWnd) {
            // FromHandlePermanent gives null for a window without a lasting wrapper object. The
            // cast then gives null too, and the text "(no button)" makes the comparison fail
            // readably.
            auto* button = dynamic_cast<CSImageButton*>(
                CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, VHyperlinkFormatPage::FormulaButtonId)));
            picture = button ? button->getBitmapName().ToUtf8() : std::string("(no button)");
        }
        return VFieldFormatSheet::OnCmdMsg(id, code);
    }
};

// The formula button shows the mixed picture while the selected objects'
// link formulas differ, until a formula is written for all of them, and
// never for the field-value types, whose link the field's values make.
TEST_F(VHyperlinkFieldValuesTest, TheFormulaButtonShowsMixedWhileTheSelectionsFormulasDiffer)
{
    using namespace fieldsheettest;
    // Both fields are strings, so the field-value radios clicked by the last two cases are
    // enabled.
    RDFieldObject* first = fieldOf(RDFieldDefinition::StringType, u"Site", 0);
    RDFieldObject* second = fieldOf(RDFieldDefinition::StringType, u"Mirror", 1);
    // A copy of the first field's format with one bit cleared. A cleared bit in the set mask is
    // how a format says that the selected objects differ in that setting.
    RDReportObjectFormat differing(objectFormatOf(first));
    differing.setSetMask(differing.getSetMask() & ~HyperlinkFormatValues::HyperlinkFormulaBit);
    struct Case {
        const char* what;
        bool several;
        const char* steps;
        const char16_t* workshop;
        const char* picture;
        // Whether OK leaves the link formula set for every object ("No
        // Hyperlink" and the field values write theirs).
        bool formulaSet;
    };
    // The picture is noted before OK is handled, the bit is read afterwards. That is why the
    // second case shows the mixed picture and still ends with the formula set: "No Hyperlink"
    // writes its own on OK. In the third case the cancelled workshop changes neither; in the
    // fourth its answer changes both.
    const Case cases[] = {
        {"one object without a formula", false, "", nullptr, "FFNEWFORMULA", true},
        {"formulas that differ", true, "", nullptr, "FFMIXEDFORMULA", true},
        {"a website link, the workshop cancelled", true, "click 1005\nclick 17659\n", nullptr, "FFMIXEDFORMULA",
            false},
        {"a website link given a formula", true, "click 1005\nclick 17659\n", u"\"http://example.com\"",
            "FFEDITFORMULA", true},
        {"the website field's values", true, "click 1009\n", nullptr, "FFNEWFORMULA", true},
        {"the e-mail field's values", true, "click 17273\n", nullptr, "FFNEWFORMULA", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case with that case's answer, null meaning Cancel. It is declared
        // before the sheet and so outlives it.
        FieldSheetWorkshopInstalled workshop(report.report.fields, c.workshop);
        std::unique_ptr<HyperlinkButtonSheet> sheet;
        if (c.several) {
            // The format with the cleared bit goes in as the selection's common format; this is
            // what makes the formulas count as different.
            sheet = std::make_unique<HyperlinkButtonSheet>(nullptr, std::vector<RDReportObject*>{first, second},
                VFieldFormatSheetBase::DefaultStartPage, RDFieldDefinition::StringType, 0, differing, borderOf(first),
                fieldFormatOf(first), fontColourOf(first), CSFontDescription(), VFieldFormatSheetBase::NotSetColour);
        } else {
            sheet = std::make_unique<HyperlinkButtonSheet>(nullptr, first, RDFieldDefinition::StringType, 20,
                VFieldFormatSheetBase::DefaultStartPage);
        }
        sheet->setStartPageCaption(CString(u"Hyperlink"));
        ASSERT_EQ(runModal(*sheet, (std::string(c.steps) + "click 1\n").c_str()), IDOK);
        EXPECT_EQ(sheet->picture, c.picture);
        EXPECT_EQ(sheet->getSample()->getObjectFormat()->carries(HyperlinkFormatValues::HyperlinkFormulaBit),
            c.formulaSet);
    }
}

} // namespace
