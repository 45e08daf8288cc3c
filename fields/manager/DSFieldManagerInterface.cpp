/*
 * Keeps a working set of a report's fields: a map that decides membership and one list per field
 * kind that gives order and index. Fields enter through addField and takeField and leave through
 * removeField and dropField, which change map and list together, while special variables and
 * parameters are copied straight into their lists. Counting and indexing queries mostly read these
 * lists; creating, loading, renaming and deleting pass on to the report's own field manager, and
 * do without it when there is none. Extra summaries sit in a list of their own and are held by a
 * use count until released, at the latest in the destructor.
 */
#include "fields/manager/DSFieldManagerInterface.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionSet.h"
#include "fields/manager/FieldListFilters.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "platform/nls/CaseFolding.h"

IMPLEMENT_DYNAMIC(DSFieldManagerInterface, RDFieldManagerInterface)

namespace {

// Stands for "no such field": getFieldIndex answers it for a field it cannot find, and the index
// queries that test for it give null.
constexpr uint16_t NoFieldIndex = RDFieldManagerInterface::NoIndex;

// The formula use kinds the run computes itself; the others (selection,
// alert and text formulas) are evaluated by their owners.
bool isTakenUseKind(uint32_t useKind)
{
    return useKind == RDFieldDefinition::ReportFormula || useKind == RDFieldDefinition::GroupOrder
        || useKind == RDFieldDefinition::FormatFormula || useKind == RDFieldDefinition::RunningTotalCondition
        || useKind == RDFieldDefinition::GroupNameFormula;
}

// What removal takes out: the kinds taken, and the alert formulas, which
// a caller may have listed by hand.
bool isRemovedUseKind(uint32_t useKind)
{
    return isTakenUseKind(useKind) || useKind == RDFieldDefinition::AlertCondition
        || useKind == RDFieldDefinition::AlertMessage;
}

// Summaries that takeField and dropField both turn away. The class test has to come first, since
// the cast is valid only once IsKindOf has passed.
bool isValueGridSummary(const RDFieldDefinition* field)
{
    return field->IsKindOf(RUNTIME_CLASS(RDSummaryFieldDefinition))
        && static_cast<const RDSummaryFieldDefinition*>(field)->getLocationKind()
        == RDSummaryFieldDefinition::ValueGridLocation;
}

// Every definition a visit hands over, once each, in the order met.
class DistinctFieldCollector : public RDFieldReferenceVisitor {
public:
    // Keeps a reference, so the array must outlive the collector. Fields already in the array
    // count as met and are not added again.
    explicit DistinctFieldCollector(CSObjectArray& found) : m_found(found) {}
    void visitField(RDFieldDefinitionInterface* field) override
    {
        RDFieldDefinition* definition = field->asFieldDefinition();
        // After one failed add m_ok stays false and later fields are skipped, so the array then
        // holds only the fields met before the failure. The search is linear, which makes a visit
        // of many fields quadratic.
        if (m_ok && definition && m_found.find(definition) < 0)
            m_ok = m_found.add(definition);
    }
    bool ok() const { return m_ok; }

private:
    CSObjectArray& m_found;
    bool m_ok = true;
};

// The formulas a group area pair owns through its options (its order and
// name formulas and its areas' conditions), not the report formulas it
// groups on.
class GroupFormulaCollector : public RDFieldReferenceVisitor {
public:
    explicit GroupFormulaCollector(RDFormulaFieldDefinitionSet& formulas) : m_formulas(formulas) {}
    void visitField(RDFieldDefinitionInterface* field) override
    {
        // The use kind test keeps a report formula the group is built on out of the set, so that
        // removeGroupAndSectionFormulas does not take it from the working set. The cast below
        // relies on isFormulaField.
        if (field->isFormulaField() && field->getUseKind() != RDFieldDefinition::ReportFormula)
            m_formulas.addUnique(static_cast<RDFormulaFieldDefinition*>(field->asFieldDefinition()));
    }

private:
    RDFormulaFieldDefinitionSet& m_formulas;
};

// Gathers a section's condition formulas by asking for each id from PrintedFormula to
// BackColourFormula, both included. An id added outside that range would not be visited. A formula
// that serves two conditions is gathered once, through addUnique.
void addSectionFormulas(const RDSection& section, RDFormulaFieldDefinitionSet& formulas)
{
    // The condition formulas of the options the section answers with, as
    // its own walk hands them.
    for (int32_t id = RDSectionOptions::PrintedFormula; id <= RDSectionOptions::BackColourFormula; ++id) {
        RDFieldDefinitionInterface* formula = section.getConditionFormula(id);
        if (formula && formula->isFormulaField())
            formulas.addUnique(static_cast<RDFormulaFieldDefinition*>(formula->asFieldDefinition()));
    }
}

} // namespace

