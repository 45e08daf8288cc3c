/*
 * Keeps the fifteen options of a date format, moves them between memory and their stored forms,
 * and works out the options for one record of data when formulas decide them.
 * RDDateFieldFormatInstance holds plain values, and its walkValues serves reading and writing
 * alike in three layouts. RDDateFieldFormat adds a formula for each option and finds field and
 * formula through one slot number, which indexes both Options and m_formulas. Its setters store a
 * value first and then let the formula's default follow. In computeEffective the Windows default
 * formula runs first, since its result can replace the whole format and make the other formulas
 * irrelevant.
 */
#include "objects/formats/fieldformats/RDDateFieldFormat.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/shared/FormatNumberWalk.h"
#include "objects/formats/shared/FormatRecords.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "objects/formats/shared/WalkedRecords.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/records/RecordFormat.h"

#include <iterator>
#include <new>

IMPLEMENT_DYNCREATE(RDDateFieldFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDDateFieldFormat, RDDateFieldFormatInstance)

namespace {

// The slots of RDDateFormulaList.
enum DateFormulaSlot : int32_t {
    // The numbers run from 0 to 14 and index Options and m_formulas, so the rows of Options must
    // stand in this same order. The stored order is separate: it comes from the slot arrays below,
    // so moving a slot here means moving its row but leaves the files as they are.
    WindowsDefaultSlot,
    DateOrderSlot,
    YearSlot,
    MonthSlot,
    DaySlot,
    FirstSeparatorSlot,
    SecondSeparatorSlot,
    SuffixSeparatorSlot,
    DayOfWeekTypeSlot,
    DayOfWeekPositionSlot,
    DayOfWeekEnclosureSlot,
    DayOfWeekSeparatorSlot,
    CalendarSlot,
    PrefixSeparatorSlot,
    EraSlot,
};

// Record 243: ids 17, 18, 19, 20, 23, 16, 71, 72, 73, 21, 22, 74, 24, 75, 78.
constexpr int32_t DateRecordSlots[RDDateFieldFormat::FormulaCount] = {DateOrderSlot, YearSlot, MonthSlot, DaySlot,
    DayOfWeekTypeSlot, WindowsDefaultSlot, EraSlot, CalendarSlot, PrefixSeparatorSlot, FirstSeparatorSlot,
    SecondSeparatorSlot, SuffixSeparatorSlot, DayOfWeekSeparatorSlot, DayOfWeekPositionSlot, DayOfWeekEnclosureSlot};

// The legacy form: ids 17, 18, 19, 20, 23, 16, 21, 22, 24.
constexpr int32_t DateLegacySlots[] = {DateOrderSlot, YearSlot, MonthSlot, DaySlot, DayOfWeekTypeSlot,
    WindowsDefaultSlot, FirstSeparatorSlot, SecondSeparatorSlot, DayOfWeekSeparatorSlot};

// Option copies: ids 16, 17, 18, 19, 20, 21, 22, 23, 75, 24, 71, 72, 73, 74, 78.
constexpr int32_t DateCopySlots[RDDateFieldFormat::FormulaCount] = {WindowsDefaultSlot, DateOrderSlot, YearSlot,
    MonthSlot, DaySlot, FirstSeparatorSlot, SecondSeparatorSlot, DayOfWeekTypeSlot, DayOfWeekPositionSlot,
    DayOfWeekSeparatorSlot, EraSlot, CalendarSlot, PrefixSeparatorSlot, SuffixSeparatorSlot, DayOfWeekEnclosureSlot};

// Takes pointers so that one list can serve a reader, which fills the fields, and a writer, which
// takes from them. The first failure ends the walk, so when reading, the fields before it have
// already been replaced.
template <typename Io> uint32_t walkDateNumbers(Io& io, std::initializer_list<int32_t*> values)
{
    for (int32_t* value : values) {
        if (uint32_t status = WalkFormatNumber(io, *value))
            return status;
    }
    return 0;
}

// The same walk for separators. Numbers and texts are separate lists, so a layout that mixes them
// needs several calls, made in stored order.
template <typename Io> uint32_t walkDateTexts(Io& io, std::initializer_list<CString*> texts)
{
    for (CString* text : texts) {
        if (uint32_t status = io.field(*text))
            return status;
    }
    return 0;
}

} // namespace

