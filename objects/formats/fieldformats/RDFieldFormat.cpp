/*
 * Holds one sub-format per kind of value in eight slots and passes copying, comparing, merging,
 * storing and formula work on to them slot by slot. Instance holders contain plain options and may
 * have empty slots. Design holders contain sub-formats with formulas; fillDefaults fills them, and
 * isComplete then tells whether memory sufficed, which must hold before a slot is dereferenced.
 * For a value, computeEffectiveFormat evaluates the common slot and the slots of the value's type,
 * and yields either the design holder itself or a new instance holder.
 */
#include "objects/formats/fieldformats/RDFieldFormat.h"

#include "fields/formulas/ConditionFormulaChanges.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/shared/FormatRecords.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/records/RecordFormat.h"

#include <array>
#include <new>
#include <type_traits>

IMPLEMENT_DYNCREATE(RDFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDFieldFormat, RDFieldFormatInstance)

namespace {

using Slot = RDFieldFormatInstance::Slot;

// Indexed by slot number, so each bit has to stand at the position of its slot; bitOfSlot and the
// merging loops read it that way.
constexpr uint32_t SlotBits[RDFieldFormatInstance::SlotCount] = {RDFieldFormatInstance::CommonBit,
    RDFieldFormatInstance::NumericBit, RDFieldFormatInstance::CurrencyBit, RDFieldFormatInstance::BooleanBit,
    RDFieldFormatInstance::DateBit, RDFieldFormatInstance::TimeBit, RDFieldFormatInstance::DateTimeBit,
    RDFieldFormatInstance::StringBit};

// The order of the records: currency before numeric.
constexpr Slot StoredSlots[RDFieldFormatInstance::SlotCount] = {Slot::CommonSlot, Slot::CurrencySlot,
    Slot::NumericSlot, Slot::BooleanSlot, Slot::DateSlot, Slot::TimeSlot, Slot::DateTimeSlot, Slot::StringSlot};

// The page records of the value formats, in their order; the string
// sub-format's comes after them whatever is asked.
constexpr Slot PageSlots[] = {Slot::CommonSlot, Slot::NumericSlot, Slot::CurrencySlot, Slot::BooleanSlot,
    Slot::DateSlot, Slot::TimeSlot, Slot::DateTimeSlot};

// Calls `act` with the design sub-format of the date, time, date-time or
// string slot as its own class.
template <typename Concrete, typename Format> auto& asFormat(Format& format)
{
    // Constness of the argument carries over to the result. The cast is unchecked: the object must
    // really be of the class named.
    if constexpr (std::is_const_v<Format>)
        return static_cast<const Concrete&>(format);
    else
        return static_cast<Concrete&>(format);
}

// Any slot other than the three named ones is treated as the string slot, so callers have to deal
// with common, numeric, currency and boolean first. The return type is deduced, so `act` must
// return the same type for all four classes.
template <typename Format, typename Act> auto withDateOrTextFormat(int32_t slot, Format& format, Act&& act)
{
    switch (slot) {
    case Slot::DateSlot:
        return act(asFormat<RDDateFieldFormat>(format));
    case Slot::TimeSlot:
        return act(asFormat<RDTimeFieldFormat>(format));
    case Slot::DateTimeSlot:
        return act(asFormat<RDDateTimeFieldFormat>(format));
    default:
        return act(asFormat<RDStringFieldFormat>(format));
    }
}

// A new instance-class copy of a design or instance sub-format of `slot`:
// its resolved options, no formulas, gone with its last use. None when
// memory runs short.
RDFormatOptionsBase* newInstanceCopy(int32_t slot, const RDFormatOptionsBase& format)
{
    // The casts go to the instance classes, from which the design classes derive. Copying a design
    // sub-format this way takes its option values and leaves its formulas out.
    switch (slot) {
    case Slot::CommonSlot:
        return new (std::nothrow) RDCommonFieldFormatInstance(static_cast<const RDCommonFieldFormatInstance&>(format));
    // Currency is a second object of the numeric class with its own options, so both slots share a
    // branch here and in the switches below.
    case Slot::NumericSlot:
    case Slot::CurrencySlot:
        return new (std::nothrow)
            RDNumericFieldFormatInstance(static_cast<const RDNumericFieldFormatInstance&>(format));
    case Slot::BooleanSlot:
        return new (std::nothrow)
            RDBooleanFieldFormatInstance(static_cast<const RDBooleanFieldFormatInstance&>(format));
    case Slot::DateSlot:
        return new (std::nothrow) RDDateFieldFormatInstance(static_cast<const RDDateFieldFormatInstance&>(format));
    case Slot::TimeSlot:
        return new (std::nothrow) RDTimeFieldFormatInstance(static_cast<const RDTimeFieldFormatInstance&>(format));
    case Slot::DateTimeSlot:
        return new (std::nothrow)
            RDDateTimeFieldFormatInstance(static_cast<const RDDateTimeFieldFormatInstance&>(format));
    case Slot::StringSlot:
        return new (std::nothrow)
            RDStringFieldFormatInstance(static_cast<const RDStringFieldFormatInstance&>(format));
    default:
        return nullptr;
    }
}

// Overwrites an instance copy in place with `format`'s options.
void assignInstanceCopy(int32_t slot, RDFormatOptionsBase& target, const RDFormatOptionsBase& format)
{
    // The target must already be of the class that belongs to the slot. It keeps its address, so
    // whoever holds a pointer to it sees the new options.
    switch (slot) {
    case Slot::CommonSlot:
        static_cast<RDCommonFieldFormatInstance&>(target) = static_cast<const RDCommonFieldFormatInstance&>(format);
        break;
    case Slot::NumericSlot:
    case Slot::CurrencySlot:
        static_cast<RDNumericFieldFormatInstance&>(target) = static_cast<const RDNumericFieldFormatInstance&>(format);
        break;
    case Slot::BooleanSlot:
        static_cast<RDBooleanFieldFormatInstance&>(target) = static_cast<const RDBooleanFieldFormatInstance&>(format);
        break;
    case Slot::DateSlot:
        static_cast<RDDateFieldFormatInstance&>(target) = static_cast<const RDDateFieldFormatInstance&>(format);
        break;
    case Slot::TimeSlot:
        static_cast<RDTimeFieldFormatInstance&>(target) = static_cast<const RDTimeFieldFormatInstance&>(format);
        break;
    case Slot::DateTimeSlot:
        static_cast<RDDateTimeFieldFormatInstance&>(target) =
            static_cast<const RDDateTimeFieldFormatInstance&>(format);
        break;
    default:
        static_cast<RDStringFieldFormatInstance&>(target) = static_cast<const RDStringFieldFormatInstance&>(format);
        break;
    }
}

// A new default design sub-format of `slot`.
RDFormatOptionsBase* newDesignFormat(int32_t slot)
{
    // Null means either an unknown slot or a shortage of memory. fillDefaults only passes valid
    // slots, so there it means the latter.
    switch (slot) {
    case Slot::CommonSlot:
        return new (std::nothrow) RDCommonFieldFormat;
    case Slot::NumericSlot:
    case Slot::CurrencySlot:
        return new (std::nothrow) RDNumericFieldFormat;
    case Slot::BooleanSlot:
        return new (std::nothrow) RDBooleanFieldFormat;
    case Slot::DateSlot:
        return new (std::nothrow) RDDateFieldFormat;
    case Slot::TimeSlot:
        return new (std::nothrow) RDTimeFieldFormat;
    case Slot::DateTimeSlot:
        return new (std::nothrow) RDDateTimeFieldFormat;
    case Slot::StringSlot:
        return new (std::nothrow) RDStringFieldFormat;
    default:
        return nullptr;
    }
}

// A copy of a design sub-format, formulas duplicated.
RDFormatOptionsBase* newDesignCopy(int32_t slot, const RDFormatOptionsBase& format)
{
    // Unlike newInstanceCopy, the source has to be a design sub-format: an instance object in the
    // slot would be cast to a class it does not have.
    switch (slot) {
    case Slot::CommonSlot:
        return new (std::nothrow) RDCommonFieldFormat(static_cast<const RDCommonFieldFormat&>(format));
    case Slot::NumericSlot:
    case Slot::CurrencySlot:
        return new (std::nothrow) RDNumericFieldFormat(static_cast<const RDNumericFieldFormat&>(format));
    case Slot::BooleanSlot:
        return new (std::nothrow) RDBooleanFieldFormat(static_cast<const RDBooleanFieldFormat&>(format));
    default:
        // The lambda names its return type because each class would otherwise give its own pointer
        // type, and the deduced return type of withDateOrTextFormat allows only one.
        return withDateOrTextFormat(slot, format, [](const auto& design) -> RDFormatOptionsBase* {
            return new (std::nothrow) std::remove_cvref_t<decltype(design)>(design);
        });
    }
}

void assignDesign(int32_t slot, RDFormatOptionsBase& target, const RDFormatOptionsBase& format)
{
    // Assigns through the design classes, so their own assignment operators run, not just those of
    // the option values. Both objects must be design sub-formats of this slot.
    switch (slot) {
    case Slot::CommonSlot:
        static_cast<RDCommonFieldFormat&>(target) = static_cast<const RDCommonFieldFormat&>(format);
        break;
    case Slot::NumericSlot:
    case Slot::CurrencySlot:
        static_cast<RDNumericFieldFormat&>(target) = static_cast<const RDNumericFieldFormat&>(format);
        break;
    case Slot::BooleanSlot:
        static_cast<RDBooleanFieldFormat&>(target) = static_cast<const RDBooleanFieldFormat&>(format);
        break;
    default:
        // The target's class, found from the slot, also decides the cast of the source.
        withDateOrTextFormat(slot, target, [&](auto& design) {
            design = static_cast<const std::remove_cvref_t<decltype(design)>&>(format);
        });
        break;
    }
}

uint32_t writeSubFormatPageRecord(int32_t slot, const RDFormatOptionsBase& format, CSRecordArchive& archive)
{
    // Date and date-time introduce writePageRecord in their own instance classes, so the call is
    // made through the slot's class and not through the common base.
    switch (slot) {
    case Slot::CommonSlot:
        return static_cast<const RDCommonFieldFormatInstance&>(format).writePageRecord(archive);
    case Slot::NumericSlot:
    case Slot::CurrencySlot:
        return static_cast<const RDNumericFieldFormatInstance&>(format).writePageRecord(archive);
    case Slot::BooleanSlot:
        return static_cast<const RDBooleanFieldFormatInstance&>(format).writePageRecord(archive);
    case Slot::DateSlot:
        return static_cast<const RDDateFieldFormatInstance&>(format).writePageRecord(archive);
    case Slot::TimeSlot:
        return static_cast<const RDTimeFieldFormatInstance&>(format).writePageRecord(archive);
    case Slot::DateTimeSlot:
        return static_cast<const RDDateTimeFieldFormatInstance&>(format).writePageRecord(archive);
    default:
        return static_cast<const RDStringFieldFormatInstance&>(format).writePageRecord(archive);
    }
}

// The slots a value type is evaluated in, after the common one; none for
// a type without a sub-format. Asked for every field a page shows, so it
// lives on the stack.
struct ValueTypeSlots {
    // Only the first `count` entries mean anything. The rest are filler, and begin and end keep a
    // loop from reaching them.
    std::array<Slot, 3> slots{};
    size_t count = 0;
    const Slot* begin() const { return slots.data(); }
    const Slot* end() const { return slots.data() + count; }
    bool empty() const { return count == 0; }
};

// Keep this in step with hasSubFormatsFor and RDFieldFormat::evaluatesFormulasFor, which encode
// the same mapping separately. If they disagree, a formula may be passed over or a type refused.
ValueTypeSlots slotsOfValueType(int32_t valueType)
{
    // The two CommonSlot entries fill up the array and are not visited, since the count is 1.
    const auto one = [](Slot slot) { return ValueTypeSlots{{slot, Slot::CommonSlot, Slot::CommonSlot}, 1}; };
    // All types from 0 up to NumberType share the numeric slot; currency lies outside that range
    // and has a slot of its own.
    if (valueType >= 0 && valueType <= RDFieldDefinitionInterface::NumberType)
        return one(Slot::NumericSlot);
    switch (valueType) {
    case RDFieldDefinitionInterface::CurrencyType:
        return one(Slot::CurrencySlot);
    case RDFieldDefinitionInterface::BooleanType:
        return one(Slot::BooleanSlot);
    case RDFieldDefinitionInterface::DateType:
        return one(Slot::DateSlot);
    case RDFieldDefinitionInterface::TimeType:
        return one(Slot::TimeSlot);
    case RDFieldDefinitionInterface::StringType:
    case RDFieldDefinitionInterface::TransientMemoType:
    case RDFieldDefinitionInterface::PersistentMemoType:
        return one(Slot::StringSlot);
    // A date-time value needs three sub-formats: one for order and separator, and one for each of
    // its two parts.
    case RDFieldDefinitionInterface::DateTimeType:
        return ValueTypeSlots{{Slot::DateTimeSlot, Slot::DateSlot, Slot::TimeSlot}, 3};
    default:
        return {};
    }
}

// Whether slotsOfValueType gives any slot, without building them.
bool hasSubFormatsFor(int32_t valueType)
{
    // The range test covers the types that slotsOfValueType maps and leaves out the blob type,
    // which falls to its empty default. A type added there must be admitted here too.
    return valueType >= 0 && valueType <= RDFieldDefinitionInterface::DateTimeType
        && valueType != RDFieldDefinitionInterface::BlobType;
}

} // namespace

