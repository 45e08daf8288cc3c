#pragma once
// The value-entry panel of the "Enter Parameter Values" dialog, without a
// window: for the parameter shown it holds what the entries show (the
// discrete entry, the range start and end, their drop-down selections, the
// four range boxes, Set-to-NULL and Pick-from-defaults), the values list,
// which controls are shown and enabled, and the rules that turn what was
// typed or picked into the parameter's values. The dialog copies the
// controls into it before each action and shows it afterwards.
#include "designer/database/PromptValueText.h"
#include "widgets/masks/VMaskValidate.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class VParameterValuePanel {
public:
    enum class Kind { BooleanGroup, Boolean, DiscreteAndRange, Range, Discrete };
    enum Position : int32_t { DiscretePosition, StartPosition, EndPosition };
    static constexpr int32_t PositionCount = 3;

    // A refusal for the dialog to show: a message box with the caption and
    // text, then the focus on the position's entry with the character at
    // `errorPosition` selected (-1: none).
    struct Failure {
        CString caption;
        CString text;
        int32_t position = -1;
        int32_t errorPosition = -1;
    };
    // One drop-down item: a default value (or a boolean text, or a group
    // member) with the text shown for it.
    struct DropItem {
        CString shown;
        CString valueText;
        PromptValue value;
        bool showDescription = false;
        int32_t member = -1;
    };
    struct RangeRecord {
        CString start;
        CString end;
        bool startIncluded = true;
        bool endIncluded = true;
        bool noLowerBound = false;
        bool noUpperBound = false;
        bool operator==(const RangeRecord&) const = default;
    };
    // One entry of the values list: kind 0 discrete (with the drop-down item
    // it came from, -1 for a typed value, or the group member), 1 a range.
    struct ValueItem {
        int16_t kind = 0;
        CString text;
        int32_t dropItem = -1;
        int32_t member = -1;
        RangeRecord range;
    };
    // What is shown and enabled for the parameter.
    struct Layout {
        bool discrete = false;
        bool dropDownMode = false;
        bool addDiscrete = false;
        bool range = false;
        bool addRange = false;
        bool values = false;
        bool separator = false;
        bool setNull = false;
        bool datePicker = false;
        bool timePicker = false;
        bool pickFromDefaults = false;
        bool discreteEnabled = false;
        bool addDiscreteEnabled = false;
        bool rangeEnabled = false;
        bool startEnabled = false;
        bool endEnabled = false;
        bool noUpperEnabled = false;
        bool noLowerEnabled = false;
        bool addRangeEnabled = false;
        bool valuesEnabled = false;
        bool removeEnabled = false;
    };

    VParameterValuePanel();

    // Shows `record` (its group's members with it for a boolean group
    // member): texts, drop-down items, validators, the values it holds. Today
    // and now are the date and time numbers the pickers start from.
    void show(DSPromptingVarValue* record, const std::vector<DSPromptingVarValue*>& group, int32_t today,
        int32_t now);
    // Frees the values list and the drop-downs and clears the entries.
    void clear();
    // Writes the panel into the record (and a boolean group into its
    // members); false, with the refusal, when a value is refused.
    bool commit(Failure& failure);
    // A boolean group written back with nothing chosen: an exclusive group
    // gets its first member true, the others false.
    static void writeGroup(const std::vector<DSPromptingVarValue*>& members, int32_t chosen,
        const std::vector<int32_t>& trueMembers, bool setNull);

    Kind kind() const { return m_kind; }
    Layout layout() const;
    CString promptText() const;
    CString discreteLabel() const;
    CString valuesHeader() const;

    // "&Add": the discrete entry (validated when asked) into the values list.
    bool addDiscrete(bool validate, Failure& failure);
    // "A&dd": the range entries into the values list.
    bool addRange(bool validate, Failure& failure);
    // "Re&move": the selected entry.
    void removeValue();
    void setNoLowerBound(bool on);
    void setNoUpperBound(bool on);
    void setNullValue(bool on);
    // An entry's text typed: clears Set-to-NULL once it holds text and drops the drop-down selection.
    void setEntryText(int32_t position, const CString& text);
    // A drop-down item chosen: its description or value text into the entry.
    void chooseDropItem(int32_t position, int32_t index);
    // A picker of the position set to the date and time numbers: the entry
    // shows them as text for the type, the selection goes, Set-to-NULL clears.
    void pickerChanged(int32_t position, int32_t date, int32_t seconds);
    // The date and time numbers the pickers of a position show: the entry's
    // value, else (an empty or unreadable entry, or a value outside the
    // pickers' range) the pickers' own value, which is then written into the
    // entry as a formula literal.
    void entryToPickers(int32_t position);
    void setPickFromDefaults(bool on);
    // The values list's tab stop in dialog units, past which range texts are cut.
    void setTabStop(int32_t dialogUnits) { m_tabStop = dialogUnits; }
    // A range's display text: each side cut to the tab stop with "...".
    CString rangeText(const RangeRecord& range) const;
    // Whether the start's value is greater than the end's.
    bool startAfterEnd(const CString& start, const CString& end) const;

    // Reads the position's text: the selected item's value text, else the
    // entry text, through TrimMaskPrompt for a masked string.
    CString positionText(int32_t position) const;

    DSPromptingVarValue* record() const { return m_record; }
    const RDPromptingVarFieldDefinition* field() const { return m_field; }
    const std::vector<DropItem>& dropItems() const { return m_dropItems; }
    const std::vector<ValueItem>& values() const { return m_values; }

    // The panel's state, set from and shown in the controls.
    std::array<CString, PositionCount> m_text;
    std::array<int32_t, PositionCount> m_dropSelection{-1, -1, -1};
    std::array<int32_t, PositionCount> m_pickerDate{-1, -1, -1};
    std::array<int32_t, PositionCount> m_pickerTime{-1, -1, -1};
    bool m_startIncluded = true;
    bool m_endIncluded = true;
    bool m_noLowerBound = false;
    bool m_noUpperBound = false;
    bool m_setNull = false;
    bool m_pickFromDefaults = false;
    int32_t m_valueSelection = -1;

    // The refusal texts: the missing-value message of a type, and the message asking for a value of a type.
    static CString missingValueText(int32_t valueType);
    static CString invalidValueText(int32_t valueType);

private:
    int32_t valueType() const;
    bool multiple() const;
    bool isDateOrTime() const;
    void fillDropItems();
    void loadValues();
    void loadPosition(int32_t position, const PromptValue* value);
    // The position's value: a default by its text, else the text parsed and validated.
    bool takeValue(int32_t position, const CString& text, PromptValue& value, bool validate, Failure& failure);
    bool validateText(int32_t position, CString& text, Failure& failure);
    bool takeRange(const RangeRecord& range, bool validate, Failure& failure);
    bool commitValues(Failure& failure);
    CString cutSide(const CString& text) const;
    void pickerRange(int32_t& minimumDate, int32_t& minimumTime, int32_t& maximumDate, int32_t& maximumTime) const;

    Kind m_kind = Kind::Discrete;
    DSPromptingVarValue* m_record = nullptr;
    const RDPromptingVarFieldDefinition* m_field = nullptr;
    std::vector<DSPromptingVarValue*> m_group;
    std::vector<DropItem> m_dropItems;
    std::vector<ValueItem> m_values;
    std::array<std::unique_ptr<VMaskValidate>, PositionCount> m_validators;
    int32_t m_tabStop = 160;
    int32_t m_today = -1;
    int32_t m_now = -1;
};
