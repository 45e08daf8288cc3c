#pragma once
// The chart expert's Axes page (template 16757) and its two choice dialogs
// in the page's frame 17417: VChartExpertAxes2DChoices (template 22004) for
// two-dimensional charts and VChartExpertAxes3DChoices (22005) for 3D riser
// and surface charts, over VChartExpertAxesPageModel.
#include "designer/experts/VChartExpertAxesPageModel.h"
#include "widgets/dialogs/CSDialog.h"
#include "designer/experts/VChartExpertStylePage.h"

#include <vector>

// The controls of one data axis in a choice dialog.
struct ChartAxisControls {
    int autoScale;
    int autoRange;
    int minimum;
    int maximum;
    int numberFormat;
    int automaticDivisions;
    int manualDivisions;
    int divisionCount;
};

// What both choice dialogs do with their gridline rows and data axes.
class VChartExpertAxesChoices : public CSDialog {
    DECLARE_DYNAMIC(VChartExpertAxesChoices)
public:
    struct GridlineRow {
        ChartGridlineChecks* checks;
        int major;
        int minor;
    };
    struct AxisRow {
        ChartAxisValueChoices* axis;
        ChartAxisControls controls;
    };

    explicit VChartExpertAxesChoices(UINT templateId);

    BOOL OnInitDialog() override;
    // The controls into the members.
    void readControls();

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    virtual std::vector<GridlineRow> gridlineRows() = 0;
    virtual std::vector<AxisRow> axisRows() = 0;

private:
    void enableAxis(const AxisRow& row);
    void showValue(int id, double value);

    bool m_showing = false;
};

class VChartExpertAxes2DChoices : public VChartExpertAxesChoices {
    DECLARE_DYNAMIC(VChartExpertAxes2DChoices)
public:
    static constexpr UINT TemplateId = 22004;
    // The Data2 labels, checks, edits and lists, shown with a second data axis.
    static constexpr int Data2Controls[] = {
        17463, 17461, 17465, 17273, 17422, 17442, 17424, 17440, 17431, 17433, 17436, 17437, 17439};

    explicit VChartExpertAxes2DChoices(VChartExpertAxesPageModel::TwoDChoices& choices);

protected:
    std::vector<GridlineRow> gridlineRows() override;
    std::vector<AxisRow> axisRows() override;

private:
    VChartExpertAxesPageModel::TwoDChoices& m_choices;
};

class VChartExpertAxes3DChoices : public VChartExpertAxesChoices {
    DECLARE_DYNAMIC(VChartExpertAxes3DChoices)
public:
    static constexpr UINT TemplateId = 22005;

    explicit VChartExpertAxes3DChoices(VChartExpertAxesPageModel::ThreeDChoices& choices);

protected:
    std::vector<GridlineRow> gridlineRows() override;
    std::vector<AxisRow> axisRows() override;

private:
    VChartExpertAxesPageModel::ThreeDChoices& m_choices;
};

class VChartExpertAxesPage : public VChartExpertStylePage {
    DECLARE_DYNAMIC(VChartExpertAxesPage)
public:
    static constexpr UINT TemplateId = 16757;
    static constexpr int ChoicesFrame = 17417;

    VChartExpertAxesPage();

    void load(RDChartStyle& style) { m_model.load(style); }
    void save() { m_model.save(); }
    // Each choice dialog with a window reads its controls.
    void readControls();
    VChartExpertAxesPageModel& model() { return m_model; }

    void initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style) override;
    void reloadFromStyle() override;
    void storeControls() override { readControls(); }
    void commitToStyle() override { m_model.save(); }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

private:
    VChartExpertAxesPageModel m_model;
    VChartExpertAxes2DChoices m_twoD;
    VChartExpertAxes3DChoices m_threeD;
    bool m_initialised = false;
};
