// How the field manager is written to and read from the report file:
// record 111 with the counts of record 110 and the OLAP counts, every
// definition in its own records, and record 112.
#include "fields/manager/RDFieldManager.h"

#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "report/document/ReportStatus.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

namespace {

// The order in which a new report lists its special variables.
constexpr uint32_t SpecialKindOrder[RDFieldManager::SpecialKindCount] = {
    0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 6, 8, 9, 17, 7, 18, 19, 20};

// The counts of record 110, in their stored order.
constexpr int32_t CountedKinds[] = {RDFieldDefinition::DatabaseKind, RDFieldDefinition::FormulaKind,
    RDFieldDefinition::SpecialVarKind, RDFieldDefinition::SummaryKind, RDFieldDefinition::GroupNameKind,
    RDFieldDefinition::ParameterKind, RDFieldDefinition::RunningTotalKind, RDFieldDefinition::SQLExpressionKind,
    RDFieldDefinition::CustomFunctionKind};

// Kinds whose definitions have no records yet.
constexpr int32_t KindsWithoutRecords[] = {RDFieldDefinition::OlapDimensionKind, RDFieldDefinition::OlapGenerationKind,
    RDFieldDefinition::OlapGridSummaryKind};

// The cast is unchecked: pass only fields from the special variable list.
uint32_t specialKindOf(const RDFieldDefinition* field)
{
    return static_cast<const RDSpecialVarFieldDefinition*>(field)->getSpecialKind();
}

} // namespace

// Asking for each kind in turn sets the order of the list, on which positions, and so
// isNewerSpecialVarField, depend.
uint32_t RDFieldManager::initSpecialVarFields()
{
    for (uint32_t kind : SpecialKindOrder) {
        RDSpecialVarFieldDefinition* field = nullptr;
        if (uint32_t status = getSpecialField(kind, field))
            return status;
    }
    return 0;
}

bool RDFieldManager::holdsFieldsWithoutRecords() const
{
    // The OLAP kinds are written through the cube list when there is one.
    if (m_olapCubes)
        return false;
    for (int32_t kind : KindsWithoutRecords) {
        if (getNFields(kind) > 0)
            return true;
    }
    return false;
}

// Chooses the fields that go to the file. The counts record and the definitions written after it
// both use this choice; if they differed, a reader would take the wrong number of records for a
// kind. The pointers are borrowed from the manager.
void RDFieldManager::storedFields(int32_t kind, CSObjectArray& fields) const
{
    bool allSpecial = false;
    if (kind == RDFieldDefinition::SpecialVarKind) {
        // A newer special variable in use is written with all the others;
        // readers that do not know it skip its record.
        for (int32_t i = 0; i < getNFields(kind); ++i) {
            const RDFieldDefinition* field = getField(kind, i);
            // One newer variable in use is enough to have all of them written: if only kind 20 is
            // used, kinds 18 and 19 go out as well.
            if (specialKindOf(field) >= FirstNewerSpecialKind && field->getUseCount() > 0)
                allSpecial = true;
        }
    }
    for (int32_t i = 0; i < getNFields(kind); ++i) {
        RDFieldDefinition* field = getField(kind, i);
        // The stored fields are those that take a number, so that the numbers
        // of references count what a reader finds in the file: unused
        // database fields are left out, and the report definition's own
        // formulas are its items, written and recreated by the definition.
        bool stored = takesNumber(field);
        // Replaces the answer of takesNumber instead of adding to it: for special variables only
        // the kind and the flag above decide.
        if (kind == RDFieldDefinition::SpecialVarKind)
            stored = allSpecial || specialKindOf(field) < FirstNewerSpecialKind;
        if (stored)
            (void)fields.add(field);
    }
}

// Writes the sort setting and then one count for each entry of CountedKinds. The counts carry no
// kind, so their order alone tells a reader what they mean.
uint32_t RDFieldManager::storeCountsRecord(CSRecordArchive& archive) const
{
    uint32_t status = archive.beginRecord(CountsRecordTag, RecordFormat::Version, 2);
    if (!status)
        status = archive.writeShort(m_sortPromptingVarFields);
    for (int32_t kind : CountedKinds) {
        if (status)
            break;
        CSObjectArray fields;
        storedFields(kind, fields);
        int32_t count = fields.getSize();
        // Newer special variables are never counted, even when storedFields includes them. A
        // reader thus takes just the older ones by count, and the records beyond them are passed
        // over when the next record is searched for.
        if (kind == RDFieldDefinition::SpecialVarKind) {
            count = 0;
            for (int32_t i = 0; i < fields.getSize(); ++i) {
                if (specialKindOf(static_cast<RDFieldDefinition*>(fields.getAt(i))) < FirstNewerSpecialKind)
                    ++count;
            }
        }
        fields.setSize(0);
        status = archive.writeWord(static_cast<uint16_t>(count));
    }
    if (!status)
        status = archive.endRecord();
    return status;
}