RDDateFieldFormatInstance::RDDateFieldFormatInstance()
{
    // 0x7FFF has fifteen bits set, one for each option, so a new format carries them all and
    // mergeFrom would take every one of its values.
    m_setMask = 0x7FFF;
}

RDDateFieldFormatInstance::RDDateFieldFormatInstance(const RDDateFieldFormatInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other)
{
    *this = other;
}

// The copy constructor relies on this assignment for its values, so an option added to the class
// has to be added here or copies will silently keep the default. The fields are copied directly,
// without the setters.
RDDateFieldFormatInstance& RDDateFieldFormatInstance::operator=(const RDDateFieldFormatInstance& other)
{
    RDFormatOptionsBase::operator=(other);
    m_windowsDefaultType = other.m_windowsDefaultType;
    m_dateOrder = other.m_dateOrder;
    m_yearType = other.m_yearType;
    m_monthType = other.m_monthType;
    m_dayType = other.m_dayType;
    m_firstSeparator = other.m_firstSeparator;
    m_secondSeparator = other.m_secondSeparator;
    m_dayOfWeekType = other.m_dayOfWeekType;
    m_dayOfWeekPosition = other.m_dayOfWeekPosition;
    m_dayOfWeekEnclosure = other.m_dayOfWeekEnclosure;
    m_dayOfWeekSeparator = other.m_dayOfWeekSeparator;
    m_eraType = other.m_eraType;
    m_calendarType = other.m_calendarType;
    m_prefixSeparator = other.m_prefixSeparator;
    m_suffixSeparator = other.m_suffixSeparator;
    return *this;
}

// This setter and those after it store what they are given, without a range check, and leave
// m_setMask alone; whoever needs the option marked as set does that separately, as mergeFrom does.
void RDDateFieldFormatInstance::setWindowsDefaultType(int32_t value)
{
    m_windowsDefaultType = value;
}

void RDDateFieldFormatInstance::setDateOrder(int32_t value)
{
    m_dateOrder = value;
}

void RDDateFieldFormatInstance::setYearType(int32_t value)
{
    m_yearType = value;
}

void RDDateFieldFormatInstance::setMonthType(int32_t value)
{
    m_monthType = value;
}

void RDDateFieldFormatInstance::setDayType(int32_t value)
{
    m_dayType = value;
}

void RDDateFieldFormatInstance::setFirstSeparator(const CString& text)
{
    m_firstSeparator = text;
}

void RDDateFieldFormatInstance::setSecondSeparator(const CString& text)
{
    m_secondSeparator = text;
}

void RDDateFieldFormatInstance::setDayOfWeekType(int32_t value)
{
    m_dayOfWeekType = value;
}

void RDDateFieldFormatInstance::setDayOfWeekPosition(int32_t value)
{
    m_dayOfWeekPosition = value;
}

void RDDateFieldFormatInstance::setDayOfWeekEnclosure(int32_t value)
{
    m_dayOfWeekEnclosure = value;
}

void RDDateFieldFormatInstance::setDayOfWeekSeparator(const CString& text)
{
    m_dayOfWeekSeparator = text;
}

void RDDateFieldFormatInstance::setEraType(int32_t value)
{
    m_eraType = value;
}

void RDDateFieldFormatInstance::setCalendarType(int32_t value)
{
    m_calendarType = value;
}

void RDDateFieldFormatInstance::setPrefixSeparator(const CString& text)
{
    m_prefixSeparator = text;
}

void RDDateFieldFormatInstance::setSuffixSeparator(const CString& text)
{
    m_suffixSeparator = text;
}