// An invalid slot gives 0, which matches no bit when it is tested against a mask.
uint32_t RDFieldFormatInstance::bitOfSlot(int32_t slot)
{
    return slot >= 0 && slot < SlotCount ? SlotBits[slot] : 0;
}

RDFieldFormatInstance::RDFieldFormatInstance()
{
    // Eight set bits for eight slots. The plain assignment replaces whatever mask the base
    // constructor left. No sub-format is made here.
    m_setMask = 0xFF;
}

// Delegates first, so the mask is set before the copy begins. The status of the copy is dropped,
// so under a memory shortage slots can stay empty; a caller that needs the status uses
// assignInstance.
RDFieldFormatInstance::RDFieldFormatInstance(const RDFieldFormat& holder) : RDFieldFormatInstance()
{
    (void)assignInstance(holder);
}

RDFieldFormatInstance::~RDFieldFormatInstance()
{
    // Uses the same last argument, 1, as setSubFormat. The design holder fills its slots by plain
    // assignment and clears them in its own destructor with 0.
    for (RDFormatOptionsBase*& slot : m_slots)
        (void)ReplaceObjectPointer(slot, static_cast<RDFormatOptionsBase*>(nullptr), 1);
}

// Brings this holder in line with the design holder's current options, without its formulas. After
// a failure the mask and the earlier slots are already new, while the remaining slots keep their
// former content.
uint32_t RDFieldFormatInstance::assignInstance(const RDFieldFormat& holder)
{
    m_setMask = holder.getSetMask();
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        const RDFormatOptionsBase* source = holder.getSubFormat(slot);
        // A slot that is empty in the source is emptied here too, so no outdated options remain.
        if (!source) {
            setSubFormat(slot, nullptr);
            continue;
        }
        // An existing copy is overwritten in place, which needs no new sub-format object and keeps
        // pointers to it valid.
        if (m_slots[slot]) {
            assignInstanceCopy(slot, *m_slots[slot], *source);
            continue;
        }
        RDFormatOptionsBase* copy = newInstanceCopy(slot, *source);
        if (!copy)
            return ReportError(Status::MemoryFull);
        setSubFormat(slot, copy);
    }
    return 0;
}

