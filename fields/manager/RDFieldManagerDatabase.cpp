// The field manager's side of the report's database: database field
// definitions found or made from the database's columns, a field moved to
// another column, and the parameter fields kept in step with the
// parameters that the database declares.
#include "fields/manager/RDFieldManager.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldDatabase.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/document/ReportStatus.h"

#include <memory>
#include <new>
#include <string>

namespace {

// What the database layer answers for a column no table has.
constexpr uint32_t ColumnNotFound = 31811;
// A database type without one of the report's own: taken as a string.
constexpr int32_t UntypedParameter = 250;
// Changes the document hears when parameters came or went.
constexpr int32_t ParametersAddedChange = 1015;
constexpr int32_t ParametersRemovedChange = 1016;

struct VendorName {
    const char16_t* name;
    uint32_t code;
};
// The first entry's code 0 is also what getDatabaseVendorType answers when nothing matches, so an
// unlisted vendor and an unknown one look the same to callers.
constexpr VendorName VendorNames[] = {{u"Unknown Vendor", 0}, {u"PeopleSoft ODBC", 1}};

bool isBlank(char16_t character)
{
    return character == u' ' || character == u'\t' || character == u'\r' || character == u'\n';
}

// Whether text[from, to) holds nothing but blanks.
bool onlyBlanks(const CString& text, int from, int to)
{
    // An empty range, from equal to to, counts as blank, so a name that touches its brace passes.
    for (int i = from; i < to; ++i) {
        if (!isBlank(text[i]))
            return false;
    }
    return true;
}

// Tells the document of `change` (none: 0) and marks it modified.
void announce(RDReportDefinition* definition, int32_t change)
{
    // Without a definition or a document there is nobody to tell, and the call quietly does
    // nothing.
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    if (!document)
        return;
    // relinkDatabaseField passes 0, which leaves the document marked modified without firing a
    // change.
    if (change != 0)
        document->fireChange(nullptr, change, nullptr);
    document->setModified(TRUE, FALSE);
}

// A parameter field of `manager` for a parameter the database declares:
// a stored-procedure parameter named and typed by it, taking its options.
// None when it cannot be made.
std::unique_ptr<RDPromptingVarFieldDefinition> makeParameterField(RDFieldManager* manager,
    const RDDatabaseParameter& parameter)
{
    // The unique_ptr owns the field until the caller hands it to the manager, so an early return
    // frees it.
    std::unique_ptr<RDPromptingVarFieldDefinition> field(new (std::nothrow) RDPromptingVarFieldDefinition(manager));
    if (!field)
        return nullptr;
    field->setName(parameter.name);
    field->setCreationName(parameter.name);
    // Type 250 becomes StringType here; any other type is passed through as declared.
    const int32_t type = parameter.valueType == UntypedParameter ? RDFieldDefinition::StringType : parameter.valueType;
    // A type the field refuses does not stop the making: the error is cleared and the field keeps
    // the type it had.
    if (field->setValueType(type) != 0)
        ClearCurrentError();
    field->setParameterType(RDPromptingVarFieldDefinition::StoredProcedureParameter);
    field->setPromptText(parameter.promptText);
    field->setEnableNullValue(parameter.nullValueEnabled);
    field->setEnableMultipleValues(parameter.multipleValues);
    // A single-valued parameter is either discrete or a range, so discrete is the opposite of
    // range whatever the database declares: range set gives 0, range clear gives 1. With multiple
    // values the declared flag is taken, and `both` becomes 1 only if discrete and range are both
    // set as well.
    const int16_t discrete = parameter.multipleValues ? parameter.discrete : static_cast<int16_t>(!parameter.range);
    const int16_t both = parameter.multipleValues && parameter.discrete && parameter.range ? 1 : 0;
    field->setDiscreteOrRangeKind(discrete, parameter.range, both);
    field->setPlaceInGroup(parameter.placeInGroup);
    field->setGroupNumber(parameter.groupNumber);
    field->setExclusiveGroup(parameter.exclusiveGroup);
    // A null default is skipped, but one that cannot be added discards the whole field.
    if (!parameter.defaultValue.isNull && field->addDefaultValue(parameter.defaultValue, CString()) != 0)
        return nullptr;
    return field;
}

} // namespace

// Looks for a field by the column's alias and name before making one, so repeated calls for one
// column share a field. When making fails, field is null.
uint32_t RDFieldManager::findOrCreateDatabaseField(const RDDatabaseColumn& column, RDDatabaseFieldDefinition*& field)
{
    if ((field = findDatabaseField(column.tableAlias, column.name)) != nullptr)
        return 0;
    return addDatabaseField(column, field);
}

