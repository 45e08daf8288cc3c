// The designer report interface's insertions and experts as a designer
// drives them: its experts (a double answering OK with given results, or
// Cancel) and then the report the command changed, and one undo that
// restores it.
#include "automation/designer/DesignerReportExperts.h"
#include "automation/designer/DesignerReportInserts.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/automation/CountedSink.h"
#include "commands/groups/RDInsertSummaryCommand.h"
#include "commands/parameters/RDNewPromptVarCommand.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/module/PEApp.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSChartInterface.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/commands/objects/ObjectCommandsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace objectcommandstest;

// Answers each dialog with what the test set, counting what it was asked.
class InsertsExpertsDouble final : public IDesignerReportExperts {
public:
    // Installs the double for its own lifetime: the setter hands back whatever was installed
    // before, and the destructor puts that back. Doubles that overlap must therefore be destroyed
    // in the reverse order of their construction.
    InsertsExpertsDouble() : m_previous(SetDesignerReportExperts(this)) {}
    ~InsertsExpertsDouble() override { SetDesignerReportExperts(m_previous); }
    // A copy would carry the same m_previous and reinstall it a second time when destroyed, so
    // copying is ruled out.
    InsertsExpertsDouble(const InsertsExpertsDouble&) = delete;
    InsertsExpertsDouble& operator=(const InsertsExpertsDouble&) = delete;

