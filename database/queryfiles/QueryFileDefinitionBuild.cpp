// Turning the model of a binary query file into an engine's query
// definition, and its prompt values into the query's parameters.
#include "database/queryfiles/CQueryFileReader.h"

#include "database/engine/DBLegacyDriverNames.h"
#include "database/engine/VariantValues.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

#include <initializer_list>
#include <new>

namespace QueryFileMaps {

int32_t mapValueType(int32_t type)
{
    if ((type >= 0 && type <= 15) || (type >= 20 && type <= 24))
        return type;
    return type == 250 ? 25 : 255;
}

Join mapJoinCode(uint16_t code)
{
    switch (code) {
    case 4:
    case 6:
        return {2, 4};
    case 5:
        return {4, 4};
    case 7:
        return {1, 64};
    case 8:
        return {1, 16};
    case 9:
        return {1, 128};
    case 10:
        return {1, 32};
    case 11:
        return {1, 8};
    default:
        return {1, 4};
    }
}

bool mapSummaryOperation(uint16_t operation, uint16_t modifier, int32_t& mapped)
{
    switch (operation) {
    case 1:
        mapped = 0;
        return true;
    case 2:
        mapped = 1;
        return true;
    case 3:
        mapped = 4;
        return true;
    case 4:
        mapped = 5;
        return true;
    case 5:
        mapped = modifier == 0 ? 6 : 9;
        return true;
    default:
        return false;
    }
}

bool mapSelectionOperator(uint16_t op, int32_t& mapped)
{
    constexpr int32_t engine[] = {0, 1, 2, 3, 6, 4, 5, 7, 8, 9, 10, 13, 14, 21, 22, 17, 18, 25};
    if (op >= std::size(engine))
        return false;
    mapped = engine[op];
    return true;
}

bool isDateTimeNativeType(const CString& library, uint16_t nativeType)
{
    struct Row {
        const char16_t* library;
        uint16_t first;
        uint16_t second;
    };
    constexpr Row rows[] = {
        {u"QDSIFMX.DLL", 10, 10},
        {u"QDSORA7.DLL", 12, 12},
        {u"QDSODBC.DLL", 11, 11},
        {u"QDSDB2.DLL", 11, 11},
        {u"QDSSYB10.DLL", 12, 13},
        {u"QDSSQL.DLL", 61, 58},
    };
    for (const Row& row : rows)
        if (library.CompareNoCase(row.library) == 0 && (nativeType == row.first || nativeType == row.second))
            return true;
    return false;
}

CString driverLibraryOf(const CString& driverName)
{
    struct Base {
        const char16_t* serverType;
        const char16_t* base;
    };
    constexpr Base bases[] = {
        {u"Oracle Server", u"oracle"},
        {u"DB2 Server", u"db2cli"},
        {u"Informix Online Server", u"q2sifmx"},
        {u"Sybase Server", u"q2ssyb10"},
    };
    CString base = driverName;
    for (const Base& known : bases)
        if (driverName.CompareNoCase(known.serverType) == 0)
            base = known.base;
    if (base.IsEmpty())
        return CString();
    // A driver name that already is a library name stays as it is.
    if (base.GetLength() >= 5 && base.Left(5).CompareNoCase(u"lmdb_") == 0)
        return base;
    return u"lmdb_" + base + u".dll";
}

} // namespace QueryFileMaps

