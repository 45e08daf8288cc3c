/*
 * Finds, creates, moves and removes the fields that the manager keeps in one list per kind. A
 * creator that builds a field here first looks for a match, and hands a new object to addField,
 * after which the list holds it. Removal goes by pointer and answers whether the field was in its
 * list. The clean-up passes walk the lists backwards, because steps may take entries out on the
 * way, and they decide by use and hold counts.
 */
#include "fields/manager/RDFieldManager.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/document/ReportStatus.h"
#include "platform/nls/CaseFolding.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// Format formulas of report objects; nothing but their object uses them.
constexpr uint32_t FormatFormulaUseKind = 6;

const char16_t RecordSelectionName[] = u"Record_Selection";

// Both counts must be zero: a field that is merely held is kept even when nothing uses it.
bool isUnused(const RDFieldDefinition* field)
{
    return field->getUseCount() == 0 && field->getHoldCount() == 0;
}

// Walks `list` from the last entry to the first; an entry that the step
// takes out (or that goes with it) moves the position to the new last entry
// at most, so that every remaining entry is visited once.
template <typename Step> void walkBackwards(const CSObjectArray& list, Step step)
{
    // With five entries, a step at position 4 that takes three out leaves two, and min(4, 2) - 1
    // goes on at 1, the new last entry. If only the entry itself goes, min(4, 4) - 1 gives 3.
    for (int32_t i = list.getSize() - 1; i >= 0; i = std::min(i, list.getSize()) - 1) {
        if (auto* field = static_cast<RDFieldDefinition*>(list.getAt(i)))
            step(field);
    }
}

} // namespace

// Area pair and fields are compared as pointers, not by name, so the same column reached through
// another field object is a different summary. The first match in list order is returned, and null
// if there is none.
RDSummaryFieldDefinition* RDFieldManager::findSummaryField(const RDAreaPair* areaPair, const RDFieldDefinition* field,
    int32_t operation, const RDFieldDefinition* secondField, int32_t parameter, uint32_t hierarchicalType,
    uint32_t direction, int32_t percentageGroup, int16_t percentageFlag) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::SummaryKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* summary = static_cast<RDSummaryFieldDefinition*>(list.getAt(i));
        if (summary->getAreaPair() != areaPair || summary->getSummarizedField() != field
            || summary->getOperation() != operation || summary->getSecondField() != secondField
            || summary->getOperationParameter() != parameter
            || summary->getHierarchicalSummaryType() != hierarchicalType
            || summary->getCrossTabPercentageDirection() != direction
            || summary->getPercentageFlag() != percentageFlag)
            continue;
        // The group of a plain summary means nothing and is not compared.
        if (percentageFlag != 0 && summary->getPercentageGroupNumber() != percentageGroup)
            continue;
        return summary;
    }
    return nullptr;
}

// Summaries are shared: a request with the same key gets the object already in the list. On
// failure result is null, because the search left it so. percentageGroup, percentageFlag and
// direction come in another order here than in findSummaryField; these integer types convert
// silently, so swapped arguments would still compile.
uint32_t RDFieldManager::createSummaryField(RDAreaPair* areaPair, RDFieldDefinition* field, int32_t operation,
    RDFieldDefinition* secondField, int32_t parameter, RDSummaryFieldDefinition*& result, uint32_t hierarchicalType,
    int32_t percentageGroup, int16_t percentageFlag, uint32_t direction)
{
    result = findSummaryField(areaPair, field, operation, secondField, parameter, hierarchicalType, direction,
        percentageGroup, percentageFlag);
    if (result)
        return 0;
    auto* made = new (std::nothrow) RDSummaryFieldDefinition(this, CString(), field, areaPair);
    if (!made)
        return ReportError(ReportStatus::SummaryFieldFailed, ReportError(Status::MemoryFull));
    made->setKey(operation, secondField, parameter, percentageGroup, percentageFlag);
    made->setHierarchicalSummaryType(hierarchicalType);
    made->setCrossTabPercentageDirection(direction);
    // The key is complete before the value type is refreshed, and the print-time check follows
    // while the object is still outside the list and can simply be deleted.
    made->refreshValueType();
    if (made->summarizesPrintTimeValue()) {
        // The name is taken before the delete, since the error still needs it.
        const CString name = made->getLongName(false);
        delete made;
        return ReportError(ReportStatus::SummaryOfPrintTimeValue, 0, name);
    }
    if (!addField(made)) {
        delete made;
        return ReportError(ReportStatus::SummaryFieldFailed, ReportError(Status::MemoryFull));
    }
    result = made;
    return 0;
}

