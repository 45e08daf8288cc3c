// ToText (CStr): values as text through the designer's default field
// formats, or laid out by a picture given in the formula.
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/conversion/ConversionErrors.h"
#include "formula/functions/conversion/FLConversionFunctions.h"
#include "formula/functions/conversion/FLValueFormatter.h"
#include "formula/functions/pictures/FLDateTimePicture.h"
#include "formula/functions/pictures/FLNumberPicture.h"
#include "formula/functions/pictures/FLPictureTokenizer.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

namespace ToTextValueType {
// Keys for getSettingsForValueType; the same key then goes to formatValue, so the format looked up
// and the layout asked for agree.
constexpr int32_t Number = 6;
constexpr int32_t Currency = 7;
constexpr int32_t Boolean = 8;
constexpr int32_t Date = 9;
constexpr int32_t Time = 10;
constexpr int32_t DateTime = 15;
} // namespace FieldValueType

// Largest accepted decimals argument, and also the ceiling for the decimals a picture can ask for.
constexpr size_t MaximumToTextDecimals = 10;
// The rounding that keeps the most decimals; the format narrows it to the
// decimals it shows.
constexpr int32_t FinestRounding = 1;

// The default format of a value type; 14594 when the settings cannot be had.
uint32_t defaultFormat(int32_t valueType, const RDFieldFormat*& format)
{
    // On failure `format` may be null or incomplete, so callers test the status before they use
    // it. On success it points into the settings, not to a copy: numberToText has to clone it
    // before changing anything.
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    format = settings ? settings->getSettingsForValueType(valueType) : nullptr;
    return format && format->isComplete() ? Status::Ok : Status::MemoryFull;
}

uint32_t formatBy(const FLEvalValue& value, const RDFieldFormat& format, int32_t valueType, CString& text)
{
    // Without a formatter the status is NotImplemented, which the callers raise as the formula's
    // error.
    FLValueFormatter* formatter = GetFLValueFormatter();
    if (!formatter)
        return Status::NotImplemented;
    return formatter->formatValue(value, format, valueType, text);
}

// Ends a call from a status: `text` is used only for Ok, so callers may pass it still empty after
// a failure.
uint16_t returnStatus(FLFunctionCall& call, uint32_t status, const CString& text)
{
    return status == Status::Ok ? call.returnString(text) : call.raiseError(status);
}

// The path of a value without further arguments. The shared default format is used unchanged, so
// no copy is needed. formatBy runs only after the lookup gave Ok, since `format` may be null
// before that.
uint16_t formatWithDefault(FLFunctionCall& call, int32_t valueType)
{
    const RDFieldFormat* format = nullptr;
    CString text;
    uint32_t status = defaultFormat(valueType, format);
    if (status == Status::Ok)
        status = formatBy(call.argument(1), *format, valueType, text);
    return returnStatus(call, status, text);
}

// Exactly that many decimals: the finest rounding, which the format
// narrows to the decimals it shows.
void setDecimals(RDNumericFieldFormat& numeric, size_t decimals)
{
    // The cast cannot cut anything: both callers cap the count at MaximumToTextDecimals, 10.
    numeric.setDecimalPlaces(static_cast<uint16_t>(decimals));
    numeric.setRoundingType(FinestRounding);
}

// The form a number picture can lay out: plain digits with "." and a
// leading minus, whatever sign form, currency symbol, leading zero or zero
// text the designer's default format asks for.
void writeBareNumber(RDNumericFieldFormat& numeric)
{
    // A default-constructed instance supplies the neutral settings for the sign form, currency
    // symbol, leading zero and zero text. The two separators are set by hand: none for thousands,
    // "." for decimals.
    const RDNumericFieldFormatInstance bare;
    numeric.setThousandSymbol(CString());
    numeric.setDecimalSymbol(u".");
    numeric.setNegativeType(bare.getNegativeType());
    numeric.setCurrencySymbolType(bare.getCurrencySymbolType());
    numeric.setUseLeadingZero(bare.getUseLeadingZero());
    numeric.setZeroValueString(bare.getZeroValueString());
}

