// The designer report interface's insertions and experts as a host calls
// them on an opened sample report: the object and section arguments it
// passes, the experts' answers, then the report the member changed and the
// interface's own undo that restores it.
#include "tests/automation/designer/DesignerReportFixture.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "automation/designer/DesignerReportExperts.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "platform/com/ComPtr.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSChartInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "typelib/Lumora/IDReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Answers the running-total editor, the chart expert and the gallery.
class InterfaceExpertsDouble final : public IDesignerReportExperts {
public:
    // Installing in the constructor and restoring in the destructor ties the replacement to the
    // object's life. As a fixture member it is in place before SetUp runs and is put back only
    // after TearDown.
    InterfaceExpertsDouble() : m_previous(SetDesignerReportExperts(this)) {}
    ~InterfaceExpertsDouble() override { SetDesignerReportExperts(m_previous); }
    InterfaceExpertsDouble(const InterfaceExpertsDouble&) = delete;
    InterfaceExpertsDouble& operator=(const InterfaceExpertsDouble&) = delete;

    // Hands the preset straight back as the field to total, so the running total made runs over
    // the field whose object the test passed in. The fixed name is what the test later looks the
    // field up by.
    int runRunningTotalEditor(HWND, RDReportDocument&, RDFieldDefinition* preset, RunningTotalAnswers& answers) override
    {
        presetField = preset;
        answers.name = u"Running Amount";
        answers.field = preset;
        return IDOK;
    }
    // Leaves the request as it came and only notes the object the chart is for; null there means a
    // new chart and not an edit of an existing one.
    int runChartExpert(ChartExpertRequest& request) override
    {
        forObject = request.forObject;
        return IDOK;
    }
    // Group number 2 with the header flag set is the answer that sends the chart to section GH2.
    // The grid is created here on the request's own definition and handed over through the
    // answers; this class keeps no pointer to it and does not delete it.
    uint32_t applyChartExpert(ChartExpertRequest& request, ChartExpertAnswers& answers) override
    {
        answers.grid = new RDGroupValueGridDefinition(request.definition);
        answers.groupNumber = 2;
        answers.inHeader = 1;
        return 0;
    }
    int runReportGallery(RDReportDocument&, int32_t& choice) override
    {
        // Counted so that a test can show a call was turned down before the gallery came up.
        ++galleries;
        // The choice is written even when the answer is IDCANCEL, so the code under test has to go
        // by the returned answer first.
        choice = galleryChoice;
        return galleryAnswer;
    }

    RDFieldDefinition* presetField = nullptr;
    RDReportObject* forObject = nullptr;
    int galleryAnswer = IDOK;
    int32_t galleryChoice = 2;
    int galleries = 0;

private:
    IDesignerReportExperts* m_previous;
};

class DesignerReportInsertsInterfaceTest : public DesignerReportFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp opens the report and restored only after the base TearDown has
        // closed it, so the document never outlives the maker it may rely on. GoogleTest runs
        // TearDown even when SetUp stopped at a fatal assertion, so the previous maker comes back
        // in that case too.
        m_previousBridge = DSChartInterface::setMaker(
            [](RDReportDefinition* definition) -> std::unique_ptr<DSChartInterface> {
                return std::make_unique<DSChartInterface>(definition);
            });
        DesignerReportFixture::SetUp();
    }
    void TearDown() override
    {
        DesignerReportFixture::TearDown();
        DSChartInterface::setMaker(m_previousBridge);
    }
    // Collects the section's objects of one class, derived classes included, in index order, so
    // front() is the one with the lowest index. A null section gives an empty list, which lets a
    // failed section lookup end in a test failure and not in a crash.
    template <typename Object>
    static std::vector<Object*> objectsOf(RDSection* section)
    {
        std::vector<Object*> found;
        for (int32_t i = 0; section && i < section->getObjectCount(); ++i) {
            if (auto* object = dynamic_cast<Object*>(section->getObject(i)))
                found.push_back(object);
        }
        return found;
    }
    // Gives the description of the step that can be undone, or an empty string when there is none.
    // The interface reports true as 1, not as VARIANT_TRUE (-1), hence the comparison with 1. The
    // description is a BSTR the caller owns; SysFreeString accepts null, so it needs no check.
    std::string undoName()
    {
        VARIANT_BOOL can = 0;
        BSTR description = nullptr;
        EXPECT_EQ(designerReport->canUndo(&can, &description), S_OK);
        const std::string name = description ? CString(description).ToUtf8() : std::string();
        SysFreeString(description);
        return can == 1 ? name : std::string();
    }
    // The cast is unchecked: it relies on the definition's manager being an RDFieldManager.
    RDFieldManager& fields() { return *static_cast<RDFieldManager*>(definition().getFieldManager()); }

    InterfaceExpertsDouble experts;
    DSChartInterface::Maker m_previousBridge = nullptr;
};