// The counts record is nested inside the manager's record, ahead of the OLAP counts; the
// definitions follow after that record has ended. Once a step fails, the status keeps the later
// ones from writing.
uint32_t RDFieldManager::store(CSRecordArchive& archive)
{
    if (holdsFieldsWithoutRecords() && !m_olapCubes)
        return ReportError(Status::NotSupported);
    uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4);
    if (!status)
        status = storeCountsRecord(archive);
    // The same order in which loadRecords reads these two counts and storeOlapFields writes the
    // fields.
    for (int32_t kind : {RDFieldDefinition::OlapDimensionKind, RDFieldDefinition::OlapGenerationKind}) {
        if (!status)
            status = archive.writeWord(static_cast<uint16_t>(getNFields(kind)));
    }
    if (!status)
        status = archive.writeShort(getNFields(RDFieldDefinition::OlapGridSummaryKind) > 0 ? 1 : 0);
    if (!status)
        status = archive.endRecord();
    // Must follow the order of the counts, since a reader learns only from them where one kind
    // stops and the next begins.
    for (int32_t kind : CountedKinds) {
        CSObjectArray fields;
        storedFields(kind, fields);
        for (int32_t i = 0; !status && i < fields.getSize(); ++i)
            status = static_cast<RDFieldDefinition*>(fields.getAt(i))->store(archive);
        // The list only borrowed the fields.
        fields.setSize(0);
    }
    if (!status)
        status = storeOlapFields(archive);
    // An empty record that marks the end; loadRecords searches for it and fails without it.
    if (!status)
        status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0);
    if (!status)
        status = archive.endRecord();
    return status;
}

// Reads the listed variables and then fills in the kinds the file did not list, so that the
// manager ends up with every kind whatever the writer knew.
uint32_t RDFieldManager::loadSpecialVarFields(CSRecordArchive& archive, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        RDSpecialVarFieldDefinition* read = nullptr;
        if (uint32_t status = RDSpecialVarFieldDefinition::createSpecialVarFromArchive(archive, this, read))
            return status;
        // The record only names the kind: the field is made afresh from it.
        uint32_t kind = read->getSpecialKind();
        delete read;
        auto* made = new (std::nothrow) RDSpecialVarFieldDefinition(this, kind);
        // One branch serves both failures: deleting null does nothing, and a field the list
        // refused is still owned here.
        if (!made || !addField(made)) {
            delete made;
            return ReportError(ReportStatus::SpecialVarFieldFailed, ReportError(Status::MemoryFull));
        }
    }
    // Kinds already read are found again, and missing ones are made behind them. A file that lists
    // kinds 0 to 17 gets 18, 19 and 20 at the end.
    for (uint32_t kind : SpecialKindOrder) {
        RDSpecialVarFieldDefinition* field = nullptr;
        if (getSpecialField(kind, field))
            return ReportError(ReportStatus::SpecialVarFieldFailed, ReportError(Status::MemoryFull));
    }
    return 0;
}

