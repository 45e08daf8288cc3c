/*
 * Carries two values of a field format, the suppression flag and the use of system defaults,
 * between memory and their stored forms, and lets a formula replace the first for one record of
 * data. Apart from the page record, which writes a byte of its own, the stored forms run through
 * walkCommonValues and so share one field order. computeEffective answers either with the design
 * object itself or with a new instance that holds the formula's result.
 */
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/shared/FormatRecords.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

#include <new>

// The second macro names RDCommonFieldFormatInstance as the parent, passing over the
// RDSingleFormulaFormat template between the two classes, so run-time class checks step straight
// from one to the other.
IMPLEMENT_DYNCREATE(RDCommonFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDCommonFieldFormat, RDCommonFieldFormatInstance)

namespace {

// The order here is the stored layout, suppression first; swapping the two calls would exchange
// the values in data already written.
template <typename Io> uint32_t walkCommonValues(Io& io, uint16_t& suppress, uint16_t& useSystemDefaults)
{
    if (uint32_t status = io.field(suppress))
        return status;
    return io.field(useSystemDefaults);
}

} // namespace

RDCommonFieldFormatInstance::RDCommonFieldFormatInstance()
{
    // Bit 0x4 belongs to neither option in OptionMasks, so the comparisons below pass it by.
    m_setMask = 7;
}

// RDUseCountedFormat is a virtual base, so each most derived constructor has to initialise it;
// building it by default means that the copy takes nothing from other's part of it.
RDCommonFieldFormatInstance::RDCommonFieldFormatInstance(const RDCommonFieldFormatInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other), m_suppressIfDuplicated(other.m_suppressIfDuplicated),
      m_useSystemDefaults(other.m_useSystemDefaults)
{
}

RDCommonFieldFormatInstance& RDCommonFieldFormatInstance::operator=(const RDCommonFieldFormatInstance& other)
{
    RDFormatOptionsBase::operator=(other);
    m_suppressIfDuplicated = other.m_suppressIfDuplicated;
    m_useSystemDefaults = other.m_useSystemDefaults;
    return *this;
}

void RDCommonFieldFormatInstance::setSuppressIfDuplicated(uint16_t value)
{
    m_suppressIfDuplicated = value;
}

// Expects one bit at a time: a mask of 3 matches neither test and gives false, as does an object
// of another class.
bool RDCommonFieldFormatInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDCommonFieldFormatInstance*>(&other);
    if (!that)
        return false;
    if (mask == UseSystemDefaultsBit)
        return m_useSystemDefaults != that->m_useSystemDefaults;
    if (mask == SuppressIfDuplicatedBit)
        return m_suppressIfDuplicated != that->m_suppressIfDuplicated;
    return false;
}

void RDCommonFieldFormatInstance::intersectWith(const RDCommonFieldFormatInstance& other)
{
    // The count must equal the length of OptionMasks, or options past it go unchecked.
    dropDifferentOptions(OptionMasks, 2, other);
}

bool RDCommonFieldFormatInstance::wouldChange(const RDCommonFieldFormatInstance& other) const
{
    return wouldChangeAnyOption(OptionMasks, 2, other);
}

// Only adds bits: an option that other does not carry keeps its value and its bit here.
void RDCommonFieldFormatInstance::mergeFrom(const RDCommonFieldFormatInstance& other)
{
    if (other.carries(UseSystemDefaultsBit)) {
        m_setMask |= UseSystemDefaultsBit;
        m_useSystemDefaults = other.m_useSystemDefaults;
    }
    if (other.carries(SuppressIfDuplicatedBit)) {
        m_setMask |= SuppressIfDuplicatedBit;
        setSuppressIfDuplicated(other.m_suppressIfDuplicated);
    }
}

uint32_t RDCommonFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    RecordFieldWriter io{archive};
    // The walk takes non-const references because it also serves reading, so this const method
    // passes copies.
    uint16_t suppress = m_suppressIfDuplicated;
    uint16_t useDefaults = m_useSystemDefaults;
    if (uint32_t status = walkCommonValues(io, suppress, useDefaults))
        return status;
    return archive.endRecord();
}

uint32_t RDCommonFieldFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    RecordFieldReader io{archive};
    if (uint32_t status = walkCommonValues(io, m_suppressIfDuplicated, m_useSystemDefaults))
        return status;
    return archive.endRecordRead();
}

uint32_t RDCommonFieldFormatInstance::writePageRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    // Non-zero values collapse to 1: a flag of 5 and a flag of 1 give the same page byte.
    if (uint32_t status = archive.writeByte(m_useSystemDefaults ? 1 : 0))
        return status;
    return archive.endRecord();
}

uint32_t RDCommonFieldFormatInstance::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    LegacyFieldReader io{archive};
    return walkCommonValues(io, m_suppressIfDuplicated, m_useSystemDefaults);
}

uint32_t RDCommonFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    LegacyFieldWriter io{archive};
    return walkCommonValues(io, m_suppressIfDuplicated, m_useSystemDefaults);
}

uint32_t RDCommonFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    LegacyFieldReader io{archive};
    return walkCommonValues(io, m_suppressIfDuplicated, m_useSystemDefaults);
}

RDCommonFieldFormat::RDCommonFieldFormat(const RDCommonFieldFormat& other)
    : RDUseCountedFormat(), RDSingleFormulaFormat(other)
{
    // With other's mask at 0x2 the copy still gets 0x10007, while the assignment operator below
    // ends with exactly 0x2.
    m_setMask = 7 | FormulaBit | other.getSetMask();
    setFormula(DuplicateConditionFormula(other.getFormula()));
}

RDCommonFieldFormat& RDCommonFieldFormat::operator=(const RDCommonFieldFormat& other)
{
    if (this == &other)
        return *this;
    RDSingleFormulaFormat::operator=(other);
    m_setMask = other.getSetMask();
    return *this;
}

bool RDCommonFieldFormat::bindDefaultValue()
{
    return BindDefaultReference(m_formula.formula, &m_suppressIfDuplicated, m_formula.defaultValue);
}

uint32_t RDCommonFieldFormat::computeEffective(FormulaDataSource* context, RDCommonFieldFormatInstance*& out,
    uint32_t a, uint32_t b)
{
    out = this;
    if (!context || !anyFormulaPresent())
        return 0;
    out = nullptr;
    auto* instance = new (std::nothrow) RDCommonFieldFormatInstance(*this);
    // A failed binding is reported as lack of memory too; deleting a null instance does nothing.
    if (!instance || !bindDefaultValue()) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    uint16_t value = 0;
    // The result lands in a local first and reaches the new instance only after success.
    if (uint32_t status = evaluateAsFlag(*m_formula.formula, context, value, m_formula.defaultValue, a, b)) {
        DropUnusedFormat(instance);
        return status;
    }
    instance->setSuppressIfDuplicated(value);
    out = instance;
    return 0;
}
