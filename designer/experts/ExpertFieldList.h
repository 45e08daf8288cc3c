#pragma once
// The fields the group and sort experts offer: the report's fields, then
// the tables of its database with their fields, as the group options sheet
// lists them (the database's own tables when the host installed them,
// GroupSheetTables.h). The items are owned here; `fieldItems` is the flat
// run of the items that stand for a field, each field once, in list order.
#include "fields/lists/FieldListTables.h"
#include "designer/experts/GroupSheetTables.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDReportDefinition;
class VFieldListItem;

class ExpertFieldList {
public:
    ExpertFieldList() = default;
    ~ExpertFieldList();
    ExpertFieldList(const ExpertFieldList&) = delete;
    ExpertFieldList& operator=(const ExpertFieldList&) = delete;

    // Fills the list anew; a failure leaves it empty.
    [[nodiscard]] uint32_t build(RDReportDefinition& definition);

    const CSObArray& items() const { return m_items; }
    const std::vector<VFieldListItem*>& fieldItems() const { return m_fieldItems; }
    // What the list shows of a field item: its formula name, or for a
    // database field the report has no definition of yet "alias.field",
    // which the definition made on choosing it will be called.
    static CString fieldText(VFieldListItem& item);
    // The field item whose list text holds `text`, letters compared without
    // regard to case: the first from `from` on, else the first from the
    // top; -1 for none and for an empty text.
    int32_t findField(int32_t from, const CString& text) const;
    // The heading or table each field item is listed under, in
    // fieldItems()' order; null for a field above every heading. A blank
    // line heads nothing, nor the database's connection (its tables stand
    // for it).
    std::vector<VFieldListItem*> headings() const;

private:
    void clear();

    GroupSheetFieldSource m_fieldSource;
    CSObArray m_items;
    std::vector<VFieldListItem*> m_fieldItems;
};
