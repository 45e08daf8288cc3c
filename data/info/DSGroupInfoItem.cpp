/*
 * Keeps a detached copy of one group's options together with the compiled programs of its two
 * formulas, and later answers whether live options still describe the same grouping. An item is
 * filled either by create from live options or by load and loadLegacy from an archive; the
 * programs are taken from the copied options, not from the live ones. The compare methods then set
 * the copy and its programs against live options, and two of them share compareFormula. store
 * writes its records in the order load reads them, so the two have to change together.
 */
#include "data/info/DSGroupInfoItem.h"

#include "data/info/InfoItemStatus.h"
#include "data/items/DSFieldDependencies.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDValueRange.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDAreaPair.h"

#include <new>

IMPLEMENT_DYNAMIC(DSGroupInfoItem, CSObject)

namespace {

// Null for a null field as well as for a field of another class, since dynamic_cast passes null
// through; the helpers below rely on this instead of testing the field first.
const RDFormulaFieldDefinitionBase* groupFormulaOf(const RDFieldDefinitionInterface* field)
{
    return dynamic_cast<const RDFormulaFieldDefinitionBase*>(field);
}

// A copy of the formula's program; none without one. Throws std::bad_alloc.
std::unique_ptr<DSGroupInfoItem::Snapshot> programCopyOf(const RDFieldDefinitionInterface* field)
{
    const RDFormulaFieldDefinitionBase* formula = groupFormulaOf(field);
    const DSGroupInfoItem::Snapshot* code = formula ? formula->getCode() : nullptr;
    return code ? std::make_unique<DSGroupInfoItem::Snapshot>(*code) : nullptr;
}

// With no program on either side the two count as the same, with a program on one side only they
// differ. Two programs are compared byte for byte, length included.
bool sameProgram(const RDFieldDefinitionInterface* field, const DSGroupInfoItem::Snapshot* snapshot)
{
    const RDFormulaFieldDefinitionBase* formula = groupFormulaOf(field);
    const DSGroupInfoItem::Snapshot* code = formula ? formula->getCode() : nullptr;
    if (!code || !snapshot)
        return !code && !snapshot;
    return *code == *snapshot;
}

// Both lists absent, or the same number of ranges with the same names.
bool sameNamedGroups(const RDValueRangeList* kept, const RDValueRangeList* live)
{
    if (!kept || !live)
        return !kept && !live;
    if (kept->getCount() != live->getCount())
        return false;
    // Ranges are paired by position, so order matters: kept names A, B against live names B, A
    // answer false at the first pair. The equal counts tested above keep both accesses in range.
    for (int32_t i = 0; i < kept->getCount(); ++i) {
        if (kept->ranges.range(i)->name != live->ranges.range(i)->name)
            return false;
    }
    return true;
}

} // namespace

DSGroupInfoItem::DSGroupInfoItem(const RDGroupOptions& options) : m_options(options)
{
    // The programs come from the member copy, which the initializer list has already filled.
    m_firstSnapshot = programCopyOf(firstFormulaOf(m_options));
    m_secondSnapshot = programCopyOf(secondFormulaOf(m_options));
}