namespace {

// Stops the conversion at the first failing call.
#define QF_CHECK(call)                                                                                                 \
    do {                                                                                                               \
        if (const HRESULT checked = (call); FAILED(checked))                                                           \
            return checked;                                                                                            \
    } while (false)

CString firstNonEmpty(std::initializer_list<CString> texts)
{
    for (const CString& text : texts)
        if (!text.IsEmpty())
            return text;
    return CString();
}

// The alias of the catalog table of the column's query table; empty when
// there is none.
CString ownerTableAlias(const PreQEDictField& column)
{
    return column.owner && column.owner->table ? column.owner->table->alias : CString();
}

QueryFieldSpec fieldFromPreQEField(const CString& tableName, const PreQEField& field)
{
    QueryFieldSpec spec;
    spec.tableName = tableName;
    spec.name = field.name;
    const int32_t type = QueryFileMaps::mapValueType(field.valueType);
    spec.valueType = type;
    spec.length = type == 11 ? 2 * field.length : field.length;
    spec.description = field.description;
    return spec;
}

QueryFieldSpec fieldFromResultColumn(const CString& name, const PreQEResultColumn& column)
{
    QueryFieldSpec spec;
    const int32_t type = QueryFileMaps::mapValueType(column.valueType);
    spec.valueType = type;
    spec.length = type == 11 ? 2 * column.length : column.length;
    spec.name = name.IsEmpty() ? column.name : name;
    return spec;
}

// Result and selection fields take the field's table alias, its table text,
// then the alias of its query table's catalog table.
bool columnTableName(const PreQEDictField& column, bool sorted, CString& name, bool needsCatalogTable = true)
{
    if (!column.field || (needsCatalogTable && (!column.owner || !column.owner->table)))
        return false;
    name = sorted ? firstNonEmpty({column.field->tableText, ownerTableAlias(column)})
                  : firstNonEmpty({column.field->tableAlias, column.field->tableText, ownerTableAlias(column)});
    return !name.IsEmpty();
}

// The name a "{?name}" text refers to; false when the text is no such
// reference.
bool promptReferenceName(const CString& text, CString& name)
{
    if (text.GetLength() < 3 || text.Left(2) != CString(u"{?") || text.Right(1) != CString(u"}"))
        return false;
    name = text.Mid(2, text.GetLength() - 3);
    return true;
}

HRESULT valueText(const QueryFilePromptValue& prompt, const CString& text, const std::vector<uint8_t>& bytes,
    std::vector<CString>& into)
{
    if (prompt.valueType == 11) {
        into.push_back(text);
        return S_OK;
    }
    if (bytes.empty())
        return E_UNEXPECTED;
    VARIANT value;
    VariantInit(&value);
    if (ValueToVariant(bytes.data(), prompt.valueType, value) != 0)
        return E_FAIL;
    VARIANT shown;
    VariantInit(&shown);
    const HRESULT result = value.vt == VT_EMPTY ? S_OK : VariantChangeType(&shown, &value, 0, VT_BSTR);
    if (SUCCEEDED(result))
        into.push_back(shown.vt == VT_BSTR && shown.bstrVal ? CString(shown.bstrVal) : CString());
    VariantClear(&value);
    VariantClear(&shown);
    return result;
}

const PreQESelection* findPromptInSelection(QueryFilePromptValue& prompt,
    const std::map<int32_t, PreQESelection>& selections)
{
    const CString reference = u"{?" + prompt.name + u"}";
    for (const auto& [key, selection] : selections)
        for (const CString& value : selection.values)
            if (value == reference) {
                prompt.used = true;
                return &selection;
            }
    return nullptr;
}

} // namespace

bool CQueryFileReader::markUsedPrompts(const CString& text)
{
    int position = text.Find(u"{?");
    while (position >= 0) {
        const int close = text.Find(u'}', position + 2);
        const CString name = close < 0 ? CString() : text.Mid(position + 2, close - position - 2);
        QueryFilePromptValue* found = nullptr;
        for (QueryFilePromptValue& prompt : m_prompts)
            if (prompt.name.CompareNoCase(name) == 0) {
                found = &prompt;
                break;
            }
        if (!found)
            return false;
        found->used = true;
        const int after = position + name.GetLength() + 3;
        if (after >= text.GetLength())
            return true;
        position = text.Find(u"{?", after);
    }
    return true;
}

HRESULT CQueryFileReader::addResultColumnFields(QueryDefinitionTarget& definition)
{
    const CString names = m_resultColumnNames + u"\n";
    int position = 0;
    for (size_t index = 1; index < m_resultColumns.size(); ++index) {
        CString name;
        const int end = names.Find(u'\n', position);
        if (end > position) {
            name = names.Mid(position, end - position);
            position = end + 1;
        }
        QueryResultSpec field;
        field.field = fieldFromResultColumn(name, m_resultColumns[index]);
        QF_CHECK(definition.addResultField(field));
    }
    return S_OK;
}

HRESULT CQueryFileReader::buildQueryDefinition(QueryDefinitionTarget& definition, bool formulaType, bool& hasPrompts)
{
    hasPrompts = false;
    m_failure.clear();
    if (!m_catalog || !m_mainQuery)
        return fail("The query file was not read."), E_UNEXPECTED;
    try {
        return buildDefinition(definition, formulaType, hasPrompts);
    } catch (const std::bad_alloc&) {
        return fail("Memory full."), E_OUTOFMEMORY;
    }
}