// Null stands for an invalid slot as well as for an empty one.
RDFormatOptionsBase* RDFieldFormatInstance::getSubFormat(int32_t slot) const
{
    return slot >= 0 && slot < SlotCount ? m_slots[slot] : nullptr;
}

void RDFieldFormatInstance::setSubFormat(int32_t slot, RDFormatOptionsBase* format)
{
    // An invalid slot is ignored without a report. A null format empties a valid slot.
    if (slot >= 0 && slot < SlotCount)
        (void)ReplaceObjectPointer(m_slots[slot], format, 1);
}

// Writes the sub-formats' page records between an empty start record and an empty end record. The
// first failing call ends the work, so the end record may then be missing from the archive.
uint32_t RDFieldFormatInstance::writePageRecord(CSRecordArchive& archive, bool withValueFormats) const
{
    if (uint32_t status = archive.beginRecord(PageStartRecordTag, FormatRecords::PageVersion, 0))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (withValueFormats) {
        // A computed holder has sub-formats only for its value's type, so empty slots are normal
        // here: one made for a number has the common and numeric slots and no others.
        for (Slot slot : PageSlots) {
            if (!m_slots[slot])
                continue;
            if (uint32_t status = writeSubFormatPageRecord(slot, *m_slots[slot], archive))
                return status;
        }
    }
    // Outside the condition above, so the string record is written even when withValueFormats is
    // false.
    if (m_slots[StringSlot]) {
        if (uint32_t status = writeSubFormatPageRecord(StringSlot, *m_slots[StringSlot], archive))
            return status;
    }
    // Written even if no sub-format was, so the start record is closed by its counterpart.
    if (uint32_t status = archive.beginRecord(PageEndRecordTag, FormatRecords::PageVersion, 0))
        return status;
    return archive.endRecord();
}