    // Unlike most of the dialogs here, this one does not look at answer: a null groupField alone
    // means Cancel. A test turns the sheet from OK to Cancel by clearing that field.
    int runInsertGroupSheet(RDReportDocument&, const CString& title, RDGroupOptions& options, int16_t& repeat,
        int16_t& keep) override
    {
        ++asked;
        sheetTitle = title;
        if (!groupField)
            return IDCANCEL;
        options.setConditionField(groupField);
        // The two outputs get different values, so a caller that swapped repeat and keep would
        // fail the check on getRepeatGroupHeader.
        repeat = 1;
        keep = 0;
        return IDOK;
    }
    int runGroupExpert(HWND, RDReportDocument&, GroupExpertList& groups) override
    {
        ++asked;
        // Counted before editGroups runs, so it holds the number of groups the expert was given,
        // even when the edit erases some of them.
        expertGroupCount = static_cast<int32_t>(groups.size());
        // The edit is applied whatever answer is; with Cancel the caller therefore gets a changed
        // list back and has to discard it.
        if (editGroups)
            editGroups(groups);
        return answer;
    }
    int runSortDialog(HWND, RDReportDocument&, RDSortFieldList& fields) override
    {
        ++asked;
        // Also runs when answer is Cancel, which lets a test show that a cancelled dialog's list
        // is thrown away.
        if (sortField) {
            EXPECT_TRUE(fields.add(new RDSortField(sortField, 1)));
        }
        return answer;
    }
    // Changes every group in two ways, so a test can check that both reach the report in one step.
    // The indent is raised rather than set: a group at 0 ends at 360 and one at 200 ends at 560,
    // so the expected value depends on what the caller passed in.
    int runHierarchicalDialog(RDReportDocument&, std::vector<std::unique_ptr<RDGroupOptions>>& groups,
        std::vector<int32_t>& indents) override
    {
        ++asked;
        expertGroupCount = static_cast<int32_t>(groups.size());
        for (auto& options : groups)
            options->setHierarchicalSorting(1);
        for (int32_t& indent : indents)
            indent += 360;
        return answer;
    }
    // Builds the command but does not run it; that is left to the caller. The command summarises
    // over group number 1, counted from one, which is the report's first group. With a null field
    // the answer can still be OK while the command is null, so a caller has to check both.
    int runInsertSummaryDialog(RDReportDocument& document, RDFieldDefinition* field, CSCommand*& command) override
    {
        ++asked;
        summaryField = field;
        command = answer == IDOK && field
            ? new RDInsertSummaryCommand(&document, 1, field, 0, nullptr, 0, RDSummaryFieldOptions())
            : nullptr;
        return answer;
    }
    // Fills in the answers whatever it returns. The preset field wins over runningField, which
    // serves only the callers that have no field to offer.
    int runRunningTotalEditor(HWND, RDReportDocument&, RDFieldDefinition* preset, RunningTotalAnswers& answers) override
    {
        ++asked;
        presetField = preset;
        answers.name = runningName;
        answers.operation = 0;
        answers.field = preset ? preset : runningField;
        // A function supplies the condition rather than a stored object, so each run of the editor
        // gets a newly made one. No function means a total without a reset condition.
        answers.resetCondition = resetCondition ? resetCondition() : nullptr;
        return answer;
    }
    int runChartExpert(ChartExpertRequest& request) override
    {
        ++asked;
        // Keeps a copy, because the request belongs to the caller and the test looks at it only
        // after the insertion has returned.
        chartRequest = request;
        return answer;
    }
    // The step after a confirmed chart expert: it makes the value grid and names the place for the
    // chart. It reports success for whatever chartGroup holds, so a group number the report lacks
    // has to be caught by the insertion itself. It is not counted in asked.
    uint32_t applyChartExpert(ChartExpertRequest& request, ChartExpertAnswers& answers) override
    {
        answers.grid = new RDGroupValueGridDefinition(request.definition);
        answers.groupNumber = chartGroup;
        answers.inHeader = chartInHeader;
        return 0;
    }
    int runFormulaNameDialog(HWND, RDReportDocument&, FieldNameAnswers& answers) override
    {
        ++asked;
        answers.name = u"Margin";
        answers.syntax = 1;
        return answer;
    }
    // Records the preselected field in summaryField, which runInsertSummaryDialog also writes, so
    // a test that uses both sees the later of the two.
    bool runGroupSortDialog(HWND, RDReportDocument&, RDFieldDefinition* preselected) override
    {
        ++asked;
        summaryField = preselected;
        return answer == IDOK;
    }
    int runSQLExpressionNameDialog(HWND, RDReportDocument&, FieldNameAnswers& answers) override
    {
        ++asked;
        answers.name = u"Upper Name";
        return answer;
    }
    void runSQLExpressionEditor(HWND, RDReportDocument&, RDSQLExpressionFieldDefinition& field) override
    {
        // Only the address is kept, so a test can compare it with the field it then finds in the
        // report. The call is not counted in asked.
        editedExpression = &field;
    }
    // Has three outcomes: a non-zero status with no command, zero with no command for Cancel, and
    // zero with a command for OK. The status is tested first, so a failing dialog makes no command
    // even while answer is still OK.
    uint32_t runParameterDefinitionDialog(HWND, RDReportDocument& document, CSCommand*& command) override
    {
        ++asked;
        command = nullptr;
        if (parameterStatus)
            return parameterStatus;
        if (answer == IDOK) {
            RDPromptVarProperties properties;
            properties.name = u"Year";
            command = new RDNewPromptVarCommand(&document, properties);
        }
        return 0;
    }
    void runSelectExpert(HWND, RDReportDocument&, RDFieldDefinition* preset) override
    {
        ++asked;
        presetField = preset;
    }
    void runReportAlertList(HWND, RDReportDocument&) override { ++asked; }
    bool runCrossTabTopNDialog(HWND, CrossTabDescription& description) override
    {
        ++asked;
        // Sets the direction before the answer is looked at, so a Cancel also leaves a changed
        // description behind. A cross-tab without row groups is left as it is.
        if (!description.rowGroups.empty())
            description.rowGroups[0]->options.setSortDirection(1);
        return answer == IDOK;
    }
    // Answers from wizardAnswer, not from answer, and is not counted in asked; wizardKind shows
    // whether it ran.
    int runReportWizard(HWND, int32_t kind, ReportWizardInfo& info, const CString& title) override
    {
        wizardKind = kind;
        wizardTitle = title;
        wizardDocument = info.document;
        return wizardAnswer;
    }
    uint32_t buildWizardReport(int32_t, ReportWizardInfo&) override
    {
        // buildStatus is a bare status and is wrapped here, while parameterStatus goes back as it
        // stands, so a test that sets the latter has to wrap it itself.
        return buildStatus ? ReportError(buildStatus) : 0;
    }
    int runStyleExpert(HWND, RDReportDocument&, int32_t& style) override
    {
        ++asked;
        style = 3;
        return answer;
    }
    int runReportGallery(RDReportDocument&, int32_t& choice) override
    {
        ++galleries;
        // Where this frame sits: a gallery shown again by a nested call
        // would sit deeper.
        frames.push_back(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
        // Running out of answers means Cancel. This also ends a caller that keeps showing the
        // gallery, so a test lists just the choices it needs: {0, 2} gives two choices and would
        // cancel a third showing.
        if (galleryAnswers.empty())
            return IDCANCEL;
        choice = galleryAnswers.front();
        // Each choice is used up as it is given, so the next showing of the gallery gets the next
        // one.
        galleryAnswers.erase(galleryAnswers.begin());
        return IDOK;
    }

    int answer = IDOK;
    int asked = 0;
    RDFieldDefinition* groupField = nullptr;
    RDFieldDefinition* sortField = nullptr;
    RDFieldDefinition* summaryField = nullptr;
    RDFieldDefinition* presetField = nullptr;
    RDFieldDefinition* runningField = nullptr;
    CString runningName = u"Balance";
    CString sheetTitle;
    std::function<RDRTotalConditionRef*()> resetCondition;
    std::function<void(GroupExpertList&)> editGroups;
    // Starts at -1 because 0 is a real result: a report without groups hands over an empty list.
    int32_t expertGroupCount = -1;
    ChartExpertRequest chartRequest;
    int16_t chartGroup = 0;
    int16_t chartInHeader = 1;
    std::vector<int32_t> galleryAnswers;
    int galleries = 0;
    std::vector<uintptr_t> frames;
    RDSQLExpressionFieldDefinition* editedExpression = nullptr;
    uint32_t parameterStatus = 0;
    int32_t wizardKind = -1;
    CString wizardTitle;
    RDReportDocument* wizardDocument = nullptr;
    int wizardAnswer = IDOK;
    uint32_t buildStatus = 0;

private:
    IDesignerReportExperts* m_previous;
};

// Cancels every file dialog, counting them.
class InsertsCancellingFiles final : public IHostFileDialogSink {
public:
    InsertsCancellingFiles() : m_previous(SetHostFileDialogSink(this)) {}
    ~InsertsCancellingFiles() override { SetHostFileDialogSink(m_previous); }
    InsertsCancellingFiles(const InsertsCancellingFiles&) = delete;
    InsertsCancellingFiles& operator=(const InsertsCancellingFiles&) = delete;
    // Keeps the whole request so that the filter, extension and flags can be checked later, and
    // leaves the path untouched because nothing was chosen.
    bool showFileDialog(const FileDialogRequest& request, std::u16string&) override
    {
        requests.push_back(request);
        return false;
    }
    std::vector<FileDialogRequest> requests;

private:
    IHostFileDialogSink* m_previous;
};

// A formula workshop that gives the formula it opened on a new text.
class InsertsWorkshopHost final : public RDDesignerHostInterface {
public:
    void sectionRemoving(RDSection*) override {}
    // Reports acceptance even when it changed nothing. An empty newText thus stands for a user who
    // closes the workshop without an edit, and the caller has to notice for itself that the text
    // is the same.
    FormulaWorkshopOutcome RunFormulaWorkshop(const FormulaWorkshopRequest& request) override
    {
        ++opened;
        opensOn = request.field;
        // Passes the field's own syntax back, so the text is the only thing that changes.
        if (request.field && !newText.IsEmpty())
            request.field->setFormulaText(newText, request.field->getSyntax());
        return FormulaWorkshopOutcome::Accepted;
    }
    int opened = 0;
    RDFieldDefinitionInterface* opensOn = nullptr;
    CString newText;
};

// Charts need the document's chart bridge; a plain one does.
class InsertsChartBridgeInstalled {
public:
    // The maker is shared by the whole process, so it is saved and restored. This class is the
    // first base of the fixture: bases are constructed in order and destroyed in reverse, so the
    // maker is in place before the bases that follow it are built and stays until they are gone.
    InsertsChartBridgeInstalled()
        : m_previous(DSChartInterface::setMaker(
              [](RDReportDefinition* definition) -> std::unique_ptr<DSChartInterface> {
                  return std::make_unique<DSChartInterface>(definition);
              }))
    {
    }
    ~InsertsChartBridgeInstalled() { DSChartInterface::setMaker(m_previous); }
    InsertsChartBridgeInstalled(const InsertsChartBridgeInstalled&) = delete;
    InsertsChartBridgeInstalled& operator=(const InsertsChartBridgeInstalled&) = delete;

private:
    DSChartInterface::Maker m_previous;
};

// The report face's installation gives the formula workshop's edits their
// command.
class DesignerReportInsertsTest : public InsertsChartBridgeInstalled, public AutomationTestReports,
                                  public ObjectCommandsTest {
protected:
    // Takes a group index counted from zero, while the experts and RDInsertSummaryCommand number
    // groups from one and use 0 for the whole report. Group number 2 in chartGroup is therefore
    // groupSection(1, ...) here.
    RDSection* groupSection(int32_t group, bool header)
    {
        return report.section(RDAreaPairCode::GroupKind, header, group);
    }
    RDSection* detailSection() { return report.detail(); }
    // Gives an empty string when there is nothing to undo. Tests take the name before and after a
    // call to see whether the call left a command on the history.
    std::string undoName()
    {
        CString name;
        return document->getUndoCommandName(name) ? name.ToUtf8() : std::string();
    }
    // Collects the objects that are an Object or derive from it, in the order the section holds
    // them; other objects are skipped, so the size counts one kind only.
    template <typename Object>
    static std::vector<Object*> objectsOf(RDSection* section)
    {
        std::vector<Object*> found;
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            if (auto* object = dynamic_cast<Object*>(section->getObject(i)))
                found.push_back(object);
        }
        return found;
    }
    // Returns null when no running total has that name, which the tests use to tell the field from
    // the object that shows it.
    RDRunningTotalFieldDefinition* runningTotalNamed(const char16_t* name)
    {
        return report.report.fields->findRunningTotalField(name);
    }

