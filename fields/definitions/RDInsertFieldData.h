#pragma once
// The change records a document hears when a report field gains its first
// use (RDInsertFieldData, code 1067) or loses its last (RDClearFieldData,
// code 1068). Both carry the field; they live only for the broadcast.
#include "report/editing/RDChangeData.h"

class RDFieldDefinition;

class RDInsertFieldData : public RDChangeData {
    DECLARE_DYNAMIC(RDInsertFieldData)
public:
    explicit RDInsertFieldData(RDFieldDefinition* field) : m_field(field) {}
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;

    RDFieldDefinition* getFieldDefinition() const { return m_field; }

private:
    RDFieldDefinition* m_field;
};

class RDClearFieldData : public RDChangeData {
    DECLARE_DYNAMIC(RDClearFieldData)
public:
    explicit RDClearFieldData(RDFieldDefinition* field) : m_field(field) {}
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;

    RDFieldDefinition* getFieldDefinition() const { return m_field; }

private:
    RDFieldDefinition* m_field;
};