// Compares a single option. An object of another class has no such option to compare and counts as
// not different.
bool RDDateFieldFormatInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDDateFieldFormatInstance*>(&other);
    if (!that)
        return false;
    // The cases match one exact bit, so a combination such as DateOrderBit | YearTypeBit falls to
    // the default and gives false. An option without a case here would never be seen as different
    // by the code that asks through this method.
    switch (mask) {
    case WindowsDefaultTypeBit:
        return m_windowsDefaultType != that->m_windowsDefaultType;
    case DateOrderBit:
        return m_dateOrder != that->m_dateOrder;
    case YearTypeBit:
        return m_yearType != that->m_yearType;
    case MonthTypeBit:
        return m_monthType != that->m_monthType;
    case DayTypeBit:
        return m_dayType != that->m_dayType;
    case FirstSeparatorBit:
        return m_firstSeparator != that->m_firstSeparator;
    case SecondSeparatorBit:
        return m_secondSeparator != that->m_secondSeparator;
    case SuffixSeparatorBit:
        return m_suffixSeparator != that->m_suffixSeparator;
    case DayOfWeekTypeBit:
        return m_dayOfWeekType != that->m_dayOfWeekType;
    case DayOfWeekPositionBit:
        return m_dayOfWeekPosition != that->m_dayOfWeekPosition;
    case DayOfWeekEnclosureBit:
        return m_dayOfWeekEnclosure != that->m_dayOfWeekEnclosure;
    case DayOfWeekSeparatorBit:
        return m_dayOfWeekSeparator != that->m_dayOfWeekSeparator;
    case CalendarTypeBit:
        return m_calendarType != that->m_calendarType;
    case PrefixSeparatorBit:
        return m_prefixSeparator != that->m_prefixSeparator;
    case EraTypeBit:
        return m_eraType != that->m_eraType;
    default:
        return false;
    }
}

void RDDateFieldFormatInstance::intersectWith(const RDDateFieldFormatInstance& other)
{
    // 15 is the length of OptionMasks and must grow with it, here and in wouldChange; otherwise
    // the last options are left out of the comparison.
    dropDifferentOptions(OptionMasks, 15, other);
}

bool RDDateFieldFormatInstance::wouldChange(const RDDateFieldFormatInstance& other) const
{
    return wouldChangeAnyOption(OptionMasks, 15, other);
}

// Takes over the options other carries and keeps the rest. If other carries only MonthTypeBit, the
// month type is replaced and its bit added, while the remaining fourteen values and their bits
// stay as they were.
void RDDateFieldFormatInstance::mergeFrom(const RDDateFieldFormatInstance& other)
{
    // The bit is raised together with the copy, so an option taken from other also counts as set
    // in a later merge from this object.
    const auto take = [&](uint32_t mask, auto&& copy) {
        if (other.carries(mask)) {
            m_setMask |= mask;
            copy();
        }
    };
    take(WindowsDefaultTypeBit, [&] { setWindowsDefaultType(other.m_windowsDefaultType); });
    take(DateOrderBit, [&] { setDateOrder(other.m_dateOrder); });
    take(YearTypeBit, [&] { setYearType(other.m_yearType); });
    take(MonthTypeBit, [&] { setMonthType(other.m_monthType); });
    take(DayTypeBit, [&] { setDayType(other.m_dayType); });
    take(FirstSeparatorBit, [&] { setFirstSeparator(other.m_firstSeparator); });
    take(SecondSeparatorBit, [&] { setSecondSeparator(other.m_secondSeparator); });
    take(SuffixSeparatorBit, [&] { setSuffixSeparator(other.m_suffixSeparator); });
    take(DayOfWeekTypeBit, [&] { setDayOfWeekType(other.m_dayOfWeekType); });
    take(DayOfWeekPositionBit, [&] { setDayOfWeekPosition(other.m_dayOfWeekPosition); });
    take(DayOfWeekEnclosureBit, [&] { setDayOfWeekEnclosure(other.m_dayOfWeekEnclosure); });
    take(DayOfWeekSeparatorBit, [&] { setDayOfWeekSeparator(other.m_dayOfWeekSeparator); });
    take(CalendarTypeBit, [&] { setCalendarType(other.m_calendarType); });
    take(PrefixSeparatorBit, [&] { setPrefixSeparator(other.m_prefixSeparator); });
    take(EraTypeBit, [&] { setEraType(other.m_eraType); });
}

