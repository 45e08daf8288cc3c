// The designer's editor factory: each editor goes to the runner registered
// for its kind, the others keep the headless Cancel, the installed
// factory is the automation layer's, and an object's Format Editor opens on
// the page its caption names or tells which pages there are.
#include "designer/format/VDesignerEditorFactory.h"

#include "designer/format/DesignerEditors.h"
#include "designer/format/VFieldFormatSheet.h"
#include "tests/designer/format/FieldSheetTestSupport.h"

namespace {

using namespace fieldsheettest;

class VDesignerEditorFactoryTest : public FieldSheetTest {
protected:
    // InstallDesignerEditors puts one shared factory behind two global hooks. Both are cleared
    // before the base class tears down, so a later test does not start with the designer
    // installed.
    void TearDown() override
    {
        SetDesignerEditorFactory(nullptr);
        SetReportObjectDesignerHost(nullptr);
        FieldSheetTest::TearDown();
    }
};

TEST_F(VDesignerEditorFactoryTest, AnEditorGoesToItsRunnerAndAnUnregisteredOneCancels)
{
    VDesignerEditorFactory factory;
    int asked = 0;
    // The runner notes the caption it was given and answers OK without a command, which shows that
    // the request arrives unchanged and that the runner's answer is passed back as it is.
    factory.registerFormatEditor(FormatEditorKind::Box,
        [&](RDReportDocument&, const FormatEditorRequest& request, CSCommand*& command) {
            asked = request.captionId;
            command = nullptr;
            return int32_t{IDOK};
        });
    FormatEditorRequest request;
    request.editor = FormatEditorKind::Box;
    request.captionId = 17006;
    CSCommand* command = nullptr;
    EXPECT_EQ(factory.runFormatEditor(*document, request, command), IDOK);
    EXPECT_EQ(asked, 17006);
    // No runner was registered for Line, so the same request under this kind must fall back to
    // Cancel instead of reaching Box's runner.
    request.editor = FormatEditorKind::Line;
    EXPECT_EQ(factory.runFormatEditor(*document, request, command), IDCANCEL);
    EXPECT_EQ(command, nullptr);
    // An empty runner puts the headless answer back.
    factory.registerFormatEditor(FormatEditorKind::Box, nullptr);
    request.editor = FormatEditorKind::Box;
    EXPECT_EQ(factory.runFormatEditor(*document, request, command), IDCANCEL);
    int32_t kind = 0;
    CString name;
    // The CSS class dialog was given no runner either and answers with the same Cancel.
    EXPECT_EQ(factory.runCssClassDialog(*document, nullptr, kind, name), IDCANCEL);
}

TEST_F(VDesignerEditorFactoryTest, InstallingMakesTheFactoryTheAutomationLayersAndRegistersTheFieldSheets)
{
    InstallDesignerEditors();
    VDesignerEditorFactory& factory = VDesignerEditorFactory::instance();
    // Compared by address: the automation layer's factory and the report object designer host have
    // to be the one shared instance, not two equal objects.
    EXPECT_EQ(&GetDesignerEditorFactory(), &factory);
    EXPECT_EQ(GetReportObjectDesignerHost(), &factory);
    for (ReportObjectSheet kind :
        {ReportObjectSheet::FieldFormat, ReportObjectSheet::Object, ReportObjectSheet::Picture})
        EXPECT_TRUE(factory.hasObjectSheet(kind)) << static_cast<int>(kind);
    EXPECT_TRUE(factory.hasFormatEditor(FormatEditorKind::FieldFormat));
    EXPECT_TRUE(factory.hasFormatEditor(FormatEditorKind::Object));

    RDFieldObject* field = fieldOf(RDFieldDefinition::CurrencyType, u"Price", 0);
    const ReportObjectSheetRequest request = ObjectSheetRequestFor(*field);
    EXPECT_EQ(request.sheet, ReportObjectSheet::FieldFormat);
    EXPECT_EQ(request.fieldPage, 1);
    // A text object gets the Text sheet where the field above got the field format sheet, so the
    // request depends on the object handed in.
    EXPECT_EQ(ObjectSheetRequestFor(*placeText(report.detail(), RECT{0, 300, 1440, 540}, u"T")).sheet,
        ReportObjectSheet::Text);
}

TEST_F(VDesignerEditorFactoryTest, TheStartPageIsChosenByCaptionOrThePagesAreNamed)
{
    InstallDesignerEditors();
    RDFieldObject* field = fieldOf(RDFieldDefinition::CurrencyType, u"Price", 0);
    ObjectSheetRun run;
    run.request = ObjectSheetRequestFor(*field);
    // The sheet has no page of this caption. The call must then come back on its own with Cancel,
    // for no input script is there to close a sheet, and fill the run with the flag and the
    // captions that could have been asked for.
    run.startPageCaption = CString(u"Shading");
    CSCommand* command = nullptr;
    EXPECT_EQ(VDesignerEditorFactory::instance().runObjectSheet(*document, run, command), IDCANCEL);
    EXPECT_TRUE(run.startPageMissing);
    EXPECT_EQ(captionsOf(run.pageCaptions),
        (std::vector<std::string>{"Common", "Border", "Font", "Currency", "Hyperlink"}));

    // Opened on Border, its Drop Shadow ticked: one command through the host's seam.
    VFieldFormatSheet sheet(nullptr, field, RDFieldDefinition::CurrencyType, 8, VFieldFormatSheetBase::DefaultStartPage);
    // Has to be set before the modal run, as it decides which page is in front when the first
    // click arrives. The script clicks a Border control without changing tabs.
    sheet.setStartPageCaption(CString(u"Border"));
    ASSERT_EQ(runModal(sheet, "click 16802\nclick 1\n"), IDOK);
    EXPECT_FALSE(sheet.isStartPageMissing());
    ASSERT_EQ(document->executeCommand(sheet.buildFieldCommand(document, nullptr)), Status::Ok);
    EXPECT_EQ(borderOf(field).getHasDropShadow(), 1);
}

} // namespace
