#pragma once
// What the Specified Order page edits: the ordered named groups of a group
// in specified order, each a name and a condition on the group's field.
// Values typed for the field become one-value conditions ("{F} = value");
// a group made with New starts with the condition every value meets
// ("{F} = {F}") until the Define Named Group dialog gives it another.
#include "platform/mfc/core/CString.h"
#include "report/fields/RDValueRange.h"

#include <cstdint>

class RDFieldDefinition;
class RDGroupOptions;
class RDReportDefinition;

class VGroupOrderPageModel {
public:
    static constexpr UINT UntitledText = 16789;
    // The others handling of a list that keeps them together.
    static constexpr int32_t OthersTogether = 1;

    // Takes the record's condition field and a copy of its named groups.
    void setup(const RDGroupOptions& record, RDReportDefinition* definition);
    RDFieldDefinition* getField() const { return m_field; }
    RDReportDefinition* getDefinition() const { return m_definition; }
    RDValueRangeList& getList() { return m_list; }
    const RDValueRangeList& getList() const { return m_list; }
    int32_t getCount() const { return m_list.getCount(); }
    CString getName(int32_t index) const;

    // The condition a value's formula text makes, and the one every value
    // meets.
    CString valueCondition(const CString& valueText) const;
    CString anyValueCondition() const;
    // A typed value as formula text of the field's type (a parameter
    // reference as it stands); false when it is no value of the type.
    bool typedValueText(const CString& typed, CString& formulaText) const;

    // The entry named `name` without regard to case, or -1.
    int32_t findName(const CString& name) const;
    // Adds a group for a value's formula text named `name` (the value when
    // empty); an existing name is selected instead. Nothing for an empty
    // value. Answers whether a group was added.
    bool addNamedGroup(const CString& valueText, const CString& name);
    // A typed value: parsed as the field's type, then added under its text.
    bool addTypedValue(const CString& typed);
    // New: a group with the any-value condition, named `name` or
    // "Untitled"; its index.
    int32_t appendNewGroup(const CString& name);
    void removeAt(int32_t index);
    // Moves the entry one place up (-1) or down (1); its new index.
    int32_t move(int32_t index, int32_t by);

    int32_t getSelection() const { return m_selection; }
    void select(int32_t index) { m_selection = index >= 0 && index < getCount() ? index : -1; }
    bool canEdit() const { return m_selection >= 0; }
    bool canMoveUp() const { return m_selection > 0 && getCount() >= 2; }
    bool canMoveDown() const { return m_selection >= 0 && m_selection + 1 < getCount() && getCount() >= 2; }

    // The named groups into the record while it is in specified order (an
    // empty list turns it ascending); none otherwise.
    void applyTo(RDGroupOptions& record) const;

private:
    RDFieldDefinition* m_field = nullptr;
    RDReportDefinition* m_definition = nullptr;
    RDValueRangeList m_list;
    int32_t m_selection = -1;
};
