/*
 * Lists one table's fields in a combo box, each entry pointing to an item owned by m_fields.
 * setTable marks the cached items stale, and fill rereads them when needed, applies the filters
 * and rebuilds the list. The selection methods then work from the pointers stored in the entries.
 */
#include "designer/database/RVFieldComboBox.h"

#include "automation/sections/SubreportLinkParameters.h"
#include "fields/lists/FieldListTables.h"
#include "fields/lists/VDatabaseItem.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Windows.h"

#include <new>

IMPLEMENT_DYNAMIC(RVFieldComboBox, CSCustomWidthComboBox)

RVFieldComboBox::RVFieldComboBox() = default;

RVFieldComboBox::~RVFieldComboBox() = default;

void RVFieldComboBox::setTable(VDBTableItem* table)
{
    if (table == m_table)
        return;
    // The visible list and the old items stay until the next fill, which the caller must request.
    m_table = table;
    m_stale = true;
}

uint32_t RVFieldComboBox::readFields()
{
    // Expects m_table to be set, which fill checks first. Entries still in the list would dangle
    // after this, so fill empties the list beforehand.
    m_fields.clear();
    const FieldListTable* table = m_table->getTable();
    if (!table)
        return 0;
    std::vector<FieldListTable::Field> fields;
    try {
        if (const uint32_t status = table->getFields(fields))
            return status;
        for (const FieldListTable::Field& field : fields)
            if (VDBTableItem::isListedValueType(field.valueType, m_table->getIncludeMemoAndBlob()))
                m_fields.push_back(std::make_unique<VDBFieldItem>(m_table->getOwner(), table->getAlias(), field.name,
                    field.valueType, m_table->getIndentLevel() + 1));
    } catch (const std::bad_alloc&) {
        // Drops a partly built set, so a failure never leaves some of the fields looking like all
        // of them.
        m_fields.clear();
        return Status::MemoryFull;
    }
    return 0;
}

// Runs on each fill rather than when the fields are read, so a changed filter needs another fill
// but no rereading.
bool RVFieldComboBox::passes(VDBFieldItem& item) const
{
    if (!item.getFieldDefinition(true))
        return false;
    if (m_valueTypeFilter != AnyValueType && !ValueTypesLinkCompatible(item.getValueType(), m_valueTypeFilter))
        return false;
    return !m_filter || m_filter->acceptsField(item.getText());
}

VDBFieldItem* RVFieldComboBox::itemAt(int index) const
{
    // The index must be in range: CB_GETITEMDATA answers CB_ERR, -1, for a bad one, and that would
    // pass as a non-null pointer.
    return reinterpret_cast<VDBFieldItem*>(
        ::SendMessageW(GetSafeHwnd(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

uint32_t RVFieldComboBox::fill()
{
    ResetContent();
    AddString(u"");
    if (!m_table)
        return 0;
    if (m_stale) {
        if (const uint32_t status = readFields())
            return status;
        // Cleared after a successful read only, so a failed one is tried again by the next fill.
        m_stale = false;
    }
    for (const std::unique_ptr<VDBFieldItem>& item : m_fields) {
        if (!passes(*item))
            continue;
        // The returned position is used for the item data, since a sorting list may insert the
        // text anywhere.
        const int index = AddString(item->getText().GetString());
        if (index >= 0)
            ::SendMessageW(GetSafeHwnd(), CB_SETITEMDATA, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(item.get()));
    }
    return 0;
}

bool RVFieldComboBox::selectField(const RDFieldDefinition* field)
{
    // Starts after the empty entry; a null field skips the loop and clears the selection.
    for (int i = 1; field && i < GetCount(); ++i) {
        VDBFieldItem* item = itemAt(i);
        if (item && item->getFieldDefinition(false) == field) {
            SetCurSel(i);
            return true;
        }
    }
    SetCurSel(-1);
    return false;
}

RDFieldDefinition* RVFieldComboBox::currentField() const
{
    const int selected = GetCurSel();
    // Both no selection, -1, and the empty entry, 0, mean no field.
    VDBFieldItem* item = selected > 0 ? itemAt(selected) : nullptr;
    return item ? item->getFieldDefinition(false) : nullptr;
}

std::vector<CString> RVFieldComboBox::fieldTexts() const
{
    std::vector<CString> texts;
    for (int i = 1; i < GetCount(); ++i) {
        CString text;
        GetLBText(i, text);
        texts.push_back(text);
    }
    return texts;
}