// Arguments after the value are an optional picture, then decimals, thousands symbol and decimal
// symbol, in that order. `next` is the index of the first argument not yet read: 2 at the start, 3
// once a picture is taken. The number is first written by a changed copy of the default format;
// with a picture, that plain text is then merged into it.
uint16_t numberToText(FLFunctionCall& call, bool currency)
{
    const int32_t valueType = currency ? ToTextValueType::Currency : ToTextValueType::Number;
    const uint16_t count = call.getArgumentCount();
    if (count == 1)
        return formatWithDefault(call, valueType);
    const RDFieldFormat* defaults = nullptr;
    if (const uint32_t status = defaultFormat(valueType, defaults))
        return call.raiseError(status);
    // The defaults are shared by all formulas, so the changes below go to a copy. `original` keeps
    // pointing at the untouched defaults, whose separators are still needed after writeBareNumber
    // has replaced those of the copy.
    std::unique_ptr<RDFieldFormat> copy(new (std::nothrow) RDFieldFormat(*defaults));
    if (!copy || !copy->isComplete())
        return call.raiseError(Status::MemoryFull);
    RDNumericFieldFormat& numeric = currency ? copy->getCurrencyFormat() : copy->getNumericFormat();
    const RDNumericFieldFormat& original = currency ? defaults->getCurrencyFormat() : defaults->getNumericFormat();

    uint16_t next = 2;
    size_t pictureDecimals = MaximumToTextDecimals;
    CString picture;
    // The kind of argument 2 decides the layout: a string is a picture, anything else is read as
    // the number of decimals.
    const bool hasPicture = call.argument(2).kind == FLEvalKind::String;
    if (hasPicture) {
        // A nonzero result means the error is already raised, so 0 is returned without raising
        // another. The other getString calls here work the same way.
        if (call.getString(2, picture))
            return 0;
        // Must come before the decimals are set and the value is formatted: the merge expects
        // digits with "." and puts in the separators itself.
        writeBareNumber(numeric);
        // The value is rounded to the picture's decimals, not to the default
        // format's, which would cut digits the picture shows.
        pictureDecimals = std::min(NumberPictureDecimals(picture.view()), pictureDecimals);
        setDecimals(numeric, pictureDecimals);
        next = 3;
    }
    if (count >= next) {
        int32_t decimals = 0;
        // The lower bound is tested before the cast to size_t, which would turn -1 into a huge
        // count. 0 to 10 are accepted.
        if (!call.getWholeNumber(next, decimals) || decimals < 0 ||
            static_cast<size_t>(decimals) > MaximumToTextDecimals)
            return call.raiseError(ConversionError::BadDecimalPlaces);
        // With a picture, to the fewer of the two: rounding once, not twice.
        setDecimals(numeric, std::min(static_cast<size_t>(decimals), pictureDecimals));
        ++next;
    }
    // Read from the defaults, not the copy, because with a picture the copy's thousands symbol is
    // now empty and its decimal symbol is ".". An argument that is present overwrites them.
    CString thousands = original.getThousandSymbol();
    CString decimal = original.getDecimalSymbol();
    // The && keeps `next` from moving when the argument is absent, so the check for surplus
    // arguments below stays right.
    if (count >= next && call.getString(next++, thousands))
        return 0;
    if (count >= next && call.getString(next++, decimal))
        return 0;
    // Anything left over is an error. Without a picture, five arguments leave `next` at 5 after
    // value, decimals and two symbols, and 5 >= 5 fails; with a picture, five are allowed and six
    // fail.
    if (count >= next)
        return call.raiseError(FormulaError::BadFormulaCode);
    // With a picture the symbols stay out of the format and go to MergeNumberWithPicture instead.
    if (!hasPicture) {
        numeric.setThousandSymbol(thousands);
        numeric.setDecimalSymbol(decimal);
    }
    CString plain;
    if (const uint32_t status = formatBy(call.argument(1), *copy, valueType, plain))
        return call.raiseError(status);
    if (!hasPicture)
        return call.returnString(plain);
    std::u16string merged;
    if (const uint32_t status =
            MergeNumberWithPicture(plain.view(), picture.view(), thousands.view(), decimal.view(), merged))
        return call.raiseError(status);
    return call.returnString(CString(std::move(merged)));
}

