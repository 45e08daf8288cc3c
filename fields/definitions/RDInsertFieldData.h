#pragma once
// The change records a document hears when a report field gains its first
// use (RDInsertFieldData, code 1067) or loses its last (RDClearFieldData,
// code 1068). Both carry the field; they live only for the broadcast.
#include "foundation/automation/CSChangeData.h"

class RDFieldDefinition;

class RDInsertFieldData : public CSChangeData {
    DECLARE_DYNAMIC(RDInsertFieldData)
public:
    explicit RDInsertFieldData(RDFieldDefinition* field) : m_field(field) {}

    RDFieldDefinition* getFieldDefinition() const { return m_field; }

private:
    RDFieldDefinition* m_field;
};

class RDClearFieldData : public CSChangeData {
    DECLARE_DYNAMIC(RDClearFieldData)
public:
    explicit RDClearFieldData(RDFieldDefinition* field) : m_field(field) {}

    RDFieldDefinition* getFieldDefinition() const { return m_field; }

private:
    RDFieldDefinition* m_field;
};
