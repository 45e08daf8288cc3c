// The subreport Format Editor run as a person would on a subreport
// "Orders": what the Subreport page and the Font page change becomes one
// "Format Object" command that undoes and redoes, an untouched sheet gives
// none, and a selection has no Subreport page.
#include "designer/format/VSubreportPropertySheet.h"

#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/SubreportSheetEditors.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "foundation/commands/CSCommand.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/document/RDCleanUndoStackCommand.h"
#include "report/objects/RDSubreportObject.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace formatcommandstest;
using namespace formatdialogtest;

// The workshop of the caption buttons: what it was asked for, and the
// formula it answers with (none: Cancel), a use of it handed over.
struct SubreportSheetWorkshop {
    // The workshop is installed as a plain function, so what it answers and what it saw are kept
    // in statics. They outlive a single test, and SetUp clears the answer and the count.
    static inline RDFormulaFieldDefinition* answer = nullptr;
    static inline int calls = 0;
    static inline int32_t askedAttribute = 0;
    static inline int32_t askedKind = 0;
    static int run(FormatFormulaRequest& request)
    {
        // Counted and noted before the answer is looked at, so a cancelled request is seen as
        // well.
        ++calls;
        askedAttribute = request.attributeId;
        askedKind = request.valueKind;
        if (!answer)
            return 0;
        // The use passed on belongs to the caller. The test keeps its own use of the formula and
        // must release that itself.
        answer->addUse();
        request.formula = answer;
        return 1;
    }
};

// The On Demand box by its control id. It is a toggle, so sending this step twice leaves the box
// as it was.
const std::string subreportSheetTickOnDemand = "click 17257\n";

// The fixture places one subreport and swaps in the test workshop. Most tests feed scripted clicks
// and keys to a sheet, take the command it makes and run that through the document's history,
// checking the subreport after execute, undo and redo. The sheet only shows the edits; they reach
// the subreport through the command or, in one test, through a direct apply.
class VSubreportPropertySheetTest : public FormatCommandsTest {
protected:
    void SetUp() override
    {
        report.definition().changeSectionHeight(report.detail(), 2000, true);
        subreport = placeSubreport(u"Orders", RECT{0, 0, 2880, 720});
        // The runner in force before is kept so that TearDown can put it back. Otherwise later
        // tests would go on calling this one.
        previousWorkshop = SetFormulaWorkshopRunner(&SubreportSheetWorkshop::run);
        SubreportSheetWorkshop::answer = nullptr;
        SubreportSheetWorkshop::calls = 0;
    }
    void TearDown() override
    {
        SetFormulaWorkshopRunner(previousWorkshop);
        FormatCommandsTest::TearDown();
    }
    // Builds a child document with its own definition and an object that refers to it by number.
    // Manual 1 leaves it marked as not re-imported, the state that the re-import tests start from.
    RDSubreportObject* placeSubreport(const char16_t* name, const RECT& bounds)
    {
        auto* child = new RDReportDocument(document, 0);
        child->setReportDefinition(new RDReportDefinition(child));
        child->setSubreportName(name);
        child->getReimportInfo().setManual(1);
        auto* made = new RDSubreportObject(report.detail(), child->getNumber(), newFont(report.detail()));
        report.detail()->addObject(made);
        made->setBounds(bounds);
        return made;
    }
    // Looked up through the object each time, so the checks see the document that the subreport
    // really refers to.
    RDReportDocument* child() const { return subreport->getSubreportDocument(); }
    // Runs the sheet on the Subreport page and, after OK, executes its
    // command; whether there was one.
    bool runSheet(const std::string& steps)
    {
        VSubreportPropertySheet sheet(nullptr, subreport, VSubreportPropertySheet::SubreportStartPage);
        // ASSERT macros need a function that returns nothing, so this helper can only use EXPECT
        // and carries on after a failure.
        EXPECT_EQ(RunFormatDialog(sheet, steps), IDOK);
        // A null command means that the sheet found no change, which is a valid result here and
        // not an error.
        CSCommand* command = sheet.createFormatCommand(document, nullptr);
        if (!command)
            return false;
        EXPECT_EQ(document->executeCommand(command), 0u);
        return true;
    }
    // A missing colour or font is reported as a failure here, so a false answer alone is not taken
    // as proof that there is no underline.
    static bool underlined(const RDFontColourInterface* fontColour)
    {
        CSFontDescription font;
        EXPECT_TRUE(fontColour && fontColour->getFont() && fontColour->getFont()->getFontDescription(font));
        return (font.effects & CSFontDescription::EffectUnderline) != 0;
    }

