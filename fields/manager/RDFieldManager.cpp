/*
 * Keeps the report's field definitions in one list per kind and finds, numbers, makes and deletes
 * them. The makers search the list of their kind first and, on a miss, create a definition and
 * pass it to addField, which takes ownership only when it succeeds. getFieldIndex turns a
 * definition into a number and getFieldDefinition turns it back, so both must skip the same
 * entries. Formula lookup by name can use a sorted index, which is thrown away when a formula is
 * added or removed. The destructor deletes what is still listed.
 */
#include "fields/manager/RDFieldManager.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "report/document/ReportStatus.h"
#include "report/records/RecordFormat.h"
#include "platform/nls/CaseFolding.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFieldManager, RDFieldManagerInterface)

namespace {

// Formulas of these use kinds are reached through the report definition and not by a position in
// the formula list. The range test relies on the order of the use-kind constants: a new one placed
// between RecordSelection and GroupSearch would be treated this way too.
bool isDefinitionFormulaKind(uint32_t useKind)
{
    return (useKind >= RDFormulaFieldDefinition::RecordSelection && useKind <= RDFormulaFieldDefinition::GroupSearch)
        || useKind == RDFormulaFieldDefinition::ViewTimeSelection;
}

} // namespace

// m_lists holds the addresses of the member lists, not lists of its own. The destructor walks it,
// so a list left out here would not have its entries deleted there.
RDFieldManager::RDFieldManager(RDReportDefinition* definition)
    : m_definition(definition),
      m_lists{&m_databaseFields, &m_formulaFields, &m_summaryFields, &m_specialVarFields, &m_groupNameFields,
          &m_promptingVarFields, &m_olapDimensionFields, &m_olapGenerationFields, &m_olapGridSummaryFields,
          &m_runningTotalFields, &m_sqlExpressionFields, &m_customFunctionFields}
{
    if (definition) {
        // If the allocation fails, construction still goes through and m_olapCubes is null.
        // m_reportCubes is the owner; m_olapCubes only points at the same object.
        m_reportCubes.reset(new (std::nothrow) RDReportOlapCubes(*definition));
        m_olapCubes = m_reportCubes.get();
    }
}

RDFieldManager::~RDFieldManager()
{
    m_heldWhileLoading.setSize(0);
    deleteOlapFields();
    // A compiled formula's attachment (its expert form) holds the fields it
    // binds, which may sit in a list deleted before the formula's own.
    for (CSObjectArray* list : m_lists) {
        for (int32_t i = 0; i < list->getSize(); ++i) {
            if (auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(list->getAt(i)))
                formula->setCompilerAttachment(nullptr);
        }
    }
    // Must stay a separate pass after the one above. In a single pass, a formula in a later list
    // could still hold a field that went with an earlier list.
    for (CSObjectArray* list : m_lists)
        list->deleteAll();
}

// On false the field is not listed and still belongs to the caller, which is why the makers below
// delete it. A field that is already listed is not looked for here. A null field gets NoKind,
// which has to lie outside 0 to KindCount - 1 for the range check to turn it down.
bool RDFieldManager::addField(RDFieldDefinition* field)
{
    int32_t kind = field ? field->getFieldKind() : RDFieldDefinition::NoKind;
    if (kind < 0 || kind >= RDFieldDefinition::KindCount)
        return false;
    if (!kindList(kind).add(field))
        return false;
    // Set only once the list has accepted the field, so a failed add leaves the field's manager as
    // it was.
    field->setFieldManager(this);
    // The formula index holds only the formulas it was built from.
    if (kind == RDFieldDefinition::FormulaKind)
        clearSortedFormulaList();
    return true;
}

