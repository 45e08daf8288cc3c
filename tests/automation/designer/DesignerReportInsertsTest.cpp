// The designer report interface's insertions and experts as a designer
// drives them: its experts (a double answering OK with given results, or
// Cancel) and then the report the command changed, and one undo that
// restores it.
#include "automation/designer/DesignerReportExperts.h"
#include "automation/designer/DesignerReportInserts.h"

#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "commands/groups/RDInsertSummaryCommand.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "platform/user/FileDialogs.h"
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
    InsertsExpertsDouble() : m_previous(SetDesignerReportExperts(this)) {}
    ~InsertsExpertsDouble() override { SetDesignerReportExperts(m_previous); }
    InsertsExpertsDouble(const InsertsExpertsDouble&) = delete;
    InsertsExpertsDouble& operator=(const InsertsExpertsDouble&) = delete;

    int runInsertGroupSheet(RDReportDocument&, RDGroupOptions& options, int16_t& repeat, int16_t& keep) override
    {
        ++asked;
        if (!groupField)
            return IDCANCEL;
        options.setConditionField(groupField);
        repeat = 1;
        keep = 0;
        return IDOK;
    }
    int runGroupExpert(HWND, RDReportDocument&, GroupExpertList& groups) override
    {
        ++asked;
        expertGroupCount = static_cast<int32_t>(groups.size());
        if (editGroups)
            editGroups(groups);
        return answer;
    }
    int runSortDialog(HWND, RDReportDocument&, RDSortFieldList& fields) override
    {
        ++asked;
        if (sortField) {
            EXPECT_TRUE(fields.add(new RDSortField(sortField, 1)));
        }
        return answer;
    }
    int runHierarchicalDialog(RDReportDocument&, std::vector<std::unique_ptr<RDGroupOptions>>& groups) override
    {
        ++asked;
        expertGroupCount = static_cast<int32_t>(groups.size());
        for (auto& options : groups)
            options->setHierarchicalSorting(1);
        return answer;
    }
    int runInsertSummaryDialog(RDReportDocument& document, RDFieldDefinition* field, CSCommand*& command) override
    {
        ++asked;
        summaryField = field;
        command = answer == IDOK && field
            ? new RDInsertSummaryCommand(&document, 1, field, 0, nullptr, 0, RDSummaryFieldOptions())
            : nullptr;
        return answer;
    }
    int runRunningTotalEditor(HWND, RDReportDocument&, RDFieldDefinition* preset, RunningTotalAnswers& answers) override
    {
        ++asked;
        presetField = preset;
        answers.name = runningName;
        answers.operation = 0;
        answers.field = preset ? preset : runningField;
        answers.resetCondition = resetCondition ? resetCondition() : nullptr;
        return answer;
    }
    int runChartExpert(ChartExpertRequest& request) override
    {
        ++asked;
        chartRequest = request;
        return answer;
    }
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
        if (galleryAnswers.empty())
            return IDCANCEL;
        choice = galleryAnswers.front();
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
    std::function<RDRTotalConditionRef*()> resetCondition;
    std::function<void(GroupExpertList&)> editGroups;
    int32_t expertGroupCount = -1;
    ChartExpertRequest chartRequest;
    int16_t chartGroup = 0;
    int16_t chartInHeader = 1;
    std::vector<int32_t> galleryAnswers;
    int galleries = 0;
    std::vector<uintptr_t> frames;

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
    FormulaWorkshopOutcome RunFormulaWorkshop(const FormulaWorkshopRequest& request) override
    {
        ++opened;
        opensOn = request.field;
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
    InsertsChartBridgeInstalled()
        : m_previous(DSChartInterface::setMaker([](RDReportDefinition* definition) -> std::unique_ptr<DSChartInterface> {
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

class DesignerReportInsertsTest : public InsertsChartBridgeInstalled, public ObjectCommandsTest {
protected:
    RDSection* groupSection(int32_t group, bool header) { return report.section(RDAreaPairCode::GroupKind, header, group); }
    RDSection* detailSection() { return report.detail(); }
    std::string undoName()
    {
        CString name;
        return document->getUndoCommandName(name) ? name.ToUtf8() : std::string();
    }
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
    RDRunningTotalFieldDefinition* runningTotalNamed(const char16_t* name)
    {
        return report.report.fields->findRunningTotalField(name);
    }

    InsertsExpertsDouble experts;
};

TEST_F(DesignerReportInsertsTest, AChartGoesIntoTheChosenGroupsHeaderAtItsFixedRectangle)
{
    experts.chartGroup = 2;
    experts.chartInHeader = 1;
    ASSERT_EQ(DesignerReportInserts::insertChart(*document, nullptr), S_OK);
    EXPECT_EQ(experts.chartRequest.forObject, nullptr);
    EXPECT_EQ(experts.chartRequest.chart, nullptr);
    EXPECT_NE(experts.chartRequest.style, nullptr);
    const std::vector<RDChartObject*> charts = objectsOf<RDChartObject>(groupSection(1, true));
    ASSERT_EQ(charts.size(), 1u);
    const RECT bounds = charts[0]->getBounds();
    EXPECT_EQ(bounds.left, 60);
    EXPECT_EQ(bounds.top, 40);
    EXPECT_EQ(bounds.right - bounds.left, 7200);
    EXPECT_EQ(bounds.bottom - bounds.top, 4320);
    EXPECT_TRUE(objectsOf<RDChartObject>(groupSection(0, true)).empty());
    EXPECT_FALSE(undoName().empty());
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_TRUE(objectsOf<RDChartObject>(groupSection(1, true)).empty());
}

TEST_F(DesignerReportInsertsTest, AChartForTheReportFooterAndACancelledExpert)
{
    experts.chartGroup = 0;
    experts.chartInHeader = 0;
    ASSERT_EQ(DesignerReportInserts::insertChart(*document, nullptr), S_OK);
    EXPECT_EQ(objectsOf<RDChartObject>(reportFooter()).size(), 1u);

    experts.answer = IDCANCEL;
    const std::string before = undoName();
    ASSERT_EQ(DesignerReportInserts::insertChart(*document, nullptr), S_OK);
    EXPECT_EQ(objectsOf<RDChartObject>(reportFooter()).size(), 1u);
    EXPECT_EQ(undoName(), before);
}

TEST_F(DesignerReportInsertsTest, ARunningTotalBesideItsFieldFollowsTheFieldsWidth)
{
    const int32_t width = document->getDefaultFieldObjectSize(6, false, 8).cx;
    struct Case {
        const char* what;
        const char16_t* total;
        int32_t fieldWidth;
        bool indented;
    };
    const Case cases[] = {
        {"a field as wide as the total", u"Even", width, true},
        {"a field 240 twips wider", u"Wider", width + 240, true},
        {"a field one twip wider than that", u"Past", width + 241, false},
        {"a field twice as wide", u"Twice", 2 * width, false},
    };
    int32_t top = 0;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        const RECT place{1000, top, 1000 + entry.fieldWidth, top + 200};
        top += 300;
        RDFieldObject* clicked = field(detailSection(), place, entry.total);
        experts.runningName = entry.total;
        const int32_t objectsBefore = detailSection()->getObjectCount();
        ASSERT_EQ(DesignerReportInserts::insertRunningTotal(*document, clicked), S_OK);
        EXPECT_EQ(experts.presetField, clicked->getFieldDefinition());
        ASSERT_EQ(detailSection()->getObjectCount(), objectsBefore + 1);
        RDReportObject* made = detailSection()->getObject(objectsBefore);
        const RECT bounds = made->getBounds();
        EXPECT_EQ(bounds.left, entry.indented ? place.left + 240 : place.right);
        EXPECT_EQ(bounds.right - bounds.left, width);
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
    experts.resetCondition = [second] {
        auto* condition = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfGroup, nullptr, second, nullptr);
        condition->activate();
        return condition;
    };
    RDFieldObject* clicked = field(detailSection(), RECT{3000, 100, 5000, 300}, u"Amount");
    ASSERT_EQ(DesignerReportInserts::insertRunningTotal(*document, clicked), S_OK);
    const std::vector<RDFieldObject*> placed = objectsOf<RDFieldObject>(groupSection(1, false));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->getBounds().right, 5000);
    EXPECT_EQ(placed[0]->getFieldDefinition(), runningTotalNamed(u"Balance"));
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_TRUE(objectsOf<RDFieldObject>(groupSection(1, false)).empty());
    EXPECT_NE(runningTotalNamed(u"Balance"), nullptr);
}

TEST_F(DesignerReportInsertsTest, ARunningTotalWithoutAFieldOrWithTheEditorCancelledChangesNothing)
{
    ASSERT_EQ(DesignerReportInserts::insertRunningTotal(*document, nullptr), S_OK);
    EXPECT_EQ(experts.asked, 0);
    experts.answer = IDCANCEL;
    RDFieldObject* clicked = field(detailSection(), RECT{0, 0, 1000, 200}, u"Amount");
    ASSERT_EQ(DesignerReportInserts::insertRunningTotal(*document, clicked), S_OK);
    EXPECT_EQ(experts.asked, 1);
    EXPECT_EQ(runningTotalNamed(u"Balance"), nullptr);
    EXPECT_EQ(detailSection()->getObjectCount(), 1);
}

} // namespace
