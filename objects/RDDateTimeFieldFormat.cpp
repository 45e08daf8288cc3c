/*
 * Holds, compares, merges, stores and evaluates the order of date and time and the separator
 * between them. walkValues fixes the sequence of the two values for records, legacy data and
 * option values alike, while the Io type it is given chooses the layout and the direction. The
 * derived format adds one condition formula per value, kept in slots that the tables tie to option
 * bits and internal ids. attachFormula puts a formula in its slot and binds its default to the
 * design value, so values are loaded before formulas. computeEffective evaluates the formulas into
 * a new plain instance.
 */
#include "objects/RDDateTimeFieldFormat.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/ConditionFormulas.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "objects/FormatRecords.h"
#include "objects/RDFormatDefaultValue.h"
#include "objects/RDFormulaTable.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_DYNCREATE(RDDateTimeFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDDateTimeFieldFormat, RDDateTimeFieldFormatInstance)

namespace {

// The slots index m_formulas and both tables below, and give the order in which formulas are
// stored. SeparatorSlot is 1, which stands for bit 0x20000 and id 35; a change of order here has
// to be made in the tables too and would alter the stored form.
enum DateTimeFormulaSlot : int32_t { OrderSlot, SeparatorSlot };

constexpr RDConditionFormulaRow DateTimeFormulaRows[RDDateTimeFieldFormat::FormulaCount] = {{0x10000, 34},
    {0x20000, 35}};
// The masks of the rows above as a plain array, the shape the base's option helpers take; the two
// tables must agree.
constexpr uint32_t DateTimeFormulaMasks[RDDateTimeFieldFormat::FormulaCount] = {0x10000, 0x20000};

} // namespace

RDDateTimeFieldFormatInstance::RDDateTimeFieldFormatInstance()
{
    m_setMask |= 0x3;
}

RDDateTimeFieldFormatInstance::RDDateTimeFieldFormatInstance(const RDDateTimeFieldFormatInstance& other)
    : RDFormatOptionsBase(other), m_dateTimeOrder(other.m_dateTimeOrder), m_dateTimeSeparator(other.m_dateTimeSeparator)
{
}

RDDateTimeFieldFormatInstance& RDDateTimeFieldFormatInstance::operator=(const RDDateTimeFieldFormatInstance& other)
{
    RDFormatOptionsBase::operator=(other);
    m_dateTimeOrder = other.m_dateTimeOrder;
    m_dateTimeSeparator = other.m_dateTimeSeparator;
    return *this;
}

void RDDateTimeFieldFormatInstance::setDateTimeOrder(int32_t value)
{
    m_dateTimeOrder = value;
}

void RDDateTimeFieldFormatInstance::setDateTimeSeparator(const CString& text)
{
    m_dateTimeSeparator = text;
}

// Another class or an unknown mask counts as not different. The derived override treats another
// class as different for its formula bits.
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
    dropDifferentOptions(OptionMasks, 2, other);
}

bool RDDateTimeFieldFormatInstance::wouldChange(const RDDateTimeFieldFormatInstance& other) const
{
    return wouldChangeAnyOption(OptionMasks, 2, other);
}

void RDDateTimeFieldFormatInstance::mergeFrom(const RDDateTimeFieldFormatInstance& other)
{
    if (other.carries(DateTimeOrderBit)) {
        m_setMask |= DateTimeOrderBit;
        // Both setters are virtual, so on the derived format a merged value also becomes its
        // formula's default.
        setDateTimeOrder(other.m_dateTimeOrder);
    }
    if (other.carries(DateTimeSeparatorBit)) {
        m_setMask |= DateTimeSeparatorBit;
        setDateTimeSeparator(other.m_dateTimeSeparator);
    }
}

