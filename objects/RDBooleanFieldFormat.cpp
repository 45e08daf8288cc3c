/*
 * Holds, compares, merges, stores and evaluates the choice of word pair for a boolean value. The
 * instance class carries the output type alone; the derived format adds one condition formula and
 * the default value that goes with it. New output types pass through setOutputType, which clamps
 * them and, in the derived class, also updates that default. Loading reads the output type first
 * and the formula second, so the formula is bound to the loaded value. computeEffective then turns
 * the design format into a plain instance holding the formula's result.
 */
#include "objects/RDBooleanFieldFormat.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/ConditionFormulas.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "objects/FormatRecords.h"
#include "objects/RDFormatDefaultValue.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNCREATE(RDBooleanFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDBooleanFieldFormat, RDBooleanFieldFormatInstance)

namespace {

// The base's option helpers take an array of masks and a count, so even a single option is given
// as a table of one.
constexpr uint32_t BooleanOptionMasks[] = {RDBooleanFieldFormatInstance::OutputTypeBit};
constexpr uint32_t BooleanFormulaMasks[] = {RDBooleanFieldFormat::FormulaBit};

} // namespace

RDBooleanFieldFormatInstance::RDBooleanFieldFormatInstance()
{
    // Assigned, not added, so the instance starts with exactly this bit; the derived constructor
    // adds FormulaBit to it, giving 0x1 | 0x10000 = 0x10001.
    m_setMask = OutputTypeBit;
}

RDBooleanFieldFormatInstance::RDBooleanFieldFormatInstance(const RDBooleanFieldFormatInstance& other)
    : RDFormatOptionsBase(other), m_outputType(other.m_outputType)
{
}

RDBooleanFieldFormatInstance& RDBooleanFieldFormatInstance::operator=(const RDBooleanFieldFormatInstance& other)
{
    RDFormatOptionsBase::operator=(other);
    m_outputType = other.m_outputType;
    return *this;
}

int32_t RDBooleanFieldFormatInstance::clampOutputType(int32_t value)
{
    return std::clamp(value, TrueOrFalse, OneOrZero);
}

void RDBooleanFieldFormatInstance::setOutputType(int32_t value)
{
    m_outputType = clampOutputType(value);
}

// Another class or an unknown mask counts as not different here. The derived override answers the
// other way for its formula bit when the other format is of another class.
bool RDBooleanFieldFormatInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDBooleanFieldFormatInstance*>(&other);
    return that && mask == OutputTypeBit && m_outputType != that->m_outputType;
}

void RDBooleanFieldFormatInstance::intersectWith(const RDBooleanFieldFormatInstance& other)
{
    dropDifferentOptions(BooleanOptionMasks, 1, other);
}

bool RDBooleanFieldFormatInstance::wouldChange(const RDBooleanFieldFormatInstance& other) const
{
    return wouldChangeAnyOption(BooleanOptionMasks, 1, other);
}

// Takes the output type only when other carries it; otherwise both the value and the set bit here
// stay as they are.
void RDBooleanFieldFormatInstance::mergeFrom(const RDBooleanFieldFormatInstance& other)
{
    if (other.carries(OutputTypeBit)) {
        m_setMask |= OutputTypeBit;
        // The call is virtual, so on an RDBooleanFieldFormat it updates the formula's default
        // value as well.
        setOutputType(other.m_outputType);
    }
}

uint32_t RDBooleanFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    // This is tag 238 even when the object is an RDBooleanFieldFormat, whose own RecordTag only
    // hides this one. The derived store relies on that to nest record 238 in record 239.
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writePackedWord(m_outputType))
        return status;
    return archive.endRecord();
}

uint32_t RDBooleanFieldFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint16_t value = 0;
    if (uint32_t status = archive.readPackedWord(value))
        return status;
    // The word was read as unsigned, so only the upper bound can matter: a stored 9 becomes 4.
    setOutputType(value);
    return archive.endRecordRead();
}

uint32_t RDBooleanFieldFormatInstance::writePageRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    if (uint32_t status = archive.writePackedWord(m_outputType))
        return status;
    return archive.endRecord();
}

uint32_t RDBooleanFieldFormatInstance::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    int16_t value = 0;
    if (uint32_t status = archive.readShortSafe(value))
        return status;
    // The legacy word is signed, so both bounds can matter: -1 becomes 0 and 9 becomes 4.
    setOutputType(value);
    return 0;
}

