#pragma once
// The Advanced layout of the chart expert's Data page: the chart's data
// built freely from the report's fields. Up to two 'On change of' fields
// (each a grouping with its own sort order and Top N settings), or one
// point per record ("For each record", labelled by one field), or one point
// for all records; and any number of show values, each a summary of a field
// or, unsummarized, the field itself.
//
//   VAnalysisExpertDataDetailOptions   the fields offered, the show values
//   VChartExpertDataDetailOptions      template 22001: the modes, the
//                                      groupings, the record label, Order
#include "designer/experts/VAnalysisExpertDataOptionsBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDDetailValueGridDefinition;
class RDFieldDefinition;
class RDFieldManager;
class RDGroupOptions;
class RDSortField;

class VAnalysisExpertDataDetailOptions : public VAnalysisExpertDataOptionsBase {
    DECLARE_DYNAMIC(VAnalysisExpertDataDetailOptions)
public:
    static constexpr int FieldList = 17434;
    static constexpr int ValueList = 17402;
    static constexpr int OnChangeList = 17393;
    static constexpr int BrowseButton = 17125;
    static constexpr int DontSummarizeCheck = 17273;
    static constexpr int AddOnChangeButton = 17397;
    static constexpr int RemoveOnChangeButton = 17398;
    static constexpr int AddValueButton = 17399;
    static constexpr int RemoveValueButton = 17400;
    static constexpr int RemoveAllValuesButton = 17401;
    static constexpr int OrderButton = 17526;
    static constexpr int TopNButton = 17404;
    static constexpr int SummaryOperationButton = 17530;

    static constexpr int32_t OnChangeMode = 0;
    static constexpr int32_t ForEachRecordMode = 1;
    static constexpr int32_t ForAllRecordsMode = 2;

    explicit VAnalysisExpertDataDetailOptions(UINT templateId);
    ~VAnalysisExpertDataDetailOptions() override;

    void initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
        RDReportDefinition* reportDefinition) override;
    int32_t getLayoutIndex() const override { return AdvancedLayout; }
    bool isComplete() const override;
    [[nodiscard]] uint32_t buildDefinition(RDValueGridDefinitionBase*& out) override;
    int32_t getOnChangeCount() const override { return static_cast<int32_t>(m_onChangeGroups.size()); }
    CString getOnChangeName(int32_t k) const override { return getOnChangeFieldName(k); }
    CString getValuesDescription() const override { return getValueName(0); }

    // Whether the field is offered in the field list.
    bool isOffered(const RDFieldDefinition& field) const;
    // Whether a field can be charted as a record's own value.
    static bool isChartableRecordValue(const RDFieldDefinition& field);
    const std::vector<RDFieldDefinition*>& getOfferedFields() const { return m_offeredFields; }

    // The field list's selection, as the user makes it.
    void setFieldSelection(std::vector<RDFieldDefinition*> fields);
    bool canAddOnChange() const;
    bool canAddValues() const;
    // The selected fields as 'On change of' fields (or the record label);
    // a group options failure comes back and adds nothing more.
    [[nodiscard]] uint32_t addOnChangeFields();
    // The selected fields as show values; a summary failure stops there.
    [[nodiscard]] uint32_t addValues();
    void removeSelectedOnChange();
    void removeSelectedValues();
    void removeAllValues();
    void removeValue(int32_t index);
    void setMode(int32_t mode);
    void selectValue(int32_t index);
    void selectOnChange(int32_t index);
    // The check box on the current value.
    void setDontSummarize(bool flag);
    bool canSetDontSummarize() const;
    bool canSetSummaryOperation() const;
    // The chart summary dialog on the current value's summary, changed in
    // place; true after OK.
    bool editSummaryOperation();
    // Whether Browse has a database field to show: the one field selected
    // in the list, or the current 'On change of' entry's.
    bool canBrowse() const;
    // The field Browse shows: the current 'On change of' entry's, else the
    // current value's summarized field, else the one selected field.
    RDFieldDefinition* browseField() const;
    // Shows the field's distinct values; false when there is none to show.
    bool browse();

    int32_t getMode() const { return m_mode; }
    int32_t getValueCount() const;
    CString getOnChangeFieldName(int32_t k) const;
    CString getValueName(int32_t k) const;
    // The value list's lines (a value without a line is left out).
    std::vector<CString> valueLines() const;
    // The 'On change of' list's lines.
    std::vector<CString> onChangeLines() const;
    bool getDontSummarize(int32_t k) const;
    RDFieldDefinition* getValueSummary(int32_t k) const;
    RDGroupOptions* getOnChangeGroup(int32_t k) const;
    // The Top N and sort settings of 'On change of' level k.
    const std::vector<std::unique_ptr<RDSortField>>& getLevelSorts(int32_t k) const { return m_levelSorts[k ? 1 : 0]; }
    RDFieldDefinition* getRecordLabelField() const { return m_recordLabelField; }
    int32_t getSelectedValue() const { return m_selectedValue; }
    int32_t getSelectedOnChange() const { return m_selectedOnChange; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The chart's controls: the mode combo, Order.
    virtual void onChartCommand(UINT, int) {}
    void updateButtons();
    void showLists();
    void collectOfferedFields();
    RDDetailValueGridDefinition* working() const { return m_workingDefinition.get(); }
    void dropValue(int32_t index);
    void dropOnChange(int32_t index);

    std::unique_ptr<RDDetailValueGridDefinition> m_workingDefinition;
    RDFieldManager* m_fieldManager = nullptr;
    std::vector<RDFieldDefinition*> m_offeredFields;
    std::vector<RDFieldDefinition*> m_fieldSelection;
    std::vector<int16_t> m_dontSummarize;
    int32_t m_selectedValue = -1;
    int32_t m_mode = OnChangeMode;
    std::vector<std::unique_ptr<RDGroupOptions>> m_onChangeGroups;
    std::vector<std::unique_ptr<RDSortField>> m_levelSorts[2];
    RDFieldDefinition* m_recordLabelField = nullptr;
    int32_t m_selectedOnChange = -1;
};

class VChartExpertDataDetailOptions : public VAnalysisExpertDataDetailOptions {
    DECLARE_DYNAMIC(VChartExpertDataDetailOptions)
public:
    static constexpr UINT TemplateId = 22001;
    static constexpr int ModeCombo = 17418;
    // "On change of", "For each record", "For all records".
    static constexpr UINT OnChangeModeString = 17282;
    static constexpr UINT ForEachRecordModeString = 17283;
    static constexpr UINT ForAllRecordsModeString = 16778;

    VChartExpertDataDetailOptions() : VAnalysisExpertDataDetailOptions(TemplateId) {}

    // The chart group sort sheet on the current 'On change of' entry; true
    // after OK.
    bool editOrder();
    // The Group Sort Expert on the current 'On change of' entry and the
    // values; after OK the entry's Top N and its sort keys are what it
    // chose. False without an entry or a value, or after Cancel.
    bool editTopN();

    BOOL OnInitDialog() override;

protected:
    void onChartCommand(UINT id, int code) override;
};