// Reads or writes the order, then the separator. When reading, members are assigned directly and
// not through the virtual setters, so formula defaults are not updated here; readRecord and
// serialize attach the formulas afterwards, which binds them again. If the separator fails to
// read, the order may already have been replaced.
template <typename Io> uint32_t RDDateTimeFieldFormatInstance::walkValues(Io& io)
{
    if constexpr (Io::record) {
        uint32_t word = static_cast<uint32_t>(m_dateTimeOrder);
        if (uint32_t status = io.packedWord(word))
            return status;
        if constexpr (Io::reads)
            m_dateTimeOrder = static_cast<int32_t>(word);
    } else {
        // The legacy form keeps the low 16 bits and reads them back as signed, so an order of -1
        // is written as 0xFFFF and returns as -1.
        uint16_t word = static_cast<uint16_t>(m_dateTimeOrder);
        if (uint32_t status = io.field(word))
            return status;
        if constexpr (Io::reads)
            m_dateTimeOrder = static_cast<int16_t>(word);
    }
    return io.field(m_dateTimeSeparator);
}

uint32_t RDDateTimeFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    RecordFieldWriter io{archive};
    // The writer only reads the fields.
    if (uint32_t status = const_cast<RDDateTimeFieldFormatInstance*>(this)->walkValues(io))
        return status;
    return archive.endRecord();
}

uint32_t RDDateTimeFieldFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    RecordFieldReader io{archive};
    if (uint32_t status = walkValues(io))
        return status;
    return archive.endRecordRead();
}

// The same values as record 238's counterpart here, storeInstanceRecord, under the page tag and
// version.
uint32_t RDDateTimeFieldFormatInstance::writePageRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    RecordFieldWriter io{archive};
    if (uint32_t status = const_cast<RDDateTimeFieldFormatInstance*>(this)->walkValues(io))
        return status;
    return archive.endRecord();
}

uint32_t RDDateTimeFieldFormatInstance::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    LegacyFieldReader io{archive};
    return walkValues(io);
}

// Option values are the bare fields in legacy layout, without the base's part that serialize loads
// first.
uint32_t RDDateTimeFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    LegacyFieldWriter io{archive};
    return walkValues(io);
}

uint32_t RDDateTimeFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    LegacyFieldReader io{archive};
    return walkValues(io);
}

RDDateTimeFieldFormat::RDDateTimeFieldFormat()
{
    m_setMask |= FormulaBits;
    setDeleteWhenUnused(false);
}

RDDateTimeFieldFormat::RDDateTimeFieldFormat(const RDDateTimeFieldFormat& other)
    : RDDateTimeFieldFormatInstance(other)
{
    setDeleteWhenUnused(false);
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        attachFormula(slot, DuplicateConditionFormula(other.m_formulas[slot].formula));
    // Set last, so that the copy carries exactly other's bits after the formulas are attached.
    m_setMask = other.getSetMask();
}

RDDateTimeFieldFormat& RDDateTimeFieldFormat::operator=(const RDDateTimeFieldFormat& other)
{
    if (this == &other)
        return *this;
    // The values are copied before the loop because attachFormula binds each default to the value
    // this format holds at that moment.
    RDDateTimeFieldFormatInstance::operator=(other);
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        attachFormula(slot, DuplicateConditionFormula(other.m_formulas[slot].formula));
    m_setMask = other.getSetMask();
    return *this;
}

RDDateTimeFieldFormat::~RDDateTimeFieldFormat()
{
    // Detaches directly and not through attachFormula, since no default needs binding on an object
    // that is going away.
    for (RDConditionFormula& formula : m_formulas)
        HoldConditionFormula(formula, nullptr, this);
}

void RDDateTimeFieldFormat::setDateTimeOrder(int32_t value)
{
    RDDateTimeFieldFormatInstance::setDateTimeOrder(value);
    SetDefaultNumber(value, m_formulas[OrderSlot].defaultValue);
}

void RDDateTimeFieldFormat::setDateTimeSeparator(const CString& text)
{
    RDDateTimeFieldFormatInstance::setDateTimeSeparator(text);
    // Passes the address of the member, not of the argument, because the argument may not outlive
    // the call.
    SetDefaultReference(&m_dateTimeSeparator, m_formulas[SeparatorSlot].defaultValue);
}

// Binds the order by number and the separator by address, matching what the two setters do. False
// tells computeEffective that the binding failed.
bool RDDateTimeFieldFormat::bindDefault(int32_t slot)
{
    RDConditionFormula& formula = m_formulas[slot];
    if (slot == OrderSlot)
        return BindDefaultNumber(formula.formula, m_dateTimeOrder, formula.defaultValue);
    return BindDefaultReference(formula.formula, &m_dateTimeSeparator, formula.defaultValue);
}

