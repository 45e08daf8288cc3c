// What the report's field definitions ask of its database: columns by
// qualified name and by their number in the database's field collection,
// the parameters its tables and connections declare, and the tables,
// dialect and compilation of SQL expressions (whose statements the engine
// builds: this layer writes no SQL). The numbering
// counts the columns of the report's tables in report order, each table's
// in the engine's order, so a saved report finds the same columns again in
// the tables its session brings back.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/fields/DBDatabaseField.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQESqlExpressions.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/SQLExpressionDatabase.h"
#include "fields/manager/RDFieldDatabase.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>
#include <new>

namespace {

// Answers what field definitions and SQL expressions ask of a report's database, turning engine
// fields and parameters into the plain records the field code takes. installFieldMaker registers
// two makers, whose adapters find the report definition's DBDataInterface and pass calls on to it,
// or fall back to the base class or an empty answer when there is none. getFieldIndex and
// getFieldByIndex are inverses that count over m_tables in its present order, so a change to one
// needs the same change in the other. Compiling an expression opens the connections first and
// gives a failure as text beside the status.
RDDatabaseColumn describeColumn(const DBDatabaseField& field)
{
    RDDatabaseColumn column;
    column.tableAlias = field.getTableAlias();
    column.name = field.getName();
    column.description = field.getDescription();
    column.valueType = field.getValueType();
    column.length = static_cast<uint32_t>(field.getLength());
    column.knownBeforeReading = field.getFlag() ? 1 : 0;
    return column;
}

RDDatabaseParameter describeParameter(const DBDataInterface& data, const DBParameter& parameter)
{
    RDDatabaseParameter described;
    described.name = parameter.getName();
    described.promptText = parameter.getDescription();
    described.valueType = parameter.getValueType();
    described.length = static_cast<uint32_t>(parameter.getLength());
    described.nullValueEnabled = parameter.allowsNullValue() ? 1 : 0;
    described.multipleValues = parameter.allowsMultipleValues() ? 1 : 0;
    described.range = parameter.allowsRangeValues() ? 1 : 0;
    // Without multiple values, discrete is the opposite of range: a range parameter gets range 1
    // and discrete 0, any other gets 0 and 1. With multiple values the parameter's own discrete
    // flag is taken, so range and discrete can both be 1.
    described.discrete = described.multipleValues ? (parameter.allowsDiscreteValues() ? 1 : 0)
                                                  : static_cast<int16_t>(!described.range);
    described.placeInGroup = parameter.isPlacedInGroup() ? 1 : 0;
    described.groupNumber = parameter.getGroupNumber();
    described.exclusiveGroup = parameter.isExclusiveGroup() ? 1 : 0;
    // The vendor name comes from the connection of the parameter's table: VendorType, or
    // ServerType when that is missing or empty. It is optional, so an unknown table leaves it
    // unset, and a connection that cannot be had also has its error cleared to keep it from
    // outliving a description that succeeded.
    if (const DBDatabaseTable* table = data.findTableByAlias(parameter.getTableAlias())) {
        DBDatabaseConnection connection;
        if (table->getConnection(connection) == Status::Ok) {
            if (!connection.getStringProperty(u"VendorType", described.vendorName) || described.vendorName.IsEmpty())
                (void)connection.getStringProperty(u"ServerType", described.vendorName);
        } else {
            ClearCurrentError();
        }
    }
    return described;
}

// The SQL expressions side of the engine of `data`; null for an engine
// that computes no SQL.
ComPtr<IQESqlExpressions> sqlExpressionsOf(const DBDataInterface* data)
{
    ComPtr<IQEEngine> engine;
    if (data)
        data->getEngineSession(engine);
    // Support for SQL is found by asking the engine for the interface, so callers test the
    // returned pointer before they use it.
    return ComPtr<IQESqlExpressions>::query(engine.get(), IID_IQESqlExpressions);
}

// The field definitions' view of the data interface of a report
// definition; a definition without one has no session and no columns.
class DataInterfaceFieldDatabase : public RDFieldDatabase {
public:
    // The cast gives null for a data interface of another class, which the methods below then
    // treat like having none.
    explicit DataInterfaceFieldDatabase(RDReportDefinition* definition)
        : RDFieldDatabase(definition),
          m_data(definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr)
    {
    }

    // The engine is asked for on each call and not remembered, so the answer follows a session
    // that appears after this object was made.
    bool hasSession() const override
    {
        ComPtr<IQEEngine> engine;
        if (m_data)
            m_data->getEngineSession(engine);
        return static_cast<bool>(engine);
    }

