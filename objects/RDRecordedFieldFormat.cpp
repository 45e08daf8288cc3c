/*
 * Carries a sub-format's records through reading, copying and writing without interpreting them:
 * the instance record as raw bytes, the outer record's formulas as held uses. The formula list
 * changes through holdFormulas and releaseFormulas, which keep the use counts in step with the
 * pointers, apart from update, which clears pointers to destroyed formulas. The set mask is all or
 * nothing here, so comparing, intersecting and merging treat the format as one single option. A
 * format with a non-empty formula cannot be evaluated, and computeEffective answers that with an
 * error instead of a result.
 */
#include "objects/RDRecordedFieldFormat.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "fields/ConditionFormulas.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "objects/FormatRecords.h"
#include "objects/RDConditionFormula.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

// Without dynamic creation, because the one constructor that makes a fresh object needs a kind.
IMPLEMENT_DYNAMIC(RDRecordedFieldFormat, RDFormatOptionsBase)

namespace {

// The rest of the current record, byte by byte: the archive's string form
// does not change what they are.
uint32_t readRest(CSRecordArchive& archive, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // The loop ends at the record's end, not the archive's, so the caller must have the wanted
    // record open and nothing of it read yet.
    while (archive.bytesLeftInRecord() > 0) {
        uint8_t byte = 0;
        if (uint32_t status = archive.readByte(byte))
            return status;
        bytes.push_back(byte);
    }
    return 0;
}

uint32_t writeAll(CSRecordArchive& archive, const std::vector<uint8_t>& bytes)
{
    for (uint8_t byte : bytes) {
        if (uint32_t status = archive.writeByte(byte))
            return status;
    }
    return 0;
}

} // namespace

RDRecordedFieldFormat::RDRecordedFieldFormat(const RecordedFormatKind& kind) : m_kind(kind)
{
    // Only a reference to the kind is kept, so the descriptor must outlive the format and its
    // copies.
    m_setMask = kind.setMask;
    setDeleteWhenUnused(false);
}

RDRecordedFieldFormat::RDRecordedFieldFormat(const RDRecordedFieldFormat& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other), m_kind(other.m_kind), m_instanceBytes(other.m_instanceBytes)
{
    setDeleteWhenUnused(false);
    // The copy shares the source's formulas and takes its own use of each; mergeFrom duplicates
    // them instead.
    holdFormulas(other.m_formulas);
}

RDRecordedFieldFormat& RDRecordedFieldFormat::operator=(const RDRecordedFieldFormat& other)
{
    if (this == &other)
        return *this;
    // The kind stays what it was, since a reference member cannot be reassigned; source and target
    // should be of the same kind.
    RDFormatOptionsBase::operator=(other);
    m_instanceBytes = other.m_instanceBytes;
    holdFormulas(other.m_formulas);
    return *this;
}

RDRecordedFieldFormat::~RDRecordedFieldFormat()
{
    releaseFormulas();
}

void RDRecordedFieldFormat::holdFormulas(const std::vector<RDFieldDefinition*>& formulas)
{
    // The new uses come first: the old and the new may share formulas.
    std::vector<RDFieldDefinition*> held(formulas.size(), nullptr);
    for (size_t i = 0; i < formulas.size(); ++i)
        AssignFieldDefinitionRef(held[i], formulas[i], this, 0);
    releaseFormulas();
    // The pointers are copied plainly because the uses were already taken through the held list;
    // they now belong to m_formulas.
    m_formulas = held;
}

void RDRecordedFieldFormat::releaseFormulas()
{
    // Each use is given up in the name of this format, the same user that took it in holdFormulas;
    // null entries may be among them.
    for (RDFieldDefinition*& formula : m_formulas)
        AssignFieldDefinitionRef(formula, static_cast<RDFieldDefinition*>(nullptr), this, 0);
    m_formulas.clear();
}

