#pragma once
// The field half of the default values dialogs' browse combo boxes: the
// fields of one table of the report whose values suit the parameter's
// value type. Entry 0 is empty; every other entry carries its field item.
#include "widgets/combos/CSComboBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDFieldDefinition;
class VDBFieldItem;
class VDBTableItem;

// What the OLAP filter lets the browse combo boxes offer.
class RVBrowseFieldFilter {
public:
    virtual ~RVBrowseFieldFilter() = default;
    virtual bool acceptsTable(const CString& displayName) const = 0;
    virtual bool acceptsField(const CString& name) const = 0;
};

class RVFieldComboBox : public CSCustomWidthComboBox {
    DECLARE_DYNAMIC(RVFieldComboBox)
public:
    static constexpr int32_t AnyValueType = 255;

    RVFieldComboBox();
    ~RVFieldComboBox() override;
    RVFieldComboBox(const RVFieldComboBox&) = delete;
    RVFieldComboBox& operator=(const RVFieldComboBox&) = delete;

    // Marks the fields stale when the table differs; the table item must
    // outlive its use here.
    void setTable(VDBTableItem* table);
    VDBTableItem* getTable() const { return m_table; }
    void setValueTypeFilter(int32_t valueType) { m_valueTypeFilter = valueType; }
    void setFilter(const RVBrowseFieldFilter* filter) { m_filter = filter; }
    const RVBrowseFieldFilter* getFilter() const { return m_filter; }
    bool isStale() const { return m_stale; }

    // The empty entry, then each field of the table that has a definition
    // and passes the value-type filter and the filter object; a stale list
    // first reads the table's fields again. A status when they cannot be
    // read (the list then holds only the empty entry).
    [[nodiscard]] uint32_t fill();
    // Selects the entry of the field and says so; otherwise no selection.
    bool selectField(const RDFieldDefinition* field);
    // The selected entry's field, or none.
    RDFieldDefinition* currentField() const;
    // The listed fields' texts, in list order after the empty entry.
    std::vector<CString> fieldTexts() const;

private:
    [[nodiscard]] uint32_t readFields();
    VDBFieldItem* itemAt(int index) const;
    bool passes(VDBFieldItem& item) const;

    VDBTableItem* m_table = nullptr;
    std::vector<std::unique_ptr<VDBFieldItem>> m_fields;
    int32_t m_valueTypeFilter = AnyValueType;
    bool m_stale = true;
    const RVBrowseFieldFilter* m_filter = nullptr;
};
