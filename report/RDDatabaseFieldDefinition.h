#pragma once
// A field of a database table; its formula name is the qualified name
// "table.field" that the database layer gives it.
#include "report/RDFieldDefinition.h"

class RDDatabaseFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDDatabaseFieldDefinition)
public:
    RDDatabaseFieldDefinition(RDFieldManager* manager, const CString& tableName, const CString& fieldName,
        int32_t valueType);

    bool isDatabaseField() const override { return true; }
    // The database layer marks some columns as known before records are
    // read; every other column is read with the records.
    bool isBeforeReadingRecords() const override { return m_knownBeforeReading != 0; }
    bool isWhileReadingRecords() const override { return m_knownBeforeReading == 0; }
    void setKnownBeforeReading(uint16_t known) { m_knownBeforeReading = known; }
    const CString& getTableName() const { return m_tableName; }
    const CString& getFieldName() const { return m_fieldName; }

private:
    CString m_tableName;
    CString m_fieldName;
    uint16_t m_knownBeforeReading = 0;
};
