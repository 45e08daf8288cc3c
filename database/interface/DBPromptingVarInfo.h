#pragma once
// One group of remembered parameter values: those last given for the
// parameters of one command or stored-procedure table, named by the
// table's alias (empty in reports from before the names were kept).
#include "database/lists/CSAssociationItem.h"

#include <cstdint>
#include <memory>

class CSRecordArchive;
class RDFieldManager;

class DBPromptingVarInfo : public CSAssociationItem {
    DECLARE_DYNAMIC(DBPromptingVarInfo)
public:
    // Takes the values, which must be given.
    DBPromptingVarInfo(const CString& name, DSPromptingVarInfo* values);

    const CString& getName() const { return m_name; }
    void setName(const CString& name) { m_name = name; }
    const DSPromptingVarInfo& getValues() const { return *m_values; }
    // Every key finds the group: the lists are searched by name instead.
    bool matchesKey(const CString&) const override { return true; }

private:
    std::unique_ptr<DSPromptingVarInfo> m_values;
    CString m_name;
};

// A remembered value as the groups see it: it names the parameter field it
// was given for, writes itself as its own record and is read back before
// the report's fields exist, to be bound to them later. The data
// subsystem's values derive from it and install the reader of their record.
class DBPromptingVarValueItem : public CSAssociationItem {
    DECLARE_DYNAMIC(DBPromptingVarValueItem)
public:
    virtual CString getParameterFieldName() const = 0;
    // The parameter id of the field (the one read while it is not bound).
    virtual uint16_t getParameterFieldId() const = 0;
    // Binds a value read from a record to the parameter field of its id;
    // 14598 when `fields` has none.
    [[nodiscard]] virtual uint32_t resolve(RDFieldManager* fields) = 0;
    // A copy holding the same field and values; null when memory runs out.
    virtual DBPromptingVarValueItem* clone() const = 0;

    // Reads one value's record; installed by the data subsystem.
    using RecordReader = uint32_t (*)(CSRecordArchive& archive, DBPromptingVarValueItem*& made);
    // Installs `reader` (null: none) and returns the previous one.
    static RecordReader installRecordReader(RecordReader reader);
    // The installed reader's answer; 14596 while none is installed.
    [[nodiscard]] static uint32_t readRecord(CSRecordArchive& archive, DBPromptingVarValueItem*& made);
};