TEST_F(DesignerReportInsertsInterfaceTest, ARunningTotalOfADetailFieldIsPlacedAndUndoneThroughTheInterface)
{
    const std::vector<RDFieldObject*> details = objectsOf<RDFieldObject>(section(u"D"));
    ASSERT_FALSE(details.empty());
    RDFieldObject* clicked = details.front();
    const ComPtr<IDispatch> argument = objectDispatch(*clicked);
    // Doubles as the index of the object about to be added: with 5 objects in the section, the new
    // one is expected at index 5.
    const int32_t before = section(u"D")->getObjectCount();
    const int32_t headings = section(u"PH")->getObjectCount();
    ASSERT_EQ(designerReport->insertRunningTotal(argument.get()), S_OK);
    EXPECT_EQ(experts.presetField, clicked->getFieldDefinition());
    ASSERT_EQ(section(u"D")->getObjectCount(), before + 1);
    RDReportObject* made = section(u"D")->getObject(before);
    RDRunningTotalFieldDefinition* total = fields().findRunningTotalField(u"Running Amount");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(made->getFieldDefinition(), total);
    EXPECT_EQ(made->getBounds().top, 0);
    EXPECT_EQ(section(u"PH")->getObjectCount(), headings + 1) << "a detail field gets its heading";
    EXPECT_FALSE(undoName().empty());
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(section(u"D")->getObjectCount(), before);
    EXPECT_EQ(section(u"PH")->getObjectCount(), headings);
    // Undo removes the two placed objects but keeps the field definition, so the same pointer must
    // still be found.
    EXPECT_EQ(fields().findRunningTotalField(u"Running Amount"), total) << "the running total itself stays";
}

TEST_F(DesignerReportInsertsInterfaceTest, AChartGoesIntoTheSecondGroupsHeaderAndOneUndoTakesItBack)
{
    // The double answers group 2, so the sample needs at least two groups for GH2 to exist.
    ASSERT_GE(definition().getNGroups(), 2);
    ASSERT_EQ(designerReport->insertChart(0, nullptr), S_OK);
    EXPECT_EQ(experts.forObject, nullptr);
    const std::vector<RDChartObject*> charts = objectsOf<RDChartObject>(section(u"GH2"));
    ASSERT_EQ(charts.size(), 1u);
    // The expected rectangle is 7200 wide (7260 - 60) and 4320 high (4360 - 40).
    const RECT bounds = charts[0]->getBounds();
    EXPECT_EQ(bounds.left, 60);
    EXPECT_EQ(bounds.top, 40);
    EXPECT_EQ(bounds.right, 7260);
    EXPECT_EQ(bounds.bottom, 4360);
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_TRUE(objectsOf<RDChartObject>(section(u"GH2")).empty());
}

