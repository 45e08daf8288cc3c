#pragma once
// What a condition panel edits for one field: the operator offered by the
// field's value type, the value controls each operator needs, when the
// condition is complete enough for OK, and the condition read back from
// the texts typed into those controls. The panel's window (ConditionPanel)
// shows this; the select expert, the wizard's select page and the named
// group dialog each give it their field.
#include "data/ranges/FieldRange.h"
#include "designer/experts/ConditionOperatorItems.h"
#include "designer/experts/ConditionValueText.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDFieldDefinition;

// The value controls an operator shows, as bits.
namespace ConditionControls {
constexpr uint32_t FirstValue = 0x01;
constexpr uint32_t SecondValue = 0x02;
// The "and" between the two values.
constexpr uint32_t AndNote = 0x04;
constexpr uint32_t Period = 0x08;
// The value list with its Add and Remove buttons; the first value is its entry line.
constexpr uint32_t ValueList = 0x10;
constexpr uint32_t WildcardNote = 0x20;
constexpr uint32_t FormulaEdit = 0x40;
// Shown in place of the formula edit when the field's terms name other fields.
constexpr uint32_t CompositeNote = 0x80;
} // namespace ConditionControls

// The texts of the panel's value controls.
struct ConditionPanelTexts {
    CString first;
    CString second;
    // The value list's entries in order.
    std::vector<CString> list;
    // The chosen period's index in ConditionPeriodNames, -1 for none.
    int32_t period = -1;
    CString formula;
};

// The 27 period names of the formula language, as the period list shows them.
const std::vector<CString>& ConditionPeriodNames();

class ConditionPanelModel {
public:
    // `field` is not held and may be none (no condition shown); `withFormula`
    // offers "formula:" last (a selection formula is being edited).
    ConditionPanelModel(RDFieldDefinition* field, int32_t valueType, bool withFormula);

    // Another field: its items, and the code "is any value.".
    void setField(RDFieldDefinition* field, int32_t valueType);
    RDFieldDefinition* getField() const { return m_field; }
    int32_t getValueType() const { return m_valueType; }
    const std::vector<ConditionOperatorItem>& getItems() const { return m_items; }

    // The condition shown: its code becomes current (the previous one 0),
    // the raw text and whether its terms name only this field are kept.
    void setCondition(const FieldRange& condition, const CString& rawText, bool onlyField);
    int32_t getCode() const { return m_code; }
    int32_t getPreviousCode() const { return m_previousCode; }
    bool isOnlyField() const { return m_onlyField; }
    const CString& getRawText() const { return m_rawText; }

    // The operator chosen in the list; true when the code changed.
    bool chooseOperator(int32_t code);
    // Whether the values typed for the previous code are cleared: the new
    // code belongs to another group of value controls.
    bool clearsValues() const;
    // The controls the current code shows (ConditionControls bits).
    uint32_t getShownControls() const;
    // Whether the operator list and Delete are enabled: not for a term that
    // names other fields, shown as "formula:".
    bool isOperatorEnabled() const;
    // The texts that show the condition set last.
    ConditionPanelTexts getShownTexts() const;
    // Whether OK may be pressed with these texts.
    bool isComplete(const ConditionPanelTexts& texts) const;

    // The condition the texts give, for the current code, in `condition`
    // (its field this model's) and `rawText`. A value that is none of the
    // field's type, or a parameter reference naming no parameter, is
    // refused: false, with the text in `refused` and the reason in `result`.
    bool readCondition(const ConditionPanelTexts& texts, FieldRange& condition, CString& rawText, CString& refused,
        ConditionValueTextResult& result) const;
    // The message that tells why a value was refused.
    CString refusalMessage(const CString& refused, ConditionValueTextResult result) const;

    // Whether the current code is one of the value list's.
    bool isListCode() const;
    bool isRangeCode() const;

private:
    bool readValue(const CString& text, FieldRangeValue& value, CString& refused,
        ConditionValueTextResult& result) const;

    RDFieldDefinition* m_field = nullptr;
    int32_t m_valueType = 11;
    bool m_withFormula = false;
    std::vector<ConditionOperatorItem> m_items;
    int32_t m_code = 0;
    int32_t m_previousCode = 0;
    FieldRange m_shown;
    CString m_rawText;
    bool m_onlyField = true;
};

// The text a condition's value shows in a value control: the value as the
// field's type shows it, a parameter reference or period name as it stands.
CString ConditionValueControlText(const FieldRangeValue& value, int32_t fieldValueType);
