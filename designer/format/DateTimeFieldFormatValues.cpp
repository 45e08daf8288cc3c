/*
 * Carries the order and separator between a date-time format and plain page values, with the
 * format's set mask telling a common value from a mixed one.
 */
#include "designer/format/DateTimeFieldFormatValues.h"

#include "designer/format/DateFieldFormatValues.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"

namespace {

using DateTimeBits = RDDateTimeFieldFormatInstance;

} // namespace

const DateTimeFieldFormatValues::Formula DateTimeFieldFormatValues::Formulas[FormulaCount] = {
    {16711, 17, 34, 0x10000}, // Date_Time_Order
    {16811, 23, 35, 0x20000}, // Date_Time_Separator_String
};

void DateTimeFieldFormatValues::rememberInitialText(const RDDateTimeFieldFormat& dateTime)
{
    if (dateTime.carries(DateTimeBits::DateTimeSeparatorBit))
        initialSeparator = dateTime.getDateTimeSeparator();
}

void DateTimeFieldFormatValues::load(const RDDateTimeFieldFormat& dateTime)
{
    order = dateTime.carries(DateTimeBits::DateTimeOrderBit) ? dateTime.getDateTimeOrder() : NotSet;
    // A separator whose bit is clear is not read, so the member keeps the text it had, empty on a
    // fresh object.
    if (dateTime.carries(DateTimeBits::DateTimeSeparatorBit)) {
        const CString& text = dateTime.getDateTimeSeparator();
        separator = text.IsEmpty() ? DateFormatNoneText() : text;
    }
}

void DateTimeFieldFormatValues::store(RDDateTimeFieldFormat& dateTime) const
{
    // Starting from the current mask keeps the bits of other options and of formulas.
    uint32_t mask = dateTime.getSetMask();
    if (order == NotSet) {
        mask &= ~DateTimeBits::DateTimeOrderBit;
    } else {
        mask |= DateTimeBits::DateTimeOrderBit;
        dateTime.setDateTimeOrder(order);
    }
    if (separator.IsEmpty()) {
        mask &= ~DateTimeBits::DateTimeSeparatorBit;
    } else {
        mask |= DateTimeBits::DateTimeSeparatorBit;
        // The shown word for an empty separator is turned back into empty text; its bit stays set,
        // unlike a mixed one.
        dateTime.setDateTimeSeparator(separator == DateFormatNoneText() ? CString() : separator);
    }
    dateTime.setSetMask(mask);
}
