// The report kept in line with its database: every table compared with what
// the database now holds (fields mapped again, tables that have gone
// removed), and one table put in the place of another with its alias,
// position, field definitions and links.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionsBusy.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/verify/DBFieldMappingHost.h"
#include "database/verify/DBFieldTypeRules.h"
#include "database/verify/DBStructureChange.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQETable.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// Compares the report's tables with the database and carries the differences into field
// definitions, parameter fields and links. verifyDatabase copies a table before the engine checks
// it; mapFieldsForTable then pairs the columns of that copy with the checked table's, and
// repointLinks moves or deletes the links on each. replaceTable uses the same mapping between two
// different tables before it exchanges them in the table list. Links and definitions are found by
// the old alias and column name, so the mapping has to come before the old table is dropped.
constexpr UINT VerifyDatabaseCaption = 16730;
constexpr UINT DatabaseUpToDate = 17079;
constexpr UINT DatabaseNowUpToDate = 17080;
constexpr UINT DatabaseHasChanged = 17082;
constexpr UINT RemoveTableCaption = 26551;
constexpr UINT RemoveTableQuestion = 26552;

// Bits of the engine's change words: in the table word, those that mean
// the table itself changed; in the field and parameter words, those that
// mean fields went and those that mean fields changed.
constexpr LONG TableChangedBits = 0x14;
// This mask and the next can both match one change word: 0x9 has 0x1 in this one and 0x8 in the
// other, so verifyDatabase sets both result flags.
constexpr LONG FieldsGoneBits = 0x3;
constexpr LONG FieldsChangedBits = 0x1C;
const char16_t* const QueryFileDriver = u"lmdb_query.dll";

void tellVerification(UINT textId, const CString& alias = CString())
{
    (void)MessageBoxFromResources(VerifyDatabaseCaption, textId, MB_OK | MB_ICONEXCLAMATION, {alias});
}

bool userRemovesTable(const CString& alias)
{
    return MessageBoxFromResources(RemoveTableCaption, RemoveTableQuestion, MB_YESNO, {alias}) == IDYES;
}

