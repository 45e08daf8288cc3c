#pragma once
// The Cross-Tab layout of the chart expert's Data page: the chart plots one
// of a cross-tab object's numeric summarized fields, on change of its first
// row or column group, optionally subdivided by a second group; it lies in
// the cross-tab's area.
//
//   orientation   On change of          Subdivided by
//   0             first row group       second row group
//   1             first column group    second column group
//   2             first row group       first column group
//   3             first column group    first row group
//
//   VAnalysisExpertDataCrosstabOptions   the layout's rules
//   VChartExpertDataCrosstabOptions      the chart's template 16753
#include "designer/experts/VAnalysisExpertDataOptionsBase.h"

#include <cstdint>
#include <vector>

class RDCrossTabObject;
class RDFieldDefinition;

class VAnalysisExpertDataCrosstabOptions : public VAnalysisExpertDataOptionsBase {
    DECLARE_DYNAMIC(VAnalysisExpertDataCrosstabOptions)
public:
    static constexpr int OnChangeCombo = 17419;
    static constexpr int SubdividedCombo = 17420;
    static constexpr int ShowCombo = 17418;
    static constexpr UINT NoneString = 16937;

    explicit VAnalysisExpertDataCrosstabOptions(UINT templateId) : VAnalysisExpertDataOptionsBase(templateId) {}

    void initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
        RDReportDefinition* reportDefinition) override;
    int32_t getLayoutIndex() const override { return CrossTabLayout; }
    bool isComplete() const override;
    [[nodiscard]] uint32_t buildDefinition(RDValueGridDefinitionBase*& out) override;
    int32_t getOnChangeCount() const override { return m_subdivided ? 2 : 1; }
    CString getOnChangeName(int32_t k) const override;
    CString getValuesDescription() const override;

    bool hasRowGroup(int32_t i) const { return static_cast<int32_t>(m_rowFields.size()) > i; }
    bool hasColumnGroup(int32_t i) const { return static_cast<int32_t>(m_columnFields.size()) > i; }

    // The combos' entries and the user's choices in them.
    const std::vector<CString>& getOnChangeNames() const { return m_onChangeNames; }
    const std::vector<CString>& getSubdividedNames() const { return m_subdividedNames; }
    const std::vector<CString>& getShowNames() const { return m_showNames; }
    int32_t getOnChangeIndex() const { return m_onChangeIndex; }
    int32_t getSubdividedIndex() const { return m_subdividedIndex; }
    // The combos' entries from the orientation (the dialog's first filling).
    void arrangeChoices();
    void selectOnChange(int32_t index);
    void selectSubdivided(int32_t index);
    void selectShow(int32_t index);

    RDCrossTabObject* getCrossTab() const { return m_crossTab; }
    int32_t getShowIndex() const { return m_showIndex; }
    int32_t getChartOrientation() const { return m_chartOrientation; }
    bool isSubdivided() const { return m_subdivided != 0; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void loadCrossTab();
    void fillOnChangeNames();
    void offerSubdivisions(bool rowEntry);
    void showChoices();
    CString groupName(bool row, int32_t i) const;

    int32_t m_showIndex = 0;
    RDCrossTabObject* m_crossTab = nullptr;
    std::vector<RDFieldDefinition*> m_showFields;
    std::vector<CString> m_showNames;
    std::vector<uint16_t> m_showFieldIndexes;
    std::vector<CString> m_onChangeNames;
    std::vector<CString> m_subdividedNames;
    std::vector<RDFieldDefinition*> m_rowFields;
    std::vector<RDFieldDefinition*> m_columnFields;
    int32_t m_onChangeIndex = 0;
    int32_t m_subdividedIndex = 0;
    int32_t m_chartOrientation = 1;
    int16_t m_subdivided = 0;
};

class VChartExpertDataCrosstabOptions : public VAnalysisExpertDataCrosstabOptions {
    DECLARE_DYNAMIC(VChartExpertDataCrosstabOptions)
public:
    static constexpr UINT TemplateId = 16753;
    VChartExpertDataCrosstabOptions() : VAnalysisExpertDataCrosstabOptions(TemplateId) {}
};
