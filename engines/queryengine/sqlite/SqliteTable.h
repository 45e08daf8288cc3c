#pragma once
// A table or view of a SQLite database as the engine hands it out: the
// connection's catalog holds one per table of the file, and addTable makes
// the report's own ones, each under its alias. Its fields come from the
// schema on first use, or from a read session.
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "engines/queryengine/common/QETable.h"
#include "platform/com/ComPtr.h"

#include <functional>

#include <string>
#include <vector>

class QEDriverDatabase;
class QEBoundValue;
class SqliteCollection;
class SqliteConnection;
class SqliteField;
class SqliteLink;
class SqliteQueryParameters;
struct QEColumnSchema;

// What a table's column is, as the schema or a saved session tells.
struct SqliteFieldSpec {
    std::u16string name;
    LONG valueType;
    LONG length;
};

class SqliteTable final : public QETable {
public:
    static constexpr LONG DatabaseTableKind = 1;
    // A SELECT of the report's own, given through setCommandText.
    static constexpr LONG CommandTableKind = 7;

    static SqliteTable* create(SqliteConnection* connection, const std::u16string& name, const std::u16string& alias,
        LONG kind = DatabaseTableKind);

    HRESULT getConnection(IQEConnection** connection) override;
    HRESULT getQualifiedName(BSTR* name) override;
    HRESULT getInfoCode(LONG* code) override;
    HRESULT getIndexedText(LONG index, BSTR* text) override;
    HRESULT getSecondName(BSTR* name) override;
    // The columns; the connection's failure when they cannot be read.
    HRESULT getFields(IQECollection** fields) override;
    // A command table's parameters (SqliteParameter.h); none for others.
    HRESULT getParameters(IQECollection** parameters) override;
    // Keeps one value per parameter for the queries that read the table: a
    // value, null, or for a parameter that takes ranges a range whose two
    // ends are given and included. E_INVALIDARG for another count or form;
    // VT_EMPTY forgets the values. The four answers are 0.
    HRESULT setParameterValues(const VARIANT& values, LONG* first, LONG* second, LONG* third, LONG* fourth) override;
    HRESULT getSourceText(BSTR* text) override;
    HRESULT getCommandState(const VARIANT& options, IQECommandState** state) override;
    // Another table of the same connection, name and alias, sharing no
    // fields with this one.
    HRESULT copy(IQETable** copy) override;
    HRESULT addColumn(LPCOLESTR name, LONG valueType, LONG length, IQEField** field) override;
    HRESULT addValueColumn(LPCOLESTR name, const VARIANT& value, IQEField** field) override;
    HRESULT getCommandText(BSTR* text) override;
    // A command table's SELECT (one, its parameters written as markers);
    // its fields are then the statement's columns. E_NOTIMPL for a database
    // table; E_ACCESSDENIED for a command the engine refuses to run (see
    // QEDriverDatabase::commandColumns of the driver).
    HRESULT setCommandText(LPCOLESTR text) override;
    HRESULT setIndexText(LONG index, LPCOLESTR text) override;
    HRESULT setReportSetting(const VARIANT& setting) override;
    HRESULT getProcedureChanges(LONG* state, VARIANT_BOOL* changed) override;
    HRESULT getTableText(BSTR* text) override;
    // The table's qualified text: identifiers joined by single dots, at
    // most a schema and the table, the last one the table's own name
    // (ignoring case); each is quoted by the driver when a query names it.
    // Empty (or the name itself) clears it; any other text is refused with
    // E_INVALIDARG and changes nothing.
    HRESULT setTableText(LPCOLESTR text) override;
    HRESULT getExtraText(BSTR* text) override;
    HRESULT setTableProperty(LPCOLESTR text) override;
    // The same as setCommandText with the text in UTF-16 units.
    HRESULT setCommandBytes(const VARIANT& bytes) override;
    // Given values (an array) are taken as by setParameterValues first.
    // The table change word says whether the table (or a command's tables)
    // is gone; the field change word compares the columns by name, and the
    // table takes the database's columns over when they changed. A command
    // the engine refuses to run fails with E_ACCESSDENIED.
    HRESULT verify(const VARIANT& values, LONG option, LONG* tableChange, LONG* fieldChange, LONG* parameterChange,
        VARIANT* fifth) override;
    // The detail tables of this one: the catalog tables named directly
    // under it by name path ("orders/notes" under "orders") whose foreign
    // keys refer to it. The tables its own foreign keys point at are not
    // among them: they are tables of the report in their own right, joined
    // by links, and answering them would add them a second time.
    HRESULT getRelatedTables(IQECollection** tables) override;
    HRESULT getOptionProperties(IQECollection** properties) override;
    // What the database says of a database table or view; a command has
    // no keys of its own.
    HRESULT getColumnKeys(std::vector<QEColumnKey>& keys) override;
    HRESULT getForeignKeys(std::vector<QEForeignKey>& keys) override;

