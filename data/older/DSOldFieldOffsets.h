#pragma once
// The offset items of saved data of a much older format, owned by their
// list: database fields and formula fields at their old offsets.
#include "data/items/DSDataFieldOffsetItem.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class RDFieldDefinition;

class DSOldDatabaseFieldOffsetsBase : public CSObjectArray {
    DECLARE_DYNAMIC(DSOldDatabaseFieldOffsetsBase)
public:
    using CSObjectArray::CSObjectArray;
    ~DSOldDatabaseFieldOffsetsBase() override { deleteAll(); }
    DSOldDatabaseFieldOffsetsBase(const DSOldDatabaseFieldOffsetsBase&) = delete;
    DSOldDatabaseFieldOffsetsBase& operator=(const DSOldDatabaseFieldOffsetsBase&) = delete;

    DSDataFieldOffsetItem* item(int32_t index) const { return static_cast<DSDataFieldOffsetItem*>(getAt(index)); }
    // The first item that stands for `field`, and its position (-1 and
    // none when no item does).
    virtual DSDataFieldOffsetItem* findItem(const RDFieldDefinition* field, int32_t& index) const;
    virtual DSDataFieldOffsetItem* findItem(const RDFieldDefinition* field) const;
};

class DSOldDatabaseFieldOffsets : public DSOldDatabaseFieldOffsetsBase {
    DECLARE_DYNAMIC(DSOldDatabaseFieldOffsets)
public:
    using DSOldDatabaseFieldOffsetsBase::DSOldDatabaseFieldOffsetsBase;
};

class DSOldFormulaFieldOffsetsBase : public CSObjectArray {
    DECLARE_DYNAMIC(DSOldFormulaFieldOffsetsBase)
public:
    using CSObjectArray::CSObjectArray;
    ~DSOldFormulaFieldOffsetsBase() override { deleteAll(); }
    DSOldFormulaFieldOffsetsBase(const DSOldFormulaFieldOffsetsBase&) = delete;
    DSOldFormulaFieldOffsetsBase& operator=(const DSOldFormulaFieldOffsetsBase&) = delete;

    DSFormulaFieldOffsetItem* item(int32_t index) const
    {
        return static_cast<DSFormulaFieldOffsetItem*>(getAt(index));
    }
    virtual DSFormulaFieldOffsetItem* findItem(const RDFieldDefinition* field, int32_t& index) const;
    virtual DSFormulaFieldOffsetItem* findItem(const RDFieldDefinition* field) const;
};

class DSOldFormulaFieldOffsets : public DSOldFormulaFieldOffsetsBase {
    DECLARE_DYNAMIC(DSOldFormulaFieldOffsets)
public:
    using DSOldFormulaFieldOffsetsBase::DSOldFormulaFieldOffsetsBase;
};
