// The line and box Format Editors run on the driver as a person would use
// them, and the commands their OK makes.
#include "designer/format/VFormatBoxSheet.h"
#include "designer/format/VFormatLinePage.h"

#include "commands/framework/RDReportCommand.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatcommandstest;
using namespace formatdialogtest;

// The line page, with the extend check box's text kept at OK.
class BoxSheetProbeLinePage : public VFormatLinePage {
public:
    // Filled in OnOK from the live control, so a test can compare the label after the dialog has
    // ended. It stays empty when the dialog ends some other way.
    CString extendText;

protected:
    void OnOK() override
    {
        // Cleared first, so a page without the control leaves an empty text and not the label of
        // an earlier run.
        extendText = CString();
        if (HWND control = GetDlgItem(ExtendId)) {
            // The zeroed buffer holds an empty string if nothing is written to it; 128 units leave
            // ample room for the labels compared below.
            char16_t text[128] = {};
            GetWindowTextW(control, text, 128);
            extendText = CString(text);
        }
        // The label is read before the base handler runs, so it is the one on view when OK was
        // pressed.
        VFormatLinePage::OnOK();
    }
};

// Each test places an object in the detail section, runs a sheet on it with a script of steps, and
// then asks the sheet or page for its command. The report changes when that command is executed on
// the document, not when the dialog closes.
class VFormatBoxSheetTest : public FormatCommandsTest {
protected:
    FormatDialogResources resources;
};

TEST_F(VFormatBoxSheetTest, ARoundedBoxUntouchedStillClosesItsBorder)
{
    RDBoxObject* box = placeBox(report.detail(), RECT{100, 100, 2000, 900});
    // The new border starts as a copy of the box's own, so the corners are all that differs from
    // what placeBox gave.
    RDAdornmentType border(*dynamic_cast<const RDAdornmentType*>(box->getAdornmentType()), false);
    border.setCorners(300, 300);
    ASSERT_EQ(box->setAdornmentType(border), 0u);
    VFormatBoxSheet sheet(VFormatBoxSheet::CaptionId, nullptr, 0);
    sheet.initFromBox(*box);
    ASSERT_EQ(RunFormatDialog(sheet, "click 1\n"), IDOK);
    // The rounded box yields a command although no control was touched; an untouched line page,
    // tested below, yields none.
    std::unique_ptr<RDReportCommand> command = sheet.makeBoxCommand(document, *box);
    ASSERT_TRUE(command);
    // release() gives up ownership, so the unique_ptr does not delete the command it passed on.
    ASSERT_EQ(document->executeCommand(command.release()), 0u);
    EXPECT_TRUE(box->closesAtPageBreak());
}

TEST_F(VFormatBoxSheetTest, ClearingTheFillOnThePageStoresNoFill)
{
    RDBoxObject* box = placeBox(report.detail(), RECT{100, 100, 2000, 900});
    RDAdornmentType border(*dynamic_cast<const RDAdornmentType*>(box->getAdornmentType()), false);
    border.setBackColor(0x00FF00);
    ASSERT_EQ(box->setAdornmentType(border), 0u);
    VFormatBoxSheet sheet(VFormatBoxSheet::CaptionId, nullptr, 0);
    sheet.initFromBox(*box);
    // Checked before the dialog runs: the fill has to start as set, or the click that follows
    // would not be clearing it.
    EXPECT_EQ(sheet.boxPage().values().fill, LineBoxFormatValues::Set);
    ASSERT_EQ(RunFormatDialog(sheet, "click 16867\nclick 1\n"), IDOK);
    std::unique_ptr<RDReportCommand> command = sheet.makeBoxCommand(document, *box);
    ASSERT_TRUE(command);
    ASSERT_EQ(document->executeCommand(command.release()), 0u);
    const auto* after = dynamic_cast<const RDAdornmentType*>(box->getAdornmentType());
    // A cleared fill is stored as the NoFill value in the back colour, not as a separate flag.
    EXPECT_EQ(after->getBackColor(), LineBoxFormatValues::NoFill);
}

TEST_F(VFormatBoxSheetTest, DottedOnTheLinePageMakesAHairlineAndOkWithoutChangeMakesNothing)
{
    RDLineObject* line = placeLine(report.detail(), RECT{100, 100, 2000, 100});
    {
        // The first run presses OK alone and gets an empty command. Nothing is executed, so the
        // second run starts from the same line.
        VFormatLinePage page;
        page.initFromLine(*line);
        CSPropertySheet sheet(VFormatBoxSheet::CaptionId, nullptr);
        sheet.AddPage(&page);
        ASSERT_EQ(RunFormatDialog(sheet, "click 1\n"), IDOK);
        EXPECT_FALSE(page.makeLineCommand(document, *line));
    }
    VFormatLinePage page;
    page.initFromLine(*line);
    // The sheet is given the page's address, so the page is declared first and outlives it.
    CSPropertySheet sheet(VFormatBoxSheet::CaptionId, nullptr);
    sheet.AddPage(&page);
    ASSERT_EQ(RunFormatDialog(sheet, "click 17103\npick 17087 Dotted\nclick 1\n"), IDOK);
    // Choosing Dotted brings the width to 0 and switches the width buttons off, and the page's
    // values still show this after the dialog has closed.
    EXPECT_EQ(page.values().lineWidth, 0);
    EXPECT_FALSE(page.values().widthButtonsEnabled());
    std::unique_ptr<RDReportCommand> command = page.makeLineCommand(document, *line);
    ASSERT_TRUE(command);
    ASSERT_EQ(document->executeCommand(command.release()), 0u);
    const auto* after = dynamic_cast<const RDAdornmentType*>(line->getAdornmentType());
    // A line object keeps its style in the top side of its adornment.
    EXPECT_EQ(after->getTopLineStyle(), RDAdornmentTypeInstance::DotLine);
    EXPECT_EQ(after->getLineWidth(), 0);
}

TEST_F(VFormatBoxSheetTest, MixedLinesLabelTheExtendBoxMove)
{
    // Equal x values (100 and 100) make this line vertical; the next has equal y values and is
    // horizontal.
    RDLineObject* vertical = placeLine(report.detail(), RECT{100, 0, 100, 900});
    RDLineObject* horizontal = placeLine(report.detail(), RECT{100, 100, 2000, 100});
    RDReportObjectFormat format;
    RDAdornmentType border;
    // Format and border are the same in both cases, so the label can depend on nothing but the
    // directions of the lines: both directions give Move, vertical alone gives Extend.
    for (const auto& [lines, text] : {std::pair<std::vector<RDReportObject*>, const char16_t*>{
                                          {vertical, horizontal}, u"&Move to Bottom of Section when Printing"},
             {{vertical}, u"&Extend to Bottom of Section when Printing"}}) {
        BoxSheetProbeLinePage page;
        page.initFromLines(lines, format, border);
        CSPropertySheet sheet(VFormatBoxSheet::CaptionId, nullptr);
        sheet.AddPage(&page);
        ASSERT_EQ(RunFormatDialog(sheet, "click 1\n"), IDOK);
        EXPECT_EQ(page.extendText, text);
    }
}

} // namespace