// Asks for a variant of summary at the same area pair and with the same hierarchical type. A null
// field stands for the summarized field of summary, while a null secondField is passed on as null.
// If a summary with the requested key exists, that one is returned, possibly summary itself.
uint32_t RDFieldManager::deriveSummaryField(const RDSummaryFieldDefinition* summary, RDFieldDefinition* field,
    int32_t operation, RDFieldDefinition* secondField, int32_t parameter, int32_t percentageGroup,
    int16_t percentageFlag, RDSummaryFieldDefinition*& result)
{
    result = nullptr;
    if (!summary || !summary->getAreaPair())
        return ReportError(Status::NotSupported);
    return createSummaryField(summary->getAreaPair(), field ? field : summary->getSummarizedField(), operation,
        secondField, parameter, result, summary->getHierarchicalSummaryType(), percentageGroup, percentageFlag);
}

// The source summary is neither changed nor taken out of the list: a summary with its fields,
// operation and percentage settings is found or made at areaPair and returned in result.
uint32_t RDFieldManager::moveSummaryField(const RDSummaryFieldDefinition* summary, RDAreaPair* areaPair,
    RDSummaryFieldDefinition*& result)
{
    result = nullptr;
    if (!summary || !summary->getAreaPair())
        return ReportError(Status::NotSupported);
    return createSummaryField(areaPair, summary->getSummarizedField(), summary->getOperation(),
        summary->getSecondField(), summary->getOperationParameter(), result, summary->getHierarchicalSummaryType(),
        summary->getPercentageGroupNumber(), summary->getPercentageFlag());
}

uint32_t RDFieldManager::createSpecialVarField(uint32_t specialKind, RDSpecialVarFieldDefinition*& field)
{
    if (uint32_t status = getSpecialField(specialKind, field))
        return ReportError(ReportStatus::SpecialVarFieldFailed, status);
    return 0;
}

uint32_t RDFieldManager::createCustomFunctionField(const CString& name, RDCustomFunctionFieldDefinition*& field)
{
    field = findCustomFunctionField(name);
    if (field)
        return 0;
    auto* made = new (std::nothrow) RDCustomFunctionFieldDefinition(this, name);
    // The short circuit keeps a null pointer away from addField, and delete on null does nothing,
    // so one branch serves both failures.
    if (!made || !addField(made)) {
        delete made;
        return ReportError(ReportStatus::FormulaFieldFailed, ReportError(Status::MemoryFull));
    }
    field = made;
    return 0;
}

// The name alone decides: an existing running total of that name is returned as it stands, and the
// operation, conditions and other arguments are not compared with it.
uint32_t RDFieldManager::createRunningTotalField(RDFieldDefinition* summarizedField, int32_t operation,
    RDFieldDefinition* secondField, int32_t parameter, const CString& name, RDRTotalConditionRef* evaluateCondition,
    RDRTotalConditionRef* resetCondition, int16_t percentageFlag, RDRunningTotalFieldDefinition*& field)
{
    field = findRunningTotalField(name);
    if (field)
        return 0;
    auto* made = new (std::nothrow) RDRunningTotalFieldDefinition(this, summarizedField, operation, secondField,
        parameter, name, evaluateCondition, resetCondition, percentageFlag);
    if (!made)
        return ReportError(ReportStatus::RunningTotalFieldFailed, ReportError(Status::MemoryFull));
    made->refreshValueType();
    if (!addField(made)) {
        delete made;
        return ReportError(ReportStatus::RunningTotalFieldFailed, ReportError(Status::MemoryFull));
    }
    field = made;
    return 0;
}

