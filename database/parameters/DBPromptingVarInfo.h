#pragma once
// One group of remembered parameter values: those last given for the
// parameters of one command or stored-procedure table, named by the
// table's alias (empty in reports from before the names were kept).
#include "database/lists/CSAssociationItem.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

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
// was given for, holds the values given to it (discrete values, or ranges
// with their inclusion flags), writes itself as its own record and is read
// back before the report's fields exist, to be bound to them later. The
// data subsystem's values derive from it and install the maker of new ones
// and the reader of their record.
class DBPromptingVarValueItem : public CSAssociationItem {
    DECLARE_DYNAMIC(DBPromptingVarValueItem)
public:
    using Value = RDPromptingVarFieldDefinition::Value;
    // Range inclusion flags.
    static constexpr uint8_t IncludeUpperBound = 1;
    static constexpr uint8_t IncludeLowerBound = 2;
    static constexpr uint8_t NoUpperBound = 4;
    static constexpr uint8_t NoLowerBound = 8;

    // The values, as the data subsystem's DSPromptingVarValue documents
    // them.
    virtual RDPromptingVarFieldDefinition* getFieldDefinition() const = 0;
    virtual void clearValues() = 0;
    [[nodiscard]] virtual uint32_t addValue(const Value* value) = 0;
    [[nodiscard]] virtual uint32_t addRange(const Value* start, const Value* end, uint8_t flags) = 0;
    [[nodiscard]] virtual uint32_t setValue(const Value* value) = 0;
    virtual bool holdsRanges() const = 0;
    virtual bool hasValue() const = 0;
    virtual int32_t getNumberOfValues() const = 0;
    virtual int32_t getNumberOfRanges() const = 0;
    virtual const Value* getNthDiscreteValue(int32_t index) const = 0;
    virtual bool getNthRange(int32_t index, const Value*& start, const Value*& end, uint8_t& flags) const = 0;
    virtual bool isNullValue() const = 0;

    virtual CString getParameterFieldName() const = 0;
    // The parameter id of the field (the one read while it is not bound).
    virtual uint16_t getParameterFieldId() const = 0;
    // Binds a value read from a record to the parameter field of its id;
    // 14598 when `fields` has none.
    [[nodiscard]] virtual uint32_t resolve(RDFieldManager* fields) = 0;
    // A copy holding the same field and values; null when memory runs out.
    virtual DBPromptingVarValueItem* clone() const = 0;

    // A new value without values for `field`; installed by the data
    // subsystem. make answers 14596 while none is installed, 14594 when
    // memory runs out.
    using Maker = DBPromptingVarValueItem* (*)(RDPromptingVarFieldDefinition* field);
    static Maker installMaker(Maker maker);
    [[nodiscard]] static uint32_t make(RDPromptingVarFieldDefinition* field, DBPromptingVarValueItem*& made);

    // Reads one value's record; installed by the data subsystem.
    using RecordReader = uint32_t (*)(CSRecordArchive& archive, DBPromptingVarValueItem*& made);
    // Installs `reader` (null: none) and returns the previous one.
    static RecordReader installRecordReader(RecordReader reader);
    // The installed reader's answer; 14596 while none is installed.
    [[nodiscard]] static uint32_t readRecord(CSRecordArchive& archive, DBPromptingVarValueItem*& made);
};

// Copies of the values of `group` (none: an empty list); a value that
// cannot be copied is left out.
std::unique_ptr<DSPromptingVarInfo> CopyPromptingVarValues(const DSPromptingVarInfo* group);

// A group's name and a copy of its values, kept apart from the group.
struct DBPromptingVarGroupCopy {
    CString name;
    std::unique_ptr<DSPromptingVarInfo> values;
};
