/*
 * Translates a time format with its set mask into plain members for a dialog page, and back. load
 * turns a clear mask bit into a mixed marker, and store turns a mixed marker into a clear bit, so
 * the two are mirror images and must change together. The system-default flag lives in the common
 * format with a mask of its own; the other nine values live in the time format. takeSystemDefaults
 * writes to the format and not to the members, so load has to follow before the new values can be
 * shown.
 */
#include "designer/format/TimeFieldFormatValues.h"

#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

namespace {

using TimeBits = RDTimeFieldFormatInstance;

// The caller has already fetched the value, even when the bit is clear; it is dropped here in
// favour of -1.
int32_t timeIndexOf(const RDTimeFieldFormat& time, uint32_t bit, int32_t value)
{
    return time.carries(bit) ? value : TimeFieldFormatValues::Mixed;
}

// The format's string as shown: "None" for an empty one; empty when mixed.
CString shownTimeString(const RDTimeFieldFormat& time, uint32_t bit, const CString& value)
{
    // Empty is reserved for mixed, which is why a known empty string has to become a visible text:
    // store tells the two cases apart by IsEmpty alone.
    if (!time.carries(bit))
        return CString();
    return value.IsEmpty() ? TimeFormatNoneText() : value;
}

// The shown text as stored: "None" is an empty string.
CString storedTimeString(const CString& shown)
{
    // The inverse of shownTimeString for a known value: "None" becomes an empty string, while ":"
    // stays ":". The comparison uses the text from the string table, so both directions must load
    // the same id.
    return shown == TimeFormatNoneText() ? CString() : shown;
}

uint32_t withTimeBit(uint32_t mask, uint32_t bit, bool set)
{
    // With mask 5 and bit 4, setting gives 5 again and clearing gives 1; the other bits pass
    // through.
    return set ? mask | bit : mask & ~bit;
}

} // namespace

// The last column holds nine different single bits, all above the value bits 0x1FF that
// takeSystemDefaults sets. The rows are not in bit order, so a row cannot be worked out from its
// bit.
const TimeFieldFormatValues::Formula TimeFieldFormatValues::Formulas[FormulaCount] = {
    {16811, 12, 25, 0x10000},   // Time_Base
    {16713, 23, 32, 0x400000},  // AM_String
    {16714, 23, 33, 0x200000},  // PM_String
    {16712, 16, 26, 0x20000},   // AM_PM_Type
    {16715, 13, 27, 0x40000},   // Hour_Type
    {16813, 14, 28, 0x80000},   // Minute_Type
    {16814, 15, 29, 0x100000},  // Second_Type
    {16716, 23, 30, 0x1000000}, // Hour_Minute_Separator
    {16717, 23, 31, 0x800000},  // Minute_Second_Separator
};

CString TimeFormatNoneText()
{
    CString text;
    text.LoadString(TimeFieldFormatValues::NoneTextId);
    return text;
}

// load does not call this. The strings are kept raw, so an empty one stays empty here instead of
// reading "None", and a string whose bit is clear leaves the remembered one as it was.
void TimeFieldFormatValues::rememberInitialStrings(const RDTimeFieldFormat& time)
{
    if (time.carries(TimeBits::AmStringBit))
        initialAmString = time.getAmString();
    if (time.carries(TimeBits::PmStringBit))
        initialPmString = time.getPmString();
    if (time.carries(TimeBits::HourMinuteSeparatorBit))
        initialHourMinuteSeparator = time.getHourMinuteSeparator();
    if (time.carries(TimeBits::MinuteSecondSeparatorBit))
        initialMinuteSecondSeparator = time.getMinuteSecondSeparator();
}

void TimeFieldFormatValues::load(const RDCommonFieldFormat& common, const RDTimeFieldFormat& time)
{
    // The flag is reduced to exactly 1 or 0, because clockChosen compares it with 1.
    useSystemDefault = common.carries(RDCommonFieldFormatInstance::UseSystemDefaultsBit)
        ? (common.getUseSystemDefaults() ? 1 : 0)
        : MixedCheck;
    timeBase = timeIndexOf(time, TimeBits::TimeBaseBit, time.getTimeBase());
    symbolPosition = timeIndexOf(time, TimeBits::AmPmTypeBit, time.getAmPmType());
    hour = timeIndexOf(time, TimeBits::HourTypeBit, time.getHourType());
    minute = timeIndexOf(time, TimeBits::MinuteTypeBit, time.getMinuteType());
    second = timeIndexOf(time, TimeBits::SecondTypeBit, time.getSecondType());
    amString = shownTimeString(time, TimeBits::AmStringBit, time.getAmString());
    pmString = shownTimeString(time, TimeBits::PmStringBit, time.getPmString());
    hourMinuteSeparator = shownTimeString(time, TimeBits::HourMinuteSeparatorBit, time.getHourMinuteSeparator());
    minuteSecondSeparator =
        shownTimeString(time, TimeBits::MinuteSecondSeparatorBit, time.getMinuteSecondSeparator());
}

