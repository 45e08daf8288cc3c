#pragma once
// A table of a connection: a database table, view, stored procedure,
// command or data object; and the state object of a command.
#include "platform/com/IDispatch.h"

struct IQECollection;
struct IQEConnection;
struct IQEField;

// The option and the answers of IQETable::verify.
constexpr LONG QEVerifyFields = 4;
// The table change word: the database no longer has the table.
constexpr LONG QETableMissing = 0x2;
// The field and parameter change words.
constexpr LONG QEFieldRemoved = 0x1;
constexpr LONG QEFieldRetyped = 0x4;
constexpr LONG QEFieldResized = 0x8;
constexpr LONG QEFieldAdded = 0x10;

// Whether a command table's command is usable as it stands.
struct IQECommandState : IDispatch {
    virtual HRESULT getState(VARIANT_BOOL* state) = 0;

protected:
    ~IQECommandState() = default;
};

struct IQETable : IDispatch {
    virtual HRESULT getConnection(IQEConnection** connection) = 0;
    virtual HRESULT getName(BSTR* name) = 0;
    virtual HRESULT getQualifiedName(BSTR* name) = 0;
    virtual HRESULT getInfoCode(LONG* code) = 0;
    virtual HRESULT getIndexedText(LONG index, BSTR* text) = 0;
    virtual HRESULT getSecondName(BSTR* name) = 0;
    virtual HRESULT getAlias(BSTR* alias) = 0;
    // E_INVALIDARG for an alias the engine refuses.
    virtual HRESULT setAlias(LPCOLESTR alias) = 0;
    // 1 to 7: 1 a database table, 2 a view, 5 a stored procedure, 7 a
    // command or data-object table.
    virtual HRESULT getKind(LONG* kind) = 0;
    virtual HRESULT getFields(IQECollection** fields) = 0;
    virtual HRESULT getParameters(IQECollection** parameters) = 0;
    virtual HRESULT setParameterValues(const VARIANT& values, LONG* first, LONG* second, LONG* third, LONG* fourth) = 0;
    virtual HRESULT getSourceText(BSTR* text) = 0;
    virtual HRESULT getCommandState(const VARIANT& options, IQECommandState** state) = 0;
    virtual HRESULT copy(IQETable** copy) = 0;
    // Adds a column of the engine's value type and length.
    virtual HRESULT addColumn(LPCOLESTR name, LONG valueType, LONG length, IQEField** field) = 0;
    virtual HRESULT addValueColumn(LPCOLESTR name, const VARIANT& value, IQEField** field) = 0;
    virtual HRESULT getCommandText(BSTR* text) = 0;
    virtual HRESULT setCommandText(LPCOLESTR text) = 0;
    virtual HRESULT setIndexText(LONG index, LPCOLESTR text) = 0;
    // A VT_I2 setting of the report.
    virtual HRESULT setReportSetting(const VARIANT& setting) = 0;
    virtual HRESULT getProcedureChanges(LONG* state, VARIANT_BOOL* changed) = 0;
    virtual HRESULT getTableText(BSTR* text) = 0;
    virtual HRESULT setTableText(LPCOLESTR text) = 0;
    virtual HRESULT getExtraText(BSTR* text) = 0;
    virtual HRESULT setTableProperty(LPCOLESTR text) = 0;
    // The command's text as a VT_ARRAY | VT_UI1 of UTF-16 units.
    virtual HRESULT setCommandBytes(const VARIANT& bytes) = 0;
    // Compares the table with what the database holds now and takes the
    // database's fields over. With QEVerifyFields in `option` the fields are
    // compared; the change words hold the QE*Changed bits below.
    virtual HRESULT verify(const VARIANT& values, LONG option, LONG* tableChange, LONG* fieldChange,
        LONG* parameterChange, VARIANT* fifth) = 0;
    virtual HRESULT getRelatedTables(IQECollection** tables) = 0;
    virtual HRESULT getOptionProperties(IQECollection** properties) = 0;
    // What the database's catalog says of the table; empty when it says
    // nothing.
    virtual HRESULT getDescription(BSTR* description) = 0;

protected:
    ~IQETable() = default;
};