RDFieldFormat::RDFieldFormat()
{
    // A default holder does not delete itself with its last use; its owner has to. The second
    // constructor lets the caller choose.
    setDeleteWhenUnused(false);
    fillDefaults();
}

// The instance part is built with its default constructor, because its copying route makes
// instance-class objects, which have no formulas. The design copies are made in the loop instead.
RDFieldFormat::RDFieldFormat(const RDFieldFormat& other, bool deleteWhenUnused)
    : RDUseCountedFormat(), RDFieldFormatInstance()
{
    setDeleteWhenUnused(deleteWhenUnused);
    // Null results from an empty source slot or from a copy that found no memory.
    for (int32_t slot = 0; slot < SlotCount; ++slot)
        m_slots[slot] = other.m_slots[slot] ? newDesignCopy(slot, *other.m_slots[slot]) : nullptr;
    // Gives default sub-formats to the slots still empty after copying; slots that hold a copy are
    // left alone.
    fillDefaults();
    // The delegated-to defaults left the mask at 0xFF, so the mask of other is put in explicitly.
    m_setMask = other.getSetMask();
}

RDFieldFormat& RDFieldFormat::operator=(const RDFieldFormat& other)
{
    // The loop dereferences the slots of both holders, so both must be complete; otherwise the
    // assignment does nothing and reports nothing. Self-assignment ends here too.
    if (this == &other || !isComplete() || !other.isComplete())
        return *this;
    // Assigned in place: the sub-format objects keep their addresses, so references from getters
    // such as getDateFormat stay valid. The choice made with setDeleteWhenUnused is not copied.
    for (int32_t slot = 0; slot < SlotCount; ++slot)
        assignDesign(slot, *m_slots[slot], *other.m_slots[slot]);
    m_setMask = other.getSetMask();
    return *this;
}

RDFieldFormat::~RDFieldFormat()
{
    // A derived destructor runs before that of its base, so the design sub-formats are let go
    // here, with 0, before ~RDFieldFormatInstance walks the same slots with 1.
    for (RDFormatOptionsBase*& slot : m_slots) {
        (void)ReplaceObjectPointer(slot, static_cast<RDFormatOptionsBase*>(nullptr), 0);
    }
}

void RDFieldFormat::fillDefaults()
{
    // A slot stays empty only while memory is short (isComplete).
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        // Occupied slots are skipped, which lets the copying constructor call this after it has
        // placed its copies.
        if (!m_slots[slot])
            m_slots[slot] = newDesignFormat(slot);
    }
    // An incomplete holder is never taken as it is: whoever kept that
    // answer for a holder once at this address must ask again.
    if (!isComplete())
        NoteConditionFormulaChange();
}

// Dereferences the slot without a null test, as do the getters below, so the holder must be
// complete. The const applies to the holder alone: the sub-format returned can be changed.
RDCommonFieldFormat& RDFieldFormat::getCommonFormat() const
{
    return *static_cast<RDCommonFieldFormat*>(m_slots[CommonSlot]);
}

RDNumericFieldFormat& RDFieldFormat::getNumericFormat() const
{
    return *static_cast<RDNumericFieldFormat*>(m_slots[NumericSlot]);
}

// A separate object from the numeric format, though of the same class; a change to one does not
// reach the other.
RDNumericFieldFormat& RDFieldFormat::getCurrencyFormat() const
{
    return *static_cast<RDNumericFieldFormat*>(m_slots[CurrencySlot]);
}