// Converts the manager to its base class, so that a call such as addField(field) finds the base
// overload. A null manager stays null, so callers test m_reportFieldManager before they use the
// result.
RDFieldManagerInterface* DSFieldManagerInterface::reportInterface() const
{
    // The interface's overloads, which the manager's own ones hide.
    return m_reportFieldManager;
}

DSFieldManagerInterface::DSFieldManagerInterface() = default;

// The definition is fetched once here and kept; without a manager it is null, and the methods that
// need it then do nothing or take a simpler path.
DSFieldManagerInterface::DSFieldManagerInterface(RDFieldManager* reportFieldManager)
    : m_reportFieldManager(reportFieldManager),
      m_definition(reportFieldManager ? reportFieldManager->getReportDefinition() : nullptr)
{
}

// Releases the extra summaries, which may delete some of them, with the document's state word set
// to 1 for that time. The definition is followed to reach the document, so it must still exist
// when this object goes.
DSFieldManagerInterface::~DSFieldManagerInterface()
{
    RDReportDocument* document = m_definition ? m_definition->getDocument() : nullptr;
    if (!document) {
        releaseExtraSummaryFields();
        return;
    }
    // Saved so that the word returns to whatever it was before, not to a fixed value.
    const uint16_t previous = document->getStateWord();
    document->setStateWord(1);
    releaseExtraSummaryFields();
    document->setStateWord(previous);
}

// ---- filling ----

CSObjectArray* DSFieldManagerInterface::listOf(int32_t kind)
{
    // Reuses the const overload so that the kinds are matched to lists in one place. Casting const
    // away is valid because this overload runs on a non-const object.
    return const_cast<CSObjectArray*>(static_cast<const DSFieldManagerInterface*>(this)->listOf(kind));
}

// The single table from field kind to list. A kind without a list gives null, so callers with an
// arbitrary kind must test the result; those that dereference it directly pass only kinds named
// here.
const CSObjectArray* DSFieldManagerInterface::listOf(int32_t kind) const
{
    switch (kind) {
    case RDFieldDefinition::DatabaseKind:
        return &m_databaseFields;
    case RDFieldDefinition::FormulaKind:
        return &m_formulaFields;
    case RDFieldDefinition::SummaryKind:
        return &m_summaryFields;
    case RDFieldDefinition::SpecialVarKind:
        return &m_specialVarFields;
    case RDFieldDefinition::GroupNameKind:
        return &m_groupNameFields;
    case RDFieldDefinition::ParameterKind:
        return &m_promptingVarFields;
    case RDFieldDefinition::OlapDimensionKind:
        return &m_olapDimensionFields;
    case RDFieldDefinition::OlapGenerationKind:
        return &m_olapGenerationFields;
    case RDFieldDefinition::RunningTotalKind:
        return &m_runningTotalFields;
    case RDFieldDefinition::SQLExpressionKind:
        return &m_sqlExpressionFields;
    case RDFieldDefinition::CustomFunctionKind:
        return &m_customFunctionFields;
    default:
        return nullptr;
    }
}

// Lists what `field` refers to, in the order the visit meets it. False means that the array could
// not grow and holds only part of the references. The field itself may be among them, which is why
// callers compare against it.
bool DSFieldManagerInterface::collectReferencedFields(RDFieldDefinitionInterface* field, bool passOn,
    CSObjectArray& found)
{
    DistinctFieldCollector collector(found);
    field->visitFields(collector, false, passOn, true);
    return collector.ok();
}