    uint32_t findColumn(const CString& qualifiedName, RDDatabaseColumn& column) override
    {
        if (!m_data)
            return RDFieldDatabase::findColumn(qualifiedName, column);
        DBDatabaseField field(m_data);
        if (const uint32_t status = m_data->findFieldByQualifiedName(qualifiedName, field))
            return status;
        // The caller's column is written only once the field was found; on failure it keeps its
        // former content.
        column = describeColumn(field);
        return Status::Ok;
    }

    uint32_t getColumnIndex(const RDDatabaseColumn& column, uint32_t& index) override
    {
        if (!m_data)
            return RDFieldDatabase::getColumnIndex(column, index);
        return m_data->getFieldIndex(column.tableAlias, column.name, index);
    }

    uint32_t getColumnAt(uint32_t index, RDDatabaseColumn& column) override
    {
        if (!m_data)
            return RDFieldDatabase::getColumnAt(index, column);
        DBDatabaseField field(m_data);
        if (const uint32_t status = m_data->getFieldByIndex(index, field))
            return status;
        column = describeColumn(field);
        return Status::Ok;
    }

    // Finding nothing is not an error: the status is Ok and `found` is empty. A kind other than
    // ConnectionParameters searches the table parameters.
    uint32_t findParameters(const CString& creationName, uint32_t kind,
        std::vector<RDDatabaseParameter>& found) override
    {
        found.clear();
        if (!m_data)
            return Status::Ok;
        DBParameterList parameters;
        const uint32_t status = kind == ConnectionParameters ? m_data->collectConnectionParameters(parameters)
                                                             : m_data->collectTableParameters(creationName, parameters);
        if (status)
            return status;
        // creationName is used twice: to collect the table parameters above, and here to keep
        // those whose own name equals it, ignoring case. Several parameters of that name are all
        // returned.
        for (int32_t i = 0; i < parameters.getSize(); ++i) {
            const DBParameter* parameter = parameters.getParameter(i);
            if (parameter->getName().CompareNoCase(creationName) == 0)
                found.push_back(describeParameter(*m_data, *parameter));
        }
        return Status::Ok;
    }

    uint32_t collectDeclaredParameters(std::vector<RDDatabaseParameter>& declared) override
    {
        declared.clear();
        if (!m_data)
            return Status::Ok;
        DBParameterList parameters;
        if (const uint32_t status = m_data->collectAllTableParameters(parameters, true))
            return status;
        // Unlike findParameters this keeps each collected parameter, whatever its name.
        for (int32_t i = 0; i < parameters.getSize(); ++i)
            declared.push_back(describeParameter(*m_data, *parameters.getParameter(i)));
        return Status::Ok;
    }

    void takeNewParameterFields(std::vector<std::unique_ptr<RDPromptingVarFieldDefinition>>& fields) override
    {
        fields.clear();
        if (!m_data)
            return;
        const RDPromptingVarFieldDefinitionList& made = m_data->getPromptingVarFields();
        // The cast is unchecked, so it relies on the list holding only prompting variable field
        // definitions. From here the caller's unique_ptrs own the objects.
        for (int32_t i = 0; i < made.getSize(); ++i)
            fields.emplace_back(static_cast<RDPromptingVarFieldDefinition*>(made.getAt(i)));
        // The list must let go of the fields without deleting them, since the caller owns them
        // now. finishCommandTable passes true where it discards fields after a failure.
        m_data->clearPromptingVarFields(false);
    }

private:
    // Not owned, and looked up only once in the constructor, so this object must not be used after
    // the data interface is gone.
    DBDataInterface* m_data;
};

// When memory runs out this returns null and does not throw; makeExpressions does the same.
std::unique_ptr<RDFieldDatabase> makeFieldDatabase(RDReportDefinition* definition)
{
    return std::unique_ptr<RDFieldDatabase>(new (std::nothrow) DataInterfaceFieldDatabase(definition));
}

// SQL expressions of a report definition compiled by its data interface.
class DataInterfaceExpressions : public SQLExpressionDatabase {
public:
    explicit DataInterfaceExpressions(RDReportDefinition* definition)
        : SQLExpressionDatabase(definition),
          m_data(definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr)
    {
    }

    uint32_t getTables(std::vector<SQLExpressionTable>& tables) override
    {
        if (!m_data)
            return SQLExpressionDatabase::getTables(tables);
        return m_data->getExpressionTables(tables);
    }