    // Built after the base classes and destroyed before them, so the double is installed for the
    // whole test body. GoogleTest makes a new fixture for each test, so the counters and answers
    // start from their defaults each time.
    InsertsExpertsDouble experts;
};

TEST_F(DesignerReportInsertsTest, AChartGoesIntoTheChosenGroupsHeaderAtItsFixedRectangle)
{
    // Group number 2 is the second group, so the chart is expected in the header at index 1 and
    // the first group's header has to stay empty.
    experts.chartGroup = 2;
    experts.chartInHeader = 1;
    ASSERT_EQ(DesignerReportInserts::insertChart(*document, nullptr), S_OK);
    // The expert is asked about a new chart: the request names no object and no existing chart,
    // yet already carries a style.
    EXPECT_EQ(experts.chartRequest.forObject, nullptr);
    EXPECT_EQ(experts.chartRequest.chart, nullptr);
    EXPECT_NE(experts.chartRequest.style, nullptr);
    const std::vector<RDChartObject*> charts = objectsOf<RDChartObject>(groupSection(1, true));
    ASSERT_EQ(charts.size(), 1u);
    const RECT bounds = charts[0]->getBounds();
    EXPECT_EQ(bounds.left, 60);
    EXPECT_EQ(bounds.top, 40);
    // The size does not depend on the report: 7200 by 4320 twips is 5 by 3 inches at 1440 twips to
    // the inch, so the chart spans 60 to 7260 across and 40 to 4360 down.
    EXPECT_EQ(bounds.right - bounds.left, 7200);
    EXPECT_EQ(bounds.bottom - bounds.top, 4320);
    EXPECT_TRUE(objectsOf<RDChartObject>(groupSection(0, true)).empty());
    EXPECT_FALSE(undoName().empty());
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_TRUE(objectsOf<RDChartObject>(groupSection(1, true)).empty());
}

TEST_F(DesignerReportInsertsTest, AChartForTheReportFooterAndACancelledExpert)
{
    // Group number 0 is the whole report, and chartInHeader picks between its header and its
    // footer.
    experts.chartGroup = 0;
    experts.chartInHeader = 0;
    ASSERT_EQ(DesignerReportInserts::insertChart(*document, nullptr), S_OK);
    EXPECT_EQ(objectsOf<RDChartObject>(reportFooter()).size(), 1u);

    experts.answer = IDCANCEL;
    // Taken after the first chart was inserted, so it is that chart's own undo name. Both the
    // cancelled and the failing insertion must leave it on top.
    const std::string before = undoName();
    ASSERT_EQ(DesignerReportInserts::insertChart(*document, nullptr), S_OK);
    EXPECT_EQ(objectsOf<RDChartObject>(reportFooter()).size(), 1u);
    EXPECT_EQ(undoName(), before);

    // An expert that names a group the report lacks places nothing.
    experts.answer = IDOK;
    // The report has two groups, so 3 is the first number past the end. The expert still answers
    // OK, which leaves the refusal to the insertion.
    experts.chartGroup = 3;
    EXPECT_EQ(DesignerReportInserts::insertChart(*document, nullptr), static_cast<HRESULT>(0x80043B04u));
    EXPECT_EQ(objectsOf<RDChartObject>(reportFooter()).size(), 1u);
    EXPECT_EQ(undoName(), before);
}

TEST_F(DesignerReportInsertsTest, ARunningTotalBesideItsFieldFollowsTheFieldsWidth)
{
    // The width a new total gets, asked of the document because it depends on the default field
    // size; the cases below are built around it.
    const int32_t width = document->getDefaultFieldObjectSize(6, false, 8).cx;
    struct Case {
        const char* what;
        const char16_t* total;
        int32_t fieldWidth;
        bool indented;
    };
    // The limit is a field 240 twips wider than the total. Take a total of 1500: a field from 1000
    // to 2740 puts the total at 1240, and it ends at 2740, level with the field. One twip more, a
    // field ending at 2741, moves the total to 2741, the field's right edge.
    const Case cases[] = {
        {"a field as wide as the total", u"Even", width, true},
        {"a field 240 twips wider", u"Wider", width + 240, true},
        {"a field one twip wider than that", u"Past", width + 241, false},
        {"a field twice as wide", u"Twice", 2 * width, false},
    };
    // Each case has a row of its own, 200 high with a gap of 100, because the clicked fields of
    // earlier cases stay in the section.
    int32_t top = 0;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        const RECT place{1000, top, 1000 + entry.fieldWidth, top + 200};
        top += 300;
        RDFieldObject* clicked = field(detailSection(), place, entry.total);
        // A new name for each case: undo removes only the object, so the running totals of earlier
        // cases are still in the report.
        experts.runningName = entry.total;
        const int32_t objectsBefore = detailSection()->getObjectCount();
        ASSERT_EQ(DesignerReportInserts::insertRunningTotal(*document, clicked), S_OK);
        EXPECT_EQ(experts.presetField, clicked->getFieldDefinition());
        ASSERT_EQ(detailSection()->getObjectCount(), objectsBefore + 1);
        // A new object goes to the end of the section, so the count taken before the call is its
        // index.
        RDReportObject* made = detailSection()->getObject(objectsBefore);
        const RECT bounds = made->getBounds();
        EXPECT_EQ(bounds.left, entry.indented ? place.left + 240 : place.right);
        EXPECT_EQ(bounds.right - bounds.left, width);
        // The total goes to the top of the section, not to the row of the clicked field. From the
        // second case on, the field sits at 300 or lower, which tells the two apart.
        EXPECT_EQ(bounds.top, 0);
        // Undo takes the object away and keeps the running total.
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(detailSection()->getObjectCount(), objectsBefore);
        EXPECT_NE(runningTotalNamed(entry.total), nullptr);
    }
}