uint32_t RDBooleanFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    return archive.writeWordSafe(m_outputType);
}

// The field manager is not needed for a plain number; the derived override passes it on to read
// its formula.
uint32_t RDBooleanFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    int16_t value = 0;
    if (uint32_t status = archive.readShortSafe(value))
        return status;
    setOutputType(value);
    return 0;
}

RDBooleanFieldFormat::RDBooleanFieldFormat()
{
    m_setMask |= FormulaBit;
    setDeleteWhenUnused(false);
}

RDBooleanFieldFormat::RDBooleanFieldFormat(const RDBooleanFieldFormat& other) : RDBooleanFieldFormatInstance(other)
{
    setDeleteWhenUnused(false);
    setOutputTypeFormula(DuplicateConditionFormula(other.m_formula.formula));
    // Set last, so that the copy ends with exactly other's bits whatever the steps above did to
    // the mask.
    m_setMask = other.getSetMask();
}

RDBooleanFieldFormat& RDBooleanFieldFormat::operator=(const RDBooleanFieldFormat& other)
{
    if (this == &other)
        return *this;
    RDBooleanFieldFormatInstance::operator=(other);
    // The base assignment copies m_outputType directly, without setOutputType. Attaching the
    // formula after it binds the default value to the new output type; in the reverse order the
    // default would keep the old one.
    setOutputTypeFormula(DuplicateConditionFormula(other.m_formula.formula));
    return *this;
}

RDBooleanFieldFormat::~RDBooleanFieldFormat()
{
    HoldConditionFormula(m_formula, nullptr, this);
}

void RDBooleanFieldFormat::setOutputType(int32_t value)
{
    RDBooleanFieldFormatInstance::setOutputType(value);
    // Uses the clamped member, not the argument: setOutputType(9) makes both the output type and
    // the default 4.
    SetDefaultNumber(m_outputType, m_formula.defaultValue);
}

void RDBooleanFieldFormat::setOutputTypeFormula(RDFormulaFieldDefinition* formula)
{
    HoldConditionFormula(m_formula, formula, this);
    // A failed bind is not reported from here. computeEffective binds again before it evaluates
    // and reports the failure there.
    BindDefaultNumber(formula, m_outputType, m_formula.defaultValue);
}

int32_t RDBooleanFieldFormat::getConditionCategory() const
{
    return ConditionFormulaCategory::BooleanField;
}

void RDBooleanFieldFormat::setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id)
{
    if (id == FormulaId)
        setOutputTypeFormula(formula);
}

RDFormulaFieldDefinition* RDBooleanFieldFormat::getConditionFormula(int32_t id) const
{
    // Null means either an id other than 15 or that no formula is held.
    return id == FormulaId ? m_formula.formula : nullptr;
}

bool RDBooleanFieldFormat::dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other)
{
    // The base decides whether the option goes; the formula is detached only after it reports a
    // drop, so a kept option keeps its formula.
    if (!RDBooleanFieldFormatInstance::dropOptionIfDifferent(mask, other))
        return false;
    if (mask == FormulaBit)
        setOutputTypeFormula(nullptr);
    return true;
}

bool RDBooleanFieldFormat::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    if (mask != FormulaBit)
        return RDBooleanFieldFormatInstance::isOptionDifferent(mask, other);
    const auto* that = dynamic_cast<const RDBooleanFieldFormat*>(&other);
    return !that || !IsSameConditionFormula(m_formula.formula, that->m_formula.formula);
}

// Not virtual: the overload is chosen by the static type, so a call through an instance reference
// covers the output type alone and leaves the formula out.
void RDBooleanFieldFormat::intersectWith(const RDBooleanFieldFormat& other)
{
    RDBooleanFieldFormatInstance::intersectWith(other);
    dropDifferentOptions(BooleanFormulaMasks, 1, other);
}

bool RDBooleanFieldFormat::wouldChange(const RDBooleanFieldFormat& other) const
{
    return RDBooleanFieldFormatInstance::wouldChange(other) || wouldChangeAnyOption(BooleanFormulaMasks, 1, other);
}