void TimeFieldFormatValues::store(RDCommonFieldFormat& common, RDTimeFieldFormat& time) const
{
    const bool defaultKnown = useSystemDefault != MixedCheck;
    // For a mixed box the bit is cleared and the flag in the format keeps its old value.
    common.setSetMask(withTimeBit(common.getSetMask(), RDCommonFieldFormatInstance::UseSystemDefaultsBit,
                                  defaultKnown));
    if (defaultKnown)
        common.setUseSystemDefaults(useSystemDefault ? 1 : 0);

    // The mask is gathered in a local copy, so bits that are not named below, such as those of the
    // formulas, go back unchanged.
    uint32_t mask = time.getSetMask();
    const auto storeIndex = [&](int32_t value, uint32_t bit, void (RDTimeFieldFormat::*setter)(int32_t)) {
        // A mixed index clears the bit and skips the setter; -1 is not written into the format.
        mask = withTimeBit(mask, bit, value != Mixed);
        if (value != Mixed)
            (time.*setter)(value);
    };
    storeIndex(timeBase, TimeBits::TimeBaseBit, &RDTimeFieldFormat::setTimeBase);
    storeIndex(symbolPosition, TimeBits::AmPmTypeBit, &RDTimeFieldFormat::setAmPmType);
    storeIndex(hour, TimeBits::HourTypeBit, &RDTimeFieldFormat::setHourType);
    storeIndex(minute, TimeBits::MinuteTypeBit, &RDTimeFieldFormat::setMinuteType);
    storeIndex(second, TimeBits::SecondTypeBit, &RDTimeFieldFormat::setSecondType);
    const auto storeText = [&](const CString& shown, uint32_t bit,
                               void (RDTimeFieldFormat::*setter)(const CString&)) {
        // "None" is not empty, so it sets the bit and stores an empty string; an empty text clears
        // the bit and stores nothing.
        mask = withTimeBit(mask, bit, !shown.IsEmpty());
        if (!shown.IsEmpty())
            (time.*setter)(storedTimeString(shown));
    };
    storeText(amString, TimeBits::AmStringBit, &RDTimeFieldFormat::setAmString);
    storeText(pmString, TimeBits::PmStringBit, &RDTimeFieldFormat::setPmString);
    storeText(hourMinuteSeparator, TimeBits::HourMinuteSeparatorBit, &RDTimeFieldFormat::setHourMinuteSeparator);
    storeText(minuteSecondSeparator, TimeBits::MinuteSecondSeparatorBit,
              &RDTimeFieldFormat::setMinuteSecondSeparator);
    // Written after the setters, so this mask stands whatever they did to it.
    time.setSetMask(mask);
}

void TimeFieldFormatValues::clockChosen(int32_t base)
{
    // The comparison needs the old clock, so it comes before the assignment. Choosing the same
    // clock again leaves a ticked box ticked, and a mixed box (2) stays mixed.
    if (useSystemDefault == 1 && base != timeBase)
        useSystemDefault = 0;
    timeBase = base;
}

bool TimeFieldFormatValues::takeSystemDefaults(RDTimeFieldFormat& time, int32_t valueType)
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    // Missing settings and a value type without defaults end the same way, before the first setter
    // has touched the format.
    const RDFieldFormat* defaults = settings ? settings->getSettingsForValueType(valueType) : nullptr;
    if (!defaults)
        return false;
    // All nine values are copied before the mask is rebuilt with 0x1FF, one bit for each of them.
    // useSystemDefault is not changed here.
    const RDTimeFieldFormat& from = defaults->getTimeFormat();
    time.setTimeBase(from.getTimeBase());
    time.setAmPmType(from.getAmPmType());
    time.setHourType(from.getHourType());
    time.setMinuteType(from.getMinuteType());
    time.setSecondType(from.getSecondType());
    time.setAmString(from.getAmString());
    time.setPmString(from.getPmString());
    time.setHourMinuteSeparator(from.getHourMinuteSeparator());
    time.setMinuteSecondSeparator(from.getMinuteSecondSeparator());
    // Every value is known now; which formulas are uniform does not change.
    time.setSetMask((time.getSetMask() & RDTimeFieldFormat::FormulaBits) | 0x1FF);
    return true;
}
