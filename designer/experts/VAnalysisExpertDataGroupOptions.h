#pragma once
// The Group layout of the chart expert's Data page: the chart plots the
// numeric summaries in use that a report group already carries, on change
// of the group at the placement, alone or subdivided by the next group.
//
//   VAnalysisExpertDataGroupOptions   the layout's rules
//   VChartExpertDataGroupOptions      the chart's template 16755
#include "designer/experts/VAnalysisExpertDataOptionsBase.h"

#include <cstdint>
#include <vector>

class RDFieldDefinition;
class RDGroupAreaPair;

class VAnalysisExpertDataGroupOptions : public VAnalysisExpertDataOptionsBase {
    DECLARE_DYNAMIC(VAnalysisExpertDataGroupOptions)
public:
    static constexpr int ShowCombo = 17419;
    static constexpr int OnChangeCombo = 17418;
    // "%1s and %2s": a group subdivided by the next one.
    static constexpr UINT GroupAndNextString = 16935;

    explicit VAnalysisExpertDataGroupOptions(UINT templateId) : VAnalysisExpertDataOptionsBase(templateId) {}

    void initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
        RDReportDefinition* reportDefinition) override;
    int32_t getLayoutIndex() const override { return GroupLayout; }
    bool isComplete() const override;
    [[nodiscard]] uint32_t buildDefinition(RDValueGridDefinitionBase*& out) override;
    int32_t getOnChangeCount() const override { return m_chartedGroup != m_onChangeGroup ? 2 : 1; }
    // The group at the Data page's placement + k.
    CString getOnChangeName(int32_t k) const override;
    CString getValuesDescription() const override { return getValueName(); }
    // The chosen summary's name; empty with none.
    CString getValueName() const;
    // The 'On change of' entries for placement `placement` (0 once per
    // report, n the n-th group) and the Show entries of the chosen one.
    void refreshOnChange(uint16_t placement);
    virtual bool acceptsGroup(const RDFieldDefinition*) const { return true; }
    // Whether group `g` (0-based) holds a numeric summary in use.
    bool hasNumericSummaries(int32_t g) const;

    // The choices as the user makes them.
    void selectOnChange(int32_t index);
    void selectShow(int32_t index);

    const std::vector<CString>& getGroupNames() const { return m_groupNames; }
    const std::vector<CString>& getOnChangeTexts() const { return m_onChangeTexts; }
    const std::vector<CString>& getShowNames() const { return m_showNames; }
    int32_t getOnChangeIndex() const { return m_onChangeIndex; }
    int32_t getShowIndex() const { return m_showIndex; }
    int16_t getOnChangeGroup() const { return m_onChangeGroup; }
    int16_t getChartedGroup() const { return m_chartedGroup; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    RDGroupAreaPair* groupPair(int32_t g) const;
    // The numeric summaries in use of group `g`, in the field list's order.
    std::vector<RDFieldDefinition*> numericSummaries(int32_t g) const;
    void fillShowEntries(int32_t g);
    void refreshShow();
    void showControls();

    int32_t m_onChangeIndex = 0;
    int32_t m_showIndex = 0;
    std::vector<CString> m_groupNames;
    std::vector<CString> m_showNames;
    std::vector<RDFieldDefinition*> m_showSummaries;
    std::vector<CString> m_onChangeTexts;
    std::vector<int16_t> m_onChangeData;
    uint16_t m_placement = 0;
    int16_t m_onChangeGroup = 0;
    int16_t m_chartedGroup = 0;
};

class VChartExpertDataGroupOptions : public VAnalysisExpertDataGroupOptions {
    DECLARE_DYNAMIC(VChartExpertDataGroupOptions)
public:
    static constexpr UINT TemplateId = 16755;
    VChartExpertDataGroupOptions() : VAnalysisExpertDataGroupOptions(TemplateId) {}
};