// Takes the field out of its list without deleting it, so on true the caller has to delete it or
// list it elsewhere. The field's own pointer to this manager is not reset. False means a null
// field, an unknown kind or a field that was not listed.
bool RDFieldManager::removeField(RDFieldDefinition* field)
{
    int32_t kind = field ? field->getFieldKind() : RDFieldDefinition::NoKind;
    if (kind < 0 || kind >= RDFieldDefinition::KindCount)
        return false;
    // Dropped before the removal, since the sorted index would otherwise go on naming a formula
    // that is no longer listed.
    if (kind == RDFieldDefinition::FormulaKind)
        clearSortedFormulaList();
    return kindList(kind).remove(field, false) >= 0;
}

bool RDFieldManager::listsField(const RDFieldDefinition* field) const
{
    const int32_t kind = field ? field->getFieldKind() : RDFieldDefinition::NoKind;
    return kind >= 0 && kind < RDFieldDefinition::KindCount && kindList(kind).find(field) >= 0;
}

int32_t RDFieldManager::getNFields(int32_t kind) const
{
    if (kind < 0 || kind >= RDFieldDefinition::KindCount)
        return 0;
    return kindList(kind).getSize();
}

RDFieldDefinition* RDFieldManager::getField(int32_t kind, int32_t index) const
{
    // This covers a bad kind as well: getNFields answers 0 for it, so no index is below the count.
    if (index < 0 || index >= getNFields(kind))
        return nullptr;
    return static_cast<RDFieldDefinition*>(kindList(kind).getAt(index));
}

// The inverse of getFieldIndex. The result is null for NoIndex, for a number past the end and for
// a definition formula that the report does not have.
RDFieldDefinition* RDFieldManager::getFieldDefinition(int32_t kind, uint16_t index) const
{
    // An index of DefinitionFormulaBase + 2 asks for the definition's formula of use kind 2.
    // NoIndex has that bit set as well, so it has to be excluded by name.
    if (kind == RDFieldDefinition::FormulaKind && (index & DefinitionFormulaBase) != 0 && index != NoIndex) {
        uint32_t useKind = index - DefinitionFormulaBase;
        if (!isDefinitionFormulaKind(useKind) || !m_definition)
            return nullptr;
        return static_cast<RDFormulaFieldDefinition*>(m_definition->getSelectionFormula(useKind));
    }
    if (index == NoIndex)
        return nullptr;
    if (!isNumberedApart(kind))
        return getField(kind, index);
    uint16_t counted = 0;
    for (int32_t i = 0; i < getNFields(kind); ++i) {
        RDFieldDefinition* entry = getField(kind, i);
        // The count moves only for entries that take a number, because && skips the increment for
        // the others. With database fields A (used), B (neither used nor held) and C (used), index
        // 1 gives C although C is at position 2.
        if (takesNumber(entry) && counted++ == index)
            return entry;
    }
    return nullptr;
}

// NoIndex is the answer for null, for an unknown kind, for a field that is not listed and for one
// that takes no number. A definition formula is numbered from its use kind alone, without checking
// that it is in the list.
uint16_t RDFieldManager::getFieldIndex(const RDFieldDefinition* field) const
{
    if (!field)
        return NoIndex;
    int32_t kind = field->getFieldKind();
    if (kind < 0 || kind >= RDFieldDefinition::KindCount)
        return NoIndex;
    if (kind == RDFieldDefinition::FormulaKind) {
        uint32_t useKind = static_cast<const RDFormulaFieldDefinition*>(field)->getUseKind();
        if (isDefinitionFormulaKind(useKind))
            return static_cast<uint16_t>(DefinitionFormulaBase + useKind);
    }
    if (!isNumberedApart(kind)) {
        int32_t position = kindList(kind).find(field);
        // A position of NoIndex or more cannot be told from "none" in 16 bits, so it is given as
        // none.
        return position < 0 || position >= NoIndex ? NoIndex : static_cast<uint16_t>(position);
    }
    if (!takesNumber(field))
        return NoIndex;
    uint16_t counted = 0;
    // The number is the count of numbered entries ahead of the field, so the comparison comes
    // before the increment. In the A, B, C case of getFieldDefinition, C gets 1. The loop ends
    // when the count reaches NoIndex, as no number is left to give.
    for (int32_t i = 0; i < getNFields(kind) && counted != NoIndex; ++i) {
        const RDFieldDefinition* entry = getField(kind, i);
        if (entry == field)
            return counted;
        if (takesNumber(entry))
            ++counted;
    }
    return NoIndex;
}