void RDDateTimeFieldFormat::attachFormula(int32_t slot, RDFormulaFieldDefinition* formula)
{
    // The formula has to be in its slot first, because bindDefault takes it from there. The result
    // is dropped here; computeEffective binds again and checks it.
    HoldConditionFormula(m_formulas[slot], formula, this);
    (void)bindDefault(slot);
}

int32_t RDDateTimeFieldFormat::getConditionCategory() const
{
    return ConditionFormulaCategory::DateTimeField;
}

void RDDateTimeFieldFormat::setConditionFormula(RDFormulaFieldDefinition* formula, int32_t id)
{
    // An id outside the table gives a negative slot and is ignored; id 35 gives slot 1, the
    // separator's formula.
    if (const int32_t slot = FormulaSlotOfId(DateTimeFormulaRows, FormulaCount, id); slot >= 0)
        attachFormula(slot, formula);
}

RDFormulaFieldDefinition* RDDateTimeFieldFormat::getConditionFormula(int32_t id) const
{
    const int32_t slot = FormulaSlotOfId(DateTimeFormulaRows, FormulaCount, id);
    return slot >= 0 ? m_formulas[slot].formula : nullptr;
}

bool RDDateTimeFieldFormat::dropOptionIfDifferent(uint32_t mask, const RDFormatOptionsBase& other)
{
    // The formula is detached only when the base reports that the option was dropped. A value bit
    // has no slot, so for it nothing more happens.
    if (!RDDateTimeFieldFormatInstance::dropOptionIfDifferent(mask, other))
        return false;
    if (const int32_t slot = FormulaSlotOfBit(DateTimeFormulaRows, FormulaCount, mask); slot >= 0)
        attachFormula(slot, nullptr);
    return true;
}

bool RDDateTimeFieldFormat::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    // A bit without a slot belongs to one of the plain values and is compared by the base class.
    const int32_t slot = FormulaSlotOfBit(DateTimeFormulaRows, FormulaCount, mask);
    if (slot < 0)
        return RDDateTimeFieldFormatInstance::isOptionDifferent(mask, other);
    const auto* that = dynamic_cast<const RDDateTimeFieldFormat*>(&other);
    return !that || !IsSameConditionFormula(m_formulas[slot].formula, that->m_formulas[slot].formula);
}

// Not virtual: a call through an instance reference compares the two values alone and leaves the
// formulas out.
void RDDateTimeFieldFormat::intersectWith(const RDDateTimeFieldFormat& other)
{
    RDDateTimeFieldFormatInstance::intersectWith(other);
    dropDifferentOptions(DateTimeFormulaMasks, FormulaCount, other);
}

bool RDDateTimeFieldFormat::wouldChange(const RDDateTimeFieldFormat& other) const
{
    return RDDateTimeFieldFormatInstance::wouldChange(other)
        || wouldChangeAnyOption(DateTimeFormulaMasks, FormulaCount, other);
}

void RDDateTimeFieldFormat::mergeFrom(const RDDateTimeFieldFormat& other)
{
    RDDateTimeFieldFormatInstance::mergeFrom(other);
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        const uint32_t bit = DateTimeFormulaRows[slot].mask;
        // Only carried formulas are taken over, each as a duplicate, so that the two formats do
        // not hold the same one; a slot passed over keeps its own formula and bit.
        if (!other.carries(bit))
            continue;
        m_setMask |= bit;
        attachFormula(slot, DuplicateConditionFormula(other.m_formulas[slot].formula));
    }
}

uint32_t RDDateTimeFieldFormat::setConditionFormulaCurrentField(RDFieldDefinition* field)
{
    return SetFormulasCurrentField(m_formulas, FormulaCount, field);
}

uint32_t RDDateTimeFieldFormat::bindConditionFormulasToOwner(RDReportObject* owner)
{
    return BindFormulasToOwner(m_formulas, FormulaCount, owner);
}