TEST_F(DesignerReportInsertsTest, ARunningTotalResetOnAGroupGoesIntoThatGroupsFooter)
{
    RDGroupAreaPair* second = report.definition().getGroupAreaPair(1);
    // The captured pair is the group at index 1. The total is expected in that group's footer,
    // although the clicked field is in the detail section.
    experts.resetCondition = [second] {
        auto* condition = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfGroup, nullptr, second, nullptr);
        condition->activate();
        return condition;
    };
    RDFieldObject* clicked = field(detailSection(), RECT{3000, 100, 5000, 300}, u"Amount");
    ASSERT_EQ(DesignerReportInserts::insertRunningTotal(*document, clicked), S_OK);
    const std::vector<RDFieldObject*> placed = objectsOf<RDFieldObject>(groupSection(1, false));
    ASSERT_EQ(placed.size(), 1u);
    // The total lines up with the right edge of the clicked field. Its left edge depends on the
    // default width, so only the right one is checked.
    EXPECT_EQ(placed[0]->getBounds().right, 5000);
    EXPECT_EQ(placed[0]->getFieldDefinition(), runningTotalNamed(u"Balance"));
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_TRUE(objectsOf<RDFieldObject>(groupSection(1, false)).empty());
    // As with a total beside its field, undo takes back the placing and not the definition.
    EXPECT_NE(runningTotalNamed(u"Balance"), nullptr);
}

TEST_F(DesignerReportInsertsTest, ARunningTotalWithoutAFieldOrWithTheEditorCancelledChangesNothing)
{
    // Without a clicked field the call succeeds before any dialog is shown, hence the count of 0.
    ASSERT_EQ(DesignerReportInserts::insertRunningTotal(*document, nullptr), S_OK);
    EXPECT_EQ(experts.asked, 0);
    experts.answer = IDCANCEL;
    RDFieldObject* clicked = field(detailSection(), RECT{0, 0, 1000, 200}, u"Amount");
    ASSERT_EQ(DesignerReportInserts::insertRunningTotal(*document, clicked), S_OK);
    EXPECT_EQ(experts.asked, 1);
    EXPECT_EQ(runningTotalNamed(u"Balance"), nullptr);
    // The one object is the clicked field itself.
    EXPECT_EQ(detailSection()->getObjectCount(), 1);
}

} // namespace

namespace {

TEST_F(DesignerReportInsertsTest, TheReportExpertsGalleryCancelledOrBlankWritesCancelled)
{
    struct Case {
        const char* what;
        std::vector<int32_t> choices;
    };
    const Case cases[] = {
        {"the gallery cancelled", {}},
        {"a blank report", {2}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        experts.galleryAnswers = entry.choices;
        // The cases share one fixture, so the count has to start again for each.
        experts.galleries = 0;
        VARIANT designers;
        VariantInit(&designers);
        // Starts at a value that is neither outcome, so the check proves that the call wrote it.
        // The call writes 1 for a cancel, not VARIANT_TRUE, which is -1.
        VARIANT_BOOL cancelled = -5;
        ASSERT_EQ(DesignerReportInserts::reportExpert(*document, nullptr, nullptr, designers, &cancelled), S_OK);
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ(experts.galleries, 1);
        EXPECT_NE(report.definition().getDetailArea(), nullptr);
    }
}

TEST_F(DesignerReportInsertsTest, CancelledFileDialogsShowTheGalleryAgainWithoutGoingDeeper)
{
    InsertsCancellingFiles files;
    // Choice 0 opens a file dialog, which the sink cancels, and the gallery comes back. Ten of
    // these and the final choice 2 make 10 file requests and 11 galleries.
    experts.galleryAnswers = std::vector<int32_t>(10, 0);
    experts.galleryAnswers.push_back(2);
    VARIANT designers;
    VariantInit(&designers);
    VARIANT_BOOL cancelled = 0;
    ASSERT_EQ(DesignerReportInserts::reportExpert(*document, nullptr, nullptr, designers, &cancelled), S_OK);
    EXPECT_EQ(cancelled, 1);
    ASSERT_EQ(files.requests.size(), 10u);
    EXPECT_EQ(files.requests[0].filter, u"Lumora Reports (*.rpt)|*.rpt|MS Data Report (*.dsr)|*.dsr||");
    EXPECT_EQ(files.requests[0].defaultExtension, u"rpt");
    EXPECT_EQ(files.requests[0].flags, 0x1004u);
    ASSERT_EQ(experts.frames.size(), 11u);
    // If each return to the gallery were a nested call, the addresses would move along the stack.
    // Equal ones show that the gallery is shown from a loop, however often files are cancelled.
    for (uintptr_t frame : experts.frames)
        EXPECT_EQ(frame, experts.frames.front());
}

TEST_F(DesignerReportInsertsTest, AnUnreadableExistingReportLeavesAnEmptyReportAfterTheMessage)
{
    // Confirms the dialog with a path that cannot be opened, so control goes past the choice of a
    // file and into the failed opening.
    class ChoosingFiles final : public IHostFileDialogSink {
    public:
        ChoosingFiles() : m_previous(SetHostFileDialogSink(this)) {}
        ~ChoosingFiles() override { SetHostFileDialogSink(m_previous); }
        ChoosingFiles(const ChoosingFiles&) = delete;
        ChoosingFiles& operator=(const ChoosingFiles&) = delete;
        bool showFileDialog(const FileDialogRequest&, std::u16string& chosen) override
        {
            chosen = u"/nonexistent/folder/Missing.RPT";
            return true;
        }

    private:
        IHostFileDialogSink* m_previous;
    } files;
    // The sink is shared between tests, so earlier messages have to go before the count of one
    // below means anything.
    GetHeadlessMessageSink().clear();
    experts.galleryAnswers = {0};
    VARIANT designers;
    VariantInit(&designers);
    VARIANT_BOOL cancelled = 0;
    ASSERT_EQ(DesignerReportInserts::reportExpert(*document, nullptr, nullptr, designers, &cancelled), S_OK);
    // A file that fails to open is not an error to the caller: the call returns S_OK, the user
    // gets a message and the result counts as cancelled.
    EXPECT_EQ(cancelled, 1);
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"Error In Report Expert");
    ASSERT_NE(document->getReportDefinition(), nullptr);
    EXPECT_NE(document->getReportDefinition()->getDetailArea(), nullptr);
}

TEST_F(DesignerReportInsertsTest, InsertGroupAddsAnInnermostGroupThatUndoTakesBack)
{
    experts.groupField = report.report.addFormula(u"Country", u"'x'");
    const int32_t groups = report.definition().getNGroups();
    ASSERT_EQ(DesignerReportInserts::insertGroup(*document), S_OK);
    ASSERT_EQ(report.definition().getNGroups(), groups + 1);
    // Groups run from the outermost at index 0 inwards, so the old count is the index of the new
    // innermost group: with two groups before, the new one is at 2.
    RDGroupAreaPair* added = report.definition().getGroupAreaPair(groups);
    EXPECT_EQ(added->getGroupOptions().getConditionField(), experts.groupField);
    EXPECT_EQ(added->getRepeatGroupHeader(), 1);
    EXPECT_EQ(experts.sheetTitle, u"Insert Group");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.definition().getNGroups(), groups);