// Enters a field in the map and, for most kinds, in its list. The kinds and use kinds that are
// refused return before the map is touched, so they do not count as contained.
void DSFieldManagerInterface::takeField(RDFieldDefinition* field)
{
    const int32_t kind = field->getFieldKind();
    CSObjectArray* list = nullptr;
    switch (kind) {
    case RDFieldDefinition::FormulaKind:
        if (!isTakenUseKind(field->getUseKind()))
            return;
        list = &m_formulaFields;
        break;
    case RDFieldDefinition::SummaryKind:
        // A summary located in a value grid stays out of both map and list.
        if (isValueGridSummary(field))
            return;
        list = &m_summaryFields;
        break;
    case RDFieldDefinition::DatabaseKind:
    case RDFieldDefinition::GroupNameKind:
    case RDFieldDefinition::RunningTotalKind:
    case RDFieldDefinition::CustomFunctionKind:
    case RDFieldDefinition::SQLExpressionKind:
        list = listOf(kind);
        break;
    default:
        // Special variables and parameters reach their lists through
        // copySpecialVarsAndParameters; OLAP fields are only counted.
        break;
    }
    // Map first, list second: a field the map does not accept is not listed either.
    if (!m_workingSetMap.setField(field, 1))
        return;
    // Undoes the map entry when the list cannot grow, so that a field of a listed kind is not
    // reported as contained while missing from its list.
    if (list && !list->add(field))
        m_workingSetMap.removeField(field);
}

// Takes a field and, if `recursive`, the fields it refers to. A null field or one with no uses is
// ignored, and so is a referenced field with no uses. For a formula that reads database fields A
// and B, the formula enters first, then A and B in the order the visit meets them.
void DSFieldManagerInterface::addField(RDFieldDefinitionInterface* field, bool recursive, bool passOn)
{
    if (!field || field->getUseCount() == 0)
        return;
    RDFieldDefinition* definition = field->asFieldDefinition();
    if (!definition)
        return;
    // This test keeps a field from being listed twice. A field already in the set still has its
    // references added below.
    if (!m_workingSetMap.containsField(definition))
        takeField(definition);
    if (!recursive)
        return;
    // The references are gathered completely before any is added, so the visit is over by the time
    // the working set changes.
    CSObjectArray referenced;
    collectReferencedFields(field, passOn, referenced);
    for (int32_t i = 0; i < referenced.getSize(); ++i) {
        auto* other = static_cast<RDFieldDefinition*>(referenced.getAt(i));
        // Called without recursion: how deep the references go is settled by the visit and
        // `passOn`, not by nested calls here.
        if (other != definition)
            addField(other, false, passOn);
    }
}

// The counterpart of takeField, called for fields that the map contains. Formulas of other use
// kinds and value grid summaries are left as they are.
void DSFieldManagerInterface::dropField(RDFieldDefinition* field)
{
    const int32_t kind = field->getFieldKind();
    if (kind == RDFieldDefinition::FormulaKind && !isRemovedUseKind(field->getUseKind()))
        return;
    if (kind == RDFieldDefinition::SummaryKind && isValueGridSummary(field))
        return;
    m_workingSetMap.removeField(field);
    // Looks the list up for every kind, not just those takeField fills, so a special variable or
    // parameter that the map contains also leaves its copied list.
    if (CSObjectArray* list = listOf(kind))
        list->remove(field, false);
}

// Mirrors addField: the field goes first, then, if `recursive`, what it refers to. Fields with no
// uses are passed over here too. The references go whether or not another field in the set also
// refers to them.
void DSFieldManagerInterface::removeField(RDFieldDefinitionInterface* field, bool recursive, bool passOn)
{
    if (!field || field->getUseCount() == 0)
        return;
    RDFieldDefinition* definition = field->asFieldDefinition();
    if (!definition)
        return;
    // Special variables and parameters that were only copied are not in the map, so they keep
    // their place in the lists.
    if (m_workingSetMap.containsField(definition))
        dropField(definition);
    if (!recursive)
        return;
    CSObjectArray referenced;
    collectReferencedFields(field, passOn, referenced);
    for (int32_t i = 0; i < referenced.getSize(); ++i) {
        auto* other = static_cast<RDFieldDefinition*>(referenced.getAt(i));
        if (other != definition)
            removeField(other, false, passOn);
    }
}