TEST_F(DesignerReportInsertsInterfaceTest, DeletingAGroupByItsFooterAndUndoingIt)
{
    const int32_t groups = definition().getNGroups();
    const ComPtr<ISection> footer = sectionObject(u"GF1");
    ASSERT_EQ(designerReport->deleteGroupByGroupSection(footer.get()), S_OK);
    EXPECT_EQ(definition().getNGroups(), groups - 1);
    ASSERT_EQ(designerReport->performUndo(), S_OK);
    EXPECT_EQ(definition().getNGroups(), groups);
    // A details section belongs to no group, so the call is refused. The group count is compared
    // after the earlier deletion was undone, so it must equal the starting count.
    const ComPtr<ISection> details = sectionObject(u"D");
    EXPECT_EQ(designerReport->deleteGroupByGroupSection(details.get()), E_INVALIDARG);
    EXPECT_EQ(definition().getNGroups(), groups);
}

TEST_F(DesignerReportInsertsInterfaceTest, TheReportExpertWritesCancelledAndRefusesANullOutParameter)
{
    VARIANT designers;
    VariantInit(&designers);
    // The out parameter is checked before any question is put to the user: the gallery count stays
    // at zero.
    EXPECT_EQ(designerReport->reportExpert(0, nullptr, designers, nullptr), E_POINTER);
    EXPECT_EQ(experts.galleries, 0);
    // Both rounds expect 1. Cancelling the gallery does, and so does accepting it with the
    // double's default choice of 2. Starting from -1 shows that the member really wrote the value.
    for (int answer : {IDCANCEL, IDOK}) {
        experts.galleryAnswer = answer;
        VARIANT_BOOL cancelled = -1;
        ASSERT_EQ(designerReport->reportExpert(0, nullptr, designers, &cancelled), S_OK);
        EXPECT_EQ(cancelled, 1) << (answer == IDOK ? "a blank report" : "the gallery cancelled");
    }
}

TEST_F(DesignerReportInsertsInterfaceTest, AnExistingReportChosenInTheFileDialogReplacesTheReport)
{
    const SampleReport* other = FindSampleReport("orders-crosstab.rpt");
    ASSERT_NE(other, nullptr);
    const std::filesystem::path otherPath = m_folder.path() / "Other Report.RPT";
    ASSERT_EQ(WriteSampleReport(*other, CString::FromUtf8(otherPath.string())), 0u);
    // Answers the file dialog with a fixed path. The instance is local to the test body, so the
    // previous sink is back before TearDown runs.
    class ChoosingFiles final : public IHostFileDialogSink {
    public:
        explicit ChoosingFiles(std::u16string path) : m_path(std::move(path)), m_previous(SetHostFileDialogSink(this))
        {
        }
        ~ChoosingFiles() override { SetHostFileDialogSink(m_previous); }
        ChoosingFiles(const ChoosingFiles&) = delete;
        ChoosingFiles& operator=(const ChoosingFiles&) = delete;
        bool showFileDialog(const FileDialogRequest&, std::u16string& chosen) override
        {
            chosen = m_path;
            return true;
        }

    private:
        std::u16string m_path;
        IHostFileDialogSink* m_previous;
    } files(otherPath.u16string());
    ASSERT_EQ(FindSectionByFullName(definition(), u"GH2") > 0, true) << "the opened report has two groups";
    // Choice 0 is the route that asks for a file; the default of 2 would end as a blank report.
    experts.galleryChoice = 0;
    VARIANT designers;
    VariantInit(&designers);
    VARIANT_BOOL cancelled = -1;
    // Emptied first, so that the check below sees only messages raised by this call.
    GetHeadlessMessageSink().clear();
    ASSERT_EQ(designerReport->reportExpert(0, nullptr, designers, &cancelled), S_OK);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
    bool crossTab = false;
    // Reached through definition(), which asks the document each time, so the search runs on the
    // report as it is after the replacement. Every section of the header area is searched, as the
    // grid may stand in any of them.
    RDArea* header = definition().getReportAreaPair()->getHeaderArea();
    for (int32_t i = 0; i < header->getSectionCount(); ++i) {
        for (int32_t j = 0; j < header->getSection(i)->getObjectCount(); ++j)
            crossTab = crossTab || header->getSection(i)->getObject(j)->isGridObject();
    }
    EXPECT_TRUE(crossTab) << "the report now is the cross-tab sample";
}