    // The dialect of the connection of the report's first table, which
    // compiles an expression naming no table. Only a connected database
    // knows its dialect, so the connections are opened first, as the
    // compilation opens them; when they cannot be, the driver's default.
    QESqlDialect getSqlDialect() override
    {
        // The default goes in first and stands unless every step below succeeds: a first table, an
        // engine with SQL expressions, a connection, and a dialect name from the engine.
        QESqlDialect dialect = SQLExpressionDatabase::getSqlDialect();
        uint16_t prompted = 0;
        // The status is not looked at, because a failed opening still leaves the default to
        // return.
        if (m_data)
            (void)m_data->openDatabaseConnections(true, prompted, false, false);
        const DBDatabaseTableList* listed = m_data ? &m_data->getTables() : nullptr;
        const DBDatabaseTable* first = listed && !listed->isEmpty() ? listed->getTable(0) : nullptr;
        const ComPtr<IQESqlExpressions> expressions = sqlExpressionsOf(m_data);
        DBDatabaseConnection connection;
        BSTR name = nullptr;
        if (first && expressions && first->getConnection(connection) == Status::Ok
            && SUCCEEDED(expressions->getSqlDialect(connection.get(), &name)) && name)
            QESqlDialectFromName(std::u16string_view(name, SysStringLen(name)), dialect);
        // SysFreeString accepts null, so this one call also covers the paths on which no name was
        // returned. Errors from the steps above are then cleared, as the method has no status to
        // report them with.
        SysFreeString(name);
        ClearCurrentError();
        return dialect;
    }

    uint32_t compileSQLExpression(const CString& text, const CSObjectArray& fields, int32_t& valueType,
        uint32_t& length, CString& errorText) override
    {
        if (!m_data)
            return SQLExpressionDatabase::compileSQLExpression(text, fields, valueType, length, errorText);
        // Only database fields name a table; for other objects the cast gives null and they are
        // skipped. Repeated aliases can stay, because the data interface's compileSQLExpression
        // drops duplicate tables.
        std::vector<CString> aliases;
        for (int32_t i = 0; i < fields.getSize(); ++i) {
            const auto* field = dynamic_cast<const RDDatabaseFieldDefinition*>(fields.getAt(i));
            if (field)
                aliases.push_back(field->getTableName());
        }
        return m_data->compileSQLExpression(text, aliases, valueType, length, errorText);
    }

private:
    // Held under the same terms as in DataInterfaceFieldDatabase: looked up once and not owned.
    DBDataInterface* m_data;
};

std::unique_ptr<SQLExpressionDatabase> makeExpressions(RDReportDefinition* definition)
{
    return std::unique_ptr<SQLExpressionDatabase>(new (std::nothrow) DataInterfaceExpressions(definition));
}

// The first detail of the current error (the engine's own words), which
// the caller reports with its own code; the error is cleared.
CString takeErrorText()
{
    CString text;
    const CSErrorInfoRef chain = GetCurrentError();
    // Goes from the current error down its causes and stops at the first detail that is not empty:
    // details "", "bad column", "failed" give "bad column". The text stays empty when no record
    // has one. It is read before the clearing below, which drops the current error.
    for (const CSErrorInfo* record = chain.get(); record && text.IsEmpty(); record = record->getCause())
        text = record->getDetail();
    ClearCurrentError();
    return text;
}

} // namespace