// Answers from the map alone. A parameter that was only copied into its list, or a summary known
// only as an extra, is therefore not contained.
bool DSFieldManagerInterface::containsField(const RDFieldDefinitionInterface* field) const
{
    const RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr;
    return definition && m_workingSetMap.containsField(definition);
}

// Appends all of the report's special variables and parameters to their lists without entering
// them in the map. Nothing checks for duplicates, so a second call needs clearWorkingSet before
// it, or each would be listed twice.
bool DSFieldManagerInterface::copySpecialVarsAndParameters()
{
    if (!m_reportFieldManager)
        return true;
    for (int32_t kind : {RDFieldDefinition::SpecialVarKind, RDFieldDefinition::ParameterKind}) {
        CSObjectArray& list = *listOf(kind);
        for (int32_t i = 0; i < m_reportFieldManager->getNFields(kind); ++i) {
            // On failure the entries copied so far stay in the lists.
            if (!list.add(m_reportFieldManager->getField(kind, i)))
                return false;
        }
    }
    return true;
}

// Puts each list into the order of the report's manager. With A, B, C, D in the report and D, B in
// the list, the result is B, D. A listed field that the manager does not have under that kind is
// lost from the list, though not from the map.
bool DSFieldManagerInterface::orderLikeReport()
{
    if (!m_reportFieldManager)
        return true;
    // Each of these kinds has a list in listOf, whose result is dereferenced below untested. The
    // OLAP kinds are not reordered.
    static constexpr int32_t Kinds[] = {RDFieldDefinition::DatabaseKind, RDFieldDefinition::FormulaKind,
        RDFieldDefinition::CustomFunctionKind, RDFieldDefinition::SpecialVarKind, RDFieldDefinition::SummaryKind,
        RDFieldDefinition::GroupNameKind, RDFieldDefinition::ParameterKind, RDFieldDefinition::RunningTotalKind,
        RDFieldDefinition::SQLExpressionKind};
    // Every list is rebuilt before any is replaced, so that a failure
    // leaves the working set as it was.
    CSObjectArray ordered[std::size(Kinds)];
    for (size_t k = 0; k < std::size(Kinds); ++k) {
        const int32_t kind = Kinds[k];
        const CSObjectArray& own = *listOf(kind);
        for (int32_t i = 0; i < m_reportFieldManager->getNFields(kind); ++i) {
            RDFieldDefinition* field = m_reportFieldManager->getField(kind, i);
            // Walking the report's fields and testing against the own list gives the report's
            // order; walking the own list would keep the old one.
            if (own.find(field) >= 0 && !ordered[k].add(field))
                return false;
        }
    }
    // Reached only when every list was rebuilt in full; from here on the lists just change places.
    for (size_t k = 0; k < std::size(Kinds); ++k)
        listOf(Kinds[k])->swap(ordered[k]);
    return true;
}

// Takes the formulas belonging to groups and section conditions out of the working set. They are
// gathered into one set first, so a formula shared by a group and a section is removed once.
void DSFieldManagerInterface::removeGroupAndSectionFormulas()
{
    if (!m_definition)
        return;
    RDFormulaFieldDefinitionSet formulas;
    GroupFormulaCollector groupCollector(formulas);
    for (int32_t g = 0; g < m_definition->getNGroups(); ++g) {
        if (RDAreaPair* group = m_definition->getGroupAreaPair(g))
            group->visitFieldReferences(groupCollector, false);
    }
    const RDSectionList& sections = m_definition->getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        if (const auto* section = static_cast<const RDSection*>(sections.getAt(i)))
            addSectionFormulas(*section, formulas);
    }
    // Not recursive: the fields these formulas read stay in the working set. Formulas that were
    // never taken pass through removeField without effect.
    for (int32_t i = 0; i < formulas.getSize(); ++i)
        removeField(formulas.formula(i), false, false);
}

// Each entry in the extra list stands for one use of its summary, which releaseExtraSummaryFields
// gives back. The use is added only after the list has accepted the summary, so a failure leaves
// the count unchanged.
bool DSFieldManagerInterface::addExtraSummaryField(RDFieldDefinition* summary)
{
    if (!summary || !m_extraSummaryFields.add(summary))
        return false;
    summary->addUse();
    return true;
}