// Reads one definition of the given kind and hands it to the caller, who must add it to a list or
// delete it. References to other fields are only collected, because their targets may belong to a
// kind that is read later.
uint32_t RDFieldManager::readStoredField(int32_t kind, CSRecordArchive& archive,
    RDFieldDefinitionReferenceList& references, RDFieldDefinition*& field)
{
    uint32_t status = 0;
    switch (kind) {
    case RDFieldDefinition::DatabaseKind: {
        RDDatabaseFieldDefinition* column = nullptr;
        // Starts from 0 for each column, and its final value is dropped.
        uint32_t counter = 0;
        status = RDDatabaseFieldDefinition::createDatabaseFieldFromArchive(archive, this, counter, column);
        field = column;
        break;
    }
    case RDFieldDefinition::FormulaKind: {
        RDFormulaFieldDefinition* formula = nullptr;
        status = RDFormulaFieldDefinition::createFormulaFromArchiveDeferred(archive, this, formula, references);
        field = formula;
        break;
    }
    case RDFieldDefinition::SummaryKind: {
        RDSummaryFieldDefinition* summary = nullptr;
        status = RDSummaryFieldDefinition::createSummaryFromArchive(archive, this, summary, references, false);
        field = summary;
        break;
    }
    case RDFieldDefinition::GroupNameKind: {
        RDGroupNameFieldDefinition* name = nullptr;
        status = RDGroupNameFieldDefinition::createGroupNameFromArchive(archive, this, name);
        field = name;
        break;
    }
    case RDFieldDefinition::ParameterKind: {
        RDPromptingVarFieldDefinition* parameter = nullptr;
        status = RDPromptingVarFieldDefinition::createParameterFromArchive(archive, this, parameter, references);
        field = parameter;
        break;
    }
    case RDFieldDefinition::RunningTotalKind: {
        RDRunningTotalFieldDefinition* total = nullptr;
        status = RDRunningTotalFieldDefinition::createRunningTotalFromArchive(archive, this, total, references);
        field = total;
        break;
    }
    case RDFieldDefinition::SQLExpressionKind: {
        RDSQLExpressionFieldDefinition* expression = nullptr;
        status = RDSQLExpressionFieldDefinition::createSQLExpressionFromArchive(archive, this, expression, references);
        field = expression;
        break;
    }
    case RDFieldDefinition::CustomFunctionKind: {
        RDCustomFunctionFieldDefinition* function = nullptr;
        status = RDCustomFunctionFieldDefinition::CreateCustomFunctionFromRecord(archive, this, function, references);
        field = function;
        break;
    }
    // Special variables land here as well; loadRecords never sends them, as it reads them through
    // loadSpecialVarFields.
    default:
        status = ReportError(Status::NotSupported);
        break;
    }
    return status;
}

// Works in stages: the counts, the definitions kind by kind, the OLAP fields, the end record, and
// last the references. After a failure the manager may be partly filled; createAndLoad then
// discards it.
uint32_t RDFieldManager::loadRecords(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    version = CountsRecordVersion;
    if (uint32_t status = archive.findRecord(CountsRecordTag, version, RecordFormat::StopTag, length))
        return status;
    // Zeroed, so that a custom function count missing from the file reads as no custom functions.
    uint16_t counts[std::size(CountedKinds)] = {};
    uint32_t status = archive.readShort(m_sortPromptingVarFields);
    // Reads the first eight of the nine counts; the last one depends on what is left in the
    // record.
    for (size_t i = 0; !status && i + 1 < std::size(CountedKinds); ++i)
        status = archive.readWord(counts[i]);
    // Older writers end the record before the custom function count.
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readWord(counts[std::size(CountedKinds) - 1]);
    if (!status)
        status = archive.endRecordRead();
    // With the nested counts record closed, reading goes on in the manager's own record, where the
    // OLAP counts follow.
    uint16_t dimensions = 0;
    uint16_t generations = 0;
    int16_t gridSummary = 0;
    if (!status)
        status = archive.readWord(dimensions);
    if (!status)
        status = archive.readWord(generations);
    if (!status)
        status = archive.readShort(gridSummary);
    if (!status)
        status = archive.endRecordRead();
    if (status)
        return status;

    // OLAP fields cannot be read without the cube list they point into.
    if ((dimensions != 0 || generations != 0 || gridSummary != 0) && !m_olapCubes)
        return ReportError(Status::NotSupported);

    // One list for all kinds, resolved only after the last definition: a formula, for instance,
    // may refer to a summary, and summaries are read after formulas.
    RDFieldDefinitionReferenceList references;
    for (size_t i = 0; i < std::size(CountedKinds); ++i) {
        int32_t kind = CountedKinds[i];
        if (kind == RDFieldDefinition::SpecialVarKind) {
            if (uint32_t failed = loadSpecialVarFields(archive, counts[i]))
                return failed;
            // These were already added to the manager's list by the call above, so the common path
            // below must not run for them.
            continue;
        }
        for (uint16_t n = 0; n < counts[i]; ++n) {
            RDFieldDefinition* field = nullptr;
            if (uint32_t failed = readStoredField(kind, archive, references, field))
                return failed;
            if (!addField(field)) {
                delete field;
                return ReportError(Status::MemoryFull);
            }
            // Unused database fields take no number, and a column just read may have no user yet.
            // The hold keeps its number valid for references read later. The list already owns the
            // field here, so a failure must not delete it.
            if (kind == RDFieldDefinition::DatabaseKind && !holdWhileLoading(field))
                return ReportError(Status::MemoryFull);
        }
    }
    if (uint32_t failed = loadOlapFields(archive, dimensions, generations, gridSummary != 0))
        return failed;
    version = RecordFormat::Version;
    if (uint32_t failed = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length))
        return failed;
    if (uint32_t failed = archive.endRecordRead())
        return failed;
    // Set apart before resolving, because the definition has not read its own formulas yet and
    // references to them would find nothing.
    if (!keepForDefinitionFormulas(references))
        return ReportError(Status::MemoryFull);
    return resolveFieldDefinitionReferences(references);
}