// Adds a field without looking for an existing one for the same column; callers that want no
// duplicate go through findOrCreateDatabaseField. The field is null on any failure.
uint32_t RDFieldManager::addDatabaseField(const RDDatabaseColumn& column, RDDatabaseFieldDefinition*& field)
{
    field = nullptr;
    auto* made = new (std::nothrow) RDDatabaseFieldDefinition(this, column);
    // The manager takes the field over only if addField succeeds. Until then it is owned here and
    // deleted on failure; deleting null when the allocation failed does nothing.
    if (!made || !addField(made)) {
        delete made;
        return ReportError(ReportStatus::DatabaseFieldFailed, ReportError(Status::MemoryFull));
    }
    // The description form is an extra: if no database object can be had, the field is still
    // returned as made.
    if (const std::unique_ptr<RDFieldDatabase> database = RDFieldDatabase::create(m_definition))
        made->setDescriptionForm(database->getDescriptionForm());
    field = made;
    return 0;
}

// Asks the database for a column and sorts failures in two: a column no table has becomes
// DatabaseFieldMissing, anything else DatabaseFieldFailed with the layer's status as its cause.
// The shown name serves only the message.
uint32_t RDFieldManager::findDatabaseColumn(const CString& qualifiedName, const CString& shownName,
    RDDatabaseColumn& column) const
{
    const std::unique_ptr<RDFieldDatabase> database = RDFieldDatabase::create(m_definition);
    if (!database)
        return ReportError(ReportStatus::DatabaseFieldFailed, ReportError(Status::MemoryFull));
    if (const uint32_t status = database->findColumn(qualifiedName, column)) {
        if (status != ColumnNotFound)
            return ReportError(ReportStatus::DatabaseFieldFailed, status);
        // The layer's answer is cleared first, so that the missing field is reported with its name
        // and with cause 0.
        ClearCurrentError();
        return ReportError(ReportStatus::DatabaseFieldMissing, 0, shownName);
    }
    return 0;
}

// Goes straight from the column to addDatabaseField, so it makes a new field even if the report
// already has one for that column.
uint32_t RDFieldManager::createDatabaseField(const CString& tableName, const CString& fieldName,
    RDDatabaseFieldDefinition*& field)
{
    field = nullptr;
    const CString name = tableName + u"." + fieldName;
    RDDatabaseColumn column;
    if (const uint32_t status = findDatabaseColumn(name, name, column))
        return status;
    return addDatabaseField(column, field);
}

// Tries the report's own fields first and asks the database only if none matches. Blanks around
// the name are ignored, and a name of nothing but blanks is reported as missing.
uint32_t RDFieldManager::findOrCreateDatabaseFieldByName(const CString& name, RDFieldDefinition*& field)
{
    field = nullptr;
    CString trimmed = name;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    if (trimmed.IsEmpty())
        return ReportError(ReportStatus::DatabaseFieldMissing, 0, name);
    // The first dot parts alias from field: "Orders.Total" gives "Orders" and "Total". Without a
    // dot the alias is empty and the whole text is the field name.
    const int dot = trimmed.Find(u'.');
    const CString tableAlias = dot < 0 ? CString() : trimmed.Left(dot);
    const CString fieldName = dot < 0 ? trimmed : trimmed.Mid(dot + 1);
    if ((field = findDatabaseField(tableAlias, fieldName)) != nullptr)
        return 0;
    RDDatabaseColumn column;
    // The search uses the trimmed text, while a message shows the name as the caller gave it.
    if (const uint32_t status = findDatabaseColumn(trimmed, name, column))
        return status;
    RDDatabaseFieldDefinition* made = nullptr;
    // The second lookup goes by the alias and name of the column found, which may differ from the
    // text given, so a field that already stands for this column is reused.
    const uint32_t status = findOrCreateDatabaseField(column, made);
    field = made;
    return status;
}

// The field name comes before the alias in the arguments, the reverse of their order in the joined
// name.
uint32_t RDFieldManager::getOrCreateDatabaseField(const CString& fieldName, const CString& tableAlias,
    RDFieldDefinition*& field)
{
    return findOrCreateDatabaseFieldByName(tableAlias + u"." + fieldName, field);
}

uint32_t RDFieldManager::findDatabaseFieldForFormula(const CString& name, RDFieldDefinitionInterface*& field)
{
    RDFieldDefinition* found = nullptr;
    const uint32_t status = findOrCreateDatabaseFieldByName(name, found);
    field = found;
    return status;
}