void DSFieldManagerInterface::releaseExtraSummaryFields()
{
    // Emptied first: a summary whose last use goes away deletes itself, and
    // its dependants may look at this list meanwhile.
    CSObjectArray released;
    released.swap(m_extraSummaryFields);
    for (int32_t i = 0; i < released.getSize(); ++i) {
        auto* summary = static_cast<RDFieldDefinition*>(released.getAt(i));
        // Map and summary list let go of the pointer before releaseUse, because that call may
        // delete the summary. The pointer must not be used after it.
        m_workingSetMap.removeField(summary);
        m_summaryFields.remove(summary, false);
        summary->releaseUse();
    }
}

// Empties the map and every kind's list. The extra summaries stay, with their uses; only
// releaseExtraSummaryFields lets them go.
void DSFieldManagerInterface::clearWorkingSet()
{
    m_workingSetMap.removeAll();
    for (int32_t kind = 0; kind < RDFieldDefinition::KindCount; ++kind) {
        if (CSObjectArray* list = listOf(kind))
            list->setSize(0);
    }
}

// ---- queries ----

int32_t DSFieldManagerInterface::getNFields(int32_t kind) const
{
    const CSObjectArray* list = listOf(kind);
    return list ? list->getSize() : 0;
}

// The index is a position in the working set's list, not in the report's. A kind without a list, a
// negative index or one past the end gives null.
RDFieldDefinition* DSFieldManagerInterface::getField(int32_t kind, int32_t index) const
{
    const CSObjectArray* list = listOf(kind);
    if (!list || index < 0 || index >= list->getSize())
        return nullptr;
    return static_cast<RDFieldDefinition*>(list->getAt(index));
}

RDFieldDefinition* DSFieldManagerInterface::getDatabaseField(int32_t index) const
{
    return getField(RDFieldDefinition::DatabaseKind, index);
}

// With a manager the result is the report's numbering, so it belongs with getReportDatabaseField
// and not with getDatabaseField. If the report has A, B, C and the working set only C, the answer
// for C is 2, while its place in the working set is 0.
int32_t DSFieldManagerInterface::indexOfDatabaseField(const RDFieldDefinition* field) const
{
    if (!field)
        return -1;
    if (!m_reportFieldManager)
        return m_databaseFields.find(field);
    for (int32_t i = 0; i < m_reportFieldManager->getNDatabaseFields(); ++i) {
        if (m_reportFieldManager->getDatabaseField(i) == field)
            return i;
    }
    // Also reached for a field that the working set lists but the report's manager does not.
    return -1;
}

RDFieldDefinition* DSFieldManagerInterface::getReportDatabaseField(int32_t index) const
{
    return m_reportFieldManager ? m_reportFieldManager->getDatabaseField(index) : nullptr;
}

int32_t DSFieldManagerInterface::getNSummaryFieldsWithExtra(bool withoutExtra) const
{
    return m_summaryFields.getSize() + (withoutExtra ? 0 : m_extraSummaryFields.getSize());
}

// The extra summaries are numbered on from the ordinary ones. With 3 ordinary and 2 extra, index 4
// becomes 1 and gives the second extra, and index 5 becomes 2 and gives null. With `withoutExtra`,
// index 3 already gives null.
RDFieldDefinition* DSFieldManagerInterface::getSummaryFieldWithExtra(int32_t index, bool withoutExtra) const
{
    if (index < 0)
        return nullptr;
    if (index < m_summaryFields.getSize())
        return static_cast<RDFieldDefinition*>(m_summaryFields.getAt(index));
    index -= m_summaryFields.getSize();
    if (withoutExtra || index >= m_extraSummaryFields.getSize())
        return nullptr;
    return static_cast<RDFieldDefinition*>(m_extraSummaryFields.getAt(index));
}

RDFieldDefinition* DSFieldManagerInterface::getSummaryField(int32_t index) const
{
    return getField(RDFieldDefinition::SummaryKind, index);
}

int32_t DSFieldManagerInterface::getNNonCrossTabSummaryFields() const
{
    return FieldListFilters::countPassing<RDFieldDefinition>(m_summaryFields, FieldListFilters::isOutsideCrossTab);
}