RDBooleanFieldFormat& RDFieldFormat::getBooleanFormat() const
{
    return *static_cast<RDBooleanFieldFormat*>(m_slots[BooleanSlot]);
}

RDDateFieldFormat& RDFieldFormat::getDateFormat() const
{
    return *static_cast<RDDateFieldFormat*>(m_slots[DateSlot]);
}

RDTimeFieldFormat& RDFieldFormat::getTimeFormat() const
{
    return *static_cast<RDTimeFieldFormat*>(m_slots[TimeSlot]);
}

RDDateTimeFieldFormat& RDFieldFormat::getDateTimeFormat() const
{
    return *static_cast<RDDateTimeFieldFormat*>(m_slots[DateTimeSlot]);
}

RDStringFieldFormat& RDFieldFormat::getStringFormat() const
{
    return *static_cast<RDStringFieldFormat*>(m_slots[StringSlot]);
}

// Precondition: the holder is complete, since the getters dereference their slots. A formula in
// the common sub-format is enough for true, whatever the value type, even one that has no slot of
// its own.
bool RDFieldFormat::evaluatesFormulasFor(int32_t valueType) const
{
    // The sub-formats of each type as slotsOfValueType gives them, asked
    // directly: every value formatted asks.
    if (getCommonFormat().anyFormulaPresent())
        return true;
    if (valueType >= 0 && valueType <= RDFieldDefinitionInterface::NumberType)
        return getNumericFormat().anyFormulaPresent();
    switch (valueType) {
    case RDFieldDefinitionInterface::CurrencyType:
        return getCurrencyFormat().anyFormulaPresent();
    case RDFieldDefinitionInterface::BooleanType:
        return getBooleanFormat().anyFormulaPresent();
    case RDFieldDefinitionInterface::DateType:
        return getDateFormat().anyFormulaPresent();
    case RDFieldDefinitionInterface::TimeType:
        return getTimeFormat().anyFormulaPresent();
    case RDFieldDefinitionInterface::StringType:
    case RDFieldDefinitionInterface::TransientMemoType:
    case RDFieldDefinitionInterface::PersistentMemoType:
        return getStringFormat().anyFormulaPresent();
    // Any of the three sub-formats can change how the value looks, so a formula in the date part
    // alone already makes this true.
    case RDFieldDefinitionInterface::DateTimeType:
        return getDateTimeFormat().anyFormulaPresent() || getDateFormat().anyFormulaPresent()
            || getTimeFormat().anyFormulaPresent();
    default:
        return false;
    }
}

uint32_t RDFieldFormat::computeEffectiveFormat(FormulaDataSource* context, int32_t valueType,
    RDFieldFormatInstance*& out, uint32_t a, uint32_t b)
{
    // Cleared first, so a caller finds null after any failure.
    out = nullptr;
    if (!isComplete())
        return ReportError(Status::MemoryFull);
    // Formulas for other types do not matter: a string value takes the holder as it is although
    // its date sub-format has a formula, provided the common and string ones have none.
    if (isOwnEffectiveFormat(context, valueType)) {
        out = this;
        return 0;
    }
    return evaluateEffectiveFormat(context, valueType, out, a, b);
}

// The order of the tests matters: completeness comes first because evaluatesFormulasFor
// dereferences slots. A type without a sub-format gives false even without a context, so it goes
// on to evaluateEffectiveFormat, which reports it as not supported.
bool RDFieldFormat::isOwnEffectiveFormat(FormulaDataSource* context, int32_t valueType) const
{
    // Asked for every value of every record: a holder none of whose
    // sub-formats for the type has a formula is taken as it is, before
    // anything is set up to evaluate.
    return isComplete() && hasSubFormatsFor(valueType) && (!context || !evaluatesFormulasFor(valueType));
}

