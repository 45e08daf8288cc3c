/*
 * Fills a combo box with the report's database tables and passes the chosen one to a linked field
 * combo box. collectTables() builds the owned table items, fill() shows them with raw pointers as
 * entry data, and selectionChanged() reads such a pointer back for the field combo box. The steps
 * run in that order: once tables are collected anew, the old entries point to deleted items until
 * fill() runs.
 */
#include "designer/database/RVTableComboBox.h"

#include "designer/database/RVFieldComboBox.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(RVTableComboBox, CSCustomWidthComboBox)

RVTableComboBox::RVTableComboBox() = default;

RVTableComboBox::~RVTableComboBox() = default;

uint32_t RVTableComboBox::collectTables(RDReportDefinition& definition)
{
    // The field combo box may still point to one of the items deleted by the clear below, so it
    // lets go first.
    if (m_fieldComboBox)
        m_fieldComboBox->setTable(nullptr);
    m_tables.clear();
    auto* manager = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    if (!manager)
        return Status::NotSupported;
    if (const uint32_t status = m_source.collect(*manager))
        return status;
    FieldCollectOptions options;
    options.recurringOnly = 1;
    CSObArray list;
    uint32_t status = RDFieldItemLists(*manager, &m_source).fillFieldItemList(list, options);
    // The filter comes from the linked combo box, so it takes part only when setFieldComboBox()
    // was called before collecting.
    const RVBrowseFieldFilter* filter = m_fieldComboBox ? m_fieldComboBox->getFilter() : nullptr;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* item = static_cast<VFieldListItem*>(list.getAt(i));
        auto* table = item->isTableItem() ? static_cast<VDBTableItem*>(item) : nullptr;
        // The list hands over plain pointers, so each item is either kept or deleted here. Once
        // status is non-zero nothing more is kept, but the loop runs on to delete the rest.
        const bool kept = status == 0 && table && table->getTable()
            && (!filter || filter->acceptsTable(table->getTable()->getDisplayName()));
        if (!kept) {
            delete item;
            continue;
        }
        try {
            m_tables.emplace_back(table);
        } catch (const std::bad_alloc&) {
            // The vector failed to grow before it took the item, which is therefore still ours to
            // delete.
            delete table;
            status = Status::MemoryFull;
        }
    }
    if (status != 0)
        m_tables.clear();
    return status;
}

void RVTableComboBox::fill()
{
    ResetContent();
    AddString(u"");
    for (const std::unique_ptr<VDBTableItem>& table : m_tables) {
        const int index = AddString(table->getText().GetString());
        // The entry data only borrows the item, and m_tables stays its owner. A negative index
        // means the entry was not added.
        if (index >= 0)
            ::SendMessageW(GetSafeHwnd(), CB_SETITEMDATA, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(table.get()));
    }
}

int32_t RVTableComboBox::findByName(const CString& name) const
{
    for (size_t i = 0; i < m_tables.size(); ++i)
        if (m_tables[i]->getTable() && m_tables[i]->getTable()->getAlias() == name)
            return static_cast<int32_t>(i);
    return -1;
}

VDBTableItem* RVTableComboBox::currentTable() const
{
    const int selected = GetCurSel();
    // Entry 0 is the empty one and CB_ERR is -1, so neither stands for a table.
    if (selected <= 0)
        return nullptr;
    return reinterpret_cast<VDBTableItem*>(
        ::SendMessageW(GetSafeHwnd(), CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
}

uint32_t RVTableComboBox::selectionChanged()
{
    VDBTableItem* table = currentTable();
    // Choosing the same table again leaves the field list and its selection alone.
    if (!m_fieldComboBox || table == m_fieldComboBox->getTable())
        return 0;
    m_fieldComboBox->setTable(table);
    const uint32_t status = m_fieldComboBox->fill();
    m_fieldComboBox->SetCurSel(0);
    return status;
}
