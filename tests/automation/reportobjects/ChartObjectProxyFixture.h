#pragma once
// A new report whose report header holds charts added as a host adds them
// (ISection's AddGraphObject) and reached through IGraphObject; a view
// keeps the contents records the document hands out, and the report is
// settled (one undoable step, not modified) after each chart is added.
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "tests/automation/reportobjects/AnalysisObjectsFixture.h"
#include "typelib/Lumora/IDGraphObject.h"
#include "typelib/Lumora/IGraphObject.h"

#include <vector>

// The document's changes, with the object of each contents record.
class ChartContentsView final : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        const auto* contents = dynamic_cast<RDChangeObjectContentsData*>(record);
        heard.push_back({static_cast<int32_t>(hint), contents ? contents->getObject() : nullptr});
    }
    // The number of contents records (hint 1004) that named `chart`.
    int32_t contentsRecordsOf(const RDReportObject* chart) const
    {
        int32_t count = 0;
        for (const Heard& change : heard)
            count += change.hint == RDEditHints::ObjectContents && change.contentsOf == chart ? 1 : 0;
        return count;
    }
    struct Heard {
        int32_t hint;
        const RDReportObject* contentsOf;
    };
    std::vector<Heard> heard;
};

class ChartObjectProxyFixture : public AnalysisObjectsFixture {
protected:
    void SetUp() override
    {
        AnalysisObjectsFixture::SetUp();
        document->AddView(&contents);
    }
    void TearDown() override { document->RemoveView(&contents); }

    // A chart of `dataType` at the report header's top-left; a cross-tab
    // chart reads `crossTab`. The report is settled afterwards.
    ComPtr<IGraphObject> addChart(LMGraphDataType dataType, RDChartObject*& model, IDispatch* crossTab = nullptr)
    {
        VARIANT source;
        VariantInit(&source);
        if (crossTab) {
            source.vt = VT_DISPATCH;
            source.pdispVal = crossTab;
        }
        IDispatch* made = nullptr;
        EXPECT_EQ(sectionAt(positionOf(reportHeader()))->AddGraphObject(dataType, 0, 0, source, &made), S_OK);
        model = dynamic_cast<RDChartObject*>(GetModelObject(made));
        EXPECT_NE(model, nullptr);
        ComPtr<IGraphObject> chart = asInterface<IGraphObject>(made, IID_IGraphObject);
        settleCharts();
        return chart;
    }

    static RDChartStyle& styleOf(const RDChartObject& chart) { return *chart.getStyle(); }
    static RDValueGridDefinitionBase& valueGridOf(const RDChartObject& chart)
    {
        return *chart.getChartDefinition()->getValueGridDefinition();
    }

    // One undoable step, no change heard, not modified.
    void settleCharts()
    {
        settle();
        contents.heard.clear();
    }

    // Nothing reached the views, the modified flag or the history.
    void expectChartUntouched(const RDChartObject& chart)
    {
        EXPECT_EQ(contents.contentsRecordsOf(&chart), 0);
        EXPECT_FALSE(document->IsModified());
        EXPECT_TRUE(hasUndo());
    }
    // A setting's change reached them: one contents record, the document
    // modified, the history emptied.
    void expectChartChanged(const RDChartObject& chart)
    {
        EXPECT_EQ(contents.contentsRecordsOf(&chart), 1);
        EXPECT_TRUE(document->IsModified());
        EXPECT_FALSE(hasUndo()) << "an automation change of a chart empties the history";
    }

    // The section shows instances only (bit 0 of its flag word cleared,
    // bit 2 set) while the value lives: charts refuse their changes.
    class ChartInstanceSection {
    public:
        explicit ChartInstanceSection(RDSection& section) : m_section(section) { m_section.enterInstanceMode(); }
        ~ChartInstanceSection() { m_section.leaveInstanceMode(); }
        ChartInstanceSection(const ChartInstanceSection&) = delete;
        ChartInstanceSection& operator=(const ChartInstanceSection&) = delete;

    private:
        RDSection& m_section;
    };

    ChartContentsView contents;
};