    // A null field makes the sheet answer Cancel, and the group count stays what the undo
    // restored.
    experts.groupField = nullptr;
    ASSERT_EQ(DesignerReportInserts::insertGroup(*document), S_OK);
    EXPECT_EQ(report.definition().getNGroups(), groups);
}

TEST_F(DesignerReportInsertsTest, TheGroupExpertRunsACommandOnlyForAChangedList)
{
    const std::string before = undoName();
    // The expert answers OK here but edits nothing, so the unchanged undo name shows that the
    // lists are compared and not just the answer.
    ASSERT_EQ(DesignerReportInserts::changeGroups(*document, nullptr), S_OK);
    EXPECT_EQ(experts.expertGroupCount, 2);
    EXPECT_EQ(undoName(), before) << "confirmed without changes";

    experts.editGroups = [](GroupExpertList& groups) { groups.erase(groups.begin()); };
    // Fetched before the change, because erasing the first group moves this one from index 1 to
    // index 0.
    RDGroupAreaPair* kept = report.definition().getGroupAreaPair(1);
    ASSERT_EQ(DesignerReportInserts::changeGroups(*document, nullptr), S_OK);
    ASSERT_EQ(report.definition().getNGroups(), 1);
    EXPECT_EQ(report.definition().getGroupAreaPair(0)->getGroupOptions().getConditionField(),
        kept->getGroupOptions().getConditionField());
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.definition().getNGroups(), 2);

    // Changes one option and leaves the number and order of the groups alone; that too has to
    // count as a changed list.
    experts.editGroups = [](GroupExpertList& groups) { groups[0].keepGroupTogether = 1; };
    ASSERT_EQ(DesignerReportInserts::changeGroups(*document, nullptr), S_OK);
    EXPECT_EQ(report.definition().getGroupAreaPair(0)->getKeepGroupTogether(), 1);
}

TEST_F(DesignerReportInsertsTest, DeletingAGroupBySectionAndUndoingIt)
{
    RDSection* footer = groupSection(0, false);
    // Kept as text, taken before the deletion: the second group moves to index 0 when the first
    // one goes, and its field name is how it is recognised there.
    const CString field = report.definition().getGroupAreaPair(1)->getGroupOptions().getConditionField()
                              ->getFormulaName();
    ASSERT_EQ(DesignerReportInserts::deleteGroupByGroupSection(*document, footer), S_OK);
    ASSERT_EQ(report.definition().getNGroups(), 1);
    EXPECT_EQ(report.definition().getGroupAreaPair(0)->getGroupOptions().getConditionField()->getFormulaName(), field);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.definition().getNGroups(), 2);
    // The detail section belongs to no group, so the call refuses it and does not guess which
    // group was meant.
    EXPECT_EQ(DesignerReportInserts::deleteGroupByGroupSection(*document, detailSection()), E_INVALIDARG);
}

TEST_F(DesignerReportInsertsTest, TheSortDialogsFieldsReplaceTheRecordSortFields)
{
    experts.sortField = report.report.addDatabaseField(u"orders", u"order_date", RDFieldDefinition::DateType);
    ASSERT_EQ(DesignerReportInserts::editReportRecordSortOrder(*document, nullptr), S_OK);
    ASSERT_EQ(report.definition().getNRecordSortFields(), 1);
    EXPECT_EQ(report.definition().getRecordSortField(0)->getField(), experts.sortField);
    EXPECT_EQ(report.definition().getRecordSortField(0)->getDirection(), 1);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.definition().getNRecordSortFields(), 0);
    // sortField is still set, so the double adds a field to the list before it answers Cancel. The
    // count staying at 0 shows that the list is not applied.
    experts.answer = IDCANCEL;
    ASSERT_EQ(DesignerReportInserts::editReportRecordSortOrder(*document, nullptr), S_OK);
    EXPECT_EQ(report.definition().getNRecordSortFields(), 0);
}

TEST_F(DesignerReportInsertsTest, HierarchicalOptionsChangeEveryGroupAsOneStep)
{
    // The indents are recorded first because the dialog adds to them; both the change and the undo
    // are measured against these values.
    std::vector<int32_t> before;
    for (int32_t i = 0; i < 2; ++i)
        before.push_back(report.definition().getGroupAreaPair(i)->getGroupIndent());
    ASSERT_EQ(DesignerReportInserts::changeReportHierarchicalOptions(*document), S_OK);
    EXPECT_EQ(experts.expertGroupCount, 2);
    EXPECT_EQ(undoName(), "Change Hierarchical Options");
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(report.definition().getGroupAreaPair(i)->getGroupOptions().getHierarchicalSorting(), 1);
        EXPECT_EQ(report.definition().getGroupAreaPair(i)->getGroupIndent(), before[static_cast<size_t>(i)] + 360)
            << "the indent the dialog left";
    }
    // One undo has to restore the sorting and the indent of both groups, which it could not do if
    // each change were a command of its own.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(report.definition().getGroupAreaPair(i)->getGroupOptions().getHierarchicalSorting(), 0);
        EXPECT_EQ(report.definition().getGroupAreaPair(i)->getGroupIndent(), before[static_cast<size_t>(i)]);
    }
}