DSGroupInfoItem* DSGroupInfoItem::create(const RDGroupOptions& options)
{
    // Covers the item's own allocation and the program copies made in its constructor; the
    // language frees a half-built item before the handler runs.
    try {
        return new DSGroupInfoItem(options);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

RDAreaPair* DSGroupInfoItem::getAreaPair() const
{
    // Options read by load have no owner, so the pair remembered beside them has to answer first.
    if (m_loadedAreaPair)
        return m_loadedAreaPair;
    return m_options.getOwner();
}

RDFieldDefinitionInterface* DSGroupInfoItem::firstFormulaOf(const RDGroupOptions& options)
{
    return options.getOrderFormulaField();
}

RDFieldDefinitionInterface* DSGroupInfoItem::secondFormulaOf(const RDGroupOptions& options)
{
    return options.getCustomNameFormula();
}

uint32_t DSGroupInfoItem::takeSnapshots()
{
    // Both are dropped before copying and again on failure, so the two programs never come from
    // different moments.
    m_firstSnapshot.reset();
    m_secondSnapshot.reset();
    try {
        m_firstSnapshot = programCopyOf(firstFormulaOf(m_options));
        m_secondSnapshot = programCopyOf(secondFormulaOf(m_options));
    } catch (const std::bad_alloc&) {
        m_firstSnapshot.reset();
        m_secondSnapshot.reset();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

int32_t DSGroupInfoItem::compareFormula(const RDFieldDefinitionInterface* live, const Snapshot* snapshot,
    const RDFieldDefinitionInterface* fallback, const CSObArray& changedFields, bool& ended)
{
    ended = false;
    // With a live formula, its program and the fields it depends on decide, and the fallback is
    // not looked at. An empty text with a kept program is not the early end: it goes on to the
    // program comparison.
    if (live) {
        if (live->getFormulaText().IsEmpty() && !snapshot) {
            ended = true;
            return 0;
        }
        if (!sameProgram(live, snapshot))
            return 1;
        return FieldDependsOnChangedField(live, changedFields) ? 1 : 0;
    }
    // The live options lost the formula whose program was kept, which is a change by itself.
    if (snapshot)
        return 1;
    if (fallback && fallback->isFormulaField())
        return FieldDependsOnChangedField(fallback, changedFields) ? 1 : 0;
    return 0;
}

int32_t DSGroupInfoItem::compareSettings(const RDGroupOptions& options, const CSObArray& changedFields) const
{
    if (m_options.getConditionField() != options.getConditionField()
        || m_options.getSortDirection() != options.getSortDirection()
        || m_options.getCondition() != options.getCondition()
        || m_options.getParentField() != options.getParentField()
        || m_options.getInstanceField() != options.getInstanceField()
        || m_options.getHierarchicalSorting() != options.getHierarchicalSorting())
        return 1;
    if (m_options.getSpecifiedOthersName() != options.getSpecifiedOthersName())
        return 1;
    bool ended = false;
    if (compareFormula(firstFormulaOf(options), m_firstSnapshot.get(), options.getConditionField(), changedFields,
            ended))
        return 1;
    // An empty order formula without a kept program settles the answer as unchanged, so the named
    // groups are not compared.
    if (ended)
        return 0;
    return sameNamedGroups(m_options.getValueRangeList(), options.getValueRangeList()) ? 0 : 1;
}

int32_t DSGroupInfoItem::compareGroupSort(const RDGroupOptions& options) const
{
    if (m_options.getTopNWord() != options.getTopNWord() || m_options.getTopN() != options.getTopN()
        || m_options.getDiscardOthers() != options.getDiscardOthers()
        || m_options.getTopNPercent() != options.getTopNPercent())
        return 1;
    if (m_options.getTopNOthersName() != options.getTopNOthersName())
        return 1;
    // Sort keys are compared last, after the plain values that can settle the answer sooner.
    return m_options.sortKeysEqual(options.getSortKeys()) ? 0 : 1;
}

int32_t DSGroupInfoItem::compareSecondFormula(const RDGroupOptions& options, const CSObArray& changedFields) const
{
    bool ended = false;
    // No fallback is passed, so options without a naming formula and without a kept program are
    // unchanged, whatever happened to the condition field. The early end needs no handling, since
    // nothing is compared afterwards.
    return compareFormula(secondFormulaOf(options), m_secondSnapshot.get(), nullptr, changedFields, ended);
}

uint32_t DSGroupInfoItem::store(CSRecordArchive& archive)
{
    const RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    RDAreaPair* pair = getAreaPair();
    // A missing definition, a missing pair and a pair the report does not list all give a negative
    // index; the record then holds just a 0 and no index, and load ends up without a pair.
    const int32_t index = definition && pair ? definition->getAreaPairIndex(pair) : -1;
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1);
    if (status == Status::Ok)
        status = archive.writeShort(index >= 0 ? 1 : 0);
    if (status == Status::Ok && index >= 0)
        status = archive.writeWord(static_cast<uint16_t>(index));
    if (status == Status::Ok)
        status = archive.endRecord();
    if (status == Status::Ok)
        status = m_options.store(archive);
    if (status == Status::Ok)
        status = archive.beginRecord(EndTag, RecordVersion, 0);
    if (status == Status::Ok)
        status = archive.endRecord();
    return status;
}

uint32_t DSGroupInfoItem::load(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, StopTag, length))
        return status;
    RDReportDefinition* definition = RecordFormat::reportDefinition(archive);
    int16_t hasPair = 0;
    uint32_t status = archive.readShort(hasPair);
    RDAreaPair* pair = nullptr;
    if (status == Status::Ok && hasPair != 0) {
        uint16_t index = 0;
        status = archive.readWord(index);
        if (status == Status::Ok) {
            // With 3 area pairs the indices 0 to 2 pass and 3 is refused.
            if (!definition || index >= definition->getAreaPairCount())
                return ReportError(Status::InvalidTlvRecord);
            pair = definition->getAreaPair(index);
        }
    }
    if (status == Status::Ok)
        status = archive.endRecordRead();
    if (status != Status::Ok)
        return status;
    // The copy stays detached: it is read without an owner, so that it
    // derives nothing of its own, and remembers the pair beside it.
    m_options.setReportDefinition(definition);
    if ((status = m_options.read(archive, nullptr)) != Status::Ok)
        return status;
    m_loadedAreaPair = pair;
    // Set again so that the second search starts from this class's version, whatever the first one
    // left in the variable.
    version = RecordVersion;
    if ((status = archive.findRecord(EndTag, version, StopTag, length)) != Status::Ok)
        return status;
    if ((status = archive.endRecordRead()) != Status::Ok)
        return status;
    return takeSnapshots();
}

uint32_t DSGroupInfoItem::loadLegacy(CSArchive& archive, bool takeSnapshotsAfter)
{
    uint16_t version = 0;
    uint32_t status = archive.readWordSafe(version);
    if (status == Status::Ok && version != LegacyVersion)
        status = ReportError(Status::BadVersion);
    if (status == Status::Ok)
        status = m_options.serialize(archive);
    if (status == Status::Ok && takeSnapshotsAfter)
        status = takeSnapshots();
    // A version error goes back unwrapped, whether from the check above or from the options, so
    // the caller can tell it from other failures.
    if (status == Status::BadVersion)
        return status;
    return status == Status::Ok ? status : ReportError(InfoItemStatus::GroupInfoLegacyFailed, status);
}
