/*
 * Holds the way a boolean field prints as one number kept within a fixed range, and moves it to
 * and from records and archives. The instance class has the value and its place in the option
 * mask; the derived format adds a formula that can decide the value, with a default that follows
 * the stored number. The readers pass what they load through setOutputType, so stored data cannot
 * bring in a number outside the range. computeEffective gives the format itself or a plain
 * instance with the formula's result.
 */
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/shared/FormatRecords.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNCREATE(RDBooleanFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDBooleanFieldFormat, RDBooleanFieldFormatInstance)

namespace {

// The shared option helpers take a list of masks and its length; the count of 1 passed with it
// below has to grow with this list.
constexpr uint32_t BooleanOptionMasks[] = {RDBooleanFieldFormatInstance::OutputTypeBit};

} // namespace

RDBooleanFieldFormatInstance::RDBooleanFieldFormatInstance()
{
    m_setMask = OutputTypeBit;
}

// The use count base is default constructed rather than copied, so the copy does not take over the
// source's count.
RDBooleanFieldFormatInstance::RDBooleanFieldFormatInstance(const RDBooleanFieldFormatInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other), m_outputType(other.m_outputType)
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

bool RDBooleanFieldFormatInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDBooleanFieldFormatInstance*>(&other);
    // A format of another type or a mask other than this one option is reported as not different.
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

void RDBooleanFieldFormatInstance::mergeFrom(const RDBooleanFieldFormatInstance& other)
{
    // When the other format does not carry the option, both the value and the mask here stay as
    // they are.
    if (other.carries(OutputTypeBit)) {
        m_setMask |= OutputTypeBit;
        setOutputType(other.m_outputType);
    }
}

uint32_t RDBooleanFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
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
    // The base class part is loaded through the callback before the value, which follows as one
    // signed short.
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    int16_t value = 0;
    if (uint32_t status = archive.readShortSafe(value))
        return status;
    setOutputType(value);
    return 0;
}

uint32_t RDBooleanFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    return archive.writeWordSafe(m_outputType);
}

uint32_t RDBooleanFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    int16_t value = 0;
    // A failed read returns before the setter, so the earlier value is kept.
    if (uint32_t status = archive.readShortSafe(value))
        return status;
    setOutputType(value);
    return 0;
}

RDBooleanFieldFormat::RDBooleanFieldFormat(const RDBooleanFieldFormat& other)
    : RDUseCountedFormat(), RDSingleFormulaFormat(other)
{
    setFormula(DuplicateConditionFormula(other.getFormula()));
    // Taken last, so the copy ends with the source's mask whatever setFormula does to it.
    m_setMask = other.getSetMask();
}

void RDBooleanFieldFormat::setOutputType(int32_t value)
{
    RDBooleanFieldFormatInstance::setOutputType(value);
    // Uses the member rather than the argument, so the formula's default is the clamped value.
    SetDefaultNumber(m_outputType, m_formula.defaultValue);
}

bool RDBooleanFieldFormat::bindDefaultValue()
{
    return BindDefaultNumber(m_formula.formula, m_outputType, m_formula.defaultValue);
}

uint32_t RDBooleanFieldFormat::computeEffective(FormulaDataSource* context, RDBooleanFieldFormatInstance*& out,
    uint32_t a, uint32_t b)
{
    // With no data source or no formula the format itself is the answer and nothing is allocated.
    // The result can therefore be this object or a new one, and a caller must not simply delete
    // it.
    out = this;
    if (!context || !anyFormulaPresent())
        return 0;
    out = nullptr;
    // Copies only the instance part: the result has the value and mask but no formula, and this
    // format keeps its own value.
    auto* instance = new (std::nothrow) RDBooleanFieldFormatInstance(*this);
    if (!instance || !bindDefaultValue()) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    int32_t value = 0;
    if (uint32_t status = evaluateAsIndex(*m_formula.formula, context, 5, value, m_formula.defaultValue, a, b)) {
        // Here `out` is still null, so a failed evaluation hands back no format.
        DropUnusedFormat(instance);
        return status;
    }
    instance->setOutputType(value);
    out = instance;
    return 0;
}