// One argument uses the default format, two use a picture. No separate texts can be given, unlike
// timeToText.
uint16_t dateToText(FLFunctionCall& call)
{
    const uint16_t count = call.getArgumentCount();
    if (count == 1)
        return formatWithDefault(call, ToTextValueType::Date);
    if (count > 2)
        return call.raiseError(FormulaError::BadFormulaCode);
    CString picture;
    if (call.getString(2, picture))
        return 0;
    if (picture.IsEmpty())
        return call.raiseError(FLPictureError::BadDate);
    std::u16string text;
    if (const uint32_t status = FormatDateByPicture(call.argument(1).date, picture.view(), text))
        return call.raiseError(status);
    return call.returnString(CString(std::move(text)));
}

// Serves Time and DateTime values; `withDate` picks the default format, the error for a bad
// picture and the formatting call. The optional arguments are picture, AM text and PM text.
uint16_t timeToText(FLFunctionCall& call, bool withDate)
{
    const int32_t valueType = withDate ? ToTextValueType::DateTime : ToTextValueType::Time;
    const uint16_t count = call.getArgumentCount();
    if (count == 1)
        return formatWithDefault(call, valueType);
    if (count > 4)
        return call.raiseError(FormulaError::BadFormulaCode);
    const RDFieldFormat* defaults = nullptr;
    if (const uint32_t status = defaultFormat(valueType, defaults))
        return call.raiseError(status);
    CString picture;
    // The defaults are filled in first, so that an argument left out keeps the designer's text.
    CString am = defaults->getTimeFormat().getAmString();
    CString pm = defaults->getTimeFormat().getPmString();
    // The || stops at the first text that cannot be read, so one error at most is raised, and each
    // count test keeps an absent argument from being read.
    if (call.getString(2, picture) || (count >= 3 && call.getString(3, am)) || (count >= 4 && call.getString(4, pm)))
        return 0;
    const uint32_t badPicture = withDate ? FLPictureError::BadDateTime : FLPictureError::BadTime;
    if (picture.IsEmpty())
        return call.raiseError(badPicture);
    // One flag covers both texts: giving the AM text is enough for AsWritten, while `pm` then
    // still holds the default's text.
    const FLAmPmTexts texts = count >= 3 ? FLAmPmTexts::AsWritten : FLAmPmTexts::FromDefaults;
    const FLEvalValue& value = call.argument(1);
    std::u16string text;
    const uint32_t status =
        withDate ? FormatDateTimeByPicture(value.date, value.time, picture.view(), am.view(), pm.view(), text, texts)
                 : FormatTimeByPicture(value.time, picture.view(), am.view(), pm.view(), text, texts);
    if (status)
        return call.raiseError(status);
    return call.returnString(CString(std::move(text)));
}

} // namespace

namespace ConversionBuiltIns {

// Chooses the conversion by the kind of the first argument; each branch then checks its own
// argument count, as the optional arguments differ by kind. Number and Integer share the numeric
// format, Currency has its own.
uint16_t ToText(FLFunctionCall& call)
{
    if (call.getArgumentCount() < 1)
        return call.raiseError(FormulaError::BadFormulaCode);
    const FLEvalValue& value = call.argument(1);
    switch (value.kind) {
    case FLEvalKind::Number:
    case FLEvalKind::Integer:
        return numberToText(call, false);
    case FLEvalKind::Currency:
        return numberToText(call, true);
    case FLEvalKind::Boolean:
        if (call.getArgumentCount() != 1)
            return call.raiseError(FormulaError::BadFormulaCode);
        return formatWithDefault(call, ToTextValueType::Boolean);
    case FLEvalKind::Date:
        return dateToText(call);
    case FLEvalKind::Time:
        return timeToText(call, false);
    case FLEvalKind::DateTime:
        return timeToText(call, true);
    case FLEvalKind::String:
        // A string is returned unchanged, so a picture or any other extra argument has nothing to
        // act on and is refused.
        if (call.getArgumentCount() != 1)
            return call.raiseError(FormulaError::BadFormulaCode);
        return call.returnString(value.text);
    default:
        return call.raiseError(FormulaError::BadFormulaCode);
    }
}

} // namespace ConversionBuiltIns