bool RDRecordedFieldFormat::isOptionDifferent(uint32_t, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDRecordedFieldFormat*>(&other);
    // Kinds are compared by address, so two formats are alike only if both refer to the very same
    // descriptor, even where two descriptors hold equal numbers.
    if (!that || &that->m_kind != &m_kind || that->m_instanceBytes != m_instanceBytes
        || that->m_formulas.size() != m_formulas.size())
        return true;
    for (size_t i = 0; i < m_formulas.size(); ++i) {
        // Formulas are compared by position: the same two formulas in swapped order count as
        // different.
        if (!IsSameConditionFormula(m_formulas[i], that->m_formulas[i]))
            return true;
    }
    return false;
}

void RDRecordedFieldFormat::intersectWith(const RDRecordedFieldFormat& other)
{
    // The mask survives only when both formats are set and their records match. If this one is
    // already 0 there is nothing left to drop.
    if (m_setMask != 0 && (other.getSetMask() == 0 || isOptionDifferent(m_kind.setMask, other)))
        m_setMask = 0;
}

bool RDRecordedFieldFormat::wouldChange(const RDRecordedFieldFormat& other) const
{
    // An unset source changes nothing, just as mergeFrom returns early for it; a set source
    // changes an unset target even if the records match.
    return other.getSetMask() != 0 && (m_setMask == 0 || isOptionDifferent(m_kind.setMask, other));
}

void RDRecordedFieldFormat::mergeFrom(const RDRecordedFieldFormat& other)
{
    // Bytes of another kind would be written under the wrong tags, so a source with a different
    // descriptor is ignored.
    if (other.getSetMask() == 0 || &other.m_kind != &m_kind)
        return;
    m_instanceBytes = other.m_instanceBytes;
    std::vector<RDFieldDefinition*> duplicates;
    // Each formula is duplicated so that a later edit to one format's formula leaves the other
    // format alone.
    for (RDFieldDefinition* formula : other.m_formulas)
        duplicates.push_back(DuplicateConditionFormula(dynamic_cast<RDFormulaFieldDefinition*>(formula)));
    holdFormulas(duplicates);
    m_setMask = m_kind.setMask;
}

uint32_t RDRecordedFieldFormat::setConditionFormulaCurrentField(RDFieldDefinition* field)
{
    // A failure does not stop the loop: the remaining formulas are still attached, and the last
    // error seen is returned.
    uint32_t last = 0;
    for (RDFieldDefinition* formula : m_formulas) {
        if (uint32_t status
            = AttachConditionFormulaToField(dynamic_cast<RDFormulaFieldDefinition*>(formula), field))
            last = status;
    }
    return last;
}

uint32_t RDRecordedFieldFormat::bindConditionFormulasToOwner(RDReportObject* owner)
{
    uint32_t last = 0;
    // As with the current field, every formula gets its turn and the last failure is reported.
    for (RDFieldDefinition* formula : m_formulas) {
        if (uint32_t status = AttachConditionFormula(dynamic_cast<RDFormulaFieldDefinition*>(formula), owner))
            last = status;
    }
    return last;
}

void RDRecordedFieldFormat::visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas)
{
    for (RDFieldDefinition* formula : m_formulas)
        VisitFieldDefinition(formula, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

uint32_t RDRecordedFieldFormat::computeEffective(FormulaDataSource* context, RDRecordedFieldFormat*& out)
{
    // The result is this very object, not a copy, so the caller must not treat it as a new one.
    out = this;
    if (!context)
        return 0;
    for (RDFieldDefinition* formula : m_formulas) {
        // One formula with a text is enough to refuse; out is then null, so no unevaluated format
        // passes for a result. Without a context the formulas are not looked at.
        if (!IsNullOrEmptyFormula(formula)) {
            out = nullptr;
            return ReportError(Status::NotSupported);
        }
    }
    return 0;
}

uint32_t RDRecordedFieldFormat::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(m_kind.outerTag, RecordFormat::Version, m_kind.outerLengthWidth))
        return status;
    // The instance record is nested in the outer one, so the first endRecord closes the instance
    // record and the formula references land in the outer record after it.
    if (uint32_t status = archive.beginRecord(m_kind.instanceTag, RecordFormat::Version, m_kind.instanceLengthWidth))
        return status;
    if (uint32_t status = writeAll(archive, m_instanceBytes))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    for (RDFieldDefinition* formula : m_formulas) {
        if (uint32_t status = RDFieldManagerInterface::storeReference(formula, archive))
            return status;
    }
    return archive.endRecord();
}

