#pragma once
// An in-memory table with its columns and parameters, the state object of
// its command and the data-object table that builds one.
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "engines/queryengine/common/QETable.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

class MemoryCollection;
class MemoryConnection;
class MemoryField;
class MemoryParameter;

class MemoryTable final : public QETable {
public:
    static MemoryTable* create(MemoryConnection* connection, const std::u16string& name, LONG kind);

    HRESULT getConnection(IQEConnection** connection) override;
    HRESULT getQualifiedName(BSTR* name) override;
    HRESULT getInfoCode(LONG* code) override;
    HRESULT getIndexedText(LONG index, BSTR* text) override;
    HRESULT getSecondName(BSTR* name) override;
    HRESULT getFields(IQECollection** fields) override;
    HRESULT getParameters(IQECollection** parameters) override;
    // Keeps the values after checking them against the parameters
    // (CheckMemoryParameterValues); the four answers are 0.
    HRESULT setParameterValues(const VARIANT& values, LONG* first, LONG* second, LONG* third, LONG* fourth) override;
    HRESULT getSourceText(BSTR* text) override;
    HRESULT getCommandState(const VARIANT& options, IQECommandState** state) override;
    HRESULT copy(IQETable** copy) override;
    HRESULT addColumn(LPCOLESTR name, LONG valueType, LONG length, IQEField** field) override;
    HRESULT addValueColumn(LPCOLESTR name, const VARIANT& value, IQEField** field) override;
    HRESULT getCommandText(BSTR* text) override;
    HRESULT setCommandText(LPCOLESTR text) override;
    HRESULT setIndexText(LONG index, LPCOLESTR text) override;
    HRESULT setReportSetting(const VARIANT& setting) override;
    HRESULT getProcedureChanges(LONG* state, VARIANT_BOOL* changed) override;
    HRESULT getTableText(BSTR* text) override;
    HRESULT setTableText(LPCOLESTR text) override;
    HRESULT getExtraText(BSTR* text) override;
    HRESULT setTableProperty(LPCOLESTR text) override;
    HRESULT setCommandBytes(const VARIANT& bytes) override;
    HRESULT verify(const VARIANT& values, LONG option, LONG* tableChange, LONG* fieldChange, LONG* parameterChange,
        VARIANT* fifth) override;
    HRESULT getRelatedTables(IQECollection** tables) override;
    HRESULT getOptionProperties(IQECollection** properties) override;

    // The connection forgets its tables' connection when it goes first.
    void detachConnection() { m_connection = nullptr; }

    // Set-up and inspection by tests.
    MemoryField* addField(const std::u16string& name, LONG valueType, LONG length);
    MemoryParameter* addParameter(const std::u16string& name, LONG valueType, LONG direction);
    using QETable::setName;
    void setSecondName(const std::u16string& name) { m_secondName = name; }
    using QETable::setKind;
    // Whether getCommandState gives a state object, and the state it tells.
    void setCommandState(bool available, bool state);
    // Makes getFields fail with `failure` (S_OK: answers again).
    void failFields(HRESULT failure) { m_fieldsFailure = failure; }
    // What verify answers: its result, its three change words and its fifth
    // value (a VT_I4); the option of the last call is kept, and values it
    // is given are checked and kept as by setParameterValues.
    struct VerifyAnswer {
        HRESULT result = S_OK;
        LONG tableChange = 0;
        LONG fieldChange = 0;
        LONG parameterChange = 0;
        LONG fifth = 0;
    };
    void answerVerify(const VerifyAnswer& answer) { m_verifyAnswer = answer; }
    LONG lastVerifyOption() const { return m_lastVerifyOption; }
    int verifyCalls() const { return m_verifyCalls; }
    const std::u16string& commandText() const { return m_commandText; }
    // The values setParameterValues last took, one per input parameter.
    const std::vector<QEHeldValue>& parameterValues() const { return m_parameterValues; }
    int parameterValueCalls() const { return m_parameterValueCalls; }
    const std::vector<uint8_t>& commandBytes() const { return m_commandBytes; }
    const std::u16string& tableProperty() const { return m_tableProperty; }
    const std::u16string& subLocation() const { return m_subLocation; }
    void setSubLocation(const std::u16string& text) { m_subLocation = text; }

private:
    MemoryTable(MemoryConnection* connection, const std::u16string& name, const std::u16string& alias, LONG kind);
    ~MemoryTable() override;

    MemoryConnection* m_connection;
    std::u16string m_secondName;
    std::u16string m_subLocation;
    std::u16string m_commandText;
    std::u16string m_tableText;
    std::u16string m_tableProperty;
    std::vector<uint8_t> m_commandBytes;
    std::vector<std::u16string> m_indexTexts;
    bool m_commandStateAvailable = true;
    bool m_commandState = true;
    HRESULT m_fieldsFailure = S_OK;
    VerifyAnswer m_verifyAnswer;
    LONG m_lastVerifyOption = -1;
    int m_verifyCalls = 0;
    ComPtr<MemoryCollection> m_fields;
    ComPtr<MemoryCollection> m_parameters;
    ComPtr<MemoryCollection> m_optionProperties;
    std::vector<QEHeldValue> m_parameterValues;
    int m_parameterValueCalls = 0;
};

class MemoryCommandState final
    : public QEObject<ComInterface<IQECommandState, IID_IQECommandState, IID_IDispatch>> {
public:
    static MemoryCommandState* create(bool state) { return new MemoryCommandState(state); }
    HRESULT getState(VARIANT_BOOL* state) override { return HandOutFlag(m_state, state); }

private:
    explicit MemoryCommandState(bool state) : m_state(state) {}
    ~MemoryCommandState() override = default;
    bool m_state;
};

// A data-object table: its table is made (kind 7) when its name is set,
// with the columns of the object when it is a record source.
class MemoryDataObjectTable final
    : public QEObject<ComInterface<IQEDataObjectTable, IID_IQEDataObjectTable, IID_IDispatch>> {
public:
    static MemoryDataObjectTable* create(MemoryConnection* connection, IUnknown* object);
    HRESULT setName(LPCOLESTR name) override;
    HRESULT getTable(IQETable** table) override;

private:
    MemoryDataObjectTable(MemoryConnection* connection, IUnknown* object);
    ~MemoryDataObjectTable() override = default;
    HRESULT addSourceColumns();

    ComPtr<IQEConnection> m_connection;
    ComPtr<IUnknown> m_object;
    ComPtr<IQETable> m_table;
};

MemoryTable* AsMemoryTable(IUnknown* table);
