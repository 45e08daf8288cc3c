/*
 * Answers lookups over the manager's lists, one list per field kind, by position, by membership or
 * by count. Where a count and a getter take the same filter flags, the index counts only the
 * fields that pass, so both must be called with equal flags. Formula indexes can also name the
 * report definition's own formulas. The rest copies and empties lists, rebuilds the sorted formula
 * list, and writes and reads references to fields in a stream as a kind and a number.
 */
#include "fields/manager/RDFieldManager.h"
#include "fields/manager/FieldListFilters.h"

#include "foundation/object/CSFileBase.h"
#include "report/sections/RDAreaPair.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/document/ReportStatus.h"

#include <memory>
#include <new>

namespace {

constexpr uint32_t FormatUseKind = 6;

// The range test leans on the order of the use kinds: one inserted between its two ends would be
// accepted here too. ViewTimeSelection lies apart and is tested by itself.
bool isDefinitionUseKind(uint32_t useKind)
{
    return (useKind >= RDFormulaFieldDefinition::RecordSelection && useKind <= RDFormulaFieldDefinition::GroupSearch)
        || useKind == RDFormulaFieldDefinition::ViewTimeSelection;
}

} // namespace

RDFieldDefinition* RDFieldManager::getDatabaseField(int32_t index) const
{
    return getField(RDFieldDefinition::DatabaseKind, index);
}

// A null field is never contained, and find gives a negative position for a field that is not
// listed.
bool RDFieldManager::containsDatabaseField(const RDFieldDefinition* field) const
{
    return field && kindList(RDFieldDefinition::DatabaseKind).find(field) >= 0;
}

// The second flag matters only when the first is set; otherwise the whole list is counted.
int32_t RDFieldManager::getNFormulaFields(bool reportFormulasOnly, bool withGroupNameFormulas) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::FormulaKind);
    if (!reportFormulasOnly)
        return list.getSize();
    return FieldListFilters::countPassing<RDFormulaFieldDefinition>(list,
        [withGroupNameFormulas](const RDFormulaFieldDefinition* formula) {
            return FieldListFilters::isReportFormula(formula, withGroupNameFormulas);
        });
}

// Without the filter, the index is a list position or, with the DefinitionFormulaBase bit set, the
// use kind of a formula held by the report definition. With the filter, it counts only passing
// formulas: if the first and third of three pass, index 1 gives the third. Definition formulas
// cannot be reached that way.
RDFormulaFieldDefinition* RDFieldManager::getFormulaField(int32_t index, bool reportFormulasOnly,
    bool withGroupNameFormulas) const
{
    if (index < 0)
        return nullptr;
    const CSObjectArray& list = kindList(RDFieldDefinition::FormulaKind);
    if (!reportFormulasOnly) {
        // Ruled out before the bit test, so that NoIndex is never taken for a definition formula.
        if (index >= NoIndex)
            return nullptr;
        if ((index & DefinitionFormulaBase) != 0) {
            // DefinitionFormulaBase + RecordSelection, for example, leaves RecordSelection, and
            // the definition is asked for that formula. Use kinds it does not hold as selections,
            // and a manager without a definition, give null.
            const uint32_t useKind = static_cast<uint32_t>(index - DefinitionFormulaBase);
            if (!isDefinitionUseKind(useKind) || !m_definition)
                return nullptr;
            return static_cast<RDFormulaFieldDefinition*>(m_definition->getSelectionFormula(useKind));
        }
        return static_cast<RDFormulaFieldDefinition*>(getField(RDFieldDefinition::FormulaKind, index));
    }
    return FieldListFilters::nthPassing<RDFormulaFieldDefinition>(list, index,
        [withGroupNameFormulas](const RDFormulaFieldDefinition* formula) {
            return FieldListFilters::isReportFormula(formula, withGroupNameFormulas);
        });
}

int32_t RDFieldManager::getNNonCrossTabSummaryFields() const
{
    return FieldListFilters::countPassing<RDFieldDefinition>(kindList(RDFieldDefinition::SummaryKind),
        FieldListFilters::isOutsideCrossTab);
}

// The index counts summaries outside cross-tabs, so it runs to getNNonCrossTabSummaryFields and is
// not a position in the summary list.
RDFieldDefinition* RDFieldManager::getNonCrossTabSummaryField(int32_t index) const
{
    return FieldListFilters::nthPassing<RDFieldDefinition>(kindList(RDFieldDefinition::SummaryKind), index,
        FieldListFilters::isOutsideCrossTab);
}