// The holder must be complete, as isOwnEffectiveFormat or computeEffectiveFormat has found out. A
// result other than this holder is new and goes to the caller.
uint32_t RDFieldFormat::evaluateEffectiveFormat(FormulaDataSource* context, int32_t valueType,
    RDFieldFormatInstance*& out, uint32_t a, uint32_t b)
{
    // A null entry means the slot was not evaluated for this type. Otherwise it points to this
    // holder's own sub-format or to an instance made for this call.
    RDFormatOptionsBase* effective[SlotCount] = {};
    const auto dropMade = [&] {
        for (int32_t slot = 0; slot < SlotCount; ++slot) {
            // Entries that are this holder's own sub-formats must be spared, as the holder still
            // uses them.
            if (effective[slot] && effective[slot] != m_slots[slot])
                DropUnusedFormat(effective[slot]);
        }
    };
    // computeEffective takes a reference to a pointer of the exact class, which an entry of the
    // base-pointer array cannot bind to; hence the typed local here and in each case below.
    RDCommonFieldFormatInstance* common = nullptr;
    // Nothing has been gathered yet, so a plain return is enough; later exits have to call
    // dropMade.
    if (uint32_t status = getCommonFormat().computeEffective(context, common, a, b))
        return status;
    effective[CommonSlot] = common;
    const ValueTypeSlots slots = slotsOfValueType(valueType);
    // The common sub-format was evaluated before the type was looked up, so an instance made for
    // it has to go before the error is returned.
    if (slots.empty()) {
        dropMade();
        return ReportError(Status::NotSupported);
    }
    for (Slot slot : slots) {
        uint32_t status = 0;
        switch (slot) {
        case NumericSlot:
        case CurrencySlot: {
            RDNumericFieldFormatInstance* numeric = nullptr;
            status = static_cast<RDNumericFieldFormat*>(m_slots[slot])->computeEffective(context, numeric, a, b);
            // Stored before the status is tested. This relies on a failed computeEffective leaving
            // its pointer null, so that dropMade does not drop it a second time.
            effective[slot] = numeric;
            break;
        }
        case BooleanSlot: {
            RDBooleanFieldFormatInstance* boolean = nullptr;
            status = getBooleanFormat().computeEffective(context, boolean, a, b);
            effective[slot] = boolean;
            break;
        }
        case DateSlot: {
            RDDateFieldFormatInstance* date = nullptr;
            status = getDateFormat().computeEffective(context, date, a, b);
            effective[slot] = date;
            break;
        }
        case TimeSlot: {
            RDTimeFieldFormatInstance* time = nullptr;
            status = getTimeFormat().computeEffective(context, time, a, b);
            effective[slot] = time;
            break;
        }
        case DateTimeSlot: {
            RDDateTimeFieldFormatInstance* dateTime = nullptr;
            status = getDateTimeFormat().computeEffective(context, dateTime, a, b);
            effective[slot] = dateTime;
            break;
        }
        default: {
            RDStringFieldFormatInstance* text = nullptr;
            status = getStringFormat().computeEffective(context, text, a, b);
            effective[slot] = text;
            break;
        }
        }
        if (status) {
            dropMade();
            return status;
        }
    }
    // Compares pointers, not options: as soon as one sub-format produced an instance, a new holder
    // is needed, even if the formula gave the value already set.
    bool own = true;
    for (int32_t slot = 0; slot < SlotCount; ++slot)
        own = own && (!effective[slot] || effective[slot] == m_slots[slot]);
    if (own) {
        out = this;
        return 0;
    }
    // Made only after all evaluations have succeeded, so its own allocation is the last step that
    // can fail and the entries gathered so far are the only things to drop.
    auto* holder = new (std::nothrow) RDFieldFormatInstance;
    if (!holder) {
        dropMade();
        return ReportError(Status::MemoryFull);
    }
    // Unchanged sub-formats are shared and not copied. For a number with a formula only in the
    // common format, the new holder gets the new common instance and this format's own numeric
    // object. Slots outside the type stay empty, so getSubFormat can return null for them.
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        if (effective[slot])
            holder->setSubFormat(slot, effective[slot]);
    }
    out = holder;
    return 0;
}

// Asks in advance whether merging `edited` would alter anything. It stops at the first slot that
// would change, and an incomplete holder on either side counts as no change.
bool RDFieldFormat::wouldChange(const RDFieldFormat& edited, bool includeString) const
{
    if (!isComplete() || !edited.isComplete())
        return false;
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        if (slot == StringSlot && !includeString)
            continue;
        const uint32_t bit = SlotBits[slot];
        // A slot is compared only if both sides carry its bit, the same test mergeFrom makes, so
        // the answer matches what a merge would touch.
        if (!edited.carries(bit) || !carries(bit))
            continue;
        bool changes = false;
        switch (slot) {
        case CommonSlot:
            changes = getCommonFormat().wouldChange(edited.getCommonFormat());
            break;
        case NumericSlot:
        case CurrencySlot:
            changes = static_cast<RDNumericFieldFormat*>(m_slots[slot])
                          ->wouldChange(*static_cast<RDNumericFieldFormat*>(edited.m_slots[slot]));
            break;
        case BooleanSlot:
            changes = getBooleanFormat().wouldChange(edited.getBooleanFormat());
            break;
        default:
            // `decltype(format)` is a reference to the slot's own class, so the edited sub-format
            // is cast to the same class as this one.
            changes = withDateOrTextFormat(slot, *m_slots[slot], [&](auto& format) {
                return format.wouldChange(static_cast<decltype(format)>(*edited.m_slots[slot]));
            });
            break;
        }
        if (changes)
            return true;
    }
    return false;
}

// Takes over option values from `edited` slot by slot. The string slot is merged as well, whereas
// wouldChange can be told to leave it out.
void RDFieldFormat::mergeFrom(const RDFieldFormat& edited)
{
    if (!isComplete() || !edited.isComplete())
        return;
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        const uint32_t bit = SlotBits[slot];
        // Both bits are required, and the holder's mask is not written, so a merge never adds a
        // slot that this holder had dropped.
        if (!edited.carries(bit) || !carries(bit))
            continue;
        switch (slot) {
        case CommonSlot:
            getCommonFormat().mergeFrom(edited.getCommonFormat());
            break;
        case NumericSlot:
        case CurrencySlot:
            static_cast<RDNumericFieldFormat*>(m_slots[slot])
                ->mergeFrom(*static_cast<RDNumericFieldFormat*>(edited.m_slots[slot]));
            break;
        case BooleanSlot:
            getBooleanFormat().mergeFrom(edited.getBooleanFormat());
            break;
        default:
            withDateOrTextFormat(slot, *m_slots[slot], [&](auto& format) {
                format.mergeFrom(static_cast<decltype(format)>(*edited.m_slots[slot]));
            });
            break;
        }
    }
}