TEST_F(DesignerReportInsertsTest, SummariesInGroupsAreCountedAndTheGrandTotalIsNot)
{
    RDFieldObject* amount = field(detailSection(), RECT{0, 0, 1000, 200}, u"Amount");
    // Starts at -1 so that the 0 expected next must have been written by the call.
    int32_t count = -1;
    ASSERT_EQ(DesignerReportInserts::getNSummaryFieldsInGroup(*document, &count), S_OK);
    EXPECT_EQ(count, 0);
    // The dialog's command sums over group 1; then a grand total.
    ASSERT_EQ(DesignerReportInserts::insertSummary(*document, amount), S_OK);
    EXPECT_EQ(experts.summaryField, amount->getFieldDefinition());
    ASSERT_EQ(DesignerReportInserts::getNSummaryFieldsInGroup(*document, &count), S_OK);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    ASSERT_EQ(DesignerReportInserts::getNSummaryFieldsInGroup(*document, &count), S_OK);
    EXPECT_EQ(count, 0);
    // The same summary with group number 0, the whole report. It is a summary field too, but in no
    // group, so the count stays at 0.
    ASSERT_EQ(document->executeCommand(new RDInsertSummaryCommand(document, 0, static_cast<RDFieldDefinition*>(
        amount->getFieldDefinition()), 0, nullptr, 0, RDSummaryFieldOptions())), Status::Ok);
    ASSERT_EQ(DesignerReportInserts::getNSummaryFieldsInGroup(*document, &count), S_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(DesignerReportInsertsTest, AChangedSelectionFormulaIsOneUndoableEdit)
{
    InsertsWorkshopHost host;
    host.newText = u"1 > 0";
    document->setDesignerHost(&host);
    // The last argument picks the formula: false opens the record selection and true the group
    // selection.
    ASSERT_EQ(DesignerReportInserts::editSelectionFormula(*document, nullptr, false), S_OK);
    RDFieldDefinitionInterface* selection
        = report.definition().getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    EXPECT_EQ(host.opensOn, selection);
    EXPECT_EQ(selection->getFormulaText(), u"1 > 0");
    EXPECT_EQ(undoName(), "Edit Formula");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(selection->getFormulaText(), u"");

    // The group selection closed without a change leaves no entry.
    host.newText = CString();
    const std::string before = undoName();
    ASSERT_EQ(DesignerReportInserts::editSelectionFormula(*document, nullptr, true), S_OK);
    EXPECT_EQ(host.opensOn, report.definition().getSelectionFormula(RDFieldDefinitionInterface::GroupSelection));
    EXPECT_EQ(undoName(), before);
    // The host is local to this test while the document belongs to the fixture, so the document
    // must let go of it before it is destroyed.
    document->setDesignerHost(nullptr);
}

TEST_F(DesignerReportInsertsTest, ANewFormulaIsMadeAtOnceAndOpenedInTheWorkshop)
{
    InsertsWorkshopHost host;
    host.newText = u"1 + 1";
    document->setDesignerHost(&host);
    // Drops the notices from setting up the report, so the last hint checked below comes from
    // newFormula.
    report.view.heard.clear();
    ASSERT_EQ(DesignerReportInserts::newFormula(*document, nullptr), S_OK);
    RDFormulaFieldDefinition* made = report.report.fields->findFormulaField(u"Margin");
    ASSERT_NE(made, nullptr);
    // The workshop was opened on the very field found in the report, so the formula existed before
    // its text was edited.
    EXPECT_EQ(host.opensOn, made);
    EXPECT_EQ(made->getSyntax(), 1u);
    EXPECT_EQ(report.view.hints().back(), 1010);
    document->setDesignerHost(nullptr);
}

TEST_F(DesignerReportInsertsTest, TheStyleExpertsStyleIsAppliedOnceTheHistoryIsGiven)
{
    experts.groupField = report.report.addFormula(u"Country", u"'x'");
    ASSERT_EQ(DesignerReportInserts::insertGroup(*document), S_OK);
    // Needed for the last check: an empty history at the end proves something only if there was an
    // entry to lose.
    ASSERT_FALSE(undoName().empty());
    // A label report keeps its layout under a new style, so only the
    // command's own effects show.
    report.definition().setReportKind(1);
    // The headless confirmation answers Yes, its default button.
    ASSERT_EQ(DesignerReportInserts::styleExpert(*document, nullptr), S_OK);
    EXPECT_EQ(report.definition().getReportStyle(), 3);
    EXPECT_TRUE(undoName().empty()) << "the style cannot be undone";
}

// With no designer installed every dialog answers Cancel: nothing changes.
TEST(DesignerReportInsertsHeadlessTest, EveryDialogCancelsAndTheReportStaysAsItWas)
{
    // Declared before the report so that the chart bridge is there when the document is made and
    // goes only after it. This is a plain TEST without the fixture, so no double is installed.
    InsertsChartBridgeInstalled bridge;
    EditedReport edited;
    RDReportDocument& document = *edited.report.document;
    const reporttest::Bytes before = edited.records();
    // The calls are only listed here and run in the loop, one after another on the same document.
    // The lambdas hold references, so they must not outlive this scope.
    const std::vector<std::pair<const char*, std::function<HRESULT()>>> members = {
        {"insertGroup", [&] { return DesignerReportInserts::insertGroup(document); }},
        {"insertSummary", [&] { return DesignerReportInserts::insertSummary(document, nullptr); }},
        {"insertChart", [&] { return DesignerReportInserts::insertChart(document, nullptr); }},
        {"editReportRecordSortOrder",
            [&] { return DesignerReportInserts::editReportRecordSortOrder(document, nullptr); }},
        {"editGroupSortOrder", [&] { return DesignerReportInserts::editGroupSortOrder(document, nullptr, nullptr); }},
        {"changeGroups", [&] { return DesignerReportInserts::changeGroups(document, nullptr); }},
        {"newFormula", [&] { return DesignerReportInserts::newFormula(document, nullptr); }},
        {"newParameterField", [&] { return DesignerReportInserts::newParameterField(document, nullptr); }},
        {"newRunningTotalField", [&] { return DesignerReportInserts::newRunningTotalField(document, nullptr); }},
        {"newSQLExpressionField", [&] { return DesignerReportInserts::newSQLExpressionField(document, nullptr); }},
        {"changeReportHierarchicalOptions",
            [&] { return DesignerReportInserts::changeReportHierarchicalOptions(document); }},
        {"styleExpert", [&] { return DesignerReportInserts::styleExpert(document, nullptr); }},
        {"selectExpert", [&] { return DesignerReportInserts::selectExpert(document, nullptr, nullptr); }},
        {"setReportAlerts", [&] { return DesignerReportInserts::setReportAlerts(document, nullptr); }},
    };
    for (const auto& [name, member] : members) {
        EXPECT_EQ(member(), S_OK) << name;
        // Compared after each call and not once at the end, so a failure names the member that
        // changed the report.
        EXPECT_EQ(edited.records(), before) << name;
    }
}

} // namespace

namespace {

TEST_F(DesignerReportInsertsTest, TheGroupSortDialogPreselectsASummaryAndTellsTheHosts)
{
    RDFieldObject* amount = field(detailSection(), RECT{0, 0, 1000, 200}, u"Amount");
    // Group number 1 puts the sum in the first group's footer, which is index 0 below.
    ASSERT_EQ(document->executeCommand(new RDInsertSummaryCommand(document, 1,
                  static_cast<RDFieldDefinition*>(amount->getFieldDefinition()), 0, nullptr, 0,
                  RDSummaryFieldOptions())),
        Status::Ok);
    const std::vector<RDFieldObject*> sums = objectsOf<RDFieldObject>(groupSection(0, false));
    ASSERT_EQ(sums.size(), 1u);
    // The insertion above changed the document, so the flag and the notices are cleared to show
    // only what the next call does.
    document->SetModifiedFlag(FALSE);
    report.view.heard.clear();
    ASSERT_EQ(DesignerReportInserts::editGroupSortOrder(*document, nullptr, sums[0]), S_OK);
    EXPECT_EQ(experts.summaryField, sums[0]->getFieldDefinition());
    // The double only answers OK and changes nothing, so the modified flag and the hint come from
    // editGroupSortOrder itself.
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(report.view.hints().back(), 1022);

    // A field object that shows no summary preselects nothing; a cancel
    // tells nobody.
    experts.answer = IDCANCEL;
    document->SetModifiedFlag(FALSE);
    report.view.heard.clear();
    ASSERT_EQ(DesignerReportInserts::editGroupSortOrder(*document, nullptr, amount), S_OK);
    // The first call left a field here, so null shows that the dialog was asked again and given
    // nothing to preselect.
    EXPECT_EQ(experts.summaryField, nullptr);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(report.view.heard.empty());
}

TEST_F(DesignerReportInsertsTest, ANewRunningTotalFieldIsUndoable)
{
    experts.runningField = report.report.addDatabaseField(u"orders", u"freight", RDFieldDefinition::NumberType);
    ASSERT_EQ(DesignerReportInserts::newRunningTotalField(*document, nullptr), S_OK);
    // No field is offered in advance, so the double falls back to runningField for the field to be
    // summed.
    EXPECT_EQ(experts.presetField, nullptr);
    RDRunningTotalFieldDefinition* made = runningTotalNamed(u"Balance");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getSummarizedField(), experts.runningField);
    EXPECT_EQ(undoName(), "New Running Total");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Here undo removes the running total itself; after insertRunningTotal it removes only the
    // object and the definition stays.
    EXPECT_EQ(runningTotalNamed(u"Balance"), nullptr);
}

TEST_F(DesignerReportInsertsTest, TheParameterDialogsCommandMakesTheParameterAndItsStatusIsAnError)
{
    ASSERT_EQ(DesignerReportInserts::newParameterField(*document, nullptr), S_OK);
    ASSERT_NE(report.report.fields->findPromptingVarFieldByName(u"Year"), nullptr);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.report.fields->findPromptingVarFieldByName(u"Year"), nullptr);

    // answer is still OK, so the status alone keeps the double from making a command. The status
    // has to come back to the caller as the failed result.
    experts.parameterStatus = ReportError(Status::NotSupported);
    const HRESULT failed = DesignerReportInserts::newParameterField(*document, nullptr);
    EXPECT_EQ(failed, static_cast<HRESULT>(0x80040200u + Status::NotSupported));
    EXPECT_EQ(report.report.fields->findPromptingVarFieldByName(u"Year"), nullptr);
}