uint32_t RDFieldManager::createSQLExpressionField(const CString& name, RDSQLExpressionFieldDefinition*& field)
{
    field = findSQLExpressionField(name);
    if (field)
        return 0;
    auto* made = new (std::nothrow) RDSQLExpressionFieldDefinition(this, name);
    if (!made || !addField(made)) {
        delete made;
        return ReportError(ReportStatus::SQLExpressionFieldFailed, ReportError(Status::MemoryFull));
    }
    field = made;
    return 0;
}

// Passes the name to the finder or creator of its kind. Parameters and running totals are only
// looked up, and a missing one still returns 0 with a null field, so the caller must test field as
// well as the status.
uint32_t RDFieldManager::findOrCreateField(const CString& name, int32_t kind, RDFieldDefinition*& field)
{
    field = nullptr;
    uint32_t status = 0;
    switch (kind) {
    case RDFieldDefinition::DatabaseKind: {
        // The first dot splits the name: Orders.Unit.Price gives the table Orders and the field
        // Unit.Price. A name without a dot is an error, whereas a leading dot passes on an empty
        // table name.
        const int32_t dot = name.Find(u'.');
        if (dot < 0)
            return ReportError(ReportStatus::DatabaseFieldMissing, 0, name);
        return getDatabaseField(name.Left(dot), name.Mid(dot + 1), field);
    }
    case RDFieldDefinition::FormulaKind: {
        // The creators take a reference to their own pointer type, to which an RDFieldDefinition
        // pointer cannot bind, hence the typed local here and in the cases below.
        RDFormulaFieldDefinition* formula = nullptr;
        status = createFormulaField(name, formula, RDFormulaFieldDefinition::ReportFormula);
        field = formula;
        return status;
    }
    case RDFieldDefinition::ParameterKind:
        field = findPromptingVarFieldByName(name);
        return 0;
    case RDFieldDefinition::RunningTotalKind:
        field = findRunningTotalField(name);
        return 0;
    case RDFieldDefinition::SQLExpressionKind: {
        RDSQLExpressionFieldDefinition* expression = nullptr;
        status = createSQLExpressionField(name, expression);
        field = expression;
        return status;
    }
    case RDFieldDefinition::CustomFunctionKind: {
        RDCustomFunctionFieldDefinition* function = nullptr;
        status = createCustomFunctionField(name, function);
        field = function;
        return status;
    }
    default:
        return ReportError(Status::NotSupported);
    }
}

// Ignores case and returns the first match. The name must carry its prefix, which the callers add:
// a percent sign for SQL expressions, a question mark for parameters, nothing for custom
// functions.
RDFieldDefinition* RDFieldManager::findByFormulaName(int32_t kind, const CString& formulaName) const
{
    const CSObjectArray& list = kindList(kind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* field = static_cast<RDFieldDefinition*>(list.getAt(i));
        if (NamesEqualIgnoringCase(field->getFormulaName().view(), formulaName.view()))
            return field;
    }
    return nullptr;
}

RDCustomFunctionFieldDefinition* RDFieldManager::findCustomFunctionField(const CString& name) const
{
    return static_cast<RDCustomFunctionFieldDefinition*>(findByFormulaName(RDFieldDefinition::CustomFunctionKind, name));
}

RDSQLExpressionFieldDefinition* RDFieldManager::findSQLExpressionField(const CString& name) const
{
    return static_cast<RDSQLExpressionFieldDefinition*>(
        findByFormulaName(RDFieldDefinition::SQLExpressionKind, u"%" + name));
}

