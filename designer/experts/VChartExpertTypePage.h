#pragma once
// The chart expert's Type page (template 16735): the chart type list, the
// orientation radios, the subtype buttons and their description, and the
// automatic-options check, over VChartExpertTypePageModel.
#include "designer/experts/VChartExpertTypePageModel.h"
#include "designer/experts/VChartExpertStylePage.h"

#include <functional>

class VChartExpertTypePage : public VChartExpertStylePage {
    DECLARE_DYNAMIC(VChartExpertTypePage)
public:
    static constexpr UINT TemplateId = 16735;
    static constexpr int AutoOptionsCheck = 17273;
    static constexpr int TypeList = 17387;
    static constexpr int VerticalRadio = 17388;
    static constexpr int HorizontalRadio = 17389;
    static constexpr int FirstSubtypeButton = 17414;
    static constexpr int DescriptionEdit = 17400;
    static constexpr int UnavailableText = 17700;

    VChartExpertTypePage();

    void load(RDChartStyle& style) { m_model.load(style); }
    void save() { m_model.save(); }
    VChartExpertTypePageModel& model() { return m_model; }
    // Told after the type or the automatic-options flag reached the style,
    // so that the sheet can follow it (its Data page, OK and page set).
    void setStyleChangedListener(std::function<void()> listener) { m_styleChanged = std::move(listener); }

    void initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style) override;
    void reloadFromStyle() override;
    void commitToStyle() override { m_model.save(); }

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showOrientation();
    void refreshSubtypes();

    VChartExpertTypePageModel m_model;
    std::function<void()> m_styleChanged;
    bool m_initialised = false;
};