    SqliteConnection* connection() const { return m_connection.get(); }
    const std::u16string& commandText() const { return m_commandText; }
    // What the FROM of a query names: the quoted table (by its qualified
    // text when one was set) or the command in parentheses.
    std::u16string sourceText() const;
    // sourceText once a restored command has passed the check, for SQL that
    // is run; the check's failure answered.
    HRESULT checkedSourceText(std::u16string& text, std::u16string& failure) const;
    // sourceText with each parameter marker of a command replaced by the
    // markers `bind` gives for the bound values of its value (a range's
    // two ends joined by AND): the value `given` holds for the parameter
    // (when there is one), else the table's; E_INVALIDARG with `failure`
    // saying why for a parameter without a value. A restored command is
    // checked first, its failure answered.
    HRESULT boundSourceText(const std::function<std::u16string(QEBoundValue*)>& bind,
        const SqliteQueryParameters* given, std::u16string& text, std::u16string& failure) const;
    // The columns as they are known now, reading the schema first when
    // they are not.
    HRESULT fieldSpecs(std::vector<SqliteFieldSpec>& specs);
    // Gives a command table the command of a saved session. Its fields stand
    // as saved, but the command is checked as setCommandText checks one
    // before anything prepares it for a query: when the table is verified,
    // its fields are read from the database or a query's text is made.
    void restoreCommandText(const std::u16string& text);
    // Gives the table these columns instead of reading the schema; a field
    // whose column is unchanged is kept.
    HRESULT setFields(const std::vector<SqliteFieldSpec>& specs);
    // The column named `name` (ignoring case), or null.
    SqliteField* findField(const std::u16string& name);
    // Links from this table's foreign keys to `other` and from `other`'s
    // to this one, each an inner equal join.
    HRESULT foreignKeyLinks(SqliteTable* other, std::vector<ComPtr<SqliteLink>>& links);

private:
    SqliteTable(SqliteConnection* connection, const std::u16string& name, const std::u16string& alias, LONG kind);
    ~SqliteTable() override;
    HRESULT loadFields();
    // The command's columns as `database` describes them, which is the
    // check setCommandText makes: a restored command that passes it is
    // checked.
    HRESULT describeCommand(QEDriverDatabase& database, std::vector<QEColumnSchema>& columns,
        std::u16string& failure) const;
    // describeCommand, once, for a restored command that has not passed it.
    HRESULT checkCommand(std::u16string& failure) const;
    HRESULT linksTo(SqliteTable* other, bool fromThis, std::vector<ComPtr<SqliteLink>>& links);
    // What `read` reads of the database's catalog; nothing for a command.
    HRESULT readKeys(const std::function<HRESULT(const QEDriverDatabase&)>& read);
    // The parameter objects of the command as it is now; values given for
    // another command are forgotten.
    void refreshParameters();

    ComPtr<SqliteConnection> m_connection;
    std::u16string m_commandText;
    // The identifiers of the qualified text; none for the plain name.
    std::vector<std::u16string> m_qualifiedParts;
    // Whether m_commandText passed the check; a restored one has not yet.
    mutable bool m_commandChecked = false;
    ComPtr<SqliteCollection> m_fields;
    // Fields of columns that changed or went; held until the table goes.
    std::vector<ComPtr<IDispatch>> m_retiredFields;
    bool m_fieldsKnown = false;
    ComPtr<SqliteCollection> m_parameters;
    // The command the parameter objects were made for.
    std::u16string m_parametersFor;
    std::vector<QEHeldValue> m_parameterValues;
};
