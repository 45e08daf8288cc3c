// The Border page in the format editor sheets: the background's three
// states, a selection's mixed lines, tight horizontal where it does not
// apply, and the defaults sheet without formula buttons.
#include "designer/format/RVAdornmentPage.h"

#include "report/document/RDCleanUndoStackCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VFieldFormatSheet.h"
#include "designer/format/VFileOptFieldFormatSheet.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/SystemColors.h"
#include "platform/mfc/documents/CView.h"
#include "platform/user/WindowState.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "tests/designer/format/FieldSheetTestSupport.h"

#include <memory>
#include <vector>

namespace {

using namespace fieldsheettest;

// What the Border page showed when OK was pressed.
struct BorderPageSeen {
    int leftIndex = -2;
    bool tightEnabled = true;
    int visibleFormulaButtons = 0;
};

BorderPageSeen borderPageSeen(const RVAdornmentPage& page)
{
    BorderPageSeen seen;
    seen.leftIndex =
        static_cast<int>(SendDlgItemMessageW(page.m_hWnd, RVAdornmentPage::LeftControl, CB_GETCURSEL, 0, 0));
    seen.tightEnabled = ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, RVAdornmentPage::TightHorizontalControl)) != FALSE;
    for (int id : {RVAdornmentPage::LeftFormula, RVAdornmentPage::RightFormula, RVAdornmentPage::TopFormula,
             RVAdornmentPage::BottomFormula, RVAdornmentPage::TightHorizontalFormula, RVAdornmentPage::DropShadowFormula,
             RVAdornmentPage::BorderColourFormula, RVAdornmentPage::BackgroundFormula})
        seen.visibleFormulaButtons += ::IsWindowVisible(::GetDlgItem(page.m_hWnd, id)) ? 1 : 0;
    return seen;
}

// A sheet of `Base` noting the Border page as OK is pressed.
template <typename Base>
class BorderPageSheet : public Base {
public:
    using Base::Base;
    BorderPageSeen seen;

protected:
    BOOL OnCmdMsg(UINT id, int code) override
    {
        if (id == IDOK && code == BN_CLICKED && this->getBorderPage().m_hWnd)
            seen = borderPageSeen(this->getBorderPage());
        return Base::OnCmdMsg(id, code);
    }
};

class RVAdornmentPageTest : public FieldSheetTest {};