// Resolves a name as formulas write it. Only unmarked names fall back to the database, so "@Total"
// without such a formula gives status 0 and a null field: callers must test the field as well as
// the status.
uint32_t RDFieldManager::findFieldByFormulaName(const CString& name, RDFieldDefinition*& field)
{
    RDFieldDefinitionInterface* found = findFieldForFormula(name);
    field = found ? found->asFieldDefinition() : nullptr;
    const bool marked = !name.IsEmpty() && CString(u"@!?#%").Find(name[0]) >= 0;
    return field || marked ? 0 : findOrCreateDatabaseFieldByName(name, field);
}

// The first character picks the kind of field, and the lookup gets the name without it. Unmarked
// names are left to the base class. Nothing is made here.
RDFieldDefinitionInterface* RDFieldManager::findFieldForFormula(const CString& name) const
{
    if (name.IsEmpty())
        return nullptr;
    const CString rest = name.Mid(1);
    switch (name[0]) {
    case u'@':
        return findFormulaFieldByName(rest);
    case u'!':
        return findCustomFunctionField(rest);
    case u'?':
        return findPromptingVarFieldByName(rest);
    case u'#':
        return findRunningTotalField(rest);
    case u'%':
        return findSQLExpressionField(rest);
    default:
        return RDFieldManagerInterface::findFieldForFormula(name);
    }
}

// Only the sync can fail; broken browse links are mended or dropped without a status.
uint32_t RDFieldManager::refreshParameters(bool validateLinks)
{
    if (validateLinks)
        validateParameterLinks();
    return syncParametersWithDatabase();
}

// Makes sure the browse field each parameter names exists, making the database field if needed.
void RDFieldManager::validateParameterLinks()
{
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::ParameterKind); ++i) {
        auto* parameter = static_cast<RDPromptingVarFieldDefinition*>(getField(RDFieldDefinition::ParameterKind, i));
        const CString& browse = parameter->getBrowseFieldName();
        if (browse.IsEmpty() || findByFormulaName(RDFieldDefinition::DatabaseKind, browse))
            continue;
        RDFieldDefinition* made = nullptr;
        // If the field cannot be made, the parameter loses its link rather than failing the
        // refresh, and the error is cleared because it has been dealt with.
        if (findOrCreateDatabaseFieldByName(browse, made) != 0 || !made) {
            ClearCurrentError();
            parameter->setBrowseFieldName(CString());
            continue;
        }
        // The first use and its release tell the document about the field.
        made->addUse();
        made->releaseUse();
    }
}

// Compares without case, so "peoplesoft odbc" gives 1. An empty or unlisted vendor name gives 0.
uint32_t RDFieldManager::getDatabaseVendorType(const RDDatabaseParameter& parameter)
{
    for (const VendorName& vendor : VendorNames) {
        if (!parameter.vendorName.IsEmpty() && parameter.vendorName.CompareNoCase(vendor.name) == 0)
            return vendor.code;
    }
    return 0;
}

// Goes through the parameters once per type, so a table parameter wins over a connection parameter
// of the same creation name, wherever they stand in the list.
RDPromptingVarFieldDefinition* RDFieldManager::findDatabaseParameter(const CString& creationName) const
{
    for (uint32_t type : {RDFieldDatabase::TableParameters, RDFieldDatabase::ConnectionParameters}) {
        for (int32_t i = 0; i < getNFields(RDFieldDefinition::ParameterKind); ++i) {
            auto* parameter =
                static_cast<RDPromptingVarFieldDefinition*>(getField(RDFieldDefinition::ParameterKind, i));
            if (parameter->getParameterType() == type && parameter->getCreationName().CompareNoCase(creationName) == 0)
                return parameter;
        }
    }
    return nullptr;
}

