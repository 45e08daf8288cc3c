#pragma once
// An SQL expression field of the report: the engine's expression object,
// made on the connection of the report's first table from the definition's
// text, name, value type and length, and told the tables of the database
// fields the expression uses. A date-time result follows the report's
// conversion as a database field does.
#include "database/fields/DBFieldBase.h"

class CSObjectArray;
class RDSQLExpressionFieldDefinition;

class DBExpressionField : public DBFieldBase {
    DECLARE_DYNAMIC(DBExpressionField)
public:
    explicit DBExpressionField(DBDataInterface* owner);
    // Holds `field` (one added reference).
    DBExpressionField(DBDataInterface* owner, IQEExpressionField* field);
    ~DBExpressionField() override;
    DBExpressionField(const DBExpressionField&) = delete;
    DBExpressionField& operator=(const DBExpressionField&) = delete;

    // Drops the engine object held so far and makes one from the
    // definition. 31815 (reported) when the owner has no table or the
    // first table's connection computes no SQL expressions; the engine's
    // failure through GetErrorInfoText.
    [[nodiscard]] uint32_t create(const RDSQLExpressionFieldDefinition& definition);
    // The same for an expression the user typed: no name, no value type
    // (255) and length 0, which validate lets the engine find.
    [[nodiscard]] uint32_t createFromText(const CString& text, const CSObjectArray& referencedFields);
    // Has the engine check the expression.
    [[nodiscard]] uint32_t validate();

    int32_t getValueType() const override;
    int32_t getLength() const override;
    ComPtr<IQEFieldBase> getFieldInterface() const override;
    IQEExpressionField* get() const { return m_field.get(); }

private:
    uint32_t make(const CString& text, const CString* name, int32_t engineType, int32_t length,
        const CSObjectArray& referencedFields);
    // Tells the engine expression the tables of the database fields of
    // `fields`; the other kinds are passed over.
    uint32_t addReferencedTables(const CSObjectArray& fields);

    ComPtr<IQEExpressionField> m_field;
};