// For these two kinds a number is not the position in the list, because some entries are passed
// over in counting. For other kinds number and position are the same.
bool RDFieldManager::isNumberedApart(int32_t kind)
{
    return kind == RDFieldDefinition::FormulaKind || kind == RDFieldDefinition::DatabaseKind;
}

bool RDFieldManager::takesNumber(const RDFieldDefinition* field)
{
    if (field->getFieldKind() == RDFieldDefinition::FormulaKind)
        return !isDefinitionFormulaKind(static_cast<const RDFormulaFieldDefinition*>(field)->getUseKind());
    // A database field's number therefore depends on the use and hold counts of the fields ahead
    // of it. A number is good only as long as those counts and the list order stay the same;
    // taking or giving back a use in between can shift it.
    if (field->getFieldKind() == RDFieldDefinition::DatabaseKind)
        return field->getUseCount() > 0 || field->getHoldCount() > 0;
    return true;
}

uint32_t RDFieldManager::storeFieldDefinitionName(const RDFieldDefinition* field, CSRecordArchive& archive) const
{
    return RDFieldManagerInterface::storeFieldDefinitionName(this, field, archive);
}

// The shared reader works with interface pointers, so the result is converted here. `field` is
// written even when the status is a failure, and is null if nothing was found. The other load
// functions that wrap the interface follow the same pattern.
uint32_t RDFieldManager::loadFieldDefinitionName(RDFieldDefinition*& field, CSRecordArchive& archive,
    uint32_t& counter) const
{
    RDFieldDefinitionInterface* found = nullptr;
    const uint32_t status = RDFieldManagerInterface::loadFieldDefinitionName(this, found, archive, counter);
    field = found ? found->asFieldDefinition() : nullptr;
    return status;
}

