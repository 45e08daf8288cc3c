/*
 * Keeps one field's values and turns them into texts for combo boxes, list boxes and editing.
 * ensureLoaded is the one place that reads, and it does so only while m_values is empty; changing
 * the field or the parameter option empties the array so that the next fill reads again. A value's
 * index in that array links a list entry to its text in getValueText.
 */
#include "designer/experts/BrowseListBoxData.h"

#include "designer/experts/FieldValueCollector.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/values/ValueTextParsing.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/mfc/windows/CWnd.h"
#include "report/definition/RDReportDefinition.h"

namespace {

// Relies on the numeric value types standing before BooleanType.
bool isBrowsedNumber(const RDFieldDefinition& field)
{
    return field.getValueType() < RDFieldDefinition::BooleanType;
}

// The first `count` characters of `text`, a surrogate pair counting once.
CString browsedLeftCodePoints(const CString& text, int count)
{
    // For "A", a surrogate pair and "B", four units in all, a count of 2 advances units to 1 and
    // then to 3, so the pair stays whole. A plain Left(2) would cut it in half.
    int units = 0;
    for (int seen = 0; units < text.GetLength() && seen < count; ++seen) {
        const bool pair = units + 1 < text.GetLength() && text[units] >= 0xD800 && text[units] <= 0xDBFF
            && text[units + 1] >= 0xDC00 && text[units + 1] <= 0xDFFF;
        units += pair ? 2 : 1;
    }
    return text.Left(units);
}

// A number's text in the form it is typed back in: no groups, a leading
// minus, "." and every significant decimal.
CString browsedEditText(const DataValueItem& item)
{
    CString text;
    // Falls back to the displayed text when the value cannot be written as formula text.
    if (!FormatValueAsFormulaText(item.getValueType(), item.getDataValue(), 0, text))
        return item.getText();
    return text;
}

} // namespace

BrowseListBoxData::BrowseListBoxData(RDFieldManager* manager, RDFieldDefinition* field, bool includeParameters,
    bool allParameterKinds)
    : m_manager(manager), m_field(field), m_includeParameters(includeParameters),
      m_allParameterKinds(allParameterKinds)
{
}

BrowseListBoxData::~BrowseListBoxData() = default;

// Without a window the new field's values are read at the next fill. Item pointers taken from
// getValues are invalid after a change.
void BrowseListBoxData::setField(RDFieldDefinition* field, CWnd* window)
{
    if (field == m_field)
        return;
    m_field = field;
    m_values.deleteAll();
    if (window)
        ensureLoaded(window);
}

// True tells the caller that a list filled earlier is out of date; neither the list nor the values
// are refilled here.
bool BrowseListBoxData::setAllParameterKinds(bool allParameterKinds)
{
    if (allParameterKinds == m_allParameterKinds)
        return false;
    m_allParameterKinds = allParameterKinds;
    m_values.deleteAll();
    return true;
}

void BrowseListBoxData::ensureLoaded(CWnd* window)
{
    // An empty result is not remembered: a field that gave no values is read again at each call.
    if (m_values.getSize() || !m_field)
        return;
    RDFieldManager* manager = m_manager;
    // Falls back to the manager of the field's own report; if that is missing too, the values stay
    // empty.
    if (!manager) {
        RDReportDefinition* definition = m_field->getReportDefinition();
        manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    }
    if (!manager)
        return;
    FieldValueCollector collector(*manager, window);
    collector.setParameters(m_includeParameters, m_allParameterKinds);
    // What could be read is offered; a failure leaves the list as it came.
    (void)collector.collect(*m_field, m_values);
}

// Strings are added without item data, and BrowseComboBox passes an item's position on as the
// value index, so the combo box must keep the order of insertion.
void BrowseListBoxData::fillComboBox(CWnd& combo)
{
    const WaitCursorScope waiting;
    combo.SendMessage(CB_RESETCONTENT);
    ensureLoaded(combo.GetParent());
    for (int i = 0; i < m_values.getSize(); ++i) {
        const CString text = listString(i, false);
        combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    // Posted, not sent: the fill can run inside the drop-down notification, before the list is
    // open, so closing it has to wait until that has been handled.
    if (!m_values.getSize())
        ::PostMessageW(combo.GetSafeHwnd(), CB_SHOWDROPDOWN, 0, 0);
}

void BrowseListBoxData::fillListBox(CWnd& listBox)
{
    listBox.SendMessage(LB_RESETCONTENT);
    ensureLoaded(listBox.GetParent());
    for (int i = 0; i < m_values.getSize(); ++i) {
        const CString text = listString(i, true);
        // The box may place the string elsewhere if it sorts, so the value's index is stored at
        // the position returned. A negative result means the string was not added.
        const auto index = listBox.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        if (index >= 0)
            listBox.SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(i));
    }
}

CString BrowseListBoxData::listString(int index, bool codePoints) const
{
    const auto* item = static_cast<const DataValueItem*>(m_values.getAt(index));
    // Parameter references are names rather than numbers, so they keep their own text even for a
    // numeric field.
    const CString text = item->isParameterReference() || !m_field || !isBrowsedNumber(*m_field)
        ? item->getText()
        : browsedEditText(*item);
    return codePoints ? browsedLeftCodePoints(text, MaxValueTextLength) : text.Left(MaxValueTextLength);
}

// The edit form counts only together with forDisplay, and only for numbers. Parameter references
// ignore both flags and are not cut. On a false return the caller's text is unchanged, because the
// result is built in a local string first.
bool BrowseListBoxData::getValueText(int index, bool forDisplay, bool editForm, CString& text) const
{
    if (index < 0 || index >= m_values.getSize() || !m_field)
        return false;
    const auto* item = static_cast<const DataValueItem*>(m_values.getAt(index));
    if (item->isParameterReference()) {
        text = item->getText();
        return true;
    }
    CString made;
    if (forDisplay && editForm && isBrowsedNumber(*m_field))
        made = browsedEditText(*item);
    else if (forDisplay)
        made = item->getText();
    else if (!FormatValueAsFormulaText(item->getValueType(), item->getDataValue(), 0, made))
        return false;
    text = browsedLeftCodePoints(made, MaxValueTextLength);
    return true;
}