// Narrows this holder to what it has in common with `other`. Bits of the holder's mask are only
// removed, never added, so it can be called for one format after another and the result keeps
// shrinking.
void RDFieldFormat::intersectWith(const RDFieldFormat& other)
{
    if (!isComplete() || !other.isComplete())
        return;
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        const uint32_t bit = SlotBits[slot];
        if (!carries(bit))
            continue;
        // If `other` lacks the slot, it is no longer common: the bit goes and the sub-formats are
        // not compared. With this mask at 0xFF and the string bit missing in `other`, all bits but
        // the string one remain.
        if (!other.carries(bit)) {
            m_setMask &= ~bit;
            continue;
        }
        // Here both carry the slot, and the sub-format narrows its own options. The slot's bit in
        // the holder stays set, even if no option inside turns out equal.
        switch (slot) {
        case CommonSlot:
            getCommonFormat().intersectWith(other.getCommonFormat());
            break;
        case NumericSlot:
        case CurrencySlot:
            static_cast<RDNumericFieldFormat*>(m_slots[slot])
                ->intersectWith(*static_cast<RDNumericFieldFormat*>(other.m_slots[slot]));
            break;
        case BooleanSlot:
            getBooleanFormat().intersectWith(other.getBooleanFormat());
            break;
        default:
            withDateOrTextFormat(slot, *m_slots[slot], [&](auto& format) {
                format.intersectWith(static_cast<decltype(format)>(*other.m_slots[slot]));
            });
            break;
        }
    }
}

// Passes the field to all eight sub-formats. A failure does not end the work, so the later ones
// still get the field.
uint32_t RDFieldFormat::setConditionFormulaCurrentField(RDFieldDefinition* field)
{
    if (!isComplete())
        return ReportError(Status::MemoryFull);
    uint32_t last = 0;
    // Zero never overwrites an earlier failure, and of several failures the last one wins: if
    // currency fails and string succeeds, the currency status is returned.
    const auto keep = [&](uint32_t status) {
        if (status)
            last = status;
    };
    keep(getCommonFormat().setConditionFormulaCurrentField(field));
    keep(getNumericFormat().setConditionFormulaCurrentField(field));
    keep(getCurrencyFormat().setConditionFormulaCurrentField(field));
    keep(getBooleanFormat().setConditionFormulaCurrentField(field));
    for (Slot slot : {DateSlot, TimeSlot, DateTimeSlot, StringSlot})
        keep(withDateOrTextFormat(
            slot, *m_slots[slot], [&](auto& format) { return format.setConditionFormulaCurrentField(field); }));
    return last;
}

// Follows the same pattern as setConditionFormulaCurrentField: each sub-format is bound, and the
// last failure, if there is one, is returned.
uint32_t RDFieldFormat::bindConditionFormulasToOwner(RDReportObject* owner)
{
    if (!isComplete())
        return ReportError(Status::MemoryFull);
    uint32_t last = 0;
    const auto keep = [&](uint32_t status) {
        if (status)
            last = status;
    };
    keep(getCommonFormat().bindConditionFormulasToOwner(owner));
    keep(getNumericFormat().bindConditionFormulasToOwner(owner));
    keep(getCurrencyFormat().bindConditionFormulasToOwner(owner));
    keep(getBooleanFormat().bindConditionFormulasToOwner(owner));
    for (Slot slot : {DateSlot, TimeSlot, DateTimeSlot, StringSlot})
        keep(withDateOrTextFormat(
            slot, *m_slots[slot], [&](auto& format) { return format.bindConditionFormulasToOwner(owner); }));
    return last;
}

void RDFieldFormat::visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas)
{
    // There is no status to return, so an incomplete holder is simply not visited; a visitor
    // cannot tell that from a holder without formulas.
    if (!isComplete())
        return;
    getCommonFormat().visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    getNumericFormat().visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    getCurrencyFormat().visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    getBooleanFormat().visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    // Continues in slot order after the four direct calls, handing on the same arguments. These
    // slots need their own class for the call.
    for (Slot slot : {DateSlot, TimeSlot, DateTimeSlot, StringSlot}) {
        withDateOrTextFormat(slot, *m_slots[slot], [&](auto& format) {
            format.visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
        });
    }
}