// Records only kind and index, with the owner, and looks nothing up, so a reference may name a
// field that is not in the lists yet. resolveFieldDefinitionReferences passes the collected
// references to their owners later.
uint32_t RDFieldManager::loadFieldDefinitionReference(RDFieldDefinitionReferenceList& references,
    CSRecordArchive& archive, uint32_t& counter, RDFieldDefinition* owner)
{
    uint16_t kind = 0;
    uint16_t index = 0;
    if (uint32_t status = RDFieldManagerInterface::readStoredReference(archive, counter, kind, index))
        return status;
    auto* reference = new (std::nothrow) RDFieldDefinitionReference(owner, kind, index);
    // The list takes the reference only if add succeeds. Otherwise it is deleted here, which does
    // nothing when the allocation itself failed.
    if (!reference || !references.add(reference)) {
        delete reference;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

// Gives each run of neighbouring references with the same owner to that owner in one call. Owners
// A, A, B, A lead to three calls, with 2, 1 and 1 references, so references of one owner should be
// stored side by side if it must see them together. The first failure stops the walk and leaves
// later owners unresolved.
uint32_t RDFieldManager::resolveFieldDefinitionReferences(const RDFieldDefinitionReferenceList& references)
{
    RDFieldDefinitionReferenceList group;
    uint32_t status = 0;
    for (int32_t i = 0; !status && i < references.getSize(); ++i) {
        RDFieldDefinitionReference* reference = references.reference(i);
        RDFieldDefinition* owner = reference->getOwner();
        if (!owner) {
            status = ReportError(Status::NotSupported);
            break;
        }
        if (!group.add(reference)) {
            status = ReportError(Status::MemoryFull);
            break;
        }
        // Looks one entry ahead: a run ends at the end of the list or where the next owner
        // differs.
        bool last = i + 1 == references.getSize() || references.reference(i + 1)->getOwner() != owner;
        if (last) {
            status = owner->resolveReferences(group);
            group.setSize(0);
        }
    }
    // The group only borrowed the entries.
    group.setSize(0);
    return status;
}

uint32_t RDFieldManager::storeReference(const RDFieldDefinition* field, CSRecordArchive& archive)
{
    return RDFieldManagerInterface::storeReference(field, archive);
}

uint32_t RDFieldManager::loadReference(CSRecordArchive& archive, RDFieldDefinition*& field)
{
    RDFieldDefinitionInterface* found = nullptr;
    const uint32_t status = RDFieldManagerInterface::loadReference(archive, found);
    field = found ? found->asFieldDefinition() : nullptr;
    return status;
}

uint32_t RDFieldManager::storeIdentity(const RDFieldDefinition* field, CSArchive& archive)
{
    return RDFieldManagerInterface::storeIdentity(field, archive);
}

uint32_t RDFieldManager::loadIdentity(const RDFieldManager* manager, CSArchive& archive, RDFieldDefinition*& field)
{
    RDFieldDefinitionInterface* found = nullptr;
    const uint32_t status = RDFieldManagerInterface::loadIdentity(manager, archive, found);
    field = found ? found->asFieldDefinition() : nullptr;
    return status;
}

uint32_t RDFieldManager::storeFieldDefinitionRef2(const RDFieldDefinition* field, CSArchive& archive) const
{
    return RDFieldManagerInterface::storeFieldDefinitionRef2(this, field, archive);
}

uint32_t RDFieldManager::loadFieldDefinitionRef2(RDFieldDefinition*& field, CSArchive& archive) const
{
    RDFieldDefinitionInterface* found = nullptr;
    const uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(this, found, archive);
    field = found ? found->asFieldDefinition() : nullptr;
    return status;
}

// Compares the plain name, without the "@" that findFormulaFieldByName puts in front. The first
// match in list order wins.
RDFormulaFieldDefinition* RDFieldManager::findFormulaField(const CString& name) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::FormulaKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* formula = static_cast<RDFormulaFieldDefinition*>(list.getAt(i));
        if (NamesEqualIgnoringCase(formula->getName().view(), name.view()))
            return formula;
    }
    return nullptr;
}

RDFormulaFieldDefinition* RDFieldManager::findFormulaFieldByName(const CString& name) const
{
    if (name.IsEmpty())
        return findUnnamedFormulaField();
    // getFormulaName carries the "@" prefix, so "Total" is looked up as "@Total".
    const CString formulaName = u"@" + name;
    if (m_formulaIndexWanted) {
        // Built once per compile of every formula, as beginFormulaLookups
        // asked; a manager is never made const.
        auto& self = const_cast<RDFieldManager&>(*this);
        // Cleared before the rebuild, so a rebuild that fails is not tried again at each lookup.
        // If the index is then empty, the plain scan below answers.
        self.m_formulaIndexWanted = false;
        (void)self.rebuildSortedFormulaList();
    }
    if (!m_sortedFormulaFields.isEmpty()) {
        // Adds the number of halvings a binary search over the index would need, not comparisons
        // counted in findByName. For 10 entries, left runs 10, 5, 2, 1 and adds 4.
        for (int32_t left = m_sortedFormulaFields.getSize(); left > 0; left /= 2)
            ++m_formulaNameComparisons;
        int32_t position = 0;
        // A miss in the index is final and the list is not scanned afterwards. The index must
        // therefore never lag behind the formula list.
        return m_sortedFormulaFields.findByName(formulaName, position);
    }
    const CSObjectArray& list = kindList(RDFieldDefinition::FormulaKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* formula = static_cast<RDFormulaFieldDefinition*>(list.getAt(i));
        ++m_formulaNameComparisons;
        if (NamesEqualIgnoringCase(formula->getFormulaName().view(), formulaName.view()))
            return formula;
    }
    return nullptr;
}

RDFormulaFieldDefinition* RDFieldManager::findUnnamedFormulaField() const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::FormulaKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* formula = static_cast<RDFormulaFieldDefinition*>(list.getAt(i));
        // An empty name alone is not enough, as condition formulas can be unnamed too; the formula
        // must also accept being meant by an unnamed reference.
        if (formula->getName().IsEmpty() && answersToUnnamedReference(*formula))
            return formula;
    }
    return nullptr;
}