void RDBooleanFieldFormat::mergeFrom(const RDBooleanFieldFormat& other)
{
    RDBooleanFieldFormatInstance::mergeFrom(other);
    if (other.carries(FormulaBit)) {
        // A duplicate is attached, so that each format holds a formula of its own.
        setOutputTypeFormula(DuplicateConditionFormula(other.m_formula.formula));
        m_setMask |= FormulaBit;
    }
}

uint32_t RDBooleanFieldFormat::setConditionFormulaCurrentField(RDFieldDefinition* field)
{
    return SetFormulasCurrentField(&m_formula, 1, field);
}

uint32_t RDBooleanFieldFormat::bindConditionFormulasToOwner(RDReportObject* owner)
{
    return BindFormulasToOwner(&m_formula, 1, owner);
}

void RDBooleanFieldFormat::visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas)
{
    VisitFormulas(&m_formula, 1, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

// On success out is either this format itself or a new instance, so a caller must tell the two
// apart before disposing of it; on failure it is null. With a design value of 2 and a formula
// yielding 4, the new instance holds 4 and this format keeps 2.
uint32_t RDBooleanFieldFormat::computeEffective(FormulaDataSource* context, RDBooleanFieldFormatInstance*& out,
    uint32_t a, uint32_t b)
{
    out = this;
    if (!context || IsNullOrEmptyFormula(m_formula.formula))
        return 0;
    out = nullptr;
    auto* instance = new (std::nothrow) RDBooleanFieldFormatInstance(*this);
    // Binding is tried only once the allocation has succeeded, and it brings the default up to
    // date for the evaluation. If either fails, deleting a null instance does nothing.
    if (!instance || !BindDefaultNumber(m_formula.formula, m_outputType, m_formula.defaultValue)) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    int32_t value = 0;
    // The limit 5 is the number of output types, so results 0 to 4 are accepted and the clamp in
    // setOutputType leaves them unchanged.
    if (uint32_t status = evaluateAsIndex(*m_formula.formula, context, 5, value, m_formula.defaultValue, a, b)) {
        DropUnusedFormat(instance);
        return status;
    }
    instance->setOutputType(value);
    out = instance;
    return 0;
}

// Writes record 238 inside record 239, then the formula reference; readRecord depends on this
// order.
uint32_t RDBooleanFieldFormat::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = storeInstanceRecord(archive))
        return status;
    if (uint32_t status = StoreFormulaReference(archive, m_formula.formula))
        return status;
    return archive.endRecord();
}

uint32_t RDBooleanFieldFormat::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readInstanceRecord(archive))
        return status;
    RDFormulaFieldDefinition* formula = nullptr;
    if (uint32_t status = LoadFormulaReference(archive, formula))
        return status;
    // The output type has been read by now, so the default value bound here is the loaded one.
    setOutputTypeFormula(formula);
    NameConditionFormula(formula, FormulaId);
    return archive.endRecordRead();
}

uint32_t RDBooleanFieldFormat::serialize(CSArchive& archive)
{
    if (uint32_t status = RDBooleanFieldFormatInstance::serialize(archive))
        return status;
    // The derived part of the legacy form has a version word of its own, between the output type
    // and the formula.
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    RDFormulaFieldDefinition* formula = nullptr;
    if (uint32_t status = ReadArchivedFormula(archive, formula))
        return status;
    setOutputTypeFormula(formula);
    NameConditionFormula(formula, FormulaId);
    return 0;
}

uint32_t RDBooleanFieldFormat::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDBooleanFieldFormatInstance::writeOptionValues(archive))
        return status;
    return WriteFormulaValues(archive, &m_formula, 1);
}

uint32_t RDBooleanFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    if (uint32_t status = RDBooleanFieldFormatInstance::readOptionValues(archive, fields))
        return status;
    // The slot number is ignored, as there is only one formula.
    return ReadFormulaValues(
        archive, fields, 1, [&](int32_t, RDFormulaFieldDefinition* formula) { setOutputTypeFormula(formula); });
}

void RDBooleanFieldFormat::update(CSObject* sender, int32_t hint, void* data)
{
    // The sender is going away, so a pointer to it must be dropped here, or a later store or
    // evaluation would use a dead formula. The base is told of the change in either case.
    if (hint == RDFormulaFieldDefinition::DestroyedHint)
        ForgetDestroyedFormula(&m_formula, 1, sender);
    RDBooleanFieldFormatInstance::update(sender, hint, data);
}