HRESULT CQueryFileReader::buildDefinition(QueryDefinitionTarget& definition, bool formulaType, bool& hasPrompts)
{
    QueryLogonTarget* logon = nullptr;
    QF_CHECK(definition.getLogon(logon));
    // Success without the object would leave a definition half built.
    if (!logon)
        return fail("The engine gave the query definition no logon."), E_POINTER;
    QF_CHECK(definition.setDefinitionProperty(u"Name", u"Query"));
    if (m_dataMarker)
        QF_CHECK(definition.setQueryFilePath(m_path));
    if (m_queryOption != 0)
        QF_CHECK(definition.setOptionNumber(-1));

    if (m_logon) {
        const SQLServerInfo& server = m_logon->server;
        const auto text = [](const SQLServerInfo::Text& value) { return value ? *value : CString(); };
        const CString library = QueryFileMaps::driverLibraryOf(
            GetLogonDriverName(text(server.getServerType()), m_logon->serverLibrary));
        QF_CHECK(logon->setUserId(text(server.getUserId())));
        // A query file carries no password.
        QF_CHECK(logon->setPassword(text(server.getPassword())));
        QF_CHECK(logon->setConnectionProperty(u"Database DLL", library));
        QF_CHECK(logon->setConnectionProperty(u"Server Type", text(server.getServerType())));
        QF_CHECK(logon->setConnectionProperty(u"Server Name", text(server.getServerName())));
        QF_CHECK(logon->setConnectionProperty(u"Database Name", text(server.getDatabaseName())));
    }

    const PreQEQuery& query = *m_mainQuery;
    if (m_hasSqlText) {
        if (m_sqlText.Find(u"{?") >= 0 && !markUsedPrompts(m_sqlText))
            return fail("The SQL text refers to a prompt value that the file does not hold."), E_INVALIDARG;
        QF_CHECK(definition.setSqlText(m_sqlText));
        if (!m_resultColumns.empty())
            (void)addResultColumnFields(definition);
    } else {
        for (const auto& [key, table] : query.queryTables) {
            if (!table->table)
                continue;
            QF_CHECK(definition.addTable({table->table->name, table->table->alias, table->table->qualifier}));
        }
        for (const auto& [key, link] : query.links) {
            if (!link.fromTable || !link.toTable)
                return fail("A link names a table that the file does not hold."), E_UNEXPECTED;
            QueryLinkSpec spec;
            spec.fromAlias = link.fromTable->alias;
            spec.toAlias = link.toTable->alias;
            const QueryFileMaps::Join join = QueryFileMaps::mapJoinCode(link.joinCode);
            spec.joinKind = join.kind;
            const size_t pairs = std::min(link.fromFields.size(), link.toIndexes.size());
            for (size_t index = 0; index < pairs; ++index) {
                const PreQEField& from = *link.fromFields[index];
                const PreQEIndex& toIndex = *link.toIndexes[index];
                const PreQEField* to
                    = toIndex.keyFieldIds.empty() ? nullptr : m_catalog->findField(toIndex.keyFieldIds.front());
                if (!to)
                    return fail("A link's index names no field of the file."), E_UNEXPECTED;
                QueryFieldPairSpec pair;
                pair.from = fieldFromPreQEField(firstNonEmpty({from.tableAlias, link.fromTable->alias}), from);
                pair.to = fieldFromPreQEField(firstNonEmpty({to->tableAlias, link.toTable->alias}), *to);
                pair.comparison = join.comparison;
                spec.pairs.push_back(std::move(pair));
            }
            QF_CHECK(definition.addLink(spec));
        }
        for (const auto& [key, table] : query.dictionaryTables)
            for (const auto& [columnKey, column] : table->columns) {
                QueryResultSpec result;
                if (column->isSQLFormula()) {
                    QueryFieldSpec& expression = result.field;
                    expression.expression = true;
                    expression.optionNumber = -1;
                    expression.formulaText = column->formulaText();
                    expression.name = column->name;
                    expression.description = column->text;
                    if (const PreQEResultColumn* same = findResultColumnByName(column->name)) {
                        const int32_t type = QueryFileMaps::mapValueType(same->valueType);
                        expression.valueType = type;
                        expression.length = type == 11 ? 2 * same->length : same->length;
                    } else if (!formulaType) {
                        expression.valueType = 25;
                    }
                    (void)definition.addResultField(result);
                    continue;
                }
                if (!column->field)
                    return fail("A column names a field that the file does not hold."), E_UNEXPECTED;
                if (column->summaryOperation != 0) {
                    int32_t operation = 0;
                    if (!QueryFileMaps::mapSummaryOperation(
                            column->summaryOperation, column->summaryModifier, operation))
                        return fail("A column has a summary of an unknown kind."), E_UNEXPECTED;
                    result.summary = operation;
                }
                CString tableName;
                if (!columnTableName(*column, false, tableName))
                    return fail("A column's table is not known."), E_UNEXPECTED;
                result.field = fieldFromPreQEField(tableName, *column->field);
                QF_CHECK(definition.addResultField(result));
            }
        int32_t count = 0;
        QF_CHECK(definition.getResultFieldCount(count));
        if (count == 0 && !m_resultColumns.empty())
            (void)addResultColumnFields(definition);

        for (const auto& [key, sort] : query.sorts) {
            if (sort.order == 2)
                continue;
            if (!sort.column)
                return fail("A sort record names no column."), E_UNEXPECTED;
            QuerySortSpec spec;
            spec.descending = sort.order == 1;
            if (sort.column->isSQLFormula()) {
                spec.field.expression = true;
                spec.field.formulaText = sort.column->formulaText();
                if (spec.field.formulaText.IsEmpty())
                    return fail("A sorted formula column has no formula."), E_UNEXPECTED;
            } else {
                CString tableName;
                if (!columnTableName(*sort.column, true, tableName))
                    return fail("A sorted column's table is not known."), E_UNEXPECTED;
                spec.field = fieldFromPreQEField(tableName, *sort.column->field);
            }
            QF_CHECK(definition.addSortField(spec));
        }

        std::vector<QueryCriterionSpec> criteria;
        for (const auto& [key, selection] : query.selections) {
            if (!selection.column)
                return fail("A selection record names no column."), E_UNEXPECTED;
            QueryCriterionSpec criterion;
            if (selection.column->isSQLFormula()) {
                criterion.field.expression = true;
                criterion.field.formulaText = selection.column->formulaText();
                if (criterion.field.formulaText.IsEmpty())
                    return fail("A selected formula column has no formula."), E_UNEXPECTED;
            } else {
                CString tableName;
                if (!columnTableName(*selection.column, false, tableName))
                    return fail("A selected column's table is not known."), E_UNEXPECTED;
                if (!m_logon)
                    return fail("The file has no logon."), E_UNEXPECTED;
                criterion.field = fieldFromPreQEField(tableName, *selection.column->field);
                if (QueryFileMaps::isDateTimeNativeType(m_logon->serverLibrary, selection.column->field->nativeType))
                    criterion.field.valueType = 255;
            }
            criterion.optionNumber = 0;
            if (!QueryFileMaps::mapSelectionOperator(selection.op, criterion.op))
                return fail("A selection has an operator of an unknown kind."), E_UNEXPECTED;
            for (const CString& value : selection.values) {
                CString name;
                if (promptReferenceName(value, name) && !markUsedPrompts(value))
                    return fail("A selection refers to a prompt value that the file does not hold."), E_INVALIDARG;
                criterion.values.push_back(value);
            }
            criteria.push_back(std::move(criterion));
        }
        QF_CHECK(definition.setRecordSelection(criteria));
    }

    if (m_prompts.empty())
        return S_OK;
    hasPrompts = true;
    return AddQueryParameters(definition, m_prompts, &query.selections, &m_failure);
}

