#pragma once
// Where the chart expert's style pages (Type, Axes, Options, Text) and the
// OLAP layout of its Data page are made: the one place that decides which
// classes fill those slots. Until their own classes are in, a plain page
// stands in for each style page (it shows nothing and leaves the style as
// it is) and the OLAP layout is one that is never available.
#include "designer/experts/VAnalysisExpertDataOptionsBase.h"
#include "designer/experts/VChartExpertStylePage.h"

#include <memory>

struct ChartExpertStylePages {
    std::unique_ptr<VChartExpertStylePage> type;
    std::unique_ptr<VChartExpertStylePage> axes;
    std::unique_ptr<VChartExpertStylePage> options;
    std::unique_ptr<VChartExpertStylePage> text;
};

ChartExpertStylePages CreateChartExpertStylePages();
std::unique_ptr<VAnalysisExpertDataOptionsBase> CreateChartExpertOlapOptions();

// A style page that shows only its caption and leaves the style unchanged.
class VChartExpertPlainPage : public VChartExpertStylePage {
    DECLARE_DYNAMIC(VChartExpertPlainPage)
public:
    static constexpr UINT TemplateId = 31901;
    explicit VChartExpertPlainPage(const char16_t* caption);
};

// An OLAP layout without a server: never available, so its button stays
// disabled; it builds nothing.
class VChartExpertDataPlainOlapOptions : public VAnalysisExpertDataOptionsBase {
    DECLARE_DYNAMIC(VChartExpertDataPlainOlapOptions)
public:
    VChartExpertDataPlainOlapOptions() : VAnalysisExpertDataOptionsBase(0) {}

    void initialize(RDReportObject*, RDValueGridDefinitionBase* definition, RDReportDefinition* report) override;
    int32_t getLayoutIndex() const override { return OlapLayout; }
    bool isComplete() const override { return false; }
    [[nodiscard]] uint32_t buildDefinition(RDValueGridDefinitionBase*& out) override;
    BOOL createWindow(CWnd*) override { return FALSE; }
};
