#pragma once
// The table half of the default values dialogs' browse combo boxes: the
// report's database tables, entry 0 empty and every other entry carrying
// its table item. Choosing a table refills the linked field combo box.
#include "fields/lists/ReportFieldListTables.h"
#include "widgets/combos/CSComboBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDReportDefinition;
class RVFieldComboBox;
class VDBTableItem;

class RVTableComboBox : public CSCustomWidthComboBox {
    DECLARE_DYNAMIC(RVTableComboBox)
public:
    RVTableComboBox();
    ~RVTableComboBox() override;
    RVTableComboBox(const RVTableComboBox&) = delete;
    RVTableComboBox& operator=(const RVTableComboBox&) = delete;

    // The field combo box lists this one's tables: it must not list them
    // after this one goes.
    void setFieldComboBox(RVFieldComboBox* fields) { m_fieldComboBox = fields; }

    // The table items of the report's field list (what the linked field
    // combo box's filter object accepts), replacing those collected
    // before. A status when the list cannot be had (then no table).
    [[nodiscard]] uint32_t collectTables(RDReportDefinition& definition);
    // The empty entry, then one entry per table in collected order.
    void fill();
    // The index among the tables of the first whose alias is `name`, or -1
    // when none is (never the first table's 0); the entry to select is one
    // further.
    int32_t findByName(const CString& name) const;
    size_t getTableCount() const { return m_tables.size(); }
    VDBTableItem* getTableAt(size_t index) const { return m_tables[index].get(); }
    // The selected entry's table, or none.
    VDBTableItem* currentTable() const;
    // Hands the chosen table to the linked field combo box when it is not
    // the one it lists, refilling it with its empty entry selected.
    [[nodiscard]] uint32_t selectionChanged();

private:
    ReportFieldListTables m_source;
    std::vector<std::unique_ptr<VDBTableItem>> m_tables;
    RVFieldComboBox* m_fieldComboBox = nullptr;
};