    FormatDialogResources resources;
    FormatDialogLocale locale{"en_US.UTF-8"};
    RDSubreportObject* subreport = nullptr;
    FormulaWorkshopRunner previousWorkshop = nullptr;
};

TEST_F(VSubreportPropertySheetTest, OneSubreportHasCommonBorderFontAndSubreportPages)
{
    VSubreportPropertySheet sheet(nullptr, subreport, VSubreportPropertySheet::SubreportStartPage);
    // prepare is enough to build the pages and the sample, so this test needs no input script.
    ASSERT_TRUE(sheet.prepare(false));
    EXPECT_EQ(sheet.pageCaptions(), (std::vector<CString>{u"Common", u"Border", u"Font", u"Subreport"}));
    EXPECT_EQ(sheet.m_startPageId, VSubreportFormatPage::TemplateId);
    EXPECT_EQ(sheet.getSample()->getKind(), ReportObjectSample::SubreportKind);
    EXPECT_EQ(sheet.getSample()->getText(), CString(u"Subreport"));
}

TEST_F(VSubreportPropertySheetTest, TickingOnDemandMakesTheSampleBlueUnderlinedWithoutBorderAndTellsTheFontPage)
{
    VSubreportPropertySheet sheet(nullptr, subreport, VSubreportPropertySheet::SubreportStartPage);
    ASSERT_EQ(RunFormatDialog(sheet, subreportSheetTickOnDemand + "click 1\n"), IDOK);
    // The sample still belongs to the sheet after the dialog has closed, so its last look can be
    // read here.
    const ReportObjectSample* sample = sheet.getSample();
    const RDAdornmentType* border = sample->getBorderFormat();
    for (int32_t style : {border->getLeftLineStyle(), border->getRightLineStyle(), border->getTopLineStyle(),
             border->getBottomLineStyle()})
        EXPECT_EQ(style, RDAdornmentTypeInstance::NoLine);
    EXPECT_EQ(sample->getFontColour()->getColour(), 0xFF0000u);
    EXPECT_TRUE(underlined(sample->getFontColour()));
    // The steps never open the Font page, yet it must hold the new look too. Its values feed the
    // command, and a sample that changed alone would not reach the subreport's font.
    const TextFontValues& font = sheet.getFontPage().values();
    EXPECT_EQ(font.colour, 0xFF0000u);
    EXPECT_TRUE(font.description.has(CSFontDescription::Underline));
    EXPECT_NE(font.description.effects & CSFontDescription::EffectUnderline, 0u);
    // The page counts as touched although the user did nothing on it.
    EXPECT_TRUE(sheet.getFontPage().isTouched());

    CSCommand* command = sheet.createFormatCommand(document, nullptr);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(document->executeCommand(command), 0u);
    EXPECT_EQ(undoName(), u"Format Object");
    // The first round checks the execute and the second the redo. The closing redo brings back the
    // state that the next round expects.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(subreport->isOnDemand());
        EXPECT_EQ(subreport->getCaptionFontColour()->getColour(), 0xFF0000u);
        EXPECT_TRUE(underlined(subreport->getCaptionFontColour()));
        ASSERT_EQ(document->undoCommand(), 0u);
        EXPECT_FALSE(subreport->isOnDemand());
        // One undo must take back the font's colour and underline along with the on-demand option,
        // since all of them travel in the same command.
        EXPECT_EQ(subreport->getCaptionFontColour()->getColour(), 0u);
        EXPECT_FALSE(underlined(subreport->getCaptionFontColour()));
        ASSERT_EQ(document->redoCommand(), 0u);
    }
}

TEST_F(VSubreportPropertySheetTest, TickingOnDemandTwiceGivesTheInPlaceLookBack)
{
    VSubreportPropertySheet sheet(nullptr, subreport, VSubreportPropertySheet::SubreportStartPage);
    // The second tick clears the box again, so the sheet has to go through both looks within one
    // run.
    ASSERT_EQ(RunFormatDialog(sheet, subreportSheetTickOnDemand + subreportSheetTickOnDemand + "click 1\n"), IDOK);
    const RDAdornmentType* border = sheet.getSample()->getBorderFormat();
    // The in-place look sets single lines, black and no underline. It is written out in full and
    // not merely left over from before the first tick.
    EXPECT_EQ(border->getLeftLineStyle(), RDAdornmentTypeInstance::SingleLine);
    EXPECT_EQ(border->getBottomLineStyle(), RDAdornmentTypeInstance::SingleLine);
    EXPECT_EQ(sheet.getSample()->getFontColour()->getColour(), 0u);
    EXPECT_FALSE(underlined(sheet.getSample()->getFontColour()));
    EXPECT_FALSE(sheet.getSubreportPage().model().onDemand);
}

