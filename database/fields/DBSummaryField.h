#pragma once
// A summary the database server computes: the engine's summary object with
// the aggregate code of the definition's operation over the engine field of
// its summarized field. A date-time result follows the report's conversion
// as a database field does.
#include "database/fields/DBFieldBase.h"

class RDFieldDefinition;
class RDSummaryFieldDefinitionBase;

class DBSummaryField : public DBFieldBase {
    DECLARE_DYNAMIC(DBSummaryField)
public:
    explicit DBSummaryField(DBDataInterface* owner);
    ~DBSummaryField() override;
    DBSummaryField(const DBSummaryField&) = delete;
    DBSummaryField& operator=(const DBSummaryField&) = delete;

    // Drops the engine object held so far and makes one. The summarized
    // field's status when it has no engine field (14596 when the summary
    // has none); the engine's failure through GetErrorInfoText.
    [[nodiscard]] uint32_t create(const RDSummaryFieldDefinitionBase& definition);

    int32_t getValueType() const override;
    int32_t getLength() const override;
    ComPtr<IQEFieldBase> getFieldInterface() const override;
    IQESummaryField* get() const { return m_field.get(); }

private:
    ComPtr<IQESummaryField> m_field;
};

// The engine field a field definition of the report stands for, made
// through `owner`: a database field's column, an SQL expression's or a
// summary's engine object made for it. 14596 for a definition of another
// kind.
[[nodiscard]] uint32_t MakeEngineFieldObject(DBDataInterface& owner, const RDFieldDefinition& definition,
    ComPtr<IQEFieldBase>& field);