// Gives null for a missing definition and for a manager of another class. Callers then leave out
// the field definitions but still repair the links.
RDFieldManager* fieldManagerOf(const RDReportDefinition* definition)
{
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// The same column: the same engine object, or a column of the same name of
// a table of the same alias (a table's copy, or the column a table had
// before the engine read its fields again).
bool sameColumn(const DBDatabaseField& field, const DBDatabaseField& other)
{
    if (!field.hasField() || !other.hasField())
        return false;
    if (field.isSameField(other.get()))
        return true;
    const CString alias = field.getTableAlias();
    // Two empty aliases do not count as equal, or same-named columns of unrelated tables without
    // an alias would be taken for one.
    return !alias.IsEmpty() && alias.CompareNoCase(other.getTableAlias()) == 0
        && field.getName().CompareNoCase(other.getName()) == 0;
}

bool listHoldsColumn(const DBDatabaseFieldList& fields, const DBDatabaseField& field)
{
    for (int32_t index = 0; index < fields.getSize(); ++index)
        if (sameColumn(*fields.getField(index), field))
            return true;
    return false;
}

uint32_t appendField(DBDatabaseFieldList& fields, const DBDatabaseField& field)
{
    // The list takes the copy only when the adding succeeds, so a copy left over is deleted here;
    // deleting null is harmless if the allocation failed.
    auto* copy = new (std::nothrow) DBDatabaseField(field);
    if (!copy || !fields.add(copy)) {
        delete copy;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// The column of `fields` named `name`: first as it is written, then
// ignoring case; -1 when there is none.
int32_t findColumn(const DBDatabaseFieldList& fields, const CString& name)
{
    // The exact pass runs over all columns before case is ignored: with columns id and ID, the
    // name ID gives 1, not 0. An empty name gets the exact pass only.
    for (int32_t index = 0; index < fields.getSize(); ++index)
        if (fields.getField(index)->getName() == name)
            return index;
    if (name.IsEmpty())
        return -1;
    for (int32_t index = 0; index < fields.getSize(); ++index)
        if (fields.getField(index)->getName().CompareNoCase(name) == 0)
            return index;
    return -1;
}

// Reads a variant of whatever type as a yes or no by converting it to a long. An empty variant
// converts to 0 and a true boolean to -1, so they give false and true; a value that cannot be
// converted gives false.
bool hasFlag(const VARIANT& value)
{
    VARIANT number;
    VariantInit(&number);
    const bool set = SUCCEEDED(VariantChangeType(&number, &value, 0, VT_I4)) && number.lVal != 0;
    VariantClear(&number);
    return set;
}

} // namespace

// Opens the connections, supplies parameter values, then checks the tables one by one. The bits in
// resultFlags are added to what the caller passes in, so it must start at 0; only a failed opening
// overwrites them. changed becomes 1 only at the very end, so an early return leaves it 0 even if
// some tables were already mapped.
uint32_t DBDataInterface::verifyDatabase(const VerifyOptions& options, uint32_t& resultFlags, uint16_t& changed)
{
    DiagnosticLogger trace;
    trace.start(u"Verifying database connections", 0);
    changed = 0;
    uint16_t prompted = 0;
    if (const uint32_t status = openDatabaseConnections(true, prompted, options.noLogonDialog, false)) {
        resultFlags = status == Status::LogonFailed ? VerifyLogonFailed : VerifyOpenFailed;
        return status;
    }
    // The parameter fields: connection parameters get their values now,
    // command and procedure parameters with each table's verification.
    RDPromptingVarFieldDefinitionList commandFields;
    RDPromptingVarFieldDefinitionList connectionFields;
    if (options.promptingVarFields)
        splitPromptingVarFields(*options.promptingVarFields, commandFields, connectionFields);
    DSPromptingVarInfo commandValues;
    // Connection values are applied before a table is looked at, while the command values are only
    // collected here and turned into a variant for each table in the loop.
    if (!connectionFields.isEmpty()) {
        DSPromptingVarInfo connectionValues;
        if (const uint32_t status = collectFieldValues(connectionFields, connectionValues))
            return status;
        if (const uint32_t status = applyAllConnectionParameters(connectionValues))
            return status;
    }
    if (const uint32_t status = collectFieldValues(commandFields, commandValues))
        return status;
    DBConnectionsBusy busy(this);
    DBDatabaseTableList tables;
    if (const uint32_t status = collectTopLevelTables(tables))
        return status;
    if (tables.isEmpty()) {
        if (!options.silent)
            tellVerification(DatabaseUpToDate);
        return Status::Ok;
    }
    DBStructureChange structureChange(m_reportDefinition);
    const RDReportOptions* reportOptions = m_reportDefinition ? &m_reportDefinition->getReportOptions() : nullptr;
    // A pending request to verify procedures, or having no report definition, overrides the print
    // settings below, so that no table is skipped by them.
    const bool everyTable = !m_reportDefinition || m_reportDefinition->getVerifyStoredProceduresPending() != 0;
    bool reportChanged = false;
    bool changeTold = false;
    std::vector<CString> gone;
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        // onlyTable counts top-level tables in report order, not positions in m_tables; a negative
        // value means all of them.
        if (options.onlyTable >= 0 && index != options.onlyTable)
            continue;
        // The collected list holds copies, so the report's own table is fetched by alias, and one
        // no longer found is skipped.
        DBDatabaseTable* table = findTableByAlias(tables.getTable(index)->getAlias());
        if (!table)
            continue;
        if (options.onPrint && !everyTable && reportOptions) {
            const int32_t kind = table->getTableKind();
            // On print the kind picks the setting: procedures and commands follow the
            // first-refresh option, or are checked when repository objects are updated and the
            // driver matches, while other tables follow the every-print option.
            const bool procedureLike = kind == DBStoredProcedureKind || kind == DBCommandTableKind;
            const bool verifyIt = procedureLike
                ? reportOptions->getVerifyStoredProceduresOnFirstRefresh() != 0
                    || (m_updateRepositoryObjects && table->getConnectionDLLName().CompareNoCase(QueryFileDriver) == 0)
                : reportOptions->getVerifyOnEveryPrint() != 0;
            if (!verifyIt)
                continue;
        }
        CString alias = table->getAlias();
        // Setting a table's own alias again tests whether it is still accepted. If not, the valid
        // form is tried first and a numbered one next: when Orders cannot be used, Orders_1
        // follows if it is free. If both fail, the old alias stays and the verification goes on.
        if (table->setAlias(alias) != Status::Ok) {
            ClearCurrentError();
            const CString valid = DBDatabaseTable::makeValidAlias(alias);
            if (DBDatabaseTable::isValidAlias(valid)) {
                uint32_t renamed = renameTable(alias, valid);
                if (renamed != Status::Ok) {
                    ClearCurrentError();
                    renamed = renameTable(alias, makeUniqueTableAlias(valid));
                }
                if (renamed == Status::Ok) {
                    resultFlags |= VerifyAliasOrTableChanged;
                    alias = table->getAlias();
                } else {
                    ClearCurrentError();
                }
            }
        }
        // The copy has to be made before the verify call: it is the only record of the earlier
        // fields and parameters that computeTableChanges and mapFieldsForTable can compare with.
        ComPtr<IQETable> copied;
        if (const uint32_t status = GetErrorInfoText(table->get()->copy(copied.out())))
            return status;
        const DBDatabaseTable before(this, copied.get());
        BSTR text = nullptr;
        if (SUCCEEDED(copied->getTableText(&text)) && text)
            (void)table->get()->setTableText(text);
        SysFreeString(text);

        ScopedVariant parameterValues;
        if (!commandFields.isEmpty()) {
            DBParameterList parameters;
            if (const uint32_t status = table->getParameters(parameters, true))
                return status;
            // Only a table that has parameters gets values; for the others the variant is passed
            // on as it was constructed.
            if (!parameters.isEmpty())
                if (const uint32_t status = buildParameterVariant(commandValues, parameters, *parameterValues.ptr()))
                    return status;
        }
        const VARIANT& values = parameterValues.get();
        LONG tableChange = 0;
        LONG fieldChange = 0;
        LONG parameterChange = 0;
        VARIANT fifth;
        VariantInit(&fifth);
        const HRESULT verified = table->get()->verify(values, options.skipFieldCheck ? 0 : QEVerifyFields,
            &tableChange, &fieldChange, &parameterChange, &fifth);
        // The flag is read and the variant cleared before the result is tested, so the failing
        // path releases it too.
        const bool notice = hasFlag(fifth);
        VariantClear(&fifth);
        if (FAILED(verified)) {
            resultFlags |= VerifyTableGoneOrFailed;
            return GetErrorInfoText(verified);
        }
        // The engine's own words take precedence. computeTableChanges fills in only a word that is
        // still 0, so a field word of 0x8 with a parameter word of 0 has just the parameters
        // compared.
        if (tableChange == 0 && (fieldChange == 0 || parameterChange == 0)) {
            if (const uint32_t status = computeTableChanges(before, *table, fieldChange, parameterChange))
                return status;
        }
        const bool missing = (tableChange & QETableMissing) != 0;
        // The two words are joined for the result flags only; the mapping below looks at each by
        // itself, since fields and parameters are repaired by different methods.
        const LONG contentChange = fieldChange | parameterChange;
        if (missing)
            resultFlags |= VerifyTableGoneOrFailed;
        if (tableChange & TableChangedBits)
            resultFlags |= VerifyAliasOrTableChanged;
        if (notice)
            resultFlags |= VerifyEngineNotice;
        if (contentChange & FieldsGoneBits)
            resultFlags |= VerifyFieldsRemoved;
        if (contentChange & FieldsChangedBits)
            resultFlags |= VerifyFieldsChanged;

        // Answering no leaves the missing table in the report and goes on to the next one,
        // although the result flag for it is already set. Without questions the code goes straight
        // to the removal rule below.
        if (missing && !options.noQuestions) {
            if (!userRemovesTable(alias))
                continue;
            if (options.allowRemoval)
                reportChanged = true;
        }
        bool relatedGone = false;
        if (!missing && !options.onPrint) {
            bool relatedAdded = false;
            if (const uint32_t status = verifyRelatedTables(*table, relatedAdded, relatedGone))
                return status;
            if (relatedGone)
                resultFlags |= VerifyFieldsRemoved;
            reportChanged = reportChanged || relatedAdded || relatedGone;
        }
        // Entries that were only added need no repair of existing fields, so their bit is masked
        // out and the user is not told. The message names the first table concerned and appears
        // once in a run.
        if (relatedGone || (fieldChange & ~QEFieldAdded) != 0 || (parameterChange & ~QEFieldAdded) != 0) {
            if (!changeTold)
                tellVerification(DatabaseHasChanged, alias);
            changeTold = true;
        }
        if ((tableChange || contentChange) && options.allowRemoval)
            reportChanged = true;
        if (missing) {
            if (!options.allowRemoval)
                return ReportError(Status::TableNotFound, 0, alias);
            // Only the alias is noted here. Taking the table out now could pull in its nested
            // tables while others are still being checked.
            gone.push_back(alias);
            continue;
        }
        // The copy plays the old table and the checked one the new, so definitions and links move
        // from the earlier columns to the present ones.
        if (fieldChange) {
            if (const uint32_t status = mapFieldsForTable(before, *table))
                return status;
        }
        if (parameterChange) {
            if (const uint32_t status = syncParameterFields(*table))
                return status;
        }
    }
    // Tables that have gone go last, the last one first, so that the fixes
    // of the others still find them.
    for (auto alias = gone.rbegin(); alias != gone.rend(); ++alias) {
        removeFieldDefinitionsOf(*alias);
        if (removeTableByAlias(*alias) != Status::Ok)
            ClearCurrentError();
    }
    if (structureChange.end() != Status::Ok)
        ClearCurrentError();
    // Without a change to the report, changed stays 0, even if result flags were set on the way.
    if (!reportChanged) {
        if (!options.silent)
            tellVerification(DatabaseUpToDate);
        return Status::Ok;
    }
    if (changeTold)
        tellVerification(DatabaseNowUpToDate);
    else if (!options.silent)
        tellVerification(DatabaseUpToDate);
    changed = 1;
    return Status::Ok;
}

// Moves each link end that sits on the old column to the new one, or deletes the link when
// newField is null. An old field without an engine field is refused, because there would be
// nothing to match the ends with.
uint32_t DBDataInterface::repointLinks(const DBDatabaseField& oldField, const DBDatabaseField* newField)
{
    if (!oldField.hasField())
        return ReportError(Status::NotSupported);
    // Deletion waits until all links have been read. With links 4 and 1 orphaned, 4 is deleted
    // first and 1 still means the same link.
    std::vector<int32_t> orphaned;
    for (int32_t index = m_links.getSize() - 1; index >= 0; --index) {
        const DBDatabaseLink& link = *m_links.getLink(index);
        DBDatabaseField from(this);
        DBDatabaseField to(this);
        // A link whose ends cannot be read is not one of this field's.
        if (link.getFromField(from) != Status::Ok || link.getToField(to) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        // One flag serves both ends, so a link with the old column at each end is listed once;
        // listed twice, its index would delete a neighbour as well.
        bool orphan = false;
        if (sameColumn(from, oldField)) {
            if (!newField)
                orphan = true;
            else if (const uint32_t status = GetErrorInfoText(link.get()->setFromField(newField->get())))
                return status;
        }
        if (sameColumn(to, oldField)) {
            if (!newField)
                orphan = true;
            else if (const uint32_t status = GetErrorInfoText(link.get()->setToField(newField->get())))
                return status;
        }
        if (orphan)
            orphaned.push_back(index);
    }
    // The indexes were found from the last link to the first.
    for (const int32_t index : orphaned)
        m_links.deleteAt(index);
    return Status::Ok;
}

// Pairs the columns by position, not by name, and asks nobody. If the old table has A and B and
// the new one A and C, B moves to C provided the types are compatible. Where the types do not fit
// or the new table is shorter, the old column's links and its definition are removed.
uint32_t DBDataInterface::compareTableFields(const DBDatabaseTable& oldTable, const DBDatabaseTable& newTable)
{
    DBDatabaseFieldList oldFields;
    DBDatabaseFieldList newFields;
    if (const uint32_t status = oldTable.getFields(oldFields))
        return status;
    if (const uint32_t status = newTable.getFields(newFields))
        return status;
    RDFieldManager* manager = fieldManagerOf(m_reportDefinition);
    DBFieldMappingOutcome outcome;
    outcome.tableAlias = oldTable.getAlias();
    outcome.byPosition = true;
    const CString newAlias = newTable.getAlias();
    for (int32_t index = 0; index < oldFields.getSize(); ++index) {
        const DBDatabaseField& oldField = *oldFields.getField(index);
        const DBDatabaseField* newField = index < newFields.getSize() ? newFields.getField(index) : nullptr;
        RDDatabaseFieldDefinition* definition =
            manager ? manager->findDatabaseField(outcome.tableAlias, oldField.getName()) : nullptr;
        if (newField && FieldTypesCompatible(true, oldField.getValueType(), newField->getValueType())) {
            // A definition that already has the right alias and name is left alone and not listed
            // as remapped; its links are still moved to the new table's column.
            if (definition && (definition->getFieldName() != newField->getName()
                                  || definition->getTableName() != newAlias)) {
                manager->moveDatabaseField(definition, newAlias, newField->getName(), newField->getValueType());
                outcome.remapped.emplace_back(oldField.getName(), newField->getName());
            }
            if (const uint32_t status = repointLinks(oldField, newField))
                return status;
            continue;
        }
        if (const uint32_t status = repointLinks(oldField, nullptr))
            return status;
        if (definition) {
            (void)manager->removeDatabaseField(definition);
            outcome.dropped.push_back(oldField.getName());
        }
    }
    if (!outcome.dropped.empty() || !outcome.remapped.empty())
        GetFieldMappingHost().fieldsMapped(outcome);
    return Status::Ok;
}

// Maps only the columns that matter: those the report uses and those at the end of a link. Names
// are matched first, the mapping host is asked about the rest if the mapping type allows, and only
// then are definitions and links changed. Cancelling therefore leaves them as they were.
uint32_t DBDataInterface::mapFieldsForTable(const DBDatabaseTable& oldTable, const DBDatabaseTable& newTable)
{
    RDFieldManager* manager = fieldManagerOf(m_reportDefinition);
    DBDatabaseFieldList used;
    if (manager)
        (void)oldTable.collectFields(used, *manager, true);
    const CString oldAlias = oldTable.getAlias();
    for (int32_t index = 0; index < m_links.getSize(); ++index) {
        const DBDatabaseLink& link = *m_links.getLink(index);
        DBDatabaseField ends[2] = {DBDatabaseField(this), DBDatabaseField(this)};
        // A link with an unreadable end cannot be matched to a column, so it is passed over and
        // its error cleared rather than stopping the mapping.
        if (link.getFromField(ends[0]) != Status::Ok || link.getToField(ends[1]) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        for (const DBDatabaseField& end : ends) {
            // Ends on other tables do not concern this mapping, and a column already listed as
            // used must not get a second entry, or it would be mapped twice.
            if (end.getTableAlias().CompareNoCase(oldAlias) != 0 || listHoldsColumn(used, end))
                continue;
            // The link's column may be one the table no longer lists; the
            // old table's own column of that name stands for it.
            DBDatabaseField own(this);
            const bool listed = oldTable.getField(end.getName(), own) == Status::Ok;
            if (!listed)
                ClearCurrentError();
            if (const uint32_t status = appendField(used, listed ? own : end))
                return status;
        }
    }
    DBDatabaseFieldList columns;
    if (const uint32_t status = newTable.getFields(columns))
        return status;

    DBFieldMappingQuestion question;
    question.document = m_reportDefinition ? m_reportDefinition->getDocument() : nullptr;
    question.tableAlias = oldAlias;
    question.columnsTableAlias = newTable.getAlias();
    for (int32_t index = 0; index < columns.getSize(); ++index)
        question.columns.push_back({columns.getField(index)->getName(), columns.getField(index)->getValueType(),
            columns.getField(index)->getAlternateName()});
    bool complete = true;
    for (int32_t index = 0; index < used.getSize(); ++index) {
        const DBDatabaseField& field = *used.getField(index);
        DBMappingEntry entry{field.getName(), field.getValueType(), findColumn(columns, field.getName()),
            field.getAlternateName()};
        // A matching name is not enough: a column whose type does not fit counts as unmatched and
        // goes to the question with the others.
        if (entry.mappedTo >= 0
            && !FieldTypesCompatible(false, entry.valueType, columns.getField(entry.mappedTo)->getValueType()))
            entry.mappedTo = -1;
        complete = complete && entry.mappedTo >= 0;
        question.fields.push_back(entry);
    }
    // With automatic mapping nobody is asked, and unmatched columns are dropped below. Every
    // mapping type other than the automatic and event ones is put to the host as a prompt.
    if (!complete && m_fieldMappingType != DBAutoFieldMapping) {
        question.mappingType =
            m_fieldMappingType == DBEventFieldMapping ? DBEventFieldMapping : DBPromptFieldMapping;
        // The host works on a copy, so its changes count only when it answers Chosen and returns
        // as many fields as it was given. With other answers except Cancel, the mapping by name
        // stands.
        DBFieldMappingQuestion asked = question;
        const DBFieldMappingAnswer answer = GetFieldMappingHost().askFieldMapping(asked);
        if (answer == DBFieldMappingAnswer::Cancel)
            return ReportError(Status::UserCancelled);
        if (answer == DBFieldMappingAnswer::Chosen && asked.fields.size() == question.fields.size()) {
            for (size_t at = 0; at < question.fields.size(); ++at) {
                int32_t chosen = asked.fields[at].mappedTo;
                // A chosen index comes from outside and is checked again: with 3 columns, 3 or -2
                // becomes -1, and so does a column of a type that does not fit. Such a field is
                // then dropped, not put back to its match by name.
                if (chosen < -1 || chosen >= columns.getSize())
                    chosen = -1;
                if (chosen >= 0
                    && !FieldTypesCompatible(false, question.fields[at].valueType,
                        columns.getField(chosen)->getValueType()))
                    chosen = -1;
                question.fields[at].mappedTo = chosen;
            }
        }
    }

    DBFieldMappingOutcome outcome;
    outcome.tableAlias = oldAlias;
    const CString newAlias = newTable.getAlias();
    for (size_t at = 0; at < question.fields.size(); ++at) {
        // question.fields was filled in the order of used, so one index serves both lists;
        // removing or reordering entries in one would pair names with the wrong columns.
        const DBDatabaseField& oldField = *used.getField(static_cast<int32_t>(at));
        const DBMappingEntry& entry = question.fields[at];
        RDDatabaseFieldDefinition* definition = manager ? manager->findDatabaseField(oldAlias, entry.name) : nullptr;
        if (entry.mappedTo < 0) {
            // The links go before the definition, and the drop is recorded even when the report
            // has no definition for the column.
            if (const uint32_t status = repointLinks(oldField, nullptr))
                return status;
            if (definition)
                (void)manager->removeDatabaseField(definition);
            outcome.dropped.push_back(entry.name);
            continue;
        }
        const DBDatabaseField& newField = *columns.getField(entry.mappedTo);
        // Unlike the mapping by position, a changed value type alone is reason enough to update
        // the definition here.
        if (definition
            && (definition->getFieldName() != newField.getName() || definition->getTableName() != newAlias
                || definition->getValueType() != newField.getValueType())) {
            manager->moveDatabaseField(definition, newAlias, newField.getName(), newField.getValueType());
            outcome.remapped.emplace_back(entry.name, newField.getName());
        }
        if (const uint32_t status = repointLinks(oldField, &newField))
            return status;
    }
    // The host hears of the result only if something was dropped or remapped; moved links alone
    // are not announced.
    if (!outcome.dropped.empty() || !outcome.remapped.empty())
        GetFieldMappingHost().fieldsMapped(outcome);
    if (m_reportDefinition) {
        // Removed or renamed fields may have been used by subreport links, which are pruned from
        // the top-level definition because this report may itself be a subreport. A failure there
        // does not undo the mapping.
        if (RDReportDefinition* topLevel = m_reportDefinition->getTopLevelDefinition();
            topLevel && topLevel->pruneSubreportLinks() != Status::Ok)
            ClearCurrentError();
    }
    return Status::Ok;
}

// Brings the stored procedure parameter fields up to the table's parameters by adding missing ones
// and correcting value types. It removes none: a field whose parameter went stays. Without a field
// manager there is nothing to bring up to date.
uint32_t DBDataInterface::syncParameterFields(const DBDatabaseTable& table)
{
    RDFieldManager* manager = fieldManagerOf(m_reportDefinition);
    if (!manager)
        return Status::Ok;
    DBParameterList parameters;
    if (const uint32_t status = table.getParameters(parameters, true))
        return status;
    for (int32_t index = 0; index < parameters.getSize(); ++index) {
        const DBParameter& parameter = *parameters.getParameter(index);
        RDPromptingVarFieldDefinition* field = nullptr;
        for (int32_t at = 0; at < manager->getNPromptingVarFields(false, false) && !field; ++at) {
            RDPromptingVarFieldDefinition* candidate = manager->getPromptingVarField(at, false, false);
            // The parameter type is tested along with the name, so a prompting field of another
            // kind with the same name is not taken over.
            if (candidate && candidate->getParameterType() == RDPromptingVarFieldDefinition::StoredProcedureParameter
                && candidate->getName().CompareNoCase(parameter.getName()) == 0)
                field = candidate;
        }
        if (field) {
            if (field->getValueType() != parameter.getValueType()) {
                if (const uint32_t status = field->setValueType(parameter.getValueType()))
                    return status;
            }
            // For a field that exists only the value type is corrected; its settings for multiple,
            // range and null values are not touched.
            continue;
        }
        auto made = std::unique_ptr<RDPromptingVarFieldDefinition>(
            new (std::nothrow) RDPromptingVarFieldDefinition(manager));
        if (!made)
            return ReportError(Status::MemoryFull);
        made->setName(parameter.getName());
        made->setParameterType(RDPromptingVarFieldDefinition::StoredProcedureParameter);
        if (const uint32_t status = made->setValueType(parameter.getValueType()))
            return status;
        made->setEnableMultipleValues(parameter.allowsMultipleValues() ? 1 : 0);
        const bool discrete = parameter.allowsDiscreteValues();
        const bool range = parameter.allowsRangeValues();
        // The third argument is set only when both kinds are allowed: discrete alone gives 1, 0,
        // 0, and both give 1, 1, 1.
        made->setDiscreteOrRangeKind(discrete ? 1 : 0, range ? 1 : 0, discrete && range ? 1 : 0);
        made->setEnableNullValue(parameter.allowsNullValue() ? 1 : 0);
        if (!manager->addField(made.get()))
            return ReportError(Status::MemoryFull);
        // The manager holds the field once addField has succeeded, so the local pointer lets go of
        // it; before that point, every return deletes the unfinished field.
        made.release();
    }
    return Status::Ok;
}

// Unlike removeTable, this neither checks for busy connections nor touches the links. replaceTable
// relies on that, as its links already point at the replacement's columns when the old table is
// dropped. The index must be valid, and the alias is read before the table is deleted.
void DBDataInterface::dropTableAt(int32_t index)
{
    DBDatabaseTable* table = m_tables.getTable(index);
    m_tablesByAlias.removeKey(aliasKey(table->getAlias()));
    m_sortedTables.remove(table, false);
    m_tables.deleteAt(index);
}

// Works in a fixed order: complete the new table's parameters, give it the old alias, map fields
// and links, drop the old table, add the new one at its position, then clear up nested tables and
// parameter fields. The mapping needs the old table's columns, and the adding needs its alias
// free.
uint32_t DBDataInterface::replaceTable(IQETable* oldTable, IQETable* newTable, const ReplaceOptions& options)
{
    if (!oldTable || !newTable)
        return ReportError(Status::NotSupported);
    if (const uint32_t busy = refuseWhileBusy())
        return busy;
    const DBDatabaseTable old(this, oldTable);
    CString alias = old.getAlias();
    // The parameter side: the new table completed with its values first,
    // and the old table's parameters kept to find those that went.
    DBParameterList oldParameters;
    if (old.getParameters(oldParameters, true) != Status::Ok)
        ClearCurrentError();
    // Kept because the new table takes the old alias later, while prompting variables may still be
    // grouped under this one.
    const CString newTableAlias = DBDatabaseTable(this, newTable).getAlias();
    if (!options.noVerify
        && ((options.useDataObject && m_logOnPromptMode != 0) || options.givenParameterValues))
        if (const uint32_t status = promptAndFinishCommandTable(newTable, alias, 1, options.givenParameterValues))
            return status;

    DBStructureChange structureChange(m_reportDefinition);
    // From here on, failures have to leave through this lambda, so that the prompting fields are
    // cleared and the structure change ended. The returns above come before the structure change
    // begins.
    const auto fail = [&](uint32_t status) {
        clearPromptingVarFields(true);
        (void)structureChange.end();
        return status;
    };
    ComPtr<IQETable> replacing(newTable);
    // With copyNewTable the caller's table is left alone and the copy gets the alias and joins the
    // report; without it, the caller's own object does.
    if (options.copyNewTable) {
        replacing.reset();
        if (const uint32_t status = GetErrorInfoText(newTable->copy(replacing.out())))
            return fail(status);
    }
    DBDatabaseTable replacement(this, replacing.get());
    if (replacement.setAlias(alias) != Status::Ok) {
        ClearCurrentError();
        const CString valid = DBDatabaseTable::makeValidAlias(alias);
        if (valid.IsEmpty())
            return fail(ReportError(Status::NotSupported));
        CString chosen = valid;
        // The report's table is renamed along with the replacement, because the lookup by alias
        // further down has to find the old table under the name the new one will have.
        if (renameTable(alias, chosen) != Status::Ok) {
            ClearCurrentError();
            chosen = makeUniqueTableAlias(valid);
            if (const uint32_t status = renameTable(alias, chosen))
                return fail(status);
        }
        alias = chosen;
        if (const uint32_t status = replacement.setAlias(alias))
            return fail(status);
    }
    if (newTableAlias.CompareNoCase(alias) != 0)
        renamePromptingVarGroup(newTableAlias, alias);
    // noFieldMapping does not mean that fields are left alone: they are then paired by position,
    // without a question, instead of by name.
    const uint32_t mapped =
        options.noFieldMapping ? compareTableFields(old, replacement) : mapFieldsForTable(old, replacement);
    if (mapped)
        return fail(mapped);
    std::vector<RelatedTable> carried;
    if (!options.noVerify && !options.noFieldMapping) {
        if (const uint32_t status = carryOverRelatedTables(old, replacement, carried))
            return fail(status);
    }

    const bool hidden = alias == HiddenTableAlias;
    // Looked up only now, after a possible rename. If the alias names no table of the report, the
    // position is -1 and nothing is dropped.
    const int32_t position = indexOfTable(findTableByAlias(alias));
    std::vector<DBDatabaseTable*> children;
    if (position >= 0) {
        const DBDatabaseTable* replaced = m_tables.getTable(position);
        if (!hidden) {
            for (int32_t index = m_tables.getSize() - 1; index >= 0; --index) {
                DBDatabaseTable* candidate = m_tables.getTable(index);
                DBDatabaseTable parent(this);
                if (candidate == replaced || candidate->findParentTable(parent, false) != Status::Ok) {
                    ClearCurrentError();
                    continue;
                }
                // Every nested table is noted, whatever its parent; which of them lost theirs is
                // found out after the exchange.
                if (parent.hasTable())
                    children.push_back(candidate);
            }
        }
        dropTableAt(position);
    }
    uint32_t added = Status::Ok;
    if (hidden) {
        added = addHiddenTable(replacing.get());
    } else {
        ReportTableOptions adding;
        // The copy, if one was wanted, has already been made above, and later steps go on using
        // this same object.
        adding.copyTable = false;
        adding.askAboutDuplicate = true;
        adding.position = position;
        adding.connectFirst = options.connectFirst;
        // The new table's parameters are the replacement's to complete, not
        // the adding's: unasked, a procedure would leave the report again.
        adding.handleParameters = false;
        int32_t addedAt = -1;
        added = addReportTable(replacing.get(), adding, nullptr, addedAt);
        if (added == Status::Ok)
            added = addCarriedTables(alias, carried);
    }
    if (added != Status::Ok)
        ClearCurrentError();
    // A child whose parent went with the old table goes too; its going may
    // orphan another, so the search starts again each time.
    for (bool removed = true; removed;) {
        removed = false;
        for (auto child = children.begin(); child != children.end(); ++child) {
            DBDatabaseTable parent(this);
            if ((*child)->findParentTable(parent, true) != Status::Ok) {
                ClearCurrentError();
                continue;
            }
            if (parent.hasTable())
                continue;
            // The links are matched against the child while it still exists, and its pointer
            // leaves the vector before dropTableAt deletes it, so no later pass meets a deleted
            // table. Erasing also invalidates the iterator, hence the break and the new search.
            removeLinksOfTable(**child);
            const int32_t index = m_tables.find(*child);
            children.erase(child);
            if (index >= 0)
                dropTableAt(index);
            removed = true;
            break;
        }
    }
    // Compares the parameters saved at the start with the replacement's, which is why they were
    // read before anything was exchanged.
    removeParameterFieldsOfGoneParameters(oldParameters, replacement);
    if (options.refreshFields) {
        if (const uint32_t status = updateTableReferences(old, replacing.get()))
            return fail(status);
    }
    if (structureChange.end() != Status::Ok)
        ClearCurrentError();
    return Status::Ok;
}

uint32_t DBDataInterface::dropConnections()
{
    return closeConnections(false);
}

uint32_t DBDataInterface::verifyStoredProcedures(uint16_t& changed)
{
    return refreshChangedProcedures(true, changed);
}

// Runs the procedure check first, if wanted, and then the full verification with default options
// apart from silent. The answers are reset at the start, so a failed procedure check leaves none
// from an earlier call.
uint32_t DBDataInterface::verifyAgainstDatabase(bool silent, bool checkStoredProcedures, VerifyAnswers& answers)
{
    answers = VerifyAnswers();
    if (checkStoredProcedures) {
        if (const uint32_t status = verifyStoredProcedures(answers.proceduresChanged))
            return status;
    }
    VerifyOptions options;
    options.silent = silent;
    uint32_t flags = 0;
    // The status is held back so that dropSavedData is worked out on failure too: a table that
    // failed its check sets the flag and still gives 1.
    const uint32_t status = verifyDatabase(options, flags, answers.changed);
    // Saved records hold columns that a gone table or field no longer has.
    answers.dropSavedData = (flags & (VerifyTableGoneOrFailed | VerifyFieldsRemoved)) != 0 ? 1 : 0;
    return status;
}