TEST_F(DesignerReportInsertsTest, ANewSQLExpressionIsMadeAtOnceAndOpenedInItsEditor)
{
    ASSERT_EQ(DesignerReportInserts::newSQLExpressionField(*document, nullptr), S_OK);
    RDSQLExpressionFieldDefinition* made = report.report.fields->findSQLExpressionField(u"Upper Name");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(experts.editedExpression, made);
}

TEST_F(DesignerReportInsertsTest, TheSelectExpertAndTheAlertListChangeTheReportThemselves)
{
    RDFieldObject* amount = field(detailSection(), RECT{0, 0, 1000, 200}, u"Amount");
    const reporttest::Bytes before = report.records();
    ASSERT_EQ(DesignerReportInserts::selectExpert(*document, nullptr, amount), S_OK);
    EXPECT_EQ(experts.presetField, amount->getFieldDefinition());
    ASSERT_EQ(DesignerReportInserts::setReportAlerts(*document, nullptr), S_OK);
    EXPECT_EQ(experts.asked, 2);
    // The doubles change nothing, so equal records show that the two calls add no change of their
    // own around the dialogs.
    EXPECT_EQ(report.records(), before);
}

TEST_F(DesignerReportInsertsTest, ReenteringTheExpertOnAReportItDidNotMakeCountsAsACancel)
{
    document->SetModifiedFlag(FALSE);
    report.view.heard.clear();
    ASSERT_EQ(DesignerReportInserts::reenterReportExpert(*document, nullptr, nullptr), S_OK);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(report.view.hints().back(), 1009);
}

TEST_F(DesignerReportInsertsTest, TheFormulaWorkshopOpensOnNoFormula)
{
    InsertsWorkshopHost host;
    // Set to a real field beforehand, so the null expected below must come from the request and is
    // not just the starting value.
    host.opensOn = report.report.addFormula(u"Other", u"1");
    document->setDesignerHost(&host);
    ASSERT_EQ(DesignerReportInserts::formulaWorkshop(*document, nullptr), S_OK);
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(host.opensOn, nullptr);
    document->setDesignerHost(nullptr);
}

} // namespace

namespace {

TEST_F(DesignerReportInsertsTest, InADevelopmentEnvironmentTheReportLivesInANewTemporaryCompoundFile)
{
    std::unique_ptr<PEApp> made;
    // The application object is shared by the process. One is made only if none exists, and it
    // then lives as long as this test.
    if (!GetTheApp())
        made = std::make_unique<PEApp>();
    PEApp& app = *GetTheApp();
    const uint16_t environment = app.getWorkingEnvironment();
    app.setWorkingEnvironment(lmVS7);
    IStorage* before = document->getRootStorage();
    document->SetModifiedFlag(FALSE);
    experts.galleryAnswers = {2};
    VARIANT designers;
    VariantInit(&designers);
    VARIANT_BOOL cancelled = 0;
    const HRESULT result = DesignerReportInserts::reportExpert(*document, nullptr, nullptr, designers, &cancelled);
    // Restored before the first assertion on the result, because a failed ASSERT leaves the
    // function at once and later tests would keep the changed environment.
    app.setWorkingEnvironment(environment);
    ASSERT_EQ(result, S_OK);
    EXPECT_EQ(cancelled, 1);
    IStorage* root = document->getRootStorage();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, before);
    STATSTG stat{};
    ASSERT_EQ(root->Stat(&stat, STATFLAG_NONAME), S_OK);
    // The sum of five STGM flags: 0x04000000 delete on release, 0x00010000 transacted, 0x1000
    // create, 0x10 share exclusive and 0x2 read-write.
    EXPECT_EQ(stat.grfMode, 0x04011012u) << "made, read-write, exclusive, transacted, deleted on release";
    EXPECT_TRUE(document->IsModified()) << "a blank report in the environment is a change";
}

} // namespace