RDPromptingVarFieldDefinition* RDFieldManager::findPromptingVarFieldByName(const CString& name) const
{
    // Without this check an empty name would be searched for as a bare question mark.
    if (name.IsEmpty())
        return nullptr;
    return static_cast<RDPromptingVarFieldDefinition*>(findByFormulaName(RDFieldDefinition::ParameterKind, u"?" + name));
}

// Compares the plain name with ==, not the formula name through the case-folding comparison of
// findByFormulaName.
RDRunningTotalFieldDefinition* RDFieldManager::findRunningTotalField(const CString& name) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::RunningTotalKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* runningTotal = static_cast<RDRunningTotalFieldDefinition*>(list.getAt(i));
        if (runningTotal->getName() == name)
            return runningTotal;
    }
    return nullptr;
}

// An existing parameter is returned as it is, even if its value type or prompt differs from the
// arguments. On the early error returns the unique_ptr destroys the new object and field stays
// null.
uint32_t RDFieldManager::findOrCreatePromptingVarField(const CString& name, RDPromptingVarFieldDefinition*& field,
    int32_t valueType, const CString& promptText)
{
    field = findPromptingVarFieldByName(name);
    if (field)
        return 0;
    auto made = std::unique_ptr<RDPromptingVarFieldDefinition>(new (std::nothrow) RDPromptingVarFieldDefinition(this));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->setValueType(valueType))
        return status;
    made->setName(name);
    made->setCreationName(name);
    made->setPromptText(promptText);
    if (!addField(made.get()))
        return ReportError(Status::MemoryFull);
    field = made.release();
    return 0;
}

bool RDFieldManager::removeFormulaField(RDFieldDefinition* field)
{
    // A pointer that is not in the list must leave the sorted index alone, so membership is
    // checked before anything is cleared.
    if (kindList(RDFieldDefinition::FormulaKind).find(field) < 0)
        return false;
    // The sorted index holds the formulas it lists; it would outlive this one.
    clearSortedFormulaList();
    kindList(RDFieldDefinition::FormulaKind).remove(field, true);
    return true;
}

// remove answers with a position, and a negative one means the field was not in the list; 0 counts
// as success because it is the first entry.
bool RDFieldManager::removeCustomFunctionField(RDFieldDefinition* field)
{
    return kindList(RDFieldDefinition::CustomFunctionKind).remove(field, true) >= 0;
}

bool RDFieldManager::removePromptingVarField(RDFieldDefinition* field)
{
    return kindList(RDFieldDefinition::ParameterKind).remove(field, true) >= 0;
}

// Passes false where the other removals pass true: the summary only leaves the list, and the
// caller has to delete it, as both clean-up passes below do.
bool RDFieldManager::removeSummaryField(RDFieldDefinition* field)
{
    return kindList(RDFieldDefinition::SummaryKind).remove(field, false) >= 0;
}

bool RDFieldManager::removeGroupNameField(RDFieldDefinition* field)
{
    return kindList(RDFieldDefinition::GroupNameKind).remove(field, true) >= 0;
}

bool RDFieldManager::removeSQLExpressionField(RDFieldDefinition* field)
{
    return kindList(RDFieldDefinition::SQLExpressionKind).remove(field, true) >= 0;
}

bool RDFieldManager::removeDatabaseField(RDFieldDefinition* field)
{
    return kindList(RDFieldDefinition::DatabaseKind).remove(field, true) >= 0;
}

void RDFieldManager::moveDatabaseField(RDDatabaseFieldDefinition* field, const CString& tableName,
    const CString& fieldName, int32_t valueType)
{
    // Taken before moveTo, because afterwards the field answers with its new name and the
    // references to the old one could not be found.
    const CString oldName = field->getFormulaName();
    field->moveTo(tableName, fieldName, valueType);
    renameReferences(oldName, field->getFormulaName(), RDFieldDefinition::DatabaseKind);
}

