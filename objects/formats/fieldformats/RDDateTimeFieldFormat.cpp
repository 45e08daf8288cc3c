/*
 * Keeps a two-option format, an order number and a separator text, in a plain instance class and a
 * design class that puts a condition formula behind each option. One walker, walkValues, lists the
 * fields for records, page records, legacy archives and option copies, so they share one field
 * order. The design class stores a new value first and then refreshes the formula default tied to
 * it. When formulas are present and a context is given, computeEffective evaluates them into a
 * fresh instance and leaves the design values alone.
 */
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/shared/FormatNumberWalk.h"
#include "objects/formats/shared/FormatRecords.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "objects/formats/shared/WalkedRecords.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

#include <new>

// The runtime class chain names the instance class as the direct base of the format and leaves out
// the RDFormulaListFormat template that stands between them in C++.
IMPLEMENT_DYNCREATE(RDDateTimeFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDDateTimeFieldFormat, RDDateTimeFieldFormatInstance)

namespace {

// The slots of RDDateTimeFormulaList.
enum DateTimeFormulaSlot : int32_t { OrderSlot, SeparatorSlot };

} // namespace

RDDateTimeFieldFormatInstance::RDDateTimeFieldFormatInstance()
{
    // The two option bits are added to the mask, so bits set by the base constructor stay.
    m_setMask |= 0x3;
}

// RDUseCountedFormat is a virtual base and is built afresh here, so nothing it keeps for other
// passes to the copy.
RDDateTimeFieldFormatInstance::RDDateTimeFieldFormatInstance(const RDDateTimeFieldFormatInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other), m_dateTimeOrder(other.m_dateTimeOrder), m_dateTimeSeparator(other.m_dateTimeSeparator)
{
}

RDDateTimeFieldFormatInstance& RDDateTimeFieldFormatInstance::operator=(const RDDateTimeFieldFormatInstance& other)
{
    // The members are assigned directly and not through the virtual setters, so no formula default
    // is refreshed by this operator.
    RDFormatOptionsBase::operator=(other);
    m_dateTimeOrder = other.m_dateTimeOrder;
    m_dateTimeSeparator = other.m_dateTimeSeparator;
    return *this;
}

void RDDateTimeFieldFormatInstance::setDateTimeOrder(int32_t value)
{
    // A number outside 0 to 3 is stored as it is, and the option's mask bit stays as it was;
    // mergeFrom sets that bit itself.
    m_dateTimeOrder = value;
}

void RDDateTimeFieldFormatInstance::setDateTimeSeparator(const CString& text)
{
    m_dateTimeSeparator = text;
}

// Takes exactly one option bit. A combined mask such as 0x3 matches neither test and yields false,
// as does a format of another class.
bool RDDateTimeFieldFormatInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDDateTimeFieldFormatInstance*>(&other);
    if (!that)
        return false;
    if (mask == DateTimeOrderBit)
        return m_dateTimeOrder != that->m_dateTimeOrder;
    if (mask == DateTimeSeparatorBit)
        return m_dateTimeSeparator != that->m_dateTimeSeparator;
    return false;
}

void RDDateTimeFieldFormatInstance::intersectWith(const RDDateTimeFieldFormatInstance& other)
{
    // The 2 is the length of OptionMasks, here and in wouldChange; a new option needs both
    // changed.
    dropDifferentOptions(OptionMasks, 2, other);
}

bool RDDateTimeFieldFormatInstance::wouldChange(const RDDateTimeFieldFormatInstance& other) const
{
    return wouldChangeAnyOption(OptionMasks, 2, other);
}

void RDDateTimeFieldFormatInstance::mergeFrom(const RDDateTimeFieldFormatInstance& other)
{
    // Only options that other carries are taken: with a mask of 0x2 in other, the separator is
    // replaced and the order stays. The virtual setter is used so that a design format also
    // refreshes the default of the matching formula.
    if (other.carries(DateTimeOrderBit)) {
        m_setMask |= DateTimeOrderBit;
        setDateTimeOrder(other.m_dateTimeOrder);
    }
    if (other.carries(DateTimeSeparatorBit)) {
        m_setMask |= DateTimeSeparatorBit;
        setDateTimeSeparator(other.m_dateTimeSeparator);
    }
}

// The order of these two calls is the stored layout. Reading and writing both pass through here,
// so swapping them would make existing data unreadable.
template <typename Io> uint32_t RDDateTimeFieldFormatInstance::walkValues(Io& io)
{
    if (uint32_t status = WalkFormatNumber(io, m_dateTimeOrder))
        return status;
    return io.field(m_dateTimeSeparator);
}

uint32_t RDDateTimeFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    // The writer only reads the fields.
    return StoreWalkedRecord(archive, RecordTag, RecordFormat::Version, 1,
        [&](auto& io) { return const_cast<RDDateTimeFieldFormatInstance*>(this)->walkValues(io); });
}

uint32_t RDDateTimeFieldFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    return ReadWalkedRecord(archive, RecordTag, [&](auto& io) { return walkValues(io); });
}

uint32_t RDDateTimeFieldFormatInstance::writePageRecord(CSRecordArchive& archive) const
{
    // The writer only reads the fields.
    return StoreWalkedRecord(archive, PageRecordTag, FormatRecords::PageVersion, 2,
        [&](auto& io) { return const_cast<RDDateTimeFieldFormatInstance*>(this)->walkValues(io); });
}

