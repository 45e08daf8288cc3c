#pragma once
// The items of the database tree: connection headings, tables (which open
// to show their fields) and the fields of a table.
#include "fields/lists/FieldListTables.h"
#include "fields/lists/VFieldListItem.h"

class RDFieldManager;
class VDBOlapFieldListing;

class VDatabaseItem : public VFieldListItem {
    DECLARE_DYNAMIC(VDatabaseItem)
public:
    // Only a field of a table is choosable.
    VDatabaseItem(RDFieldManager* owner, const CString& text, int32_t flag, int32_t indentLevel,
        bool wantChoosable = false)
        : VFieldListItem(text, flag, wantChoosable), m_owner(owner), m_indentLevel(indentLevel)
    {
    }

    RDFieldManager* getOwner() const { return m_owner; }
    bool isDatabaseItem() const override { return true; }
    virtual int32_t getIndentLevel() const { return m_indentLevel; }
    virtual void setIndentLevel(int32_t level) { m_indentLevel = level; }

private:
    RDFieldManager* m_owner;
    int32_t m_indentLevel;
};

// The heading of one connection, at indent level 0.
class VDBSourceItem : public VDatabaseItem {
    DECLARE_DYNAMIC(VDBSourceItem)
public:
    VDBSourceItem(RDFieldManager* owner, const CString& text) : VDatabaseItem(owner, text, 0, 0) {}

    bool isDataSourceItem() const override { return true; }
};

// One table, at indent level 1 until the tree nests it deeper. The table
// must outlive the item.
class VDBTableItem : public VDatabaseItem {
    DECLARE_DYNAMIC(VDBTableItem)
public:
    VDBTableItem(RDFieldManager* owner, const CString& text, const FieldListTable* table,
        bool includeMemoAndBlob, int32_t flag);

    const FieldListTable* getTable() const { return m_table; }
    bool getIncludeMemoAndBlob() const { return m_includeMemoAndBlob; }
    bool isExpanded() const { return m_expanded; }
    bool isTableItem() const override { return true; }

    // Closed: inserts a field item per listed field of the table at
    // `index` + 1 onwards, one level deeper; fields of value type 255 are
    // never listed, memo, blob and picture fields (12 to 14, 20 to 23) only
    // when the item admits them. Open: deletes those items again. `count`
    // is the number of items inserted or taken out. The table's failure, or
    // 14594 when an item cannot be made, after the items inserted so far
    // are deleted again.
    [[nodiscard]] uint32_t expand(CSObArray& list, int32_t& count, int32_t index, uint32_t value) override;

    // Whether a table item lists a field of the value type.
    static bool isListedValueType(int32_t valueType, bool includeMemoAndBlob);
    // Opens every closed table item of the list once, from the first item
    // to the last, passing over the fields each one inserts; the first
    // failure stops the walk.
    [[nodiscard]] static uint32_t expandAllTables(CSObArray& list);

protected:
    // Opens the item: a field item per field that `label` names (false
    // leaves the field out), inserted after `index`; the rest as expand.
    using FieldLabel = bool (*)(const FieldListTable::Field& field, const void* context, CString& label);
    [[nodiscard]] uint32_t open(CSObArray& list, int32_t& count, int32_t index, FieldLabel label,
        const void* context);
    // Takes out exactly the items the opening put in, however the table's
    // fields changed since; `count` is their number.
    void close(CSObArray& list, int32_t& count, int32_t index);

private:
    const FieldListTable* m_table;
    bool m_includeMemoAndBlob;
    bool m_expanded = false;
    int32_t m_insertedCount = 0;
};

// A table item the caller marked, carrying the caller's value.
class VDBOlapTableItem : public VDBTableItem {
    DECLARE_DYNAMIC(VDBOlapTableItem)
public:
    VDBOlapTableItem(RDFieldManager* owner, const CString& text, const FieldListTable* table,
        bool includeMemoAndBlob, uint32_t value)
        : VDBTableItem(owner, text, table, includeMemoAndBlob, 1), m_value(value)
    {
    }

    uint32_t getValue() const { return m_value; }
    bool isOlapTableItem() const override { return true; }
    // Whether the field-name check applies when the item opens.
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked) { m_marked = marked; }

    // Opens a closed item as expand does, but leaves out a field with an
    // empty name and, when marked, a field the listing's check leaves out,
    // and labels each field by the listing's display mode. Nothing done
    // when open.
    [[nodiscard]] uint32_t olapExpand(CSObArray& list, int32_t& count, int32_t index,
        const VDBOlapFieldListing& listing);
    // Closes an open item, taking out what olapExpand put in; nothing done
    // when closed.
    void olapCollapse(CSObArray& list, int32_t& count, int32_t index);

    // The label of a field in the display mode.
    static CString olapFieldLabel(const FieldListTable::Field& field, int32_t displayMode);

private:
    uint32_t m_value;
    bool m_marked = false;
};

// One field of a table. Its definition is found or made only when asked
// for; the item then holds it until the item goes.
class VDBFieldItem : public VDatabaseItem {
    DECLARE_DYNAMIC(VDBFieldItem)
public:
    VDBFieldItem(RDFieldManager* owner, const CString& tableAlias, const CString& fieldName, int32_t valueType,
        int32_t indentLevel)
        : VDBFieldItem(owner, fieldName, tableAlias, fieldName, valueType, indentLevel)
    {
    }
    // Shown as `label` rather than its name.
    VDBFieldItem(RDFieldManager* owner, const CString& label, const CString& tableAlias, const CString& fieldName,
        int32_t valueType, int32_t indentLevel);
    ~VDBFieldItem() override;
    VDBFieldItem(const VDBFieldItem&) = delete;
    VDBFieldItem& operator=(const VDBFieldItem&) = delete;

    const CString& getTableAlias() const { return m_tableAlias; }
    const CString& getFieldName() const { return m_fieldName; }
    int32_t getValueType() const override { return m_valueType; }
    bool isDatabaseFieldItem() const override { return true; }

    // The held definition; without one, none unless `create`, in which
    // case the owner finds or makes the database field (none when it
    // cannot) and the item holds it.
    RDFieldDefinition* getFieldDefinition(bool create) override;

private:
    CString m_tableAlias;
    CString m_fieldName;
    int32_t m_valueType;
    RDFieldDefinition* m_definition = nullptr;
};