// The index counts among the summaries that pass the filter, as getNNonCrossTabSummaryFields does;
// the extra summaries take no part in either.
RDFieldDefinition* DSFieldManagerInterface::getNonCrossTabSummaryField(int32_t index) const
{
    return FieldListFilters::nthPassing<RDFieldDefinition>(m_summaryFields, index,
        FieldListFilters::isOutsideCrossTab);
}

int32_t DSFieldManagerInterface::countGroupSummariesInUse() const
{
    return FieldListFilters::countPassing<RDFieldDefinition>(m_summaryFields,
        FieldListFilters::isGroupSummaryInUse);
}

// The count to loop up to when calling getFormulaField with the same two flags.
// `withGroupNameFormulas` matters only when `reportFormulasOnly` is set.
int32_t DSFieldManagerInterface::getNFormulaFields(bool reportFormulasOnly, bool withGroupNameFormulas) const
{
    if (!reportFormulasOnly)
        return m_formulaFields.getSize();
    return FieldListFilters::countPassing<RDFormulaFieldDefinition>(m_formulaFields,
        [withGroupNameFormulas](const RDFormulaFieldDefinition* formula) {
            return FieldListFilters::isReportFormula(formula, withGroupNameFormulas);
        });
}

// Uses one of two numberings. With `reportFormulasOnly` the index counts among the formulas
// passing the filter; otherwise it is a position in the list, or an index that the report's
// manager resolves.
RDFieldDefinition* DSFieldManagerInterface::getFormulaField(int32_t index, bool reportFormulasOnly,
    bool withGroupNameFormulas) const
{
    if (index < 0)
        return nullptr;
    if (reportFormulasOnly) {
        return FieldListFilters::nthPassing<RDFormulaFieldDefinition>(m_formulaFields, index,
            [withGroupNameFormulas](const RDFormulaFieldDefinition* formula) {
                return FieldListFilters::isReportFormula(formula, withGroupNameFormulas);
            });
    }
    if (index >= NoFieldIndex)
        return nullptr;
    // An index with this bit is passed on whole, bit included, and never looks in the own list.
    // The test has to follow the NoFieldIndex check.
    if ((index & RDFieldManager::DefinitionFormulaBase) != 0) {
        // The report definition's own formulas, by use kind, as the report
        // manager numbers them.
        if (!m_reportFieldManager)
            return nullptr;
        return m_reportFieldManager->getFormulaField(index, false, false);
    }
    return getField(RDFieldDefinition::FormulaKind, index);
}

RDFieldDefinition* DSFieldManagerInterface::getGroupNameFieldAt(int32_t index) const
{
    return getField(RDFieldDefinition::GroupNameKind, index);
}

RDFieldDefinition* DSFieldManagerInterface::getSpecialVarField(int32_t index) const
{
    return getField(RDFieldDefinition::SpecialVarKind, index);
}

RDFieldDefinition* DSFieldManagerInterface::getRunningTotalField(int32_t index) const
{
    return getField(RDFieldDefinition::RunningTotalKind, index);
}

RDFieldDefinition* DSFieldManagerInterface::getSQLExpressionField(int32_t index) const
{
    return getField(RDFieldDefinition::SQLExpressionKind, index);
}

RDFieldDefinition* DSFieldManagerInterface::getListEntry(int32_t index) const
{
    return index == NoFieldIndex ? nullptr : getField(RDFieldDefinition::CustomFunctionKind, index);
}

int32_t DSFieldManagerInterface::getNPromptingVarFields(bool inUseOnly, bool withDatabaseParameters) const
{
    if (!inUseOnly)
        return m_promptingVarFields.getSize();
    return FieldListFilters::countPassing<RDPromptingVarFieldDefinition>(m_promptingVarFields,
        [withDatabaseParameters](const RDPromptingVarFieldDefinition* parameter) {
            return FieldListFilters::isParameterInUse(parameter, withDatabaseParameters);
        });
}