TEST_F(DesignerReportInsertsInterfaceTest, TheQueriesAnswerOneOrZero)
{
    LONG inGroups = -1;
    ASSERT_EQ(designerReport->getNSummaryFieldsInGroup(&inGroups), S_OK);
    // Equal counts alone would also hold if both were zero; the next check rules that out.
    EXPECT_EQ(inGroups, fields().countGroupSummariesInUse());
    EXPECT_GT(inGroups, 0) << "the sample sums Amount over its groups";
    VARIANT_BOOL answer = -1;
    ASSERT_EQ(designerReport->isOLAPReport(&answer), S_OK);
    EXPECT_EQ(answer, 0);
    // Reset because the previous query left 0, and an answer that was never written has to be told
    // from a real one.
    answer = -1;
    ASSERT_EQ(designerReport->enableInsertSummary(&answer), S_OK);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(designerReport->getNSummaryFieldsInGroup(nullptr), E_POINTER);
    EXPECT_EQ(designerReport->isOLAPReport(nullptr), E_POINTER);
}

TEST_F(DesignerReportInsertsInterfaceTest, GrandTotalsAndSubtotalsAreAcceptedAndChangeNothing)
{
    const std::vector<RDFieldObject*> details = objectsOf<RDFieldObject>(section(u"D"));
    ASSERT_FALSE(details.empty());
    const ComPtr<IDispatch> argument = objectDispatch(*details.front());
    const int32_t summaries = fields().getNSummaryFields();
    // Taken before the calls and compared afterwards: an unchanged name shows that no new undo
    // step was recorded.
    const std::string undo = undoName();
    EXPECT_EQ(designerReport->insertGrandTotal(argument.get()), S_OK);
    EXPECT_EQ(designerReport->insertSubtotal(argument.get()), S_OK);
    EXPECT_EQ(designerReport->insertSubtotal(nullptr), S_OK);
    EXPECT_EQ(fields().getNSummaryFields(), summaries);
    EXPECT_EQ(undoName(), undo);
}

TEST(DesignerReportInsertsBareTest, AReportWithoutADefinitionAnswersEPointer)
{
    // Runs without the fixture, so it installs the designer maker itself and puts the previous one
    // back at the end.
    AutomationTestReports reports;
    const CMReportFace::DesignerReportMaker previous = CMDesignerReport::install();
    // Never opened, so it has no report definition.
    auto* bare = new RDReportDocument;
    IDReport* designer = nullptr;
    ASSERT_EQ(bare->queryInterfaceAndActivate(IID_IDReport, reinterpret_cast<void**>(&designer)), S_OK);
    VARIANT designers;
    VariantInit(&designers);
    // The value 7 is neither a true nor a false answer, so finding it again at the end proves that
    // the refused calls left their out parameters alone.
    VARIANT_BOOL flag = 7;
    LONG count = 7;
    EXPECT_EQ(designer->insertGroup(), E_POINTER);
    EXPECT_EQ(designer->insertChart(0, nullptr), E_POINTER);
    EXPECT_EQ(designer->changeReportHierarchicalOptions(0), E_POINTER);
    // The out pointer is valid here, so E_POINTER comes from the absent definition.
    EXPECT_EQ(designer->reportExpert(0, nullptr, designers, &flag), E_POINTER);
    EXPECT_EQ(designer->isOLAPReport(&flag), E_POINTER);
    EXPECT_EQ(designer->getNSummaryFieldsInGroup(&count), E_POINTER);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(count, 7);
    // Succeeds even here, since this member changes nothing and needs no definition.
    EXPECT_EQ(designer->insertGrandTotal(nullptr), S_OK);
    // The interface reference goes first, then the creator's own; the document ends through its
    // reference count and not by delete, as it does in the fixture.
    designer->Release();
    bare->ExternalRelease();
    (void)CMReportFace::setDesignerReportMaker(previous);
}

} // namespace