uint32_t RDFieldManager::createFormulaField(const CString& name, RDFormulaFieldDefinition*& field, uint32_t useKind)
{
    // Report formulas are shared by name; condition formulas are always new.
    field = useKind == RDFormulaFieldDefinition::ReportFormula && !name.IsEmpty() ? findFormulaFieldByName(name)
                                                                                  : nullptr;
    if (field)
        return 0;
    auto* formula = new (std::nothrow) RDFormulaFieldDefinition(this, name, useKind);
    // Covers both failures: no memory for the formula, or none for the list to grow. `field` is
    // already null at this point, and the memory error is reported first so that its status can be
    // passed to the outer report.
    if (!formula || !addField(formula)) {
        delete formula;
        return ReportError(ReportStatus::FormulaFieldFailed, ReportError(Status::MemoryFull));
    }
    field = formula;
    return 0;
}

// The empty name makes createFormulaField skip its search, so the formula is new even for the
// ReportFormula use kind. The status is dropped and the caller sees only null on failure.
RDFormulaFieldDefinition* RDFieldManager::newUnnamedFormulaField(uint32_t useKind)
{
    RDFormulaFieldDefinition* field = nullptr;
    return createFormulaField(CString(), field, useKind) == 0 ? field : nullptr;
}

// Grid kind and group number together are the key. A later call with the same pair finds the
// definition made here, so callers share it and must not delete it.
uint32_t RDFieldManager::getGroupNameField(int32_t gridKind, uint16_t index, RDGroupNameFieldDefinition*& field)
{
    field = nullptr;
    const CSObjectArray& list = kindList(RDFieldDefinition::GroupNameKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* entry = static_cast<RDGroupNameFieldDefinition*>(list.getAt(i));
        if (entry->getGridKind() == gridKind && entry->getGroupNumber() == index) {
            field = entry;
            return 0;
        }
    }
    auto* made = new (std::nothrow) RDGroupNameFieldDefinition(this, gridKind, index, nullptr);
    if (!made || !addField(made)) {
        delete made;
        return ReportError(ReportStatus::GroupNameFieldFailed, ReportError(Status::MemoryFull));
    }
    field = made;
    return 0;
}

// Works like getGroupNameField with the special kind as the key: the first request makes the
// field, later ones get the same definition.
uint32_t RDFieldManager::getSpecialField(uint32_t specialKind, RDSpecialVarFieldDefinition*& field)
{
    field = nullptr;
    const CSObjectArray& list = kindList(RDFieldDefinition::SpecialVarKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* entry = static_cast<RDSpecialVarFieldDefinition*>(list.getAt(i));
        if (entry->getSpecialKind() == specialKind) {
            field = entry;
            return 0;
        }
    }
    auto* made = new (std::nothrow) RDSpecialVarFieldDefinition(this, specialKind);
    if (!made || !addField(made)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    field = made;
    return 0;
}

// Matches the number the parameter itself carries, which need not be its position in the list.
RDPromptingVarFieldDefinition* RDFieldManager::getParameterField(uint16_t number) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::ParameterKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* entry = static_cast<RDPromptingVarFieldDefinition*>(list.getAt(i));
        if (entry->getNumber() == number)
            return entry;
    }
    return nullptr;
}

bool RDFieldManager::hasRangeParameterField() const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::ParameterKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        if (static_cast<RDPromptingVarFieldDefinition*>(list.getAt(i))->allowsRangeValues())
            return true;
    }
    return false;
}

uint32_t RDFieldManager::getDatabaseField(const CString& tableName, const CString& fieldName,
    RDFieldDefinition*& field) const
{
    field = findDatabaseField(tableName, fieldName);
    // The table and field names go into the error as one text, such as "Orders.Id".
    return field ? 0 : ReportError(ReportStatus::DatabaseFieldMissing, 0, tableName + u"." + fieldName);
}