namespace {

TEST_F(DesignerReportInsertsTest, TheWizardsOfTheGalleryBuildTheReportOrLeaveAnEmptyOne)
{
    struct Case {
        const char* what;
        int32_t choice;
        int answer;
        uint32_t buildStatus;
        const char16_t* title;
        int32_t kind;
        VARIANT_BOOL cancelled;
        size_t messages;
    };
    // The wizard's answer and the status of the build are separate: the last case confirms the
    // wizard and then fails to build. It ends as cancelled like the case before it, but with one
    // message, while a plain cancel shows none.
    const Case cases[] = {
        {"the standard wizard finished", 4, IDOK, 0, u"Standard Report Creation Wizard", 0, 0, 0},
        {"the cross-tab wizard finished", 6, IDOK, 0, u"Cross-Tab Report Creation Wizard", 0, 0, 0},
        {"the mailing-labels wizard finished", 7, IDOK, 0, u"Mailing Labels Report Creation Wizard", 2, 0, 0},
        {"a wizard cancelled", 4, IDCANCEL, 0, u"Standard Report Creation Wizard", 0, 1, 0},
        {"a report that cannot be built", 6, IDOK, Status::NotSupported, u"Cross-Tab Report Creation Wizard", 0, 1,
            1},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        GetHeadlessMessageSink().clear();
        experts.galleryAnswers = {entry.choice};
        experts.wizardAnswer = entry.answer;
        experts.buildStatus = entry.buildStatus;
        VARIANT designers;
        VariantInit(&designers);
        // Starts at a value no case expects, so both 0 and 1 have to be written by the call.
        VARIANT_BOOL cancelled = -1;
        ASSERT_EQ(DesignerReportInserts::reportExpert(*document, nullptr, nullptr, designers, &cancelled), S_OK);
        EXPECT_EQ(cancelled, entry.cancelled);
        EXPECT_EQ(experts.wizardKind, entry.choice);
        EXPECT_EQ(experts.wizardTitle, entry.title);
        EXPECT_EQ(experts.wizardDocument, document);
        // The kind is held to the same value in the definition and in the document, so the two
        // cannot drift apart. The mailing-labels case alone expects 2, and the cases after it
        // expect 0 again.
        EXPECT_EQ(document->getReportDefinition()->getReportKind(), entry.kind);
        EXPECT_EQ(document->getReportKind(), entry.kind);
        EXPECT_EQ(GetHeadlessMessageSink().shown().size(), entry.messages);
        EXPECT_NE(document->getReportDefinition()->getDetailArea(), nullptr);
    }
}

TEST_F(DesignerReportInsertsTest, ACrossTabsTopNDialogChangesTheCrossTabAsOneUndoableStep)
{
    RDCrossTabObject* grid = crossTab(reportHeader(), RECT{0, 0, 3000, 1000});
    // Reads the cross-tab into a new description each time, so it shows the object's present state
    // and not the copy the dialog worked on. The -1 marks a cross-tab without row groups, which no
    // direction here equals.
    const auto rowDirection = [grid] {
        CrossTabDescription description;
        EXPECT_EQ(grid->fillDescription(description), Status::Ok);
        return description.rowGroups.empty() ? -1 : description.rowGroups[0]->options.getSortDirection();
    };
    ASSERT_EQ(rowDirection(), 0);
    document->SetModifiedFlag(FALSE);
    report.view.heard.clear();
    // The same call that opens the group sort dialog for a field object opens the Top N dialog for
    // a cross-tab. This change goes through a command and can be undone.
    ASSERT_EQ(DesignerReportInserts::editGroupSortOrder(*document, nullptr, grid), S_OK);
    EXPECT_EQ(rowDirection(), 1);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(report.view.hints().back(), 1022);
    EXPECT_EQ(undoName(), "Format Cross-Tab");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(rowDirection(), 0);
}

TEST_F(DesignerReportInsertsTest, HierarchicalOptionsOfAReportWithoutGroupsRunAnEmptyStep)
{
    // Index 0 both times: once the first group is gone, the second has moved into its place.
    for (int32_t i = 0; i < 2; ++i)
        ASSERT_EQ(DesignerReportInserts::deleteGroupByGroupSection(*document, groupSection(0, true)), S_OK);
    ASSERT_EQ(report.definition().getNGroups(), 0);
    ASSERT_EQ(DesignerReportInserts::changeReportHierarchicalOptions(*document), S_OK);
    EXPECT_EQ(experts.expertGroupCount, 0);
    // The deletions left their own entries on the history, so this name shows that a command ran
    // although there was no group to change.
    EXPECT_EQ(undoName(), "Change Hierarchical Options");
}

} // namespace

namespace {

TEST_F(DesignerReportInsertsTest, TheHostsDataObjectAndDesignersStayForTheExpertsThatFollow)
{
    // They outlive the test: the designer keeps the last one given.
    static sinktest::DispatchSink data;
    static sinktest::DispatchSink components;
    VARIANT designers;
    VariantInit(&designers);
    designers.vt = VT_I4;
    designers.lVal = 42;
    VARIANT_BOOL cancelled = 0;
    // No gallery answers are set, so the expert is cancelled at once; the data object and the
    // designers are kept all the same.
    ASSERT_EQ(DesignerReportInserts::reportExpert(*document, nullptr, &data, designers, &cancelled), S_OK);
    EXPECT_EQ(DesignerReportInserts::getCurrentDataObject(), &data);
    // One reference is the sink's own and one is held by the designer. It drops back to 1 below,
    // once another data object has taken its place.
    EXPECT_EQ(data.references, 2u);
    ASSERT_EQ(DesignerReportInserts::reportExpert(*document, nullptr, nullptr, designers, &cancelled), S_OK);
    EXPECT_EQ(DesignerReportInserts::getCurrentDesigners().vt, VT_I4);
    EXPECT_EQ(DesignerReportInserts::getCurrentDesigners().lVal, 42);
    ASSERT_EQ(DesignerReportInserts::reenterReportExpert(*document, nullptr, &components), S_OK);
    EXPECT_EQ(DesignerReportInserts::getCurrentDataObject(), &components);
    EXPECT_EQ(data.references, 1u);
}

} // namespace