// An orphaned summary, one without area pair or summarized field, goes only when it is neither
// used nor held; otherwise it stays for a later call. Unused SQL expressions keep their place in
// the list and merely give up their references.
void RDFieldManager::deleteOrphanedFields()
{
    walkBackwards(kindList(RDFieldDefinition::SummaryKind), [this](RDFieldDefinition* field) {
        auto* summary = static_cast<RDSummaryFieldDefinition*>(field);
        if ((!summary->getAreaPair() || !summary->getSummarizedField()) && isUnused(summary)
            && removeSummaryField(summary))
            delete summary;
    });
    walkBackwards(kindList(RDFieldDefinition::SQLExpressionKind), [](RDFieldDefinition* field) {
        auto* expression = static_cast<RDSQLExpressionFieldDefinition*>(field);
        if (isUnused(expression) && expression->getNReferencedFields() > 0)
            expression->clearReferencedFields();
    });
    deleteUnusedFormatFormulas();
}

void RDFieldManager::nameConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    // The cast gives null for a null formula and for a field that is no formula, and that null is
    // passed on.
    NameConditionFormula(dynamic_cast<RDFormulaFieldDefinition*>(formula), id);
}

void RDFieldManager::deleteUnusedFormatFormulas()
{
    // A format formula lives only through its object; while the structure
    // changes, the object may take it up again.
    if (isCompilationSuspended())
        return;
    walkBackwards(kindList(RDFieldDefinition::FormulaKind), [this](RDFieldDefinition* field) {
        auto* formula = static_cast<RDFormulaFieldDefinition*>(field);
        if (formula->getUseKind() == FormatFormulaUseKind && isUnused(formula))
            removeFormulaField(formula);
    });
}

// Only the use count is tested, so a hold does not keep such a formula. changed is set on a
// removal and otherwise left alone, so the caller must initialise it.
void RDFieldManager::removeUnusedRecordSelectionFormulas(int16_t& changed)
{
    walkBackwards(kindList(RDFieldDefinition::FormulaKind), [this, &changed](RDFieldDefinition* field) {
        if (field->getUseCount() == 0 && field->getName() == RecordSelectionName && removeFormulaField(field))
            changed = 1;
    });
}

// Unused summaries and group names leave their lists, while SQL expressions and database fields
// stay in theirs. changed gathers the outcome of all the passes and is never reset here.
void RDFieldManager::removeUnusedFields(int16_t& changed)
{
    removeUnusedRecordSelectionFormulas(changed);
    walkBackwards(kindList(RDFieldDefinition::SummaryKind), [this, &changed](RDFieldDefinition* field) {
        if (isUnused(field) && removeSummaryField(field)) {
            delete field;
            changed = 1;
        }
    });
    walkBackwards(kindList(RDFieldDefinition::GroupNameKind), [this, &changed](RDFieldDefinition* field) {
        if (isUnused(field) && removeGroupNameField(field))
            changed = 1;
    });
    walkBackwards(kindList(RDFieldDefinition::SQLExpressionKind), [&changed](RDFieldDefinition* field) {
        auto* expression = static_cast<RDSQLExpressionFieldDefinition*>(field);
        // Testing for references keeps a later pass from setting changed again: once cleared, the
        // expression has none left to give up.
        if (isUnused(expression) && expression->getNReferencedFields() > 0) {
            expression->clearReferencedFields();
            changed = 1;
        }
    });
    // The use given and taken back lets the field tell its data's users
    // that it is no longer read.
    walkBackwards(kindList(RDFieldDefinition::DatabaseKind), [&changed](RDFieldDefinition* field) {
        // The use count goes from 0 to 1 and back; the field stays in the list, and changed is set
        // for each such field.
        if (isUnused(field)) {
            field->addUse();
            field->releaseUse();
            changed = 1;
        }
    });
}
