/*
 * Carries a date format to the values of a page's controls and back, and applies the rules for
 * choosing a date type or an order. A missing set-mask bit loads as NotSet or as a mixed state;
 * store clears the bits of such values again. Texts use a visible "None" for a separator that is
 * set but empty, because an empty text means not set. Choosing a default type replaces the date
 * format and reloads the values, whereas choosing another order makes the format custom.
 */
#include "designer/format/DateFieldFormatValues.h"

#include "foundation/calendar/CalendarList.h"
#include "foundation/strings/CSString.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

namespace {

using DatePageBits = RDDateFieldFormatInstance;

// The caller has already read the value; it is dropped when the format does not carry the option.
int32_t dateIndexOf(const RDDateFieldFormat& date, uint32_t bit, int32_t value)
{
    return date.carries(bit) ? value : DateFieldFormatValues::NotSet;
}

// The format's text as shown: "None" for an empty one; `current` when the
// option is not set.
void loadDateText(const RDDateFieldFormat& date, uint32_t bit, const CString& value, CString& current)
{
    if (date.carries(bit))
        current = value.IsEmpty() ? DateFormatNoneText() : value;
}

uint32_t withDateBit(uint32_t mask, uint32_t bit, bool set)
{
    return set ? mask | bit : mask & ~bit;
}

CString dateCalendarName(int32_t id)
{
    CString name;
    // The names are consecutive string resources, calendar 1 being string 21315, so the id must be
    // checked against the calendar range before the call.
    name.LoadString(21314 + static_cast<UINT>(id));
    return name;
}

} // namespace

// The masks take one bit per row, from bit 16 up to bit 30. The attribute ids do not run in order,
// so a mask cannot be worked out from its id and each row has to state both.
const DateFieldFormatValues::Formula DateFieldFormatValues::Formulas[FormulaCount] = {
    {16811, 11, 16, 0x10000},    // Date_Windows_Default_Type
    {16712, 6, 17, 0x20000},     // Date_Order
    {16715, 7, 18, 0x40000},     // Year_Type
    {16713, 8, 19, 0x80000},     // Month_Type
    {16714, 9, 20, 0x100000},    // Day_Type
    {16716, 23, 21, 0x200000},   // Date_First_Separator
    {16717, 23, 22, 0x400000},   // Date_Second_Separator
    {16842, 23, 74, 0x800000},   // Date_Third_Separator
    {16813, 10, 23, 0x1000000},  // Day_Of_Week_Type
    {16844, 27, 75, 0x2000000},  // Day_Of_Week_Position
    {16711, 29, 78, 0x4000000},  // Day_Of_Week_Enclosure
    {16814, 23, 24, 0x8000000},  // Day_Of_Week_Separator
    {16840, 26, 72, 0x10000000}, // Calendar_Type
    {16841, 23, 73, 0x20000000}, // Date_Zero_Separator
    {16843, 25, 71, 0x40000000}, // Era_Type
};

CString DateFormatNoneText()
{
    CString text;
    text.LoadString(DateFieldFormatValues::NoneTextId);
    return text;
}

// Keeps the separators as the format holds them: an empty one stays empty here, where load would
// turn it into "None". A text the format does not carry leaves the remembered one unchanged.
void DateFieldFormatValues::rememberInitialTexts(const RDDateFieldFormat& date)
{
    if (date.carries(DatePageBits::DayOfWeekSeparatorBit))
        initialDayOfWeekSeparator = date.getDayOfWeekSeparator();
    if (date.carries(DatePageBits::PrefixSeparatorBit))
        initialPrefix = date.getPrefixSeparator();
    if (date.carries(DatePageBits::FirstSeparatorBit))
        initialFirstSeparator = date.getFirstSeparator();
    if (date.carries(DatePageBits::SecondSeparatorBit))
        initialSecondSeparator = date.getSecondSeparator();
    if (date.carries(DatePageBits::SuffixSeparatorBit))
        initialSuffix = date.getSuffixSeparator();
}