uint32_t RDDateTimeFieldFormatInstance::serialize(CSArchive& archive)
{
    // This method only loads; it has no writing branch. The base part and the version have to be
    // consumed before the values.
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    LegacyFieldReader io{archive};
    return walkValues(io);
}

uint32_t RDDateTimeFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    // Neither a version nor a length is written by this method, so readOptionValues has to walk
    // exactly the same fields.
    LegacyFieldWriter io{archive};
    return walkValues(io);
}

uint32_t RDDateTimeFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    LegacyFieldReader io{archive};
    return walkValues(io);
}

RDDateTimeFieldFormat::RDDateTimeFieldFormat(const RDDateTimeFieldFormat& other) : RDUseCountedFormat(), RDFormulaListFormat(other)
{
    // The formulas are duplicated, so editing one in the copy leaves the one in other alone.
    attachDuplicatesOf(other);
}

// Indexed by slot, so the rows must follow DateTimeFormulaSlot. The 4 is a count: order results 0,
// 1, 2 and 3 are accepted.
const RDDateTimeFieldFormat::Option RDDateTimeFieldFormat::Options[FormulaCount] = {
    NumberOption(OrderSlot, &RDDateTimeFieldFormat::m_dateTimeOrder, 4),
    TextOption(SeparatorSlot, &RDDateTimeFieldFormat::m_dateTimeSeparator),
};

void RDDateTimeFieldFormat::setDateTimeOrder(int32_t value)
{
    RDDateTimeFieldFormatInstance::setDateTimeOrder(value);
    // Must come after the store above, since the default has to follow the new value.
    followOption(Options[OrderSlot]);
}

void RDDateTimeFieldFormat::setDateTimeSeparator(const CString& text)
{
    RDDateTimeFieldFormatInstance::setDateTimeSeparator(text);
    followOption(Options[SeparatorSlot]);
}

bool RDDateTimeFieldFormat::bindDefault(int32_t slot)
{
    return bindOptionDefault(Options[slot]);
}

// On success out is either this format or a new instance, so the caller must compare it with the
// format before dropping it. On failure out is null.
uint32_t RDDateTimeFieldFormat::computeEffective(FormulaDataSource* context, RDDateTimeFieldFormatInstance*& out,
    uint32_t a, uint32_t b)
{
    out = this;
    if (!context || !anyFormulaPresent())
        return 0;
    out = nullptr;
    // Copying through the instance class takes the options and leaves the formulas behind.
    auto* instance = new (std::nothrow) RDDateTimeFieldFormatInstance(*this);
    if (!instance || !bindPresentDefaults()) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    // The instance starts as a copy of the options: each formula's result
    // replaces its own.
    uint32_t status = 0;
    if (RDConditionFormula& formula = m_formulas[OrderSlot]; !IsNullOrEmptyFormula(formula.formula))
        status = evaluateAsIndex(*formula.formula, context, Options[OrderSlot].accepted,
            instance->*Options[OrderSlot].number, formula.defaultValue, a, b);
    // Skipped once the order formula has failed, so the first failure is the status returned.
    if (RDConditionFormula& formula = m_formulas[SeparatorSlot]; !status && !IsNullOrEmptyFormula(formula.formula))
        status = evaluateAsString(*formula.formula, context, instance->*Options[SeparatorSlot].text,
            formula.defaultValue, a, b);
    // The instance may already hold one evaluated option; it is dropped whole and out stays null.
    if (status) {
        DropUnusedFormat(instance);
        return status;
    }
    out = instance;
    return 0;
}

uint32_t RDDateTimeFieldFormat::store(CSRecordArchive& archive)
{
    return storeFormulaRecord(archive, RecordTag, 2, RDDateTimeFormulaList::StorageOrder);
}

uint32_t RDDateTimeFieldFormat::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = openFormulaRecord(archive, RecordTag))
        return status;
    // Both references are expected in the record, in the order store writes them.
    for (int32_t slot : RDDateTimeFormulaList::StorageOrder) {
        if (uint32_t status = readFormulaReference(archive, slot))
            return status;
    }
    return archive.endRecordRead();
}

uint32_t RDDateTimeFieldFormat::serialize(CSArchive& archive)
{
    // The qualified call reads the instance part first; the formulas follow it in the archive.
    if (uint32_t status = RDDateTimeFieldFormatInstance::serialize(archive))
        return status;
    return readArchivedFormulas(archive, RDDateTimeFormulaList::StorageOrder, FormulaCount);
}

uint32_t RDDateTimeFieldFormat::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDDateTimeFieldFormatInstance::writeOptionValues(archive))
        return status;
    return writeFormulaValues(archive, RDDateTimeFormulaList::StorageOrder, FormulaCount);
}

uint32_t RDDateTimeFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    // Values come before formulas, as writeOptionValues wrote them. Only the formula reader below
    // makes use of fields; the instance part ignores it.
    if (uint32_t status = RDDateTimeFieldFormatInstance::readOptionValues(archive, fields))
        return status;
    return readFormulaValues(archive, fields, RDDateTimeFormulaList::StorageOrder, FormulaCount);
}