// Works in three stages: existing parameters are refreshed or removed, then fields the database
// made are taken in, then fields are made for declared parameters still without one. A failure
// returns at once, before the announcements at the end; changes made up to then stay.
uint32_t RDFieldManager::syncParametersWithDatabase()
{
    const std::unique_ptr<RDFieldDatabase> database = RDFieldDatabase::create(m_definition);
    if (!database)
        return ReportError(Status::MemoryFull);
    bool removed = false;
    bool added = false;
    // Parameters of the database that it no longer declares go; the others
    // take its type, null switch and prompt.
    for (int32_t i = getNFields(RDFieldDefinition::ParameterKind) - 1; i >= 0; --i) {
        auto* parameter = static_cast<RDPromptingVarFieldDefinition*>(getField(RDFieldDefinition::ParameterKind, i));
        const uint32_t type = parameter->getParameterType();
        if (type != RDFieldDatabase::TableParameters && type != RDFieldDatabase::ConnectionParameters)
            continue;
        std::vector<RDDatabaseParameter> found;
        // The search goes by creation name, the database's own name for the parameter, since the
        // field's name may have had digits added below.
        if (const uint32_t status = database->findParameters(parameter->getCreationName(), type, found))
            return status;
        if (found.empty()) {
            // Its dependants hear hint 2 as it is deleted.
            if (parameter->getUseCount() != 0)
                parameter->releaseUse();
            // The loop runs from the last index down, so taking this one out does not shift those
            // still to be visited.
            removePromptingVarField(parameter);
            removed = true;
            continue;
        }
        // If several declarations match, the first one decides.
        const RDDatabaseParameter& first = found.front();
        parameter->setEnableNullValue(first.nullValueEnabled);
        // An empty prompt from the database leaves the field's present prompt in place.
        if (!first.promptText.IsEmpty())
            parameter->setPromptText(first.promptText);
        // A declared parameter holds at least one use. Adding it only at zero keeps repeated syncs
        // from piling up uses.
        if (parameter->getUseCount() == 0)
            parameter->addUse();
        const int32_t valueType = first.valueType == UntypedParameter ? RDFieldDefinition::StringType : first.valueType;
        if (const uint32_t status = parameter->setValueType(valueType))
            return status;
    }
    // Fields the database made for its connections join the report, or
    // hand their settings to the report's field of the same parameter.
    std::vector<std::unique_ptr<RDPromptingVarFieldDefinition>> fresh;
    // From here the vector owns the fields, so those merged into an existing parameter are freed
    // with it.
    database->takeNewParameterFields(fresh);
    for (std::unique_ptr<RDPromptingVarFieldDefinition>& field : fresh) {
        if (RDPromptingVarFieldDefinition* existing = findDatabaseParameter(field->getCreationName())) {
            existing->copyOptionsFrom(*field);
            continue;
        }
        field->setFieldManager(this);
        field->addUse();
        // The pointer is released only after addField succeeds; on failure the unique_ptr still
        // owns the field and frees it.
        if (!addField(field.get()))
            return ReportError(Status::MemoryFull);
        field.release();
        added = true;
    }
    // Parameters the tables declare that the report has no field for yet.
    std::vector<RDDatabaseParameter> declared;
    if (const uint32_t status = database->collectDeclaredParameters(declared))
        return status;
    for (const RDDatabaseParameter& parameter : declared) {
        const RDPromptingVarFieldDefinition* existing = findDatabaseParameter(parameter.name);
        // Only a table parameter counts as already present. As findDatabaseParameter tries those
        // first, a connection parameter here means no table parameter has this name, and a field
        // is still made.
        if (existing && existing->getParameterType() == RDFieldDatabase::TableParameters)
            continue;
        std::unique_ptr<RDPromptingVarFieldDefinition> field = makeParameterField(this, parameter);
        if (!field)
            return ReportError(Status::MemoryFull);
        field->setVendorCode(getDatabaseVendorType(parameter));
        field->addUse();
        // A name already taken gets the new field's number appended: "Region" with number 3
        // becomes "Region3". The creation name stays as it was, so later syncs still find the
        // field by it.
        for (int32_t i = 0; i < getNFields(RDFieldDefinition::ParameterKind); ++i) {
            if (getField(RDFieldDefinition::ParameterKind, i)->getName() == field->getName()) {
                const std::string digits = std::to_string(field->getNumber());
                field->setName(field->getName() + CString(std::u16string(digits.begin(), digits.end())));
                break;
            }
        }
        if (!addField(field.get()))
            return ReportError(Status::MemoryFull);
        field.release();
        added = true;
    }
    // However many parameters went or came, each kind of change is announced once, removals first.
    if (removed)
        announce(m_definition, ParametersRemovedChange);
    if (added)
        announce(m_definition, ParametersAddedChange);
    return 0;
}

