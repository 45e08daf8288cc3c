#pragma once
// The record a detail value grid's totaller reads its values through: a
// running total from the running-total source, every other field from the
// grid's value map. Both sources belong to the totals, which install them;
// the record holds each by use count.
#include "data/records/DSRecurringRecord.h"

// A source of field values for a detail value grid's record, held by use
// count: the totals implement it for their running totals and value maps.
class DSRecordValueSource {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    // The value of `field` with the caller's arguments, as
    // DSRecord::getFieldValue answers it.
    [[nodiscard]] virtual uint32_t getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy,
        bool secondary, DSFieldOffsetItem* item) = 0;

protected:
    ~DSRecordValueSource() = default;
};

class DSDetailValueGridRecord : public DSRecurringRecord {
    DECLARE_DYNAMIC(DSDetailValueGridRecord)
public:
    explicit DSDetailValueGridRecord(DSRecordDataSource* dataSource = nullptr);
    // Releases both sources.
    ~DSDetailValueGridRecord() override;

    // A running-total field from the running-total source, any other from
    // the value map; 14593 "Not implemented." without the source the field
    // needs.
    [[nodiscard]] uint32_t getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy = false,
        bool secondary = false, DSFieldOffsetItem* item = nullptr) override;

    // Each takes a use of the new source and releases the old one.
    void setTotaller(DSRecordValueSource* source);
    void setGridMap(DSRecordValueSource* map);
    DSRecordValueSource* getTotaller() const { return m_totaller; }
    DSRecordValueSource* getGridMap() const { return m_gridMap; }

private:
    static void replaceSource(DSRecordValueSource*& slot, DSRecordValueSource* source);

    DSRecordValueSource* m_totaller = nullptr;
    DSRecordValueSource* m_gridMap = nullptr;
};
