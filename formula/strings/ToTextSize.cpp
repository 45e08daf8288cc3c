/*
 * Estimates the characters a value's text can take from its type, then converts the count to bytes
 * in one place at the end. A count of -1 means that no bound is known and becomes the unbounded
 * size. String values leave early with the size already stored on their node, so that node must
 * have been sized before. Constant arguments tighten the estimate; others fall back to fixed
 * allowances.
 */
#include "formula/strings/ToTextSize.h"

#include "formula/strings/FLStringSizeSources.h"
#include "formula/strings/StringSizes.h"
#include "formula/tree/FLParseTreeNode.h"
#include "formula/tree/ParseTreeConstants.h"

#include <algorithm>

namespace {

constexpr int64_t BooleanTextCharacters = 60;
constexpr int64_t DateTextCharacters = 60;
constexpr int64_t TimeTextCharacters = 20;
constexpr int64_t LeastAmPmCharacters = 10;
// A number picture with a "," repeats its grouping over the digits it is
// widened for: at most one more separator for each integer digit a number
// is written with before it takes an exponent.
constexpr int64_t WidenedSeparators = 17;

bool isStringConstant(const FLParseTreeNode* node)
{
    return node && node->getKind() == NK_StringConst;
}

int64_t constantLength(const FLParseTreeNode* node, int64_t otherwise)
{
    // `otherwise` is the allowance for an argument that is absent or whose text is not known until
    // the formula runs.
    return isStringConstant(node) ? node->getText().GetLength() : otherwise;
}

// Characters of a number (`digits` 7) or currency amount (12).
int64_t numberCharacters(int64_t digits, const FLParseTreeNode* format, const FLParseTreeNode* thousands,
                         const FLParseTreeNode* decimal)
{
    // Without a format or a decimals count, a number comes to 7 + 18 + 10 + 5 x 5 + 15 = 75
    // characters, so its size is 76 x 4 = 304.
    int64_t integral = 18;
    int64_t decimals = 10;
    int64_t groups = 5;
    if (isStringConstant(format)) {
        const CString& text = format->getText();
        const int32_t point = text.Find(u'.');
        // For "#,##0.00" the point is at 5, which gives 5 integral places and 8 - 5 - 1 = 2
        // decimals. Its one comma makes 1 + 17 = 18 groups, so a number without separator
        // arguments takes 7 + 5 + 2 + 5 x 18 + 15 = 119 characters, size 480.
        integral = std::min<int64_t>(point, 18);
        decimals = point < 0 ? text.GetLength() : text.GetLength() - point - 1;
        groups = 0;
        for (int32_t i = 0; i < text.GetLength(); ++i)
            groups += text[i] == u',' ? 1 : 0;
        // A picture without a comma keeps 0 groups, so the thousands separator then adds nothing,
        // however long it is.
        if (groups > 0)
            groups += WidenedSeparators;
    } else if (format && format->getValueType() == FLType::String) {
        // The picture is a string known only at run time, so wider allowances replace the counts.
        integral = 20;
        decimals = 20;
    } else {
        int32_t whole = 0;
        // Here the second argument is the number of decimals, not a picture; if it is no whole
        // constant, the 10 above stays.
        if (ReadWholeNumberConstant(format, whole))
            decimals = whole;
    }
    return digits + integral + decimals + constantLength(thousands, 5) * groups + constantLength(decimal, 15);
}

int64_t amPmCharacters(const FLParseTreeNode* am, const FLParseTreeNode* pm)
{
    // AM and PM texts never appear together, so the longer one counts, and at least 10.
    return std::max({LeastAmPmCharacters, constantLength(am, 0), constantLength(pm, 0)});
}

// The measure of a constant format; -1 when the evaluator cannot tell.
int64_t measured(FLValueType type, const FLParseTreeNode* format, int64_t amPm, FLStringSizeSources& sources)
{
    const uint32_t count = sources.measureDateTimeFormat(type, format->getText(), static_cast<uint32_t>(amPm));
    // A 0 passed on as a count would give the size 4; -1 makes the caller answer unbounded
    // instead.
    return count == 0 ? -1 : count;
}

} // namespace

uint32_t ToTextSize(const FLParseTreeNode& value, const FLParseTreeNode* format, const FLParseTreeNode* third,
                    const FLParseTreeNode* fourth, FLStringSizeSources& sources)
{
    const FLValueType type = value.getValueType();
    int64_t characters = -1;
    switch (type) {
    case FLType::String:
        // The value's size is already in bytes, so it skips the x 4 below, and the format
        // arguments play no part.
        return CapStringSize(value.getValueSize());
    case FLType::Number:
    case FLType::Currency:
        characters = numberCharacters(type == FLType::Number ? 7 : 12, format, third, fourth);
        break;
    case FLType::Boolean:
        characters = BooleanTextCharacters;
        break;
    case FLType::Date:
        characters = isStringConstant(format) ? measured(type, format, 0, sources) : DateTextCharacters;
        break;
    case FLType::Time:
        characters = isStringConstant(format) ? measured(type, format, amPmCharacters(third, fourth), sources)
                                              : amPmCharacters(third, fourth) + TimeTextCharacters;
        break;
    case FLType::DateTime:
        characters = isStringConstant(format) ? measured(type, format, amPmCharacters(third, fourth), sources)
                                              : amPmCharacters(third, fourth) + TimeTextCharacters +
                                                    DateTextCharacters;
        break;
    default:
        break;
    }
    if (characters < 0)
        return FLUnboundedStringSize;
    const int64_t size = (characters + 1) * 4;
    // 32766 characters still fit, with size 131068; one more gives 131072 and so the unbounded
    // size. The 64-bit product keeps a huge decimals count from wrapping into a small size.
    return size <= 0 || size > FLUnboundedStringSize ? FLUnboundedStringSize : static_cast<uint32_t>(size);
}