// Binds the field definitions that carry this table's alias to the columns the table has now,
// matched by field name. Without a field manager there is nothing to bind.
void DBDataInterface::rebindFieldsOfTable(const DBDatabaseTable& table)
{
    auto* manager = m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (!manager)
        return;
    const CString alias = table.getAlias();
    for (int32_t index = 0; index < manager->getNDatabaseFields(); ++index) {
        auto* definition = dynamic_cast<RDDatabaseFieldDefinition*>(manager->getDatabaseField(index));
        if (!definition || definition->getTableName().CompareNoCase(alias) != 0)
            continue;
        DBDatabaseField field(this);
        // A definition whose column the table lacks keeps the binding it had, and the remaining
        // definitions are still handled.
        if (table.getField(definition->getFieldName(), field) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        definition->bindColumn(describeColumn(field));
    }
}

// The field code works through the two base classes and reaches the data interface only by these
// makers, so they have to be set before it asks for a database.
void DBDataInterface::installFieldMaker()
{
    RDFieldDatabase::setMaker(makeFieldDatabase);
    SQLExpressionDatabase::setMaker(makeExpressions);
}

uint32_t DBDataInterface::getExpressionTables(std::vector<SQLExpressionTable>& tables)
{
    tables.clear();
    const DBDatabaseTableList& listed = getTables(true);
    for (int32_t i = 0; i < listed.getSize(); ++i) {
        const DBDatabaseTable* table = listed.getTable(i);
        SQLExpressionTable entry;
        entry.alias = table->getAlias();
        DBDatabaseFieldList fields;
        // One table whose fields cannot be read fails the whole call, and `tables` then holds only
        // the entries before it, so the list is complete only with Ok.
        if (const uint32_t status = table->getFields(fields))
            return status;
        for (int32_t j = 0; j < fields.getSize(); ++j)
            entry.fields.push_back({fields.getField(j)->getName(), fields.getField(j)->getValueType()});
        tables.push_back(std::move(entry));
    }
    return Status::Ok;
}

uint32_t DBDataInterface::compileSQLExpression(const CString& text, const std::vector<CString>& aliases,
    int32_t& valueType, uint32_t& length, CString& errorText)
{
    errorText.Empty();
    uint16_t prompted = 0;
    // A partly open connection is enough, and the logon dialog is not suppressed. On failure
    // takeErrorText clears the current error, so the status and errorText are what the caller has
    // left to report. valueType and length are written only on success.
    if (const uint32_t status = openDatabaseConnections(true, prompted, false, false)) {
        errorText = takeErrorText();
        return status;
    }
    // The expression is computed over the tables of its fields, or over
    // the report's first table when it names none.
    std::vector<const DBDatabaseTable*> tables;
    // An alias that matches no table is dropped, and a table named by several fields goes in once:
    // the aliases Orders, Customer, Orders give two tables in that order.
    for (const CString& alias : aliases) {
        const DBDatabaseTable* table = findTableByAlias(alias);
        if (table && std::find(tables.begin(), tables.end(), table) == tables.end())
            tables.push_back(table);
    }
    if (tables.empty() && !m_tables.isEmpty())
        tables.push_back(m_tables.getTable(0));
    // Only a report without tables gets here, as the step above otherwise supplies the first one.
    if (tables.empty()) {
        errorText = u"The report has no tables.";
        return ReportError(Status::NotSupported, 0, errorText);
    }
    const ComPtr<IQESqlExpressions> expressions = sqlExpressionsOf(this);
    if (!expressions) {
        errorText = u"The report's database engine computes no SQL.";
        return ReportError(Status::NotSupported, 0, errorText);
    }
    // These pointers are borrowed: the tables keep the engine objects, and the array serves only
    // the call below.
    std::vector<IDispatch*> engineTables;
    for (const DBDatabaseTable* table : tables)
        engineTables.push_back(table->get());
    ComPtr<IQEField> described;
    if (const uint32_t status = GetErrorInfoText(expressions->describeExpression(text,
            static_cast<LONG>(engineTables.size()), engineTables.data(), described.out()))) {
        errorText = takeErrorText();
        return status;
    }
    // The engine describes the expression's result as a field, so the wrapper used for table
    // columns gives its value type and length in the same terms as theirs.
    const DBDatabaseField result(this, described.get());
    valueType = result.getValueType();
    length = static_cast<uint32_t>(result.getLength());
    return Status::Ok;
}

uint32_t DBDataInterface::getFieldIndex(const CString& alias, const CString& name, uint32_t& index) const
{
    // 0 is also the number of the first column, so callers must go by the status and not by the
    // index.
    index = 0;
    const DBDatabaseTable* table = findTableByAlias(alias);
    DBDatabaseField field(const_cast<DBDataInterface*>(this));
    // A missing table and a missing column give the same status. The lookup's own error is cleared
    // first, so that the one reported names the column as alias.name.
    if (!table || table->getField(name, field) != Status::Ok) {
        ClearCurrentError();
        return ReportError(Status::FieldNotFound, 0, alias + u"." + name);
    }
    // Adds up the field counts of the tables ahead of this one. With tables of 4, 6 and 3 fields,
    // the column at position 2 of the third gets 4 + 6 + 2 = 12.
    uint32_t before = 0;
    for (int32_t i = 0; i < m_tables.getSize() && m_tables.getTable(i) != table; ++i)
        before += static_cast<uint32_t>(m_tables.getTable(i)->getFieldCount());
    // The name lookup alone does not give a position, so a field that the table does not list is
    // also reported as not found.
    const int32_t position = table->indexOfField(field.get());
    if (position < 0)
        return ReportError(Status::FieldNotFound, 0, alias + u"." + name);
    index = before + static_cast<uint32_t>(position);
    return Status::Ok;
}

uint32_t DBDataInterface::getFieldByIndex(uint32_t index, DBDatabaseField& field) const
{
    // Undoes getFieldIndex by taking off each table's count in turn. With tables of 4, 6 and 3
    // fields, 12 becomes 8, then 2, which is below 3 and so is position 2 of the third table. The
    // subtraction cannot wrap, because it runs only when remaining is at least the count.
    uint32_t remaining = index;
    for (int32_t i = 0; i < m_tables.getSize(); ++i) {
        const DBDatabaseTable* table = m_tables.getTable(i);
        const auto count = static_cast<uint32_t>(table->getFieldCount());
        if (remaining < count)
            return table->getFieldAt(static_cast<int32_t>(remaining), field);
        remaining -= count;
    }
    // Reached when the index is at or past the total, such as 13 for those three tables, or when
    // the report has no tables.
    return ReportError(Status::FieldNotFound);
}