void DateFieldFormatValues::load(const RDCommonFieldFormat& common, const RDDateFieldFormat& date, bool japanese)
{
    dateTypeState = common.carries(RDCommonFieldFormatInstance::UseSystemDefaultsBit)
        ? (common.getUseSystemDefaults() ? 1 : 0)
        : MixedState;
    dateTypeIndex = dateIndexOf(date, DatePageBits::WindowsDefaultTypeBit, date.getWindowsDefaultType());
    // The Japanese long date links the separators regardless of the stored page value. A custom
    // format takes the link from that value, and for other types linkSeparators keeps its earlier
    // state.
    if (japanese && dateTypeIndex == DatePageBits::UseWindowsLongDate)
        linkSeparators = true;
    else if (dateTypeIndex == DatePageBits::NotUsingWindowsDefaults)
        linkSeparators = date.getDesignerPageValue() != 0;
    order = dateIndexOf(date, DatePageBits::DateOrderBit, date.getDateOrder());
    year = dateIndexOf(date, DatePageBits::YearTypeBit, date.getYearType());
    month = dateIndexOf(date, DatePageBits::MonthTypeBit, date.getMonthType());
    day = dateIndexOf(date, DatePageBits::DayTypeBit, date.getDayType());
    dayOfWeekType = dateIndexOf(date, DatePageBits::DayOfWeekTypeBit, date.getDayOfWeekType());
    dayOfWeekPosition = dateIndexOf(date, DatePageBits::DayOfWeekPositionBit, date.getDayOfWeekPosition());
    enclosure = dateIndexOf(date, DatePageBits::DayOfWeekEnclosureBit, date.getDayOfWeekEnclosure());
    calendar = dateIndexOf(date, DatePageBits::CalendarTypeBit, date.getCalendarType());
    era = dateIndexOf(date, DatePageBits::EraTypeBit, date.getEraType());
    loadDateText(date, DatePageBits::FirstSeparatorBit, date.getFirstSeparator(), firstSeparator);
    loadDateText(date, DatePageBits::SecondSeparatorBit, date.getSecondSeparator(), secondSeparator);
    loadDateText(date, DatePageBits::SuffixSeparatorBit, date.getSuffixSeparator(), suffix);
    loadDateText(date, DatePageBits::DayOfWeekSeparatorBit, date.getDayOfWeekSeparator(), dayOfWeekSeparator);
    loadDateText(date, DatePageBits::PrefixSeparatorBit, date.getPrefixSeparator(), prefix);
}

void DateFieldFormatValues::store(RDCommonFieldFormat& common, RDDateFieldFormat& date) const
{
    common.setSetMask(withDateBit(common.getSetMask(), RDCommonFieldFormatInstance::UseSystemDefaultsBit,
                                  dateTypeState != MixedState));
    if (dateTypeState != MixedState)
        common.setUseSystemDefaults(static_cast<uint16_t>(dateTypeState));

    // The mask is gathered in a local copy, starting from the format's own, so bits without a
    // value on this page, the formula bits among them, are carried over.
    uint32_t mask = date.getSetMask();
    const auto storeIndex = [&](int32_t value, uint32_t bit, void (RDDateFieldFormat::*setter)(int32_t)) {
        mask = withDateBit(mask, bit, value != NotSet);
        if (value != NotSet)
            (date.*setter)(value);
    };
    storeIndex(dateTypeIndex, DatePageBits::WindowsDefaultTypeBit, &RDDateFieldFormat::setWindowsDefaultType);
    storeIndex(order, DatePageBits::DateOrderBit, &RDDateFieldFormat::setDateOrder);
    storeIndex(year, DatePageBits::YearTypeBit, &RDDateFieldFormat::setYearType);
    storeIndex(month, DatePageBits::MonthTypeBit, &RDDateFieldFormat::setMonthType);
    storeIndex(day, DatePageBits::DayTypeBit, &RDDateFieldFormat::setDayType);
    storeIndex(dayOfWeekType, DatePageBits::DayOfWeekTypeBit, &RDDateFieldFormat::setDayOfWeekType);
    storeIndex(dayOfWeekPosition, DatePageBits::DayOfWeekPositionBit, &RDDateFieldFormat::setDayOfWeekPosition);
    storeIndex(enclosure, DatePageBits::DayOfWeekEnclosureBit, &RDDateFieldFormat::setDayOfWeekEnclosure);
    storeIndex(calendar, DatePageBits::CalendarTypeBit, &RDDateFieldFormat::setCalendarType);
    storeIndex(era, DatePageBits::EraTypeBit, &RDDateFieldFormat::setEraType);
    const CString none = DateFormatNoneText();
    const auto storeText = [&](const CString& shown, uint32_t bit,
                               void (RDDateFieldFormat::*setter)(const CString&)) {
        // Three cases: an empty text clears the bit and leaves the format's text, "None" sets the
        // bit with an empty text, and anything else is stored as shown. The comparison needs the
        // same resource text that load put in.
        mask = withDateBit(mask, bit, !shown.IsEmpty());
        if (!shown.IsEmpty())
            (date.*setter)(shown == none ? CString() : shown);
    };
    storeText(firstSeparator, DatePageBits::FirstSeparatorBit, &RDDateFieldFormat::setFirstSeparator);
    storeText(secondSeparator, DatePageBits::SecondSeparatorBit, &RDDateFieldFormat::setSecondSeparator);
    storeText(suffix, DatePageBits::SuffixSeparatorBit, &RDDateFieldFormat::setSuffixSeparator);
    storeText(dayOfWeekSeparator, DatePageBits::DayOfWeekSeparatorBit, &RDDateFieldFormat::setDayOfWeekSeparator);
    storeText(prefix, DatePageBits::PrefixSeparatorBit, &RDDateFieldFormat::setPrefixSeparator);
    // Written after all the setters, so the final mask is the one gathered here.
    date.setSetMask(mask);
    date.setDesignerPageValue(linkSeparators ? 1 : 0);
}

