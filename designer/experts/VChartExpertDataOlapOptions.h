#pragma once
// The OLAP layout of the chart expert's Data page: its two lists and check
// over VChartExpertDataOlapOptionsModel, which does the work on the grid.
//
//   VAnalysisExpertDataOlapOptions   the layout's controls
//   VChartExpertDataOlapOptions      the chart's template 16754
#include "designer/experts/VAnalysisExpertDataOptionsBase.h"
#include "designer/experts/VChartExpertDataOlapOptionsModel.h"

class RDOlapGridObject;

class VAnalysisExpertDataOlapOptions : public VAnalysisExpertDataOptionsBase {
    DECLARE_DYNAMIC(VAnalysisExpertDataOlapOptions)
public:
    static constexpr int EntireGridCheck = 17475;
    static constexpr int OnChangeCombo = 17420;
    static constexpr int SubdividedCombo = 17421;
    static constexpr int OtherDimensionsButton = 17423;

    explicit VAnalysisExpertDataOlapOptions(UINT templateId) : VAnalysisExpertDataOptionsBase(templateId) {}

    void initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
        RDReportDefinition* reportDefinition) override;
    bool isAvailable() const override { return m_model.isAvailable(); }
    int32_t getLayoutIndex() const override { return OlapLayout; }
    bool isComplete() const override { return m_model.isComplete(); }
    [[nodiscard]] uint32_t buildDefinition(RDValueGridDefinitionBase*& out) override;
    int32_t getOnChangeCount() const override { return m_model.getOnChangeCount(); }
    VChartExpertDataOlapOptionsModel& model() { return m_model; }
    // Where a chart of `grid` goes: the group holding the grid, 0 outside
    // groups. The grid fixes the placement, so the Data page's start and a
    // later switch to this layout both take it from here.
    static uint16_t placementLevelOf(const RDOlapGridObject& grid);

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void fillList(int id, const std::vector<CString>& entries, int32_t selection);
    void enableLists();

    VChartExpertDataOlapOptionsModel m_model;
};

class VChartExpertDataOlapOptions : public VAnalysisExpertDataOlapOptions {
    DECLARE_DYNAMIC(VChartExpertDataOlapOptions)
public:
    static constexpr UINT TemplateId = 16754;

    VChartExpertDataOlapOptions() : VAnalysisExpertDataOlapOptions(TemplateId) {}
};
