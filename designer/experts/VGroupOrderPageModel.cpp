/*
 * Holds the named groups as a list of ranges, each a name with a condition formula, and the index
 * of the selected one. setup loads them from a record, the page edits them, and applyTo hands them
 * to a record. Typed text becomes formula text in typedValueText and then a group in
 * addNamedGroup. The selection is set after the list has changed, because select checks the index
 * against the current count.
 */
#include "designer/experts/VGroupOrderPageModel.h"

#include "designer/experts/ConditionValueText.h"
#include "designer/experts/FieldConditionText.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "report/sections/RDGroupOptions.h"

#include <new>

namespace {

// A string literal in the formula language: in double quotes, or in single
// quotes when the text holds a double quote; the quote used is doubled
// inside. A line break cannot stand in a literal and is written as a chr
// call joined on.
CString groupOrderStringLiteral(const CString& text)
{
    // Text without a double quote goes into double quotes, so nothing inside needs doubling. Text
    // with both kinds, such as a"b'c, becomes 'a"b''c'.
    const char16_t quote = text.Find(u'"') >= 0 ? u'\'' : u'"';
    CString literal(quote, 1);
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            // Closes the literal, joins the call and opens a new literal: a carriage return
            // between a and b gives "a" + chr(13) + "b".
            literal += quote;
            literal += c == u'\r' ? u" + chr(13) + " : u" + chr(10) + ";
            literal += quote;
            continue;
        }
        literal += c;
        if (c == quote)
            literal += c;
    }
    literal += quote;
    return literal;
}

} // namespace

void VGroupOrderPageModel::setup(const RDGroupOptions& record, RDReportDefinition* definition)
{
    m_definition = definition;
    RDFieldDefinitionInterface* field = record.getConditionField();
    // Without a condition field m_field is null, and typedValueText then refuses whatever is
    // typed.
    m_field = field ? field->asFieldDefinition() : nullptr;
    m_list.ranges.deleteAll();
    // A new list keeps the others together, as the Others page starts.
    m_list.othersOption = OthersTogether;
    if (const RDValueRangeList* groups = record.getValueRangeList())
        (void)m_list.copyFrom(*groups);
    select(getCount() > 0 ? 0 : -1);
}

CString VGroupOrderPageModel::getName(int32_t index) const
{
    const RDValueRange* range = index >= 0 && index < getCount() ? m_list.ranges.range(index) : nullptr;
    return range ? range->name : CString();
}

CString VGroupOrderPageModel::valueCondition(const CString& valueText) const
{
    return (m_field ? m_field->getFormulaForm() : CString()) + u" = " + valueText;
}

CString VGroupOrderPageModel::anyValueCondition() const
{
    const CString form = m_field ? m_field->getFormulaForm() : CString();
    return form + u" = " + form;
}

bool VGroupOrderPageModel::typedValueText(const CString& typed, CString& formulaText) const
{
    formulaText.Empty();
    if (!m_field || typed.IsEmpty())
        return false;
    if (m_field->getValueType() == RDFieldDefinitionInterface::StringType) {
        formulaText = groupOrderStringLiteral(typed);
        return true;
    }
    // Written as the condition writer writes values; a text that is no
    // value of the type is refused.
    FieldRangeValue value;
    if (ValueFromControlText(typed, *m_field, value) != ConditionValueTextResult::Value)
        return false;
    WriteConditionValue(formulaText, FieldValueList{value}, 0, m_field->getValueType());
    return !formulaText.IsEmpty();
}

int32_t VGroupOrderPageModel::findName(const CString& name) const
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (m_list.ranges.range(i)->name.CompareNoCase(name) == 0)
            return i;
    return -1;
}

bool VGroupOrderPageModel::addNamedGroup(const CString& valueText, const CString& name)
{
    if (valueText.IsEmpty())
        return false;
    const CString shown = name.IsEmpty() ? valueText : name;
    // The name decides what is a duplicate, not the condition: adding paris when Paris exists
    // selects Paris and returns false.
    if (const int32_t existing = findName(shown); existing >= 0) {
        select(existing);
        return false;
    }
    if (!m_list.addRange(shown, valueCondition(valueText)))
        return false;
    select(getCount() - 1);
    return true;
}

bool VGroupOrderPageModel::addTypedValue(const CString& typed)
{
    CString formulaText;
    // The text as typed is the name and the formula text goes into the condition, so Paris on a
    // string field makes a group Paris with the condition {F} = "Paris".
    return typedValueText(typed, formulaText) && addNamedGroup(formulaText, typed);
}

// Does not look for a name already in use and leaves the selection alone; both are left to the
// caller. Returns -1 when the range cannot be added.
int32_t VGroupOrderPageModel::appendNewGroup(const CString& name)
{
    CString shown = name;
    if (shown.IsEmpty())
        shown.LoadString(UntitledText);
    if (!m_list.addRange(shown, anyValueCondition()))
        return -1;
    return getCount() - 1;
}

void VGroupOrderPageModel::removeAt(int32_t index)
{
    if (index < 0 || index >= getCount())
        return;
    m_list.ranges.removeRangeAt(index);
    // Selects the entry that slid into the gap, or the new last one: of three, removing 1 selects
    // 1 and removing 2 selects 1. Removing the only entry gives -1.
    select(index < getCount() ? index : getCount() - 1);
}

int32_t VGroupOrderPageModel::move(int32_t index, int32_t by)
{
    const int32_t target = index + by;
    if (index < 0 || index >= getCount() || target < 0 || target >= getCount())
        return index;
    CSObject* range = m_list.ranges.getAt(index);
    // The range is only detached here, so until insertAt takes it this method owns it and deletes
    // it on failure. The target needs no adjustment: moving 1 down in a list of three leaves two,
    // and inserting at 2 puts it last.
    m_list.ranges.removeAt(index);
    if (!m_list.ranges.insertAt(range, target)) {
        delete range;
        select(-1);
        return -1;
    }
    select(target);
    return target;
}

void VGroupOrderPageModel::applyTo(RDGroupOptions& record) const
{
    // The record's sort direction must be settled before this call, as it decides whether the list
    // is kept. An empty list in specified order sets Ascending and goes on to clear the record's
    // list.
    if (record.getSortDirection() == RDGroupOptions::SpecifiedOrder) {
        if (getCount() > 0) {
            record.setValueRangeList(&m_list);
            return;
        }
        record.setSortDirection(RDGroupOptions::Ascending);
    }
    record.setValueRangeList(nullptr);
}