// Re-import When Opening is offered only for a subreport imported from a
// file: clicking it elsewhere changes nothing.
TEST_F(VSubreportPropertySheetTest, ReimportIsEnabledOnlyForASubreportImportedFromAFile)
{
    // The click lands on a disabled box, so the sheet finds nothing changed and gives no command.
    EXPECT_FALSE(runSheet("click 17550\nclick 1\n")) << "not imported: the box is disabled";
    EXPECT_EQ(child()->getReimportInfo().getManual(), 1u);

    // Only the source path changes between the two runs. Each run builds a new sheet, so the
    // second one sees it.
    child()->getReimportInfo().setSource(u"/reports/orders.rpt");
    ASSERT_TRUE(runSheet("click 17550\nclick 1\n"));
    EXPECT_EQ(child()->getReimportInfo().getManual(), 0u) << "re-imported when the report opens";
    ASSERT_EQ(document->undoCommand(), 0u);
    // Undo restores the child document's setting, not only values on the subreport object.
    EXPECT_EQ(child()->getReimportInfo().getManual(), 1u);
}

TEST_F(VSubreportPropertySheetTest, ReimportTickedStaysTickedAfterVisitingAnotherPage)
{
    child()->getReimportInfo().setSource(u"/reports/orders.rpt");
    // Subreport is the last page, so the first key goes back to Font and the second returns.
    // Coming back to the page must not fill the box from the unchanged subreport again.
    ASSERT_TRUE(runSheet("click 17550\nkey Control+Shift+Tab\nkey Control+Tab\nclick 1\n"));
    EXPECT_EQ(child()->getReimportInfo().getManual(), 0u);
}

TEST_F(VSubreportPropertySheetTest, TheOnDemandCaptionButtonOpensTheWorkshopOnlyWhenOnDemandAndNotReadOnly)
{
    struct Case {
        bool readOnly;
        bool onDemand;
        int calls;
    };
    // The three cases are the button enabled, then blocked because On Demand is off, then blocked
    // because the subreport is read-only.
    for (const Case& c : {Case{false, true, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "read-only " << c.readOnly << " on demand " << c.onDemand);
        // The cases share one subreport, so the lock is set each time, and it must be in place
        // before the sheet is built.
        subreport->setRepositoryLocked(c.readOnly);
        SubreportSheetWorkshop::calls = 0;
        VSubreportPropertySheet sheet(nullptr, subreport, VSubreportPropertySheet::SubreportStartPage);
        // 16711 is the on-demand caption button. With no answer set the workshop cancels, so the
        // number of calls is what tells whether the button worked.
        const std::string steps = (c.onDemand ? subreportSheetTickOnDemand : std::string()) + "click 16711\nclick 1\n";
        ASSERT_EQ(RunFormatDialog(sheet, steps), IDOK);
        EXPECT_EQ(SubreportSheetWorkshop::calls, c.calls);
        // The request values are only looked at after a call, since nothing sets them otherwise.
        if (c.calls) {
            EXPECT_EQ(SubreportSheetWorkshop::askedAttribute, 70);
            EXPECT_EQ(SubreportSheetWorkshop::askedKind, 23);
        }
    }
}

TEST_F(VSubreportPropertySheetTest, ACaptionFromTheWorkshopAndANewNameGoIntoTheCommand)
{
    RDFormulaFieldDefinition* made = nullptr;
    // The formula is made for attribute 86, the one that the preview tab's caption button asks
    // for, as checked below.
    ASSERT_EQ(CreateConditionFormulaField(report.report.fields, CString(u"\"Orders of the customer\""), 23, 86,
                  nullptr, made),
        0u);
    SubreportSheetWorkshop::answer = made;
    // Presses the tab caption button, which receives the prepared formula, replaces the name,
    // ticks Suppress Blank Subreport and presses OK. All three edits must end up in one command.
    ASSERT_TRUE(runSheet("click 16811\n" + ReplaceEditText(VSubreportFormatPage::NameId, "Order lines")
        + "click 17551\nclick 1\n"));
    EXPECT_EQ(SubreportSheetWorkshop::askedAttribute, 86);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto* caption = dynamic_cast<const RDFormulaFieldDefinition*>(subreport->getPreviewCaptionFormula());
        ASSERT_NE(caption, nullptr);
        // Compared by text, since the subreport need not hold the very formula object that the
        // workshop gave.
        EXPECT_EQ(caption->getFormulaText(), CString(u"\"Orders of the customer\""));
        EXPECT_EQ(child()->getSubreportName(), CString(u"Order lines"));
        EXPECT_TRUE(subreport->suppressesBlankSubreport());
        // One undo has to take back the caption and the option on the object and the name in the
        // child document.
        ASSERT_EQ(document->undoCommand(), 0u);
        EXPECT_EQ(subreport->getPreviewCaptionFormula(), nullptr);
        EXPECT_EQ(child()->getSubreportName(), CString(u"Orders"));
        EXPECT_FALSE(subreport->suppressesBlankSubreport());
        ASSERT_EQ(document->redoCommand(), 0u);
    }
    // Gives up the use that the test has held since it created the formula. It comes after the
    // last redo, when nothing here needs the formula any longer.
    made->releaseUse();
}

