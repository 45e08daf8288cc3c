#pragma once
// In-memory SQL expression fields. The memory engine computes no values:
// an expression keeps what it was made with and the
// tables it is given, and its check answers what a test scripted.
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEExpressionTables.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

class MemoryConnection;

class MemoryExpressionTables final : public QEExpressionTables<IQETable> {
public:
    static MemoryExpressionTables* create(MemoryConnection* connection);

    HRESULT add(const VARIANT& item, IDispatch** added) override;
    HRESULT addTable(IDispatch* table) override;

    // Makes add fail with `failure` (S_OK: adds again).
    void failAdd(HRESULT failure) { m_addFailure = failure; }
    int addCalls() const { return m_addCalls; }
    int addTableCalls() const { return m_addTableCalls; }

private:
    explicit MemoryExpressionTables(MemoryConnection* connection) : m_connection(connection) {}
    ~MemoryExpressionTables() override = default;
    IQETable* tableToEnter(IDispatch* object) override;

    MemoryConnection* m_connection;
    HRESULT m_addFailure = S_OK;
    int m_addCalls = 0;
    int m_addTableCalls = 0;
};

class MemoryExpressionField final
    : public QEObject<ComInterface<IQEExpressionField, IID_IQEExpressionField, IID_IQEFieldBase, IID_IDispatch>> {
public:
    static MemoryExpressionField* create(MemoryConnection* connection, const std::u16string& text,
        const std::u16string& name, LONG valueType, LONG length);

    // Its name, or the text without one.
    HRESULT getName(BSTR* name) override;
    HRESULT getDescription(BSTR* text) override;
    HRESULT getFlag(VARIANT_BOOL* flag) override;
    HRESULT getValueType(LONG* type) override;
    HRESULT getLength(LONG* length) override;
    // Its name as the result column is called.
    HRESULT getAlternateName(BSTR* name) override;
    HRESULT getMatchText(BSTR* text) override;
    // The first of its tables; E_FAIL without one.
    HRESULT getTable(IQETable** table) override;
    HRESULT getTables(IQEExpressionTables** tables) override;
    HRESULT getText(BSTR* text) override;
    // What the test scripted (S_OK unless told); an expression without a
    // value type then takes the one the test gave.
    HRESULT validate() override;

    const std::u16string& text() const { return m_text; }
    const std::u16string& name() const { return m_name; }
    LONG valueType() const { return m_valueType; }
    LONG length() const { return m_length; }
    MemoryExpressionTables& tables() const { return *m_tables; }
    // The value type and length the engine gives the field, as a database
    // would for its expression.
    void setComputedType(LONG valueType, LONG length);
    void setDescription(const std::u16string& text) { m_description = text; }
    void scriptValidate(HRESULT result) { m_validateResult = result; }
    void failGetTables(HRESULT failure) { m_tablesFailure = failure; }
    int validateCalls() const { return m_validateCalls; }

private:
    MemoryExpressionField(MemoryConnection* connection, const std::u16string& text, const std::u16string& name,
        LONG valueType, LONG length);
    ~MemoryExpressionField() override = default;

    std::u16string m_text;
    std::u16string m_name;
    std::u16string m_description;
    LONG m_valueType;
    LONG m_length;
    LONG m_computedType = 255;
    LONG m_computedLength = 0;
    ComPtr<MemoryExpressionTables> m_tables;
    HRESULT m_validateResult = S_OK;
    HRESULT m_tablesFailure = S_OK;
    int m_validateCalls = 0;
};