// Writes an empty start record, the eight sub-formats' records and an empty end record, the
// sequence that readFieldFormat expects. A failure ends it at once and leaves what has been
// written so far.
uint32_t RDFieldFormat::store(CSRecordArchive& archive)
{
    if (!isComplete())
        return ReportError(Status::MemoryFull);
    if (uint32_t status = archive.beginRecord(StartRecordTag, RecordFormat::Version, 0))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    // Currency and numeric are objects of one class, so the reader tells their records apart by
    // position alone. StoredSlots must therefore be the same for both directions.
    for (Slot slot : StoredSlots) {
        if (uint32_t status = m_slots[slot]->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

// Reads into the sub-formats this holder already has. When a record fails, those read before it
// keep their new values, so a caller that wants all or nothing reads into a fresh holder, as
// loadFieldFormat does.
uint32_t RDFieldFormat::readFieldFormat(CSRecordArchive& archive)
{
    if (!isComplete())
        return ReportError(Status::MemoryFull);
    // Handed to findRecord as a variable and set again before the second search, so that search
    // does not depend on what the first one left in it.
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(StartRecordTag, version, RecordFormat::StopTag, length))
        return status;
    // The start record has no content to read; it is closed before the sub-formats' records are
    // looked for.
    if (uint32_t status = archive.endRecordRead())
        return status;
    for (Slot slot : StoredSlots) {
        uint32_t status = 0;
        // readRecord belongs to each concrete class and is called through it, unlike store, which
        // the loop in store calls through the base pointer.
        switch (slot) {
        case CommonSlot:
            status = getCommonFormat().readRecord(archive);
            break;
        case NumericSlot:
        case CurrencySlot:
            status = static_cast<RDNumericFieldFormat*>(m_slots[slot])->readRecord(archive);
            break;
        case BooleanSlot:
            status = getBooleanFormat().readRecord(archive);
            break;
        default:
            status = withDateOrTextFormat(slot, *m_slots[slot], [&](auto& format) { return format.readRecord(archive); });
            break;
        }
        if (status)
            return status;
    }
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

// On success the caller owns the new holder and has to delete it, because a default holder does
// not delete itself when unused. On failure out is null.
uint32_t RDFieldFormat::loadFieldFormat(CSRecordArchive& archive, RDFieldFormat*& out)
{
    out = nullptr;
    auto* holder = new (std::nothrow) RDFieldFormat;
    // The constructor cannot report a shortage, so a holder with empty slots is caught here.
    // Deleting a null pointer does nothing, so one branch serves both cases.
    if (!holder || !holder->isComplete()) {
        delete holder;
        return ReportError(Status::MemoryFull);
    }
    if (uint32_t status = holder->readFieldFormat(archive)) {
        delete holder;
        return status;
    }
    out = holder;
    return 0;
}

uint32_t RDFieldFormat::serialize(CSArchive& archive)
{
    if (!isComplete())
        return ReportError(Status::MemoryFull);
    // The holder's own base part and version come first in the archive; each sub-format then reads
    // its own in turn.
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    // Legacy data has the order of the records too, with currency before numeric.
    for (Slot slot : StoredSlots) {
        if (uint32_t status = m_slots[slot]->serialize(archive))
            return status;
    }
    return 0;
}

// Follows the order of m_slots, with numeric before currency, and so differs from the records and
// the legacy form. readOptionValues walks the same array.
uint32_t RDFieldFormat::writeOptionValues(CSArchive& archive)
{
    for (RDFormatOptionsBase* format : m_slots) {
        // The word 1 announces that the slot's values follow; 0 means that nothing follows for
        // this slot. It lets an incomplete holder be written too.
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(format ? 1 : 0)))
            return status;
        if (uint32_t status = format ? format->writeOptionValues(archive) : 0)
            return status;
    }
    return 0;
}

uint32_t RDFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    for (RDFormatOptionsBase* format : m_slots) {
        uint16_t present = 0;
        if (uint32_t status = archive.readWordSafe(present))
            return status;
        // The source had no such sub-format, so the one here keeps its present values.
        if (present == 0)
            continue;
        // Values follow in the archive but there is no object to read them, and without a stored
        // length they cannot be skipped, so reading ends here.
        if (!format)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = format->readOptionValues(archive, fields))
            return status;
    }
    return 0;
}

// Switching off does not bring back the earlier settings, which are not kept anywhere; it applies
// the defaults for number and currency instead.
void SetPercentFormat(RDFieldFormat& format, uint16_t on)
{
    if (!format.isComplete())
        return;
    if (!on) {
        // Without default settings to ask, switching off leaves the format as it is.
        if (VDefaultFieldFormatSettings* defaults = GetDefaultFieldFormatSettings()) {
            defaults->applyDefaults(format, RDFieldDefinitionInterface::NumberType);
            defaults->applyDefaults(format, RDFieldDefinitionInterface::CurrencyType);
        }
        return;
    }
    // Number and currency values use separate sub-formats, so both get the percent sign; the
    // field's type need not be known here.
    for (RDNumericFieldFormat* numeric : {&format.getNumericFormat(), &format.getCurrencyFormat()}) {
        numeric->setCurrencySymbol(CString(u"%"));
        // Position 3: any sign stays outside the percent sign ("(5%)", "5%-").
        numeric->setCurrencyPosition(false, true);
        numeric->setCurrencySymbolType(2);
    }
    // Only the switching-on path clears this flag. The other path has returned by now and leaves
    // it to applyDefaults.
    format.getCommonFormat().setUseSystemDefaults(0);
}

uint32_t ClearUseSystemDefaults(RDFieldFormat& format, int32_t fieldValueType, bool changed)
{
    // Tested before completeness, so a call without a change succeeds even on an incomplete
    // holder.
    if (!changed)
        return 0;
    if (!format.isComplete())
        return ReportError(Status::MemoryFull);
    format.getCommonFormat().setUseSystemDefaults(0);
    // The date sub-format has its own switch to the locale's long or short date, besides the
    // common flag. It is set to 2 here so that the format's own order, types and separators count.
    // For other types only the common flag is cleared.
    if (fieldValueType == RDFieldDefinitionInterface::DateType
        || fieldValueType == RDFieldDefinitionInterface::DateTimeType
        || fieldValueType == RDFieldDefinitionInterface::TimeType)
        format.getDateFormat().setWindowsDefaultType(RDDateFieldFormat::NotUsingWindowsDefaults);
    return 0;
}