RDFieldDefinition* DSFieldManagerInterface::getPromptingVarField(int32_t index, bool inUseOnly,
    bool withDatabaseParameters) const
{
    // The range is checked against the whole list even when only parameters in use count. That
    // loses nothing, since no more parameters can pass the filter than there are.
    if (index < 0 || index >= m_promptingVarFields.getSize())
        return nullptr;
    if (!inUseOnly)
        return static_cast<RDFieldDefinition*>(m_promptingVarFields.getAt(index));
    return FieldListFilters::nthPassing<RDPromptingVarFieldDefinition>(m_promptingVarFields, index,
        [withDatabaseParameters](const RDPromptingVarFieldDefinition* parameter) {
            return FieldListFilters::isParameterInUse(parameter, withDatabaseParameters);
        });
}

// Searches the working set's parameters through getParameterField, so a parameter not copied here
// is not found.
RDFieldDefinition* DSFieldManagerInterface::findPromptingVarFieldById(uint16_t id) const
{
    RDFieldDefinitionInterface* parameter = getParameterField(id);
    return parameter ? parameter->asFieldDefinition() : nullptr;
}

bool DSFieldManagerInterface::containsDatabaseField(const RDFieldDefinition* field) const
{
    return field && m_databaseFields.find(field) >= 0;
}

bool DSFieldManagerInterface::containsSQLExpressionField(const RDFieldDefinition* field) const
{
    return field && m_sqlExpressionFields.find(field) >= 0;
}

// Walks the report's database fields, not the working set's, and picks the index-th memo or blob
// field that is used or held.
RDFieldDefinition* DSFieldManagerInterface::getUsedBlobOrMemoField(int32_t index) const
{
    if (!m_reportFieldManager || index < 0)
        return nullptr;
    for (int32_t i = 0; i < m_reportFieldManager->getNDatabaseFields(); ++i) {
        RDFieldDefinition* field = m_reportFieldManager->getDatabaseField(i);
        // The index is lowered only for fields that pass the earlier tests, so that part must stay
        // last. With passing fields at report positions 2, 5 and 7 and index 1, position 2 lowers
        // it to 0 and position 5 is returned.
        if ((field->isMemoField() || field->isBlobField())
            && (field->getUseCount() > 0 || field->getHoldCount() > 0) && index-- == 0)
            return field;
    }
    return nullptr;
}

// ---- the interface, through the report's manager ----

bool DSFieldManagerInterface::addField(RDFieldDefinitionInterface* field)
{
    // Adds to the report's manager and leaves the working set alone; the overload with `recursive`
    // and `passOn` is the one that fills it.
    return m_reportFieldManager && reportInterface()->addField(field);
}

// Forgets the field here before the report's manager deletes it, so that map and lists keep no
// pointer to it. The working set has let it go whatever the manager then answers.
bool DSFieldManagerInterface::deleteField(RDFieldDefinitionInterface* field)
{
    if (!m_reportFieldManager || !field)
        return false;
    if (RDFieldDefinition* definition = field->asFieldDefinition()) {
        m_workingSetMap.removeField(definition);
        if (CSObjectArray* list = listOf(definition->getFieldKind()))
            list->remove(definition, false);
        m_extraSummaryFields.remove(definition, false);
    }
    return m_reportFieldManager->deleteField(field);
}

// With a manager the index is in the report's numbering, without one it is a position in the own
// list. getFieldIndex makes the same choice, so the two agree.
RDFieldDefinitionInterface* DSFieldManagerInterface::getFieldDefinition(int32_t kind, uint16_t index) const
{
    if (m_reportFieldManager)
        return m_reportFieldManager->getFieldDefinition(kind, index);
    return getField(kind, index);
}

uint16_t DSFieldManagerInterface::getFieldIndex(const RDFieldDefinitionInterface* field) const
{
    if (m_reportFieldManager)
        return reportInterface()->getFieldIndex(field);
    const RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr;
    const CSObjectArray* list = definition ? listOf(definition->getFieldKind()) : nullptr;
    const int32_t position = list ? list->find(definition) : -1;
    // Covers a null field, a kind without a list and a field that is not listed, all of which
    // leave the position at -1.
    return position < 0 ? NoFieldIndex : static_cast<uint16_t>(position);
}

