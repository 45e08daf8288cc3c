/*
 * Collects a report's fields into one owned item list and a flat list of pointers to those that
 * stand for a field. build() fills both; searching and the headings then work from them. The flat
 * pointers are borrowed, so they become invalid at the next build() or when the list is destroyed.
 */
#include "designer/experts/ExpertFieldList.h"

#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <set>
#include <unordered_set>
#include <string>

ExpertFieldList::~ExpertFieldList()
{
    clear();
}

void ExpertFieldList::clear()
{
    // The borrowed pointers go first, so that none is left pointing at a deleted item.
    m_fieldItems.clear();
    m_items.deleteAll();
}

CString ExpertFieldList::fieldText(VFieldListItem& item)
{
    CString text = item.getFieldText(true);
    const auto* database = dynamic_cast<const VDBFieldItem*>(&item);
    // With alias "Orders" and field "Amount" the text becomes "Orders.Amount".
    if (text.IsEmpty() && database) {
        text = database->getTableAlias();
        text += u".";
        text += database->getFieldName();
    }
    return text;
}

uint32_t ExpertFieldList::build(RDReportDefinition& definition)
{
    clear();
    // The cast gives null both for a missing manager and for one of another class; the list has
    // already been emptied by then.
    auto* manager = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    if (!manager)
        return Status::NotSupported;
    FieldCollectOptions options;
    options.recurringOnly = 1;
    // Any nonzero status is a failure, and items added before it are deleted again.
    if (const uint32_t status = m_fieldSource.fill(definition, *manager, options, false, m_items)) {
        clear();
        return status;
    }
    // A database field the report uses is listed under its table too.
    std::set<std::u16string> seen;
    for (int32_t i = 0; i < m_items.getSize(); ++i) {
        auto* item = static_cast<VFieldListItem*>(m_items.getAt(i));
        if (!item || !item->isFieldLike())
            continue;
        const CString text = fieldText(*item);
        // Repeats are recognised by their exact shown text, case included, and the first one is
        // kept.
        if (seen.insert(std::u16string(text.GetString(), static_cast<size_t>(text.GetLength()))).second)
            m_fieldItems.push_back(item);
    }
    return Status::Ok;
}

int32_t ExpertFieldList::findField(int32_t from, const CString& text) const
{
    if (text.IsEmpty())
        return -1;
    CString wanted(text);
    wanted.MakeLower();
    const auto count = static_cast<int32_t>(m_fieldItems.size());
    const int32_t start = from >= 0 && from < count ? from : 0;
    for (int32_t step = 0; step < count; ++step) {
        // The search wraps round: with 5 fields and a start of 3 it tries 3, 4, 0, 1, 2. The
        // starting field itself is tested first.
        const int32_t index = (start + step) % count;
        CString shown = fieldText(*m_fieldItems[static_cast<size_t>(index)]);
        if (shown.MakeLower().Find(wanted.GetString()) >= 0)
            return index;
    }
    return -1;
}

std::vector<VFieldListItem*> ExpertFieldList::headings() const
{
    // Walks the full list in the order build() used and adds one entry for each listed field,
    // which keeps the result aligned with fieldItems().
    const std::unordered_set<const VFieldListItem*> listed(m_fieldItems.begin(), m_fieldItems.end());
    std::vector<VFieldListItem*> found;
    found.reserve(m_fieldItems.size());
    VFieldListItem* heading = nullptr;
    for (int32_t i = 0; i < m_items.getSize(); ++i) {
        auto* item = static_cast<VFieldListItem*>(m_items.getAt(i));
        if (!item)
            continue;
        if (listed.count(item)) {
            found.push_back(heading);
            continue;
        }
        // A field listed twice keeps its first place.
        CString shown = item->getText();
        const bool isTable = item->isTableItem();
        // A repeated field that was not listed is skipped here, or it would become the heading of
        // the fields after it. A table item is let through even if it also counts as a database
        // item.
        if (item->isFieldLike() || shown.TrimLeft().IsEmpty()
            || (!isTable && (item->isDatabaseItem() || item->isDataSourceItem())))
            continue;
        heading = item;
    }
    return found;
}
