/*
 * Compares two field formats option by option and collects the dispids of the members whose values
 * differ. The sub-formats with several options each have a table pairing a getter comparison with
 * a dispid. ChangedFieldFormatMembers walks the tables one after another into a single list and
 * compares the lone boolean and string options in between by hand. Position in a table decides
 * position in the result, so moving a row changes the order in which members are reported.
 */
#include "automation/reportobjects/RDReportObjectFieldFormatChanges.h"

#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"

namespace {

constexpr DISPID TextRotationAngleMember = 0x1F6;

// One option of a sub-format and the member that shows it.
template <typename Format> struct FieldFormatOption {
    // A function pointer hides the getter's return type, so getters of different types can share
    // one table.
    bool (*differs)(const Format& before, const Format& after);
    DISPID member;
};

// The getter is a template argument, so each instantiation is a function of its own whose address
// fits `differs`; the table row's pointer type settles the two parameter types. Values are
// compared with !=, so a getter has to return something that compares by content: a raw character
// pointer would compare addresses.
template <auto Getter> bool optionDiffers(const auto& before, const auto& after)
{
    return (before.*Getter)() != (after.*Getter)();
}

// Count is deduced from the array, so a row added to a table needs no other edit. Appends without
// clearing, which lets successive calls build one list.
template <typename Format, size_t Count>
void addChangedOptions(const FieldFormatOption<Format> (&options)[Count], const Format& before, const Format& after,
    std::vector<DISPID>& members)
{
    for (const FieldFormatOption<Format>& option : options)
        if (option.differs(before, after))
            members.push_back(option.member);
}

using Common = RDCommonFieldFormat;
using Numeric = RDNumericFieldFormat;
using Date = RDDateFieldFormat;
using Time = RDTimeFieldFormat;

constexpr FieldFormatOption<Common> commonOptions[] = {
    {optionDiffers<&Common::getSuppressIfDuplicated>, 0x7B},
    {optionDiffers<&Common::getUseSystemDefaults>, 0x7D},
};
// Serves the number and the currency sub-format alike. The rows are not in dispid order: 0x83 and
// 0x84 follow 0x87, and the result keeps that sequence.
constexpr FieldFormatOption<Numeric> numericOptions[] = {
    {optionDiffers<&Numeric::getNegativeType>, 0x7E},
    {optionDiffers<&Numeric::getUseThousandsSeparators>, 0x7F},
    {optionDiffers<&Numeric::getUseLeadingZero>, 0x80},
    {optionDiffers<&Numeric::getDecimalPlaces>, 0x81},
    {optionDiffers<&Numeric::getRoundingType>, 0x82},
    {optionDiffers<&Numeric::getCurrencySymbolType>, 0x85},
    {optionDiffers<&Numeric::getUseOneSymbolPerPage>, 0x86},
    {optionDiffers<&Numeric::getCurrencyPositionType>, 0x87},
    {optionDiffers<&Numeric::getThousandSymbol>, 0x83},
    {optionDiffers<&Numeric::getDecimalSymbol>, 0x84},
    {optionDiffers<&Numeric::getCurrencySymbol>, 0x88},
    {optionDiffers<&Numeric::getDisplayReverseSign>, 0x1F1},
    {optionDiffers<&Numeric::getZeroValueString>, 0x1F2},
};
constexpr FieldFormatOption<Date> dateOptions[] = {
    {optionDiffers<&Date::getWindowsDefaultType>, 0x8A},
    {optionDiffers<&Date::getDateOrder>, 0x8B},
    {optionDiffers<&Date::getYearType>, 0x8C},
    {optionDiffers<&Date::getMonthType>, 0x8D},
    {optionDiffers<&Date::getDayType>, 0x8E},
    {optionDiffers<&Date::getDayOfWeekType>, 0x8F},
    {optionDiffers<&Date::getDayOfWeekSeparator>, 0x90},
    {optionDiffers<&Date::getFirstSeparator>, 0x91},
    {optionDiffers<&Date::getSecondSeparator>, 0x92},
    {optionDiffers<&Date::getEraType>, 0x190},
    {optionDiffers<&Date::getCalendarType>, 0x191},
    {optionDiffers<&Date::getDayOfWeekPosition>, 0x18F},
    {optionDiffers<&Date::getPrefixSeparator>, 0x192},
    {optionDiffers<&Date::getSuffixSeparator>, 0x193},
};
constexpr FieldFormatOption<Time> timeOptions[] = {
    {optionDiffers<&Time::getTimeBase>, 0x93},
    {optionDiffers<&Time::getAmPmType>, 0x94},
    {optionDiffers<&Time::getHourType>, 0x95},
    {optionDiffers<&Time::getMinuteType>, 0x96},
    {optionDiffers<&Time::getSecondType>, 0x97},
    {optionDiffers<&Time::getPmString>, 0x98},
    {optionDiffers<&Time::getAmString>, 0x99},
    {optionDiffers<&Time::getMinuteSecondSeparator>, 0x9A},
    {optionDiffers<&Time::getHourMinuteSeparator>, 0x9B},
};

} // namespace

std::vector<DISPID> ChangedFieldFormatMembers(const RDFieldFormat& before, const RDFieldFormat& after, bool currency)
{
    std::vector<DISPID> members;
    addChangedOptions(commonOptions, before.getCommonFormat(), after.getCommonFormat(), members);
    // Both number sub-formats map to the same dispids, so only the one in use is compared; a
    // difference in the other goes unreported.
    addChangedOptions(numericOptions, currency ? before.getCurrencyFormat() : before.getNumericFormat(),
        currency ? after.getCurrencyFormat() : after.getNumericFormat(), members);
    if (before.getBooleanFormat().getOutputType() != after.getBooleanFormat().getOutputType())
        members.push_back(0x89);
    addChangedOptions(dateOptions, before.getDateFormat(), after.getDateFormat(), members);
    addChangedOptions(timeOptions, before.getTimeFormat(), after.getTimeFormat(), members);
    if (before.getStringFormat().getCharacterSpacing() != after.getStringFormat().getCharacterSpacing())
        members.push_back(0x1F3);
    // Added without a comparison, so an empty result cannot serve as a sign of no change. If only
    // the decimal places and the AM string differ, the list is 0x81, 0x99, 0x1F6.
    members.push_back(TextRotationAngleMember);
    return members;
}