RDDatabaseFieldDefinition* RDFieldManager::findDatabaseField(const CString& tableName, const CString& fieldName) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::DatabaseKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* entry = static_cast<RDDatabaseFieldDefinition*>(list.getAt(i));
        if (entry->getTableName().CompareNoCase(tableName) == 0 && entry->getFieldName().CompareNoCase(fieldName) == 0)
            return entry;
    }
    return nullptr;
}

int32_t RDFieldManager::getNFormulaFields(bool reportFormulasOnly) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::FormulaKind);
    if (!reportFormulasOnly)
        return list.getSize();
    int32_t count = 0;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        if (static_cast<RDFormulaFieldDefinition*>(list.getAt(i))->getUseKind() == RDFormulaFieldDefinition::ReportFormula)
            ++count;
    }
    return count;
}

RDFormulaFieldDefinition* RDFieldManager::getFormulaField(int32_t index, bool reportFormulasOnly) const
{
    const CSObjectArray& list = kindList(RDFieldDefinition::FormulaKind);
    if (!reportFormulasOnly)
        return static_cast<RDFormulaFieldDefinition*>(getField(RDFieldDefinition::FormulaKind, index));
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* formula = static_cast<RDFormulaFieldDefinition*>(list.getAt(i));
        if (formula->getUseKind() != RDFormulaFieldDefinition::ReportFormula)
            continue;
        // Counts down over report formulas only: index 1 passes the first and returns the second.
        // A negative index never meets 0 and ends in null.
        if (index-- == 0)
            return formula;
    }
    return nullptr;
}

bool RDFieldManager::isCompilationSuspended() const
{
    return m_definition && m_definition->isChangingStructure();
}

uint32_t RDFieldManager::findOrCreateDatabaseField(const CString& tableAlias, const CString& fieldName,
    int32_t valueType, RDFieldDefinition*& field)
{
    field = nullptr;
    const CSObjectArray& list = kindList(RDFieldDefinition::DatabaseKind);
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* entry = static_cast<RDDatabaseFieldDefinition*>(list.getAt(i));
        // Compares the exact spelling, while findDatabaseField ignores case. When a field is
        // found, `valueType` is not looked at and the field keeps the type it has.
        if (entry->getTableName() == tableAlias && entry->getFieldName() == fieldName) {
            field = entry;
            return 0;
        }
    }
    auto* made = new (std::nothrow) RDDatabaseFieldDefinition(this, tableAlias, fieldName, valueType);
    if (!made || !addField(made)) {
        delete made;
        return ReportError(ReportStatus::DatabaseFieldFailed, ReportError(Status::MemoryFull));
    }
    field = made;
    return 0;
}

// The field is deleted only after removeField has taken it out, so the list never holds a deleted
// entry. One that this manager does not list is left alone and gives false. After true the
// caller's pointer is no longer valid.
bool RDFieldManager::removeRunningTotalField(RDFieldDefinition* field)
{
    if (!field || !field->isRunningTotalField() || !removeField(field))
        return false;
    delete field;
    return true;
}

// Appends to `found`, so what it already holds stays, and a field referred to twice is entered
// once. A reference with NoIndex names nothing and is skipped. Any other reference must resolve,
// so a null manager fails at the first one. On failure the fields added so far remain in `found`.
uint32_t RDFieldManager::collectReferencedFields(const RDFieldManager* manager,
    const RDFieldDefinitionReferenceList& references, CSObjectArray& found)
{
    for (int32_t i = 0; i < references.getSize(); ++i) {
        const RDFieldDefinitionReference* reference = references.reference(i);
        if (reference->getIndex() == NoIndex)
            continue;
        RDFieldDefinition* field =
            manager ? manager->getFieldDefinition(reference->getKind(), reference->getIndex()) : nullptr;
        if (!field)
            return ReportError(Status::BadVersion);
        if (found.find(field) < 0 && !found.add(field))
            return ReportError(Status::MemoryFull);
    }
    return 0;
}