// The one description of the value layouts, run with a reader or a writer as Io. The order of the
// calls is the stored order, so moving a line changes both directions at once and makes existing
// data unreadable. A new option has to go where older data can be told apart.
template <typename Io> uint32_t RDDateFieldFormatInstance::walkValues(Io& io, ValuesForm form)
{
    // These six numbers open all three layouts; only what follows them depends on the form.
    if (uint32_t status = walkDateNumbers(
            io, {&m_dateOrder, &m_yearType, &m_monthType, &m_dayType, &m_dayOfWeekType, &m_windowsDefaultType}))
        return status;
    switch (form) {
    case ValuesForm::Record:
        // Two numbers, five texts and two more numbers complete the fifteen values: 6 + 2 + 5 + 2.
        if (uint32_t status = walkDateNumbers(io, {&m_eraType, &m_calendarType}))
            return status;
        if (uint32_t status = walkDateTexts(io,
                {&m_prefixSeparator, &m_firstSeparator, &m_secondSeparator, &m_suffixSeparator, &m_dayOfWeekSeparator}))
            return status;
        // The enclosure has to stay the last value, because its absence can be noticed only by the
        // record running out. When it is absent, the call succeeds and the field keeps the value
        // it had before.
        if (uint32_t status = WalkFormatNumber(io, m_dayOfWeekPosition))
            return status;
        // Files written before the enclosure existed end here.
        return io.more() ? WalkFormatNumber(io, m_dayOfWeekEnclosure) : 0;
    // Nine values in all. The position, enclosure, era, calendar, prefix and suffix have no place
    // in this layout, so loading leaves them untouched.
    case ValuesForm::Legacy:
        return walkDateTexts(io, {&m_firstSeparator, &m_secondSeparator, &m_dayOfWeekSeparator});
    // All fifteen values again, but in another order than in the record: the first nine are those
    // of the legacy layout and the other six follow.
    case ValuesForm::OptionCopy:
        if (uint32_t status = walkDateTexts(io, {&m_firstSeparator, &m_secondSeparator, &m_dayOfWeekSeparator}))
            return status;
        if (uint32_t status = walkDateNumbers(io, {&m_dayOfWeekPosition, &m_eraType, &m_calendarType}))
            return status;
        if (uint32_t status = walkDateTexts(io, {&m_prefixSeparator, &m_suffixSeparator}))
            return status;
        // Unlike in the record form, the enclosure is not optional here, so a reader always
        // expects it.
        return WalkFormatNumber(io, m_dayOfWeekEnclosure);
    }
    // Each case above returns, so only a form without a case gets here, with nothing but the six
    // shared numbers walked.
    return 0;
}

uint32_t RDDateFieldFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    // The writer only reads the fields.
    return StoreWalkedRecord(archive, RecordTag, RecordFormat::Version, 2,
        [&](auto& io) { return const_cast<RDDateFieldFormatInstance*>(this)->walkValues(io, ValuesForm::Record); });
}

// Uses the same form as storeInstanceRecord, which keeps the two sides in step. The values go
// straight into this object, so after a failure part of them may already be new.
uint32_t RDDateFieldFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    return ReadWalkedRecord(archive, RecordTag, [&](auto& io) { return walkValues(io, ValuesForm::Record); });
}

// The page record has the same fifteen values in the same order as the instance record; only its
// tag and version differ. A change to the Record form therefore alters both.
uint32_t RDDateFieldFormatInstance::writePageRecord(CSRecordArchive& archive) const
{
    // The writer only reads the fields.
    return StoreWalkedRecord(archive, PageRecordTag, FormatRecords::PageVersion, 2,
        [&](auto& io) { return const_cast<RDDateFieldFormatInstance*>(this)->walkValues(io, ValuesForm::Record); });
}

// Only loads. The base part comes first in the archive and must be consumed before the nine legacy
// values can be read.
uint32_t RDDateFieldFormatInstance::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    LegacyFieldReader io{archive};
    return walkValues(io, ValuesForm::Legacy);
}

// Writes the bare values, with no record around them, so readOptionValues has to consume exactly
// the same fifteen in the same order or whatever follows is misread.
uint32_t RDDateFieldFormatInstance::writeOptionValues(CSArchive& archive)
{
    LegacyFieldWriter io{archive};
    return walkValues(io, ValuesForm::OptionCopy);
}

uint32_t RDDateFieldFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    LegacyFieldReader io{archive};
    return walkValues(io, ValuesForm::OptionCopy);
}