void DateFieldFormatValues::switchToCustom()
{
    dateTypeState = 0;
    dateTypeIndex = CustomEntry;
}

void DateFieldFormatValues::dateTypeChosen(int32_t entry, RDCommonFieldFormat& common, RDDateFieldFormat& date,
    const VDefaultFieldFormatSettings* settings, bool japanese)
{
    // Custom sets the state to 0 and keeps the present format, giving the user a starting point.
    // Any other entry sets it to 1, and without settings nothing more happens.
    dateTypeIndex = entry;
    dateTypeState = entry == CustomEntry ? 0 : 1;
    if (dateTypeState != 1 || !settings)
        return;
    // Saved first because the assignment below overwrites the whole date format, its set mask
    // included.
    const uint32_t formulaBits = date.getSetMask() & RDDateFieldFormat::FormulaBits;
    const RDFieldFormat& defaults = entry == 0 ? settings->getLongDateFormat() : settings->getShortDateFormat();
    static_cast<RDDateFieldFormatInstance&>(date) = defaults.getDateFormat();
    // Marks the low fifteen bits as set, so that load takes the copied defaults instead of
    // treating them as mixed, and adds back the formula bits the format had before.
    date.setSetMask(formulaBits | 0x7FFF);
    // load takes the state from the common format, which this method does not update. If that
    // still says 0, the 1 just chosen would be lost without this copy.
    const int32_t state = dateTypeState;
    load(common, date, japanese);
    dateTypeState = state;
}

// Each separator moves with the date part it follows. Year a, month b, day c (first a, second b,
// suffix c) becomes day c, month b, year a for day-month-year, and month b, day c, year a for
// month-day-year. An order outside these three, or the same order twice, changes nothing.
void DateFieldFormatValues::reorderSeparators(int32_t from, int32_t to, CString& first, CString& second,
    CString& suffix)
{
    // Copies are needed because the outputs are also the inputs and are overwritten one after
    // another.
    const CString s1 = first;
    const CString s2 = second;
    const CString s3 = suffix;
    constexpr int32_t ymd = DatePageBits::YearMonthDay;
    constexpr int32_t dmy = DatePageBits::DayMonthYear;
    constexpr int32_t mdy = DatePageBits::MonthDayYear;
    if ((from == ymd && to == dmy) || (from == dmy && to == ymd)) {
        first = s3, second = s2, suffix = s1;
    } else if ((from == mdy && to == dmy) || (from == dmy && to == mdy)) {
        first = s2, second = s1, suffix = s3;
    } else if (from == ymd && to == mdy) {
        first = s2, second = s3, suffix = s1;
    } else if (from == mdy && to == ymd) {
        first = s3, second = s1, suffix = s2;
    }
}

bool DateFieldFormatValues::orderChosen(int32_t newOrder)
{
    if (newOrder == order)
        return false;
    // A mixed state is not 0 either, so it too becomes custom.
    if (dateTypeState != 0)
        switchToCustom();
    // With a mixed order there is no telling which part a separator follows, so the texts stay
    // where they are. This must come before order is overwritten, since the old order is the
    // starting point.
    if (linkSeparators && order != NotSet)
        reorderSeparators(order, newOrder, firstSeparator, secondSeparator, suffix);
    order = newOrder;
    return true;
}

bool DateFieldFormatValues::dayOfWeekControlsEnabled() const
{
    // A mixed type disables the controls just as having no day of the week does.
    return dayOfWeekType != NotSet && dayOfWeekType != DatePageBits::NoDayOfWeek;
}

std::vector<DateFieldFormatValues::CalendarEntry> DateFieldFormatValues::calendarEntries(int32_t& selected) const
{
    std::vector<CalendarEntry> entries;
    selected = -1;
    // A format can name a calendar this system does not offer. It is then listed first, as entry 0
    // and selected, so that its value remains in the list.
    if (calendar >= 1 && calendar <= DatePageBits::LastCalendarType
        && !IsCalendarAvailable(static_cast<DWORD>(calendar))) {
        CSString text;
        // If the text with the name inserted cannot be made, the plain calendar name is used.
        if (!text.formatResource(UnavailableCalendarTextId, {dateCalendarName(calendar)}))
            text = dateCalendarName(calendar);
        entries.push_back({text, calendar});
        selected = 0;
    }
    for (int32_t i = 0; i < GetCalendarCount(); ++i) {
        const auto id = static_cast<int32_t>(GetCalendarId(i));
        // Ids outside the range have no place in the format's calendar type and are left out.
        // Entry indexes can therefore differ from i, which is why the selection below is taken
        // from the size of the list.
        if (id < 1 || id > DatePageBits::LastCalendarType)
            continue;
        if (id == calendar)
            selected = static_cast<int32_t>(entries.size());
        entries.push_back({dateCalendarName(id), id});
    }
    return entries;
}