TEST_F(VSubreportPropertySheetTest, OkWithoutChangesGivesNoCommand)
{
    // Each start page is tried because showing a page fills its controls, and filling them must
    // not be taken for an edit.
    for (UINT startPage : {VObjectPropertySheet::CommonStartPage, VSubreportPropertySheet::FontStartPage,
             VSubreportPropertySheet::SubreportStartPage}) {
        SCOPED_TRACE(startPage);
        VSubreportPropertySheet sheet(nullptr, subreport, startPage);
        ASSERT_EQ(RunFormatDialog(sheet, "click 1\n"), IDOK);
        EXPECT_EQ(sheet.createFormatCommand(document, nullptr), nullptr);
    }
}

// Applied directly, the sheet gives the subreport the sample's font colour
// unless the subreport is read-only, and answers the command that empties
// the history (the pages' values are the model's, tested on their own).
TEST_F(VSubreportPropertySheetTest, ApplyingDirectlyGivesTheSampleFontColourUnlessReadOnly)
{
    // The read-only round has to come first. It leaves the font black, while the other turns it
    // blue for good, and a read-only round after that would find blue where it expects 0.
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        subreport->setRepositoryLocked(readOnly);
        VSubreportPropertySheet sheet(nullptr, subreport, VSubreportPropertySheet::SubreportStartPage);
        ASSERT_EQ(RunFormatDialog(sheet, subreportSheetTickOnDemand + "click 1\n"), IDOK);
        // The subreport has been written by the time this returns. The command is only looked at
        // and never run, so the test owns it and deletes it.
        std::unique_ptr<CSCommand> clean(sheet.applyToObject(document));
        EXPECT_NE(dynamic_cast<RDCleanUndoStackCommand*>(clean.get()), nullptr);
        EXPECT_EQ(subreport->getCaptionFontColour()->getColour(), readOnly ? 0u : 0xFF0000u);
        EXPECT_EQ(underlined(subreport->getCaptionFontColour()), !readOnly);
    }
}