// The formulas are attached in the body, once the base part has been built from other.
RDDateFieldFormat::RDDateFieldFormat(const RDDateFieldFormat& other) : RDUseCountedFormat(), RDFormulaListFormat(other)
{
    attachDuplicatesOf(other);
}

RDDateFieldFormat& RDDateFieldFormat::operator=(const RDDateFieldFormat& other)
{
    RDFormulaListFormat::operator=(other);
    return *this;
}

// The calendar's formula accepts the calendar types instead (computeEffective).
const RDDateFieldFormat::Option RDDateFieldFormat::Options[FormulaCount] = {
    NumberOption(WindowsDefaultSlot, &RDDateFieldFormat::m_windowsDefaultType, 3),
    NumberOption(DateOrderSlot, &RDDateFieldFormat::m_dateOrder, 3),
    NumberOption(YearSlot, &RDDateFieldFormat::m_yearType, 3),
    NumberOption(MonthSlot, &RDDateFieldFormat::m_monthType, 5),
    NumberOption(DaySlot, &RDDateFieldFormat::m_dayType, 3),
    TextOption(FirstSeparatorSlot, &RDDateFieldFormat::m_firstSeparator),
    TextOption(SecondSeparatorSlot, &RDDateFieldFormat::m_secondSeparator),
    TextOption(SuffixSeparatorSlot, &RDDateFieldFormat::m_suffixSeparator),
    NumberOption(DayOfWeekTypeSlot, &RDDateFieldFormat::m_dayOfWeekType, 3),
    NumberOption(DayOfWeekPositionSlot, &RDDateFieldFormat::m_dayOfWeekPosition, 2),
    NumberOption(DayOfWeekEnclosureSlot, &RDDateFieldFormat::m_dayOfWeekEnclosure, 5),
    TextOption(DayOfWeekSeparatorSlot, &RDDateFieldFormat::m_dayOfWeekSeparator),
    NumberOption(CalendarSlot, &RDDateFieldFormat::m_calendarType, 3),
    TextOption(PrefixSeparatorSlot, &RDDateFieldFormat::m_prefixSeparator),
    NumberOption(EraSlot, &RDDateFieldFormat::m_eraType, 3),
};

// In this setter and those below, the order of the two steps matters: followOption receives only
// the table row, which leads to the field, so the new value must already be stored there.
void RDDateFieldFormat::setWindowsDefaultType(int32_t value)
{
    RDDateFieldFormatInstance::setWindowsDefaultType(value);
    followOption(Options[WindowsDefaultSlot]);
}

void RDDateFieldFormat::setDateOrder(int32_t value)
{
    RDDateFieldFormatInstance::setDateOrder(value);
    followOption(Options[DateOrderSlot]);
}

void RDDateFieldFormat::setYearType(int32_t value)
{
    RDDateFieldFormatInstance::setYearType(value);
    followOption(Options[YearSlot]);
}

// For example, setMonthType(2) first makes m_monthType 2; then row 3 of Options, the MonthSlot
// row, leads back to that field and to the month's formula.
void RDDateFieldFormat::setMonthType(int32_t value)
{
    RDDateFieldFormatInstance::setMonthType(value);
    followOption(Options[MonthSlot]);
}

void RDDateFieldFormat::setDayType(int32_t value)
{
    RDDateFieldFormatInstance::setDayType(value);
    followOption(Options[DaySlot]);
}

// A text option takes the same two steps; its row points to a CString field instead of a number.
void RDDateFieldFormat::setFirstSeparator(const CString& text)
{
    RDDateFieldFormatInstance::setFirstSeparator(text);
    followOption(Options[FirstSeparatorSlot]);
}

void RDDateFieldFormat::setSecondSeparator(const CString& text)
{
    RDDateFieldFormatInstance::setSecondSeparator(text);
    followOption(Options[SecondSeparatorSlot]);
}

void RDDateFieldFormat::setDayOfWeekType(int32_t value)
{
    RDDateFieldFormatInstance::setDayOfWeekType(value);
    followOption(Options[DayOfWeekTypeSlot]);
}