HRESULT AddQueryParameters(QueryDefinitionTarget& definition, std::vector<QueryFilePromptValue>& prompts,
    const std::map<int32_t, PreQESelection>* selections, std::string* failure)
{
    const auto failed = [failure](const char* why) {
        if (failure && failure->empty())
            *failure = why;
        return E_UNEXPECTED;
    };
    for (QueryFilePromptValue& prompt : prompts) {
        const PreQESelection* found
            = selections && !selections->empty() ? findPromptInSelection(prompt, *selections) : nullptr;
        QueryParameterSpec parameter;
        parameter.name = prompt.name;
        parameter.valueType = prompt.valueType;
        parameter.optionNumber = 0;
        parameter.promptText = prompt.promptText;
        parameter.option = prompt.parameterOption;
        if (found) {
            if (!found->column || !found->column->field)
                return failed("A prompt value is bound to a column the file does not hold.");
            CString tableName;
            // A parameter's field needs only one of the names.
            if (!columnTableName(*found->column, false, tableName, false))
                return failed("A prompt value's column has no known table.");
            parameter.boundField = fieldFromPreQEField(tableName, *found->column->field);
        }
        if (prompt.hasDefault)
            QF_CHECK(valueText(prompt, prompt.defaultText, prompt.defaultValue, parameter.defaultValues));
        if (prompt.hasCurrent)
            QF_CHECK(valueText(prompt, prompt.currentText, prompt.currentValue, parameter.currentValues));
        QF_CHECK(definition.addParameter(parameter));
    }
    return S_OK;
}