// The sample's kind and the pages of a selection: "Multiple Objects" and no
// Subreport page whatever else is chosen with the subreports.
TEST_F(VSubreportPropertySheetTest, ASelectionShowsMultipleObjectsAndNoSubreportPage)
{
    // The second subreport starts at 800, below the first, which ends at 720. The field and the
    // text stand to the right from 3000 on, so none of them overlap.
    RDSubreportObject* second = placeSubreport(u"Lines", RECT{0, 800, 2880, 1400});
    RDFieldObject* field = placeField(report.detail(), RECT{3000, 0, 4000, 240},
        report.report.addDatabaseField(u"orders", u"amount", RDFieldDefinition::NumberType));
    RDTextObject* text = placeText(report.detail(), RECT{3000, 400, 4000, 640}, u"Total");
    struct Case {
        std::vector<RDReportObject*> objects;
        int32_t kind;
    };
    // Subreports alone and subreports with a field have kinds of their own, and adding a text
    // object makes the selection mixed. The last two lists hold the same objects in a different
    // order to show that the order does not decide the kind.
    const std::vector<Case> cases = {
        {{subreport, second}, VSubreportPropertySheet::SubreportSelectionKind},
        {{subreport, field}, VSubreportPropertySheet::FieldSelectionKind},
        {{subreport, text, field}, VSubreportPropertySheet::MixedSelectionKind},
        {{subreport, field, text}, VSubreportPropertySheet::MixedSelectionKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A selection's sheet is handed its starting values and does not read them from one
        // object. The first subreport's format, border and caption font serve as those values
        // here.
        const auto* format = dynamic_cast<const RDReportObjectFormat*>(subreport->getObjectFormat());
        const auto* border = dynamic_cast<const RDAdornmentType*>(subreport->getAdornmentType());
        ASSERT_TRUE(format && border);
        const auto* caption = dynamic_cast<const RDFontColour*>(subreport->getCaptionFontColour());
        // The empty font description and the mixed colour stand for a selection that has no common
        // font, and OK must not turn them into a change.
        VSubreportPropertySheet sheet(nullptr, c.objects, VObjectPropertySheet::CanGrowAll, *format, *border,
            CSFontDescription(), TextFontValues::MixedColour, caption, VObjectPropertySheet::CommonStartPage);
        ASSERT_EQ(RunFormatDialog(sheet, "click 1\n"), IDOK);
        EXPECT_EQ(sheet.pageCaptions(), (std::vector<CString>{u"Common", u"Border", u"Font"}));
        EXPECT_EQ(sheet.getSample()->getKind(), c.kind);
        EXPECT_EQ(sheet.getSample()->getText(), CString(u"Multiple Objects"));
        EXPECT_EQ(sheet.createFormatCommand(document, nullptr), nullptr) << "nothing changed";
    }
}

TEST_F(VSubreportPropertySheetTest, TheRegisteredRunnerOpensTheSheetOnItsSubreportPage)
{
    // Registration puts the runners into the shared factory. Without it, the factory has no sheet
    // or format editor to offer for subreports.
    RegisterSubreportSheetEditors();
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    ASSERT_TRUE(factory.hasObjectSheet(ReportObjectSheet::Subreport));
    ASSERT_TRUE(factory.hasFormatEditor(FormatEditorKind::Subreport));
    ObjectSheetRun run;
    run.request = ObjectSheetRequestFor(*subreport);
    // The start page is chosen by its caption and not by a page number.
    run.startPageCaption = u"Subreport";
    // The factory builds the sheet itself, so RunFormatDialog cannot be used. The test installs
    // its own input driver as the event source instead.
    InputDriver driver;
    std::istringstream script("click 17551\nclick 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    CSCommand* command = nullptr;
    const int result = factory.runObjectSheet(*document, run, command);
    // The earlier source is put back before the assertions below, because a failed ASSERT leaves
    // the test at once and the driver is a local that would then be gone.
    SetEventSource(previous);
    ASSERT_EQ(result, IDOK);
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(document->executeCommand(command), 0u);
    EXPECT_TRUE(subreport->suppressesBlankSubreport());
}

// IDReport.formatReportObjects on two subreports: the registered selection
// runner, one command over both objects.
TEST_F(VSubreportPropertySheetTest, TheSelectionRunnerFormatsEverySubreportInOneStep)
{
    RDSubreportObject* second = placeSubreport(u"Lines", RECT{0, 800, 2880, 1400});
    RegisterSubreportSheetEditors();
    auto keepTogether = [](const RDReportObject* object) {
        return dynamic_cast<const RDReportObjectFormat*>(object->getObjectFormat())->getKeepObjectTogether();
    };
    // Ticking flips the box, so the test compares with the value found at the start and does not
    // assume what it is. Both subreports must start alike for one click to change both.
    const uint16_t before = keepTogether(subreport);
    ASSERT_EQ(keepTogether(second), before);
    RDReportObjectList list;
    ASSERT_TRUE(list.add(subreport) && list.add(second));
    FormatEditorRequest request;
    request.editor = FormatEditorKind::Subreport;
    // The request only points to the list, so the list has to live until the run is over.
    request.objects = &list;
    request.canGrowState = VObjectPropertySheet::CanGrowAll;
    // The sheet starts from the first subreport's format, border and font, which stand for the
    // whole selection.
    request.objectFormat = dynamic_cast<const RDReportObjectFormat*>(subreport->getObjectFormat());
    request.border = dynamic_cast<const RDAdornmentType*>(subreport->getAdornmentType());
    request.fontColour = dynamic_cast<const RDFontColour*>(subreport->getCaptionFontColour());
    InputDriver driver;
    // 16873 is the Keep Object Together box, so the script needs no page change before OK.
    std::istringstream script("click 16873\nclick 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    CSCommand* command = nullptr;
    const int32_t result = VDesignerEditorFactory::instance().runFormatEditor(*document, request, command);
    SetEventSource(previous);
    ASSERT_EQ(result, IDOK);
    ASSERT_NE(command, nullptr);
    // One command covers both objects, which is why the single undo below must restore both.
    ASSERT_EQ(document->executeCommand(command), 0u);
    EXPECT_NE(keepTogether(subreport), before);
    EXPECT_NE(keepTogether(second), before);
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_EQ(keepTogether(subreport), before);
    EXPECT_EQ(keepTogether(second), before);
}

} // namespace