int32_t RDFieldManager::countGroupSummariesInUse() const
{
    return FieldListFilters::countPassing<RDFieldDefinition>(kindList(RDFieldDefinition::SummaryKind),
        FieldListFilters::isGroupSummaryInUse);
}

RDSpecialVarFieldDefinition* RDFieldManager::getSpecialField(int32_t index) const
{
    return static_cast<RDSpecialVarFieldDefinition*>(getField(RDFieldDefinition::SpecialVarKind, index));
}

RDGroupNameFieldDefinition* RDFieldManager::getGroupNameField(int32_t index) const
{
    return static_cast<RDGroupNameFieldDefinition*>(getField(RDFieldDefinition::GroupNameKind, index));
}

RDRunningTotalFieldDefinition* RDFieldManager::getRunningTotalField(int32_t index) const
{
    return static_cast<RDRunningTotalFieldDefinition*>(getField(RDFieldDefinition::RunningTotalKind, index));
}

RDSQLExpressionFieldDefinition* RDFieldManager::getSQLExpressionField(int32_t index) const
{
    return static_cast<RDSQLExpressionFieldDefinition*>(getField(RDFieldDefinition::SQLExpressionKind, index));
}

bool RDFieldManager::containsSQLExpressionField(const RDFieldDefinition* field) const
{
    return field && kindList(RDFieldDefinition::SQLExpressionKind).find(field) >= 0;
}

// NoIndex stands for no function and gives null without a lookup.
RDCustomFunctionFieldDefinition* RDFieldManager::getListEntry(int32_t index) const
{
    if (index == NoIndex)
        return nullptr;
    return static_cast<RDCustomFunctionFieldDefinition*>(getField(RDFieldDefinition::CustomFunctionKind, index));
}

RDFieldDefinition* RDFieldManager::getOlapDimensionField(int32_t index) const
{
    return getField(RDFieldDefinition::OlapDimensionKind, index);
}

RDFieldDefinition* RDFieldManager::getOlapGenerationField(int32_t index) const
{
    return getField(RDFieldDefinition::OlapGenerationKind, index);
}

// Database parameters are considered only when inUseOnly is set; otherwise the flag has no effect.
int32_t RDFieldManager::getNPromptingVarFields(bool inUseOnly, bool withDatabaseParameters) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::ParameterKind);
    if (!inUseOnly)
        return list.getSize();
    return FieldListFilters::countPassing<RDPromptingVarFieldDefinition>(list,
        [withDatabaseParameters](const RDPromptingVarFieldDefinition* parameter) {
            return FieldListFilters::isParameterInUse(parameter, withDatabaseParameters);
        });
}

RDPromptingVarFieldDefinition* RDFieldManager::getPromptingVarField(int32_t index, bool inUseOnly,
    bool withDatabaseParameters) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::ParameterKind);
    // The bound is the whole list, which is never shorter than the filtered one, so no valid
    // filtered index is lost. With five parameters and two in use, index 3 passes here and is left
    // to nthPassing.
    if (index < 0 || index >= list.getSize())
        return nullptr;
    if (!inUseOnly)
        return static_cast<RDPromptingVarFieldDefinition*>(list.getAt(index));
    return FieldListFilters::nthPassing<RDPromptingVarFieldDefinition>(list, index,
        [withDatabaseParameters](const RDPromptingVarFieldDefinition* parameter) {
            return FieldListFilters::isParameterInUse(parameter, withDatabaseParameters);
        });
}

RDPromptingVarFieldDefinition* RDFieldManager::findPromptingVarFieldById(uint16_t id) const
{
    return getParameterField(id);
}

// Only pointers are copied, so both lists then name the same objects and just one of them may
// delete them. On failure the entries appended so far remain.
bool RDFieldManager::appendDefinitions(const CSObjectArray& from, CSObjectArray& to)
{
    // Taken by count first, so that appending a list to itself ends.
    const int32_t count = from.getSize();
    for (int32_t i = 0; i < count; ++i) {
        if (!to.add(from.getAt(i)))
            return false;
    }
    return true;
}

