#pragma once
// The condition editing of the report wizard's select page, which the page
// inherits beside its property-page base: the fields with conditions in the
// record selection, and one condition at a time in the page's controls
// (operator 4402, period 4403, values 4404 and 4405, the value list 4406
// with its own Add 1065 and Remove 1066, the note 4410). The operators and
// value controls are the condition panel's (ConditionPanelModel.h) without
// "formula:"; no formula text is shown. The two value boxes drop down the
// shown condition's field's values, read from the database on the first
// drop-down (or the first down-arrow key). The page routes its controls'
// notifications here.
#include "designer/experts/BrowseComboBox.h"
#include "designer/experts/BrowseListBoxData.h"
#include "designer/experts/ConditionPanelModel.h"
#include "designer/experts/SelectionFormulaContext.h"

#include <cstdint>
#include <memory>
#include <vector>

class CWnd;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;

class VSelectExpertManager {
public:
    static constexpr int OperatorList = 4402;
    static constexpr int PeriodList = 4403;
    static constexpr int FirstValue = 4404;
    static constexpr int SecondValue = 4405;
    static constexpr int ValueList = 4406;
    static constexpr int AndNote = 4410;
    static constexpr int AddButton = 1065;
    static constexpr int RemoveButton = 1066;

    VSelectExpertManager();
    VSelectExpertManager(const VSelectExpertManager&) = delete;
    VSelectExpertManager& operator=(const VSelectExpertManager&) = delete;
    // Lets go of the listed fields.
    virtual ~VSelectExpertManager();

    // Offers every field of the report, kind by kind, to offerField with
    // the selection formula's context, which is used only meanwhile.
    virtual void collectConditionedFields(RDFieldManagerInterface* fields, SelectionFormulaContext& context);
    // Lists the field (held) when it is selectable and has a condition.
    virtual void offerField(RDFieldDefinitionInterface* field);
    virtual void releaseFields();
    // Shows and hides the value controls for the condition's code, the
    // value boxes offering its field's values; none hides them all.
    virtual void updateValueControls(const FieldRange* condition);
    // The condition's values into the controls.
    virtual void showConditionValues(const FieldRange& condition);
    // Attaches the page's eight controls; false when one is missing. The
    // page must outlive this object's use of them.
    virtual bool attachControls(CWnd& page);

    const std::vector<RDFieldDefinitionInterface*>& getFields() const { return m_fields; }

    // The condition's field's operators, "formula:" left out, and the item
    // of the condition's code selected.
    void fillOperatorList(const FieldRange& condition);
    void fillPeriodList();
    // Empties both value boxes' lists.
    void clearValueControls();
    // The code of the operator chosen; 0 for none.
    int32_t selectedOperatorCode() const;
    // The item of the code, -1 for none.
    int32_t operatorItemIndex(int32_t code) const;
    // The condition's values read back from the controls as the select
    // expert reads them (text left in the first value box of a list operator
    // counts as added), its code the one chosen. A value that is none of the field's type is refused: false,
    // the condition unchanged, the text in `refused`; with no operator chosen, false and unchanged too.
    bool readConditionValues(FieldRange& condition, CString& refused);

    // Adds the first value box's text (`fromEditText`) or its selected item's
    // to the value list unless an entry has exactly that text, and selects
    // that entry.
    void addListValue(bool fromEditText);
    // Deletes the selected entry and selects the one now in its place, or
    // the one before when it was the last.
    void removeListValue();
    // Remove enabled with a selected entry, Add with text in the first value box.
    void updateListButtons();
    // Enter: with a list operator and the focus in the first value box, its
    // text is added and an open drop-down closed; true when handled.
    bool onEnterInValueBox();
    // Delete: with a list operator and the focus in the value list, the
    // selected entry goes; true when handled.
    bool onDeleteInValueList();
    // Down: with the focus in a value box that is not dropped down, each
    // shown box goes to the entry after the one its text names (the first
    // when none does), both together; true when handled.
    bool onDownInValueBox();

private:
    HWND control(int id) const;
    std::vector<CString> listTexts() const;

    // The values the value boxes drop down: the shown condition's field's.
    void browseValuesOf(RDFieldDefinitionInterface* field);

    HWND m_page = nullptr;
    BrowseListBoxData m_browsedValues;
    std::unique_ptr<BrowseComboBox> m_firstValue;
    std::unique_ptr<BrowseComboBox> m_secondValue;
    SelectionFormulaContext* m_context = nullptr;
    std::vector<RDFieldDefinitionInterface*> m_fields;
    std::unique_ptr<ConditionPanelModel> m_model;
};