// The slot must belong to the option being set. With another one, a different formula would be
// followed and this option's formula would miss the new value.
void RDDateFieldFormat::setDayOfWeekPosition(int32_t value)
{
    RDDateFieldFormatInstance::setDayOfWeekPosition(value);
    followOption(Options[DayOfWeekPositionSlot]);
}

void RDDateFieldFormat::setDayOfWeekEnclosure(int32_t value)
{
    RDDateFieldFormatInstance::setDayOfWeekEnclosure(value);
    followOption(Options[DayOfWeekEnclosureSlot]);
}

void RDDateFieldFormat::setDayOfWeekSeparator(const CString& text)
{
    RDDateFieldFormatInstance::setDayOfWeekSeparator(text);
    followOption(Options[DayOfWeekSeparatorSlot]);
}

void RDDateFieldFormat::setEraType(int32_t value)
{
    RDDateFieldFormatInstance::setEraType(value);
    followOption(Options[EraSlot]);
}

void RDDateFieldFormat::setCalendarType(int32_t value)
{
    RDDateFieldFormatInstance::setCalendarType(value);
    followOption(Options[CalendarSlot]);
}

void RDDateFieldFormat::setPrefixSeparator(const CString& text)
{
    RDDateFieldFormatInstance::setPrefixSeparator(text);
    followOption(Options[PrefixSeparatorSlot]);
}

void RDDateFieldFormat::setSuffixSeparator(const CString& text)
{
    RDDateFieldFormatInstance::setSuffixSeparator(text);
    followOption(Options[SuffixSeparatorSlot]);
}

// Turns a slot number into its table row. The slot is not checked and must lie between 0 and 14.
bool RDDateFieldFormat::bindDefault(int32_t slot)
{
    return bindOptionDefault(Options[slot]);
}

// Gives back this object when there is nothing to evaluate, else a new instance; on failure out is
// null. A caller therefore has to allow for out being the design format itself, which is not a
// fresh object to dispose of.
uint32_t RDDateFieldFormat::computeEffective(FormulaDataSource* context, RDDateFieldFormatInstance*& out, uint32_t a,
    uint32_t b)
{
    out = this;
    if (!context || !anyFormulaPresent())
        return 0;
    out = nullptr;
    // Copies only the instance part: the new object has the values but none of the formulas, and
    // results written to it leave the design values alone.
    auto* instance = new (std::nothrow) RDDateFieldFormatInstance(*this);
    // The defaults are bound before the first evaluation because each evaluation below is handed
    // its formula's default value. A failure to bind is reported as lack of memory, like a failed
    // allocation.
    if (!instance || !bindPresentDefaults()) {
        delete instance;
        return ReportError(Status::MemoryFull);
    }
    // The instance starts as a copy of the options: each formula's result
    // replaces its own.
    const auto evaluate = [&](int32_t slot) -> uint32_t {
        RDConditionFormula& formula = m_formulas[slot];
        // An option without a formula counts as a success, and the instance keeps the design value
        // copied into it.
        if (IsNullOrEmptyFormula(formula.formula))
            return 0;
        const Option& option = Options[slot];
        // The calendar is tested before the general number case, because its row also has the
        // number kind and would otherwise be evaluated as an index against the row's limit of 3.
        if (slot == CalendarSlot)
            return evaluateAsEnumeration(*formula.formula, context, LastCalendarType, 1, instance->*option.number,
                formula.defaultValue, a, b);
        // The limit comes from the table row, 5 for the month and 2 for the day-of-week position,
        // and the result goes into the instance through the row's member pointer.
        if (option.kind == Option::Kind::Number)
            return evaluateAsIndex(*formula.formula, context, option.accepted, instance->*option.number,
                formula.defaultValue, a, b);
        return evaluateAsString(*formula.formula, context, instance->*option.text, formula.defaultValue, a, b);
    };
    if (uint32_t status = evaluate(WindowsDefaultSlot)) {
        DropUnusedFormat(instance);
        return status;
    }
    // Read from the instance rather than from this object, since the formula's result is stored
    // there.
    const int32_t windowsDefault = instance->getWindowsDefaultType();
    // The shortcut needs a formula on this option. A long or short Windows date chosen only as a
    // design value does not enter it, and the other formulas are then evaluated as usual.
    if (!IsNullOrEmptyFormula(m_formulas[WindowsDefaultSlot].formula)
        && (windowsDefault == UseWindowsLongDate || windowsDefault == UseWindowsShortDate)) {
        // The settings are held for a whole field format, so a temporary RDFieldFormat receives
        // them and only its date part is used.
        const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
        auto* defaults = new (std::nothrow) RDFieldFormat;
        // Missing settings end in the same status as a failed allocation. Both objects are
        // released on this path, and out is still null.
        if (!defaults || !defaults->isComplete() || !settings) {
            delete defaults;
            DropUnusedFormat(instance);
            return ReportError(Status::MemoryFull);
        }
        // The condition above admits only the long and the short form, so whatever is not long
        // here is short.
        CopyDefaultFieldFormat(windowsDefault == UseWindowsLongDate ? settings->getLongDateFormat()
                                                                    : settings->getShortDateFormat(),
            *defaults, RDFieldDefinitionInterface::DateType);
        *instance = defaults->getDateFormat();
        // The date options were copied by value just before, so the temporary holder can go. They
        // replaced every option of the instance, including the Windows default type the formula
        // had given.
        delete defaults;
        // Returning here skips the other fourteen formulas; their results would otherwise
        // overwrite the system's format.
        out = instance;
        return 0;
    }
    // The Windows default formula has already run and is passed over, so that it is not evaluated
    // twice for one record.
    for (int32_t slot : RDDateFormulaList::StorageOrder) {
        if (slot == WindowsDefaultSlot)
            continue;
        // The first failing formula ends the work: the partly filled instance is dropped, out
        // stays null and the formula's status is passed on.
        if (uint32_t status = evaluate(slot)) {
            DropUnusedFormat(instance);
            return status;
        }
    }
    out = instance;
    return 0;
}