void RDDateTimeFieldFormat::visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas)
{
    VisitFormulas(m_formulas, FormulaCount, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

// Out is this format when there is no context or formula, a new instance on success and null on
// failure, so a caller must tell the first two apart before disposing of it. The design values
// here are not changed, and the next evaluation starts from them again.
uint32_t RDDateTimeFieldFormat::computeEffective(FormulaDataSource* context, RDDateTimeFieldFormatInstance*& out,
    uint32_t a, uint32_t b)
{
    out = this;
    if (!context || !AnyConditionFormulaPresent(m_formulas, FormulaCount))
        return 0;
    out = nullptr;
    auto* instance = new (std::nothrow) RDDateTimeFieldFormatInstance(*this);
    bool bound = instance != nullptr;
    // An empty slot needs no default and counts as bound; the loop ends at the first failure or at
    // once if the allocation failed.
    for (int32_t slot = 0; bound && slot < FormulaCount; ++slot)
        bound = !m_formulas[slot].formula || bindDefault(slot);
    if (!bound) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    // Starting from the design values lets a value without a formula pass through: with only a
    // separator formula, the new instance keeps the design order.
    int32_t order = m_dateTimeOrder;
    CString separator = m_dateTimeSeparator;
    uint32_t status = 0;
    if (RDConditionFormula& formula = m_formulas[OrderSlot]; !IsNullOrEmptyFormula(formula.formula))
        status = evaluateAsIndex(*formula.formula, context, 4, order, formula.defaultValue, a, b);
    // Skipped after a failed order formula, so that the first error is the one returned.
    if (RDConditionFormula& formula = m_formulas[SeparatorSlot]; !status && !IsNullOrEmptyFormula(formula.formula))
        status = evaluateAsString(*formula.formula, context, separator, formula.defaultValue, a, b);
    if (status) {
        DropUnusedFormat(instance);
        return status;
    }
    instance->setDateTimeOrder(order);
    instance->setDateTimeSeparator(separator);
    out = instance;
    return 0;
}

uint32_t RDDateTimeFieldFormat::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = storeInstanceRecord(archive))
        return status;
    // Written in slot order, the order's formula before the separator's and an empty slot
    // included, because readRecord reads a fixed number of references by position.
    for (const RDConditionFormula& formula : m_formulas) {
        if (uint32_t status = StoreFormulaReference(archive, formula.formula))
            return status;
    }
    return archive.endRecord();
}

uint32_t RDDateTimeFieldFormat::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = readInstanceRecord(archive))
        return status;
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = LoadFormulaReference(archive, formula))
            return status;
        // The values came in with readInstanceRecord, so each default is bound to the loaded
        // value.
        attachFormula(slot, formula);
        NameConditionFormula(formula, DateTimeFormulaRows[slot].internalId);
    }
    return archive.endRecordRead();
}

uint32_t RDDateTimeFieldFormat::serialize(CSArchive& archive)
{
    if (uint32_t status = RDDateTimeFieldFormatInstance::serialize(archive))
        return status;
    // A second version word stands between the values and the formulas in the legacy form; leaving
    // it unread would shift all that follows.
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = ReadArchivedFormula(archive, formula))
            return status;
        attachFormula(slot, formula);
        NameConditionFormula(formula, DateTimeFormulaRows[slot].internalId);
    }
    return 0;
}

uint32_t RDDateTimeFieldFormat::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDDateTimeFieldFormatInstance::writeOptionValues(archive))
        return status;
    return WriteFormulaValues(archive, m_formulas, FormulaCount);
}

uint32_t RDDateTimeFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    // The values come first, as in writeOptionValues, so the formulas attached below are bound to
    // the values just read.
    if (uint32_t status = RDDateTimeFieldFormatInstance::readOptionValues(archive, fields))
        return status;
    return ReadFormulaValues(archive, fields, FormulaCount,
        [&](int32_t slot, RDFormulaFieldDefinition* formula) { attachFormula(slot, formula); });
}

void RDDateTimeFieldFormat::update(CSObject* sender, int32_t hint, void* data)
{
    // Drops the pointer to a formula that is being destroyed before the base handles the notice;
    // otherwise the slot would point to a dead object.
    if (hint == RDFormulaFieldDefinition::DestroyedHint)
        ForgetDestroyedFormula(m_formulas, FormulaCount, sender);
    RDDateTimeFieldFormatInstance::update(sender, hint, data);
}