// Moves references from the given list to the manager's own, in two passes: first the owners that
// must wait are found, then all their references are moved. If one owner refers to formula 2 and
// to DefinitionFormulaBase + RecordSelection, both references wait, while an owner that refers
// only to formula 2 is left for resolving at once.
bool RDFieldManager::keepForDefinitionFormulas(RDFieldDefinitionReferenceList& references)
{
    // An owner's references are resolved together, so an owner with one
    // such reference waits with all of its references.
    CSObjectArray waiting;
    for (int32_t i = 0; i < references.getSize(); ++i) {
        const RDFieldDefinitionReference* reference = references.reference(i);
        // NoIndex is excluded first, so that a reference to nothing is not mistaken for one to a
        // definition formula.
        const bool definitionFormula = reference->getKind() == RDFieldDefinition::FormulaKind
            && reference->getIndex() != NoIndex && (reference->getIndex() & DefinitionFormulaBase) != 0;
        if (definitionFormula && waiting.find(reference->getOwner()) < 0 && !waiting.add(reference->getOwner()))
            return false;
    }
    // The index moves on only when an entry stays. After a removal the next entry has slid into
    // the same place and would be skipped otherwise.
    for (int32_t i = 0; i < references.getSize();) {
        if (waiting.find(references.reference(i)->getOwner()) < 0) {
            ++i;
            continue;
        }
        // Added to the waiting list before it leaves the other, so a failed add does not lose the
        // reference.
        if (!m_definitionFormulaReferences.add(references.getAt(i)))
            return false;
        references.removeAt(i);
    }
    // The list only borrowed the owners.
    waiting.setSize(0);
    return true;
}

// On success the caller owns the manager, but loading is not complete: finishLoading must follow
// once the definition has read its formulas and area pairs. On failure the half-read manager is
// deleted and the result stays null.
uint32_t RDFieldManager::createAndLoad(CSRecordArchive& archive, RDReportDefinition* definition,
    RDFieldManager*& manager, const RDOlapCubeInfoIndex* cubes)
{
    manager = nullptr;
    std::unique_ptr<RDFieldManager> made(new (std::nothrow) RDFieldManager(definition));
    if (!made)
        return ReportError(Status::MemoryFull);
    // Has to come before loadRecords, which refuses a file with OLAP fields when no cube list is
    // set. A null list is fine for a report without them.
    if (cubes)
        made->setOlapCubeIndex(cubes);
    if (uint32_t status = made->loadRecords(archive))
        return status;
    manager = made.release();
    return 0;
}

// The field is noted before the hold is taken, so that no hold exists without an entry by which
// releaseLoadingHolds can give it back.
bool RDFieldManager::holdWhileLoading(RDFieldDefinition* field)
{
    if (!m_heldWhileLoading.add(field))
        return false;
    field->addHold();
    return true;
}

void RDFieldManager::releaseLoadingHolds()
{
    for (int32_t i = 0; i < m_heldWhileLoading.getSize(); ++i)
        static_cast<RDFieldDefinition*>(m_heldWhileLoading.getAt(i))->releaseHold();
    // Emptied without deleting, since the fields belong to the database list. It also makes a
    // second call harmless: no hold is released twice.
    m_heldWhileLoading.setSize(0);
}

// The second half of loading, for what depends on parts of the report read after the manager. The
// order counts: holds are released, then the waiting references are resolved, then summaries find
// their groups, and running totals come last. The first failure ends it and leaves the later steps
// undone.
uint32_t RDFieldManager::finishLoading()
{
    // Every reference by number has been read: the database fields that
    // nothing took up keep no number any more.
    releaseLoadingHolds();
    // The definition has read its own formulas now.
    if (uint32_t status = resolveFieldDefinitionReferences(m_definitionFormulaReferences))
        return status;
    // The reference objects are used up once resolved and are deleted here. If resolving fails,
    // they stay in the list.
    m_definitionFormulaReferences.deleteAll();
    // Summaries find their groups again once the area pairs exist.
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::SummaryKind); ++i) {
        auto* summary = static_cast<RDSummaryFieldDefinition*>(getField(RDFieldDefinition::SummaryKind, i));
        if (uint32_t status = summary->resolveLocation())
            return status;
    }
    // Running totals attach their conditions, whose groups exist now.
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::RunningTotalKind); ++i)
        static_cast<RDRunningTotalFieldDefinition*>(getField(RDFieldDefinition::RunningTotalKind, i))->activateConditions();
    return 0;
}