// DateRecordSlots sets the order of the formulas for this method and for readRecord, and it lists
// the options in the same order as the Record form of walkValues.
uint32_t RDDateFieldFormat::store(CSRecordArchive& archive)
{
    return storeFormulaRecord(archive, RecordTag, 4, DateRecordSlots);
}

uint32_t RDDateFieldFormat::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = openFormulaRecord(archive, RecordTag))
        return status;
    // The test given to readFormulaReference for each definition: it holds only for those used as
    // format formulas.
    const auto conditionFormula = [](const RDFormulaFieldDefinition& formula) {
        return formula.getUseKind() == RDFieldDefinitionInterface::FormatFormula;
    };
    // The enclosure is the last slot of the array, so leaving the loop at it skips no other
    // formula. For the slots before it an exhausted record is not accepted as an early end.
    for (int32_t slot : DateRecordSlots) {
        // Files written before the enclosure existed end before its formula.
        if (slot == DayOfWeekEnclosureSlot && archive.bytesLeftInRecord() == 0)
            break;
        if (uint32_t status = readFormulaReference(archive, slot, conditionFormula))
            return status;
    }
    // Reached after a full read and after the early end alike, so the record is closed in both
    // cases.
    return archive.endRecordRead();
}

// The nine values come first, then nine formulas for the same options in the same order. The count
// is taken from the array, so the two cannot disagree.
uint32_t RDDateFieldFormat::serialize(CSArchive& archive)
{
    if (uint32_t status = RDDateFieldFormatInstance::serialize(archive))
        return status;
    return readArchivedFormulas(archive, DateLegacySlots, static_cast<int32_t>(std::size(DateLegacySlots)));
}

// Values first, then all fifteen formulas. DateCopySlots starts with the Windows default, whereas
// the values start with the date order, so neither order can be derived from the other.
uint32_t RDDateFieldFormat::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDDateFieldFormatInstance::writeOptionValues(archive))
        return status;
    return writeFormulaValues(archive, DateCopySlots, FormulaCount);
}

// The instance part ignores fields; it is passed on for the formulas, which must be read after the
// values because they were written in that order.
uint32_t RDDateFieldFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    if (uint32_t status = RDDateFieldFormatInstance::readOptionValues(archive, fields))
        return status;
    return readFormulaValues(archive, fields, DateCopySlots, FormulaCount);
}