uint32_t RDRecordedFieldFormat::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(m_kind.outerTag, version, RecordFormat::StopTag, length))
        return status;
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(m_kind.instanceTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readRest(archive, m_instanceBytes))
        return status;
    // Closes the inner record only; the bytes left after this are those of the outer record.
    if (uint32_t status = archive.endRecordRead())
        return status;
    std::vector<RDFieldDefinition*> formulas;
    // No count is stored, so references are read until the outer record runs out.
    while (archive.bytesLeftInRecord() > 0) {
        RDFieldDefinitionInterface* field = nullptr;
        if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
            return status;
        // A reference that yields no field definition stays in the list as null, which keeps the
        // later formulas at their recorded positions.
        formulas.push_back(dynamic_cast<RDFieldDefinition*>(field));
    }
    holdFormulas(formulas);
    return archive.endRecordRead();
}

uint32_t RDRecordedFieldFormat::writePageRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(m_kind.pageTag, FormatRecords::PageVersion, 2))
        return status;
    if (uint32_t status = writeAll(archive, m_instanceBytes))
        return status;
    return archive.endRecord();
}

uint32_t RDRecordedFieldFormat::serialize(CSArchive&)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDRecordedFieldFormat::writeOptionValues(CSArchive& archive)
{
    // Unlike the records, this form has no length of its own around it, so both lists are preceded
    // by a count that readOptionValues relies on.
    if (uint32_t status = archive.writeDwordSafe(static_cast<uint32_t>(m_instanceBytes.size())))
        return status;
    for (uint8_t byte : m_instanceBytes) {
        if (uint32_t status = archive.writeByteSafe(byte))
            return status;
    }
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_formulas.size())))
        return status;
    for (RDFieldDefinition* formula : m_formulas) {
        if (uint32_t status = WriteOptionalObject(archive, formula))
            return status;
    }
    return 0;
}

uint32_t RDRecordedFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    uint32_t count = 0;
    if (uint32_t status = archive.readDwordSafe(count))
        return status;
    // A record's content is bounded by its 32-bit length; the bytes come
    // one at a time, so a damaged count only fails the read.
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t byte = 0;
        if (uint32_t status = archive.readByteSafe(byte))
            return status;
        bytes.push_back(byte);
    }
    uint16_t formulaCount = 0;
    if (uint32_t status = archive.readWordSafe(formulaCount))
        return status;
    // Each formula read comes with a use of its own, given up once this
    // format holds it (or the read fails).
    std::vector<RDFieldDefinition*> formulas(formulaCount, nullptr);
    uint32_t status = 0;
    for (RDFieldDefinition*& formula : formulas) {
        if ((status = ReadOptionalObject(archive, formula, fields, nullptr)) != 0)
            break;
    }
    // The format is changed only after everything was read, so a failed read leaves its old bytes
    // and formulas in place.
    if (status == 0) {
        m_instanceBytes = bytes;
        holdFormulas(formulas);
    }
    // Runs after failure as well: entries not reached are still null, and those already read must
    // give up the use they came with.
    for (RDFieldDefinition*& formula : formulas)
        AssignFieldDefinitionRef(formula, static_cast<RDFieldDefinition*>(nullptr), nullptr, 0);
    return status;
}

void RDRecordedFieldFormat::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == RDFormulaFieldDefinition::DestroyedHint) {
        for (RDFieldDefinition*& formula : m_formulas) {
            // The pointer is cleared directly, without giving up a use, because the formula is
            // going away. The entry itself stays, so the other formulas keep their positions.
            if (static_cast<CSObject*>(formula) == sender)
                formula = nullptr;
        }
    }
    RDFormatOptionsBase::update(sender, hint, data);
}