void DSFieldManagerInterface::renameReferences(const CString& oldName, const CString& newName, int32_t kind)
{
    if (m_reportFieldManager)
        m_reportFieldManager->renameReferences(oldName, newName, kind);
}

uint32_t DSFieldManagerInterface::loadFieldDefinitionRef(CSArchive& archive, RDSection* section,
    RDFieldDefinitionInterface*& field)
{
    // Cleared first, so the caller gets null and not an old pointer when there is no manager. The
    // other methods that hand a field back by reference do the same.
    field = nullptr;
    if (!m_reportFieldManager)
        return ReportError(Status::NotSupported);
    return reportInterface()->loadFieldDefinitionRef(archive, section, field);
}

// Searches the working set only and gives the first match, ignoring case. A formula of the report
// that was not taken is not found.
RDFieldDefinitionInterface* DSFieldManagerInterface::findFormulaField(const CString& name) const
{
    for (int32_t i = 0; i < m_formulaFields.getSize(); ++i) {
        auto* formula = static_cast<RDFieldDefinition*>(m_formulaFields.getAt(i));
        if (NamesEqualIgnoringCase(formula->getName().view(), name.view()))
            return formula;
    }
    return nullptr;
}

uint32_t DSFieldManagerInterface::createFormulaField(const CString& name, RDFieldDefinitionInterface*& field,
    uint32_t useKind)
{
    field = nullptr;
    if (!m_reportFieldManager)
        return ReportError(Status::NotSupported);
    // The new formula is not entered in the working set here; that takes addField, which ignores a
    // field with no uses.
    return reportInterface()->createFormulaField(name, field, useKind);
}

RDFieldDefinitionInterface* DSFieldManagerInterface::makeFormulaField(const CString& name, uint32_t useKind)
{
    return m_reportFieldManager ? m_reportFieldManager->makeFormulaField(name, useKind) : nullptr;
}

uint32_t DSFieldManagerInterface::readFormulaField(CSRecordArchive& archive, RDFieldDefinitionInterface*& field)
{
    field = nullptr;
    if (!m_reportFieldManager)
        return ReportError(Status::NotSupported);
    return m_reportFieldManager->readFormulaField(archive, field);
}

RDFieldDefinitionInterface* DSFieldManagerInterface::newUnnamedFormulaField(uint32_t useKind)
{
    return m_reportFieldManager ? m_reportFieldManager->newUnnamedFormulaField(useKind) : nullptr;
}

uint32_t DSFieldManagerInterface::getGroupNameField(int32_t gridKind, uint16_t index,
    RDFieldDefinitionInterface*& field)
{
    field = nullptr;
    if (!m_reportFieldManager)
        return ReportError(Status::NotSupported);
    return reportInterface()->getGroupNameField(gridKind, index, field);
}

uint32_t DSFieldManagerInterface::getSpecialField(uint32_t specialKind, RDFieldDefinitionInterface*& field)
{
    field = nullptr;
    if (!m_reportFieldManager)
        return ReportError(Status::NotSupported);
    return reportInterface()->getSpecialField(specialKind, field);
}

// Relies on the list that copySpecialVarsAndParameters fills; before that call the list has
// nothing to match. If two parameters share a number, the first listed wins.
RDFieldDefinitionInterface* DSFieldManagerInterface::getParameterField(uint16_t number) const
{
    for (int32_t i = 0; i < m_promptingVarFields.getSize(); ++i) {
        auto* parameter = static_cast<RDFieldDefinition*>(m_promptingVarFields.getAt(i));
        if (parameter->getParameterNumber() == number)
            return parameter;
    }
    return nullptr;
}

// Looks the field up by name in the whole report, so the result need not be in the working set.
uint32_t DSFieldManagerInterface::getDatabaseField(const CString& tableName, const CString& fieldName,
    RDFieldDefinitionInterface*& field) const
{
    field = nullptr;
    if (!m_reportFieldManager)
        return ReportError(Status::NotSupported);
    return reportInterface()->getDatabaseField(tableName, fieldName, field);
}

uint32_t DSFieldManagerInterface::initSpecialVarFields()
{
    // Without a manager this answers 0, where the methods that hand back a field report
    // NotSupported.
    return m_reportFieldManager ? m_reportFieldManager->initSpecialVarFields() : 0;
}