// Deletes the objects too, unlike setSize(0), with which the manager empties lists that only
// borrow their entries.
void RDFieldManager::deleteAllEntries(CSObjectArray& list)
{
    list.deleteAll();
}

// The sorted list is either complete or empty: a failure on the way clears it, so that a lookup
// never works on half of the formulas.
bool RDFieldManager::rebuildSortedFormulaList()
{
    clearSortedFormulaList();
    const CSObjectArray& list = kindList(RDFieldDefinition::FormulaKind);
    // Growing to the full count first makes a shortage of memory show before any entry is made.
    // The format formulas skipped below only make this an upper bound.
    if (!m_sortedFormulaFields.setSize(list.getSize()))
        return false;
    m_sortedFormulaFields.setSize(0);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* formula = static_cast<RDFormulaFieldDefinition*>(list.getAt(i));
        // Format formulas are nameless and many; they are never looked up
        // by name.
        if (formula->getUseKind() == FormatUseKind)
            continue;
        // Held until the list has it: growing the list may throw.
        std::unique_ptr<RDSortableFormulaFieldDefinition> entry(
            new (std::nothrow) RDSortableFormulaFieldDefinition(formula));
        if (!entry || !m_sortedFormulaFields.insertSorted(entry.get())) {
            clearSortedFormulaList();
            return false;
        }
        entry.release();
    }
    return true;
}

// Goes by the position in the list, not by the field's kind. It relies on the order of
// SpecialKindOrder, in which kinds 18, 19 and 20 stand at positions 18, 19 and 20.
bool RDFieldManager::isNewerSpecialVarField(const RDFieldDefinition* field) const
{
    if (!field || !field->isSpecialVarField())
        return false;
    const int32_t position = kindList(RDFieldDefinition::SpecialVarKind).find(field);
    // The casts keep the comparison signed, so the negative position of an unlisted field fails
    // the lower bound.
    return position >= static_cast<int32_t>(FirstNewerSpecialKind)
        && position < static_cast<int32_t>(SpecialKindCount);
}

// A null field is written as one word, 1. A real field takes three words, six bytes: 0, its kind
// and its number.
uint32_t RDFieldManager::storeFieldDefinitionRefToStream(const RDFieldDefinition* field, CSFileBase& stream) const
{
    const uint16_t absent = field ? 0 : 1;
    uint16_t index = 0;
    if (field) {
        index = getFieldIndex(field);
        // The number is looked up before anything is written, so a field without one leaves the
        // stream untouched.
        if (index == NoIndex)
            return ReportError(ReportStatus::FieldReferenceFailed);
    }
    uint32_t status = stream.write(&absent, sizeof absent);
    if (status == 0 && field) {
        const auto kind = static_cast<int16_t>(field->getFieldKind());
        status = stream.write(&kind, sizeof kind);
        if (status == 0)
            status = stream.write(&index, sizeof index);
    }
    return status ? ReportError(ReportStatus::FieldReferenceFailed, status) : 0;
}

namespace {

// Expects room for two bytes. A read that ends after one byte, or none, succeeds as a call but is
// reported here as the end of the file.
uint32_t readStreamWord(CSFileBase& stream, void* word)
{
    uint32_t countRead = 0;
    if (uint32_t status = stream.read(word, 2, countRead))
        return status;
    return countRead == 2 ? 0 : ReportError(Status::EndOfFile);
}

} // namespace

// Success with a null field is a valid result: the writer had none. The number is turned back into
// a field through the manager's current lists, so these must be loaded and numbered as they were
// when the reference was written.
uint32_t RDFieldManager::loadFieldDefinitionRefFromStream(RDFieldDefinition*& field, CSFileBase& stream) const
{
    field = nullptr;
    uint16_t absent = 0;
    int16_t kind = 0;
    uint16_t index = 0;
    uint32_t status = readStreamWord(stream, &absent);
    if (status == 0 && absent != 0)
        return 0;
    if (status == 0)
        status = readStreamWord(stream, &kind);
    if (status == 0)
        status = readStreamWord(stream, &index);
    if (status)
        return ReportError(ReportStatus::FieldReferenceFailed, status);
    field = getFieldDefinition(kind, index);
    // A kind and number that lead to no field count as a failure, unlike the absent mark above.
    return field ? 0 : ReportError(ReportStatus::FieldReferenceFailed);
}
