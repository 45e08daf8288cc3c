/*
 * Maps a field's internal value type to the kind of format it is shown with, by a fixed table that
 * keeps no state.
 */
#include "designer/formula/FieldFormatKinds.h"

int32_t GetFormatKindOfValueType(int32_t valueType)
{
    switch (valueType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return NumberFormatKind;
    case 7:
        return CurrencyFormatKind;
    case 8:
        return BooleanFormatKind;
    case 9:
        return DateFormatKind;
    case 10:
        return TimeFormatKind;
    case 11:
    case 12:
    case 13:
        return StringFormatKind;
    case 15:
        return DateTimeFormatKind;
    case 14:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
        return NoFieldFormatKind;
    // 16 to 19, negative numbers and anything above 24 end here.
    default:
        return CommonOnlyFormatKind;
    }
}