// Moves a field to another column and carries its new name into the formulas that refer to it.
// False means only that no field stands for the old column.
bool RDFieldManager::relinkDatabaseField(const RDDatabaseColumn& oldColumn, const RDDatabaseColumn& newColumn,
    bool rebindReport)
{
    RDDatabaseFieldDefinition* field = findDatabaseField(oldColumn.tableAlias, oldColumn.name);
    if (!field)
        return false;
    // Type, length and name must be read before bindColumn, which puts the new column's values in
    // their place.
    const int32_t oldType = field->getValueType();
    const uint32_t oldLength = field->getValueLength();
    const CString oldName = field->getFormulaName();
    // A new type reaches the dependants as the field is bound (hint 4).
    field->bindColumn(newColumn);
    const CString newName = field->getFormulaName();
    // Stores a formula's text again only if a reference in it was replaced, and keeps its syntax.
    // A null formula is passed over.
    const auto rewrite = [&](RDFieldDefinitionInterface* formula) {
        CString rewritten;
        if (formula && replaceFieldReference(formula->getFormulaText(), oldName, newName, rewritten, true, true))
            formula->setFormulaText(rewritten, formula->getSyntax());
    };
    // The selection formulas are reached through the definition, by use kind, apart from the
    // formula fields in the loop below.
    if (m_definition) {
        for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection,
                 RDFieldDefinitionInterface::ViewTimeSelection})
            rewrite(m_definition->getSelectionFormula(useKind));
    }
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::FormulaKind); ++i)
        rewrite(getField(RDFieldDefinition::FormulaKind, i));
    // Objects that show the field's display text read it from the field
    // when they are drawn; the document only has to know it changed.
    if (rebindReport)
        announce(m_definition, 0);
    // The length hint goes out only when the type stayed the same, since a new type was already
    // told during binding. Dependants are handed the old length.
    if (oldType == field->getValueType() && oldLength != field->getValueLength()) {
        uint32_t length = oldLength;
        field->notifyDependents(RDFieldDefinitionInterface::ValueLengthChangedHint, &length);
    }
    return true;
}

// Replaces references to oldName and returns whether any was replaced; otherwise result equals
// text. In formula-name mode the name must stand alone in its braces: with "Orders.Total" renamed
// "Sales.Sum", "{ Orders.Total } * 2" becomes "{ Sales.Sum } * 2", the blanks kept.
bool RDFieldManager::replaceFieldReference(const CString& text, const CString& oldName, const CString& newName,
    CString& result, bool enabled, bool formulaNameMode)
{
    result = text;
    if (!enabled || oldName == newName || text.IsEmpty() || oldName.IsEmpty())
        return false;
    // Outside formula-name mode only the field part is matched, with its dot and closing brace:
    // ".Total}" matches in "{Orders.Total}" whatever the table.
    const CString pattern = formulaNameMode ? oldName : CString(u".") + oldName + u"}";
    const CString replacement = formulaNameMode ? newName : CString(u".") + newName + u"}";
    // Occurrences are found without case, in lower-cased copies.
    CString lowerText = text;
    CString lowerPattern = pattern;
    // Positions found in the lowered copy are used on the original text, so lowering must not
    // change the length.
    lowerText.MakeLower();
    lowerPattern.MakeLower();
    CString rewritten;
    bool changed = false;
    int copied = 0;
    for (int at = lowerText.Find(lowerPattern, 0); at >= 0;
         at = lowerText.Find(lowerPattern, at + pattern.GetLength())) {
        // The nearest opening brace before the match, or -1 if there is none.
        const int open = text.Left(at).ReverseFind(u'{');
        bool qualifies = false;
        if (formulaNameMode) {
            // With oldName "Orders.Total", "{Orders.Total2}" fails because "2" stands between the
            // match and the closing brace.
            const int close = text.Find(u'}', at + pattern.GetLength());
            qualifies = open >= 0 && close >= 0 && onlyBlanks(text, open + 1, at)
                && onlyBlanks(text, at + pattern.GetLength(), close);
        } else {
            // A mark right after the brace means another kind of field, such as a parameter or
            // formula, which is left alone. The null character stands for no mark and is tested by
            // itself.
            const char16_t marked = open >= 0 && open + 1 < text.GetLength() ? text[open + 1] : u'\0';
            qualifies = CString(u"?@%!#").Find(marked) < 0 || marked == u'\0';
        }
        if (!qualifies)
            continue;
        // `copied` is the end of the last replaced match, so text around matches that were passed
        // over is carried along unchanged.
        rewritten += text.Mid(copied, at - copied);
        rewritten += replacement;
        copied = at + pattern.GetLength();
        changed = true;
    }
    if (!changed)
        return false;
    // The tail after the last replacement still has to be added.
    rewritten += text.Mid(copied);
    result = rewritten;
    return true;
}