TEST_F(RVAdornmentPageTest, BackgroundOnTakesTheWindowColourAndOffStoresNoBackground)
{
    RDFieldObject* field = fieldOf(RDFieldDefinition::NumberType, u"Amount", 0);
    struct Case {
        const char* steps;
        uint32_t colour;
    };
    // Unticked at first: a click ticks it, a second unticks it.
    const Case cases[] = {
        {"click 16867\nclick 1\n", GetSysColor(COLOR_WINDOW)},
        {"click 16867\nclick 16867\nclick 1\n", RVAdornmentPage::NoBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        BorderPageSheet<VFieldFormatSheet> sheet(nullptr, field, RDFieldDefinition::NumberType, 8,
            VObjectPropertySheet::BorderStartPage);
        ASSERT_EQ(runModal(sheet, c.steps), IDOK);
        const RDAdornmentType& border = *sheet.getSample()->getBorderFormat();
        EXPECT_TRUE(border.carries(RDAdornmentType::BackColorBit)) << "no background is a value, not mixed";
        EXPECT_EQ(border.getBackColor(), c.colour);
    }
    // Over a selection whose backgrounds differ the option stays not set.
    RDFieldObject* other = fieldOf(RDFieldDefinition::NumberType, u"Other", 1);
    RDAdornmentType merged(borderOf(field), false);
    merged.setSetMask(merged.getSetMask() & ~RDAdornmentType::BackColorBit);
    BorderPageSheet<VFieldFormatSheet> mixed(nullptr, std::vector<RDReportObject*>{field, other},
        VObjectPropertySheet::BorderStartPage, RDFieldDefinition::NumberType, 0, objectFormatOf(field), merged,
        fieldFormatOf(field), fontColourOf(field), CSFontDescription(), VFieldFormatSheetBase::NotSetColour);
    ASSERT_EQ(runModal(mixed, "click 1\n"), IDOK);
    EXPECT_FALSE(mixed.getSample()->getBorderFormat()->carries(RDAdornmentType::BackColorBit));
}

TEST_F(RVAdornmentPageTest, DifferentLeftLinesShowNoSelectionUntilOneIsChosen)
{
    RDFieldObject* first = fieldOf(RDFieldDefinition::NumberType, u"First", 0);
    RDFieldObject* second = fieldOf(RDFieldDefinition::NumberType, u"Second", 1);
    RDAdornmentType merged(borderOf(first), false);
    merged.setSetMask(merged.getSetMask() & ~RDAdornmentType::LeftLineStyleBit);
    auto sheetOver = [&] {
        return std::make_unique<BorderPageSheet<VFieldFormatSheet>>(nullptr,
            std::vector<RDReportObject*>{first, second}, VObjectPropertySheet::BorderStartPage,
            RDFieldDefinition::NumberType, 0, objectFormatOf(first), merged, fieldFormatOf(first),
            fontColourOf(first), CSFontDescription(), VFieldFormatSheetBase::NotSetColour);
    };
    {
        auto sheet = sheetOver();
        ASSERT_EQ(runModal(*sheet, "click 1\n"), IDOK);
        EXPECT_EQ(sheet->seen.leftIndex, -1);
        EXPECT_FALSE(sheet->getSample()->getBorderFormat()->carries(RDAdornmentType::LeftLineStyleBit));
    }
    auto sheet = sheetOver();
    ASSERT_EQ(runModal(*sheet, "pick 16798 Double\nclick 1\n"), IDOK);
    ASSERT_EQ(document->executeCommand(sheet->buildFieldCommand(document, nullptr)), Status::Ok);
    EXPECT_EQ(borderOf(first).getLeftLineStyle(), 2);
    EXPECT_EQ(borderOf(second).getLeftLineStyle(), 2);
}

TEST_F(RVAdornmentPageTest, ATextObjectHasTightHorizontalDisabled)
{
    RDTextObject* text = placeText(report.detail(), RECT{0, 0, 1440, 240}, u"Heading");
    BorderPageSheet<VObjectPropertySheet> sheet(VObjectPropertySheet::CaptionId, nullptr, text,
        VObjectPropertySheet::BorderStartPage, false);
    ASSERT_EQ(runModal(sheet, "click 1\n"), IDOK);
    EXPECT_FALSE(sheet.seen.tightEnabled);
    EXPECT_EQ(sheet.createFormatCommand(document, nullptr), nullptr);
    RDFieldObject* field = fieldOf(RDFieldDefinition::NumberType, u"Amount", 1);
    BorderPageSheet<VFieldFormatSheet> fieldSheet(nullptr, field, RDFieldDefinition::NumberType, 8,
        VObjectPropertySheet::BorderStartPage);
    ASSERT_EQ(runModal(fieldSheet, "click 1\n"), IDOK);
    EXPECT_TRUE(fieldSheet.seen.tightEnabled);
    EXPECT_EQ(fieldSheet.seen.visibleFormulaButtons, 7) << "all but the background's, whose picker is hidden";
}

TEST_F(RVAdornmentPageTest, TheDefaultsSheetShowsNoFormulaButton)
{
    RDReportObjectFormat objectFormat;
    RDAdornmentType border;
    RDFieldFormat fieldFormat;
    BorderPageSheet<VFileOptFieldFormatSheet> sheet(nullptr, RDFieldDefinition::NumberType, objectFormat, border,
        fieldFormat);
    sheet.setStartPageCaption(CString(u"Border"));
    ASSERT_EQ(runModal(sheet, "click 16867\npick 16801 Dotted\nclick 1\n"), IDOK);
    EXPECT_EQ(sheet.seen.visibleFormulaButtons, 0);
    sheet.copyBackDefaults();
    EXPECT_EQ(border.getBottomLineStyle(), 4);
}

// The hints a view of the document was sent, with the object of each
// object record.
class BorderApplyHintView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        const auto* change = dynamic_cast<const RDChangeObjectData*>(record);
        seen.push_back({static_cast<int32_t>(hint), change ? change->getObject() : nullptr});
    }
    struct Seen {
        int32_t hint;
        RDReportObject* object;
    };
    std::vector<Seen> seen;
};

// The general sheet whose OK first applies its pages straight to the
// object, as the apply-without-undo path does while the pages are open.
class BorderApplySheet : public BorderPageSheet<VObjectPropertySheet> {
public:
    using BorderPageSheet<VObjectPropertySheet>::BorderPageSheet;
    RDReportDocument* applyTo = nullptr;
    std::unique_ptr<CSCommand> cleaning;

protected:
    BOOL OnCmdMsg(UINT id, int code) override
    {
        if (id == IDOK && code == BN_CLICKED && applyTo && getBorderPage().m_hWnd)
            cleaning.reset(applyToObject(applyTo));
        return BorderPageSheet<VObjectPropertySheet>::OnCmdMsg(id, code);
    }
};

TEST_F(RVAdornmentPageTest, ApplyingWithoutUndoGivesTheBorderAndHasTheViewsRedrawTheObject)
{
    RDFieldObject* field = fieldOf(RDFieldDefinition::NumberType, u"Amount", 0);
    RDFieldObject* other = fieldOf(RDFieldDefinition::NumberType, u"Other", 1);
    BorderApplyHintView view;
    document->AddView(&view);
    BorderApplySheet sheet(VObjectPropertySheet::CaptionId, nullptr, field, VObjectPropertySheet::BorderStartPage,
        false);
    sheet.applyTo = document;
    const INT_PTR result = runModal(sheet, "pick 16798 Double\nclick 16802\nclick 1\n");
    document->RemoveView(&view);
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(borderOf(field).getLeftLineStyle(), 2);
    EXPECT_EQ(borderOf(field).getHasDropShadow(), 1);
    EXPECT_EQ(borderOf(other).getLeftLineStyle(), 0) << "only the sheet's object";
    int redraws = 0;
    for (const BorderApplyHintView::Seen& seen : view.seen) {
        if (seen.hint == RDEditHints::ObjectBounds) {
            ++redraws;
            EXPECT_EQ(seen.object, field);
        }
    }
    EXPECT_EQ(redraws, 1) << "the border page's apply redraws the object once";
    EXPECT_NE(dynamic_cast<RDCleanUndoStackCommand*>(sheet.cleaning.get()), nullptr);
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0) << "nothing to undo";
}

} // namespace
