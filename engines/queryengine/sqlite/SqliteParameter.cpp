/*
 * Finds the parameter markers in a command's SQL, swaps them for other text, turns a caller's
 * VARIANT into a bound value, and answers the engine's questions about one parameter.
 * FindCommandMarkers walks the text once, stepping over quoted text and comments, and records
 * where each marker lies and which name it belongs to; ReplaceCommandMarkers depends on that
 * record fitting the same text. DescribedCommand joins the two to get a statement with NULLs in
 * the markers' places. SqliteParameter keeps just a name, a range flag and an unowned table
 * pointer, so most of its answers are constants.
 */
#include "engines/queryengine/sqlite/SqliteParameter.h"

#include "engines/queryengine/common/QEBoundValue.h"
#include "engines/queryengine/common/QEValues.h"
#include "engines/queryengine/sqlite/SqliteQuery.h"
#include "engines/queryengine/sqlite/SqliteTable.h"
#include "platform/com/OleDates.h"

#include <cmath>
#include <cstring>

namespace {

// Any unit above 0x7F counts as part of a name, so accented letters and both halves of a surrogate
// pair stay inside it without a Unicode table.
bool isNameCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c > 0x7F;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Whether the word before `at` (blanks passed over) is BETWEEN.
bool followsBetween(const std::u16string& command, size_t at)
{
    size_t end = at;
    // Only blanks are stepped over, so a comment between BETWEEN and the marker makes the answer
    // false. A marker that opens the text leaves an empty word, which does not match.
    while (end > 0 && isBlank(command[end - 1]))
        --end;
    size_t start = end;
    while (start > 0 && isNameCharacter(command[start - 1]))
        --start;
    static const std::u16string between = u"between";
    // The whole word is measured first: in "notbetween ?" it has 10 units against 7, so a name
    // that merely ends in the word is turned down.
    if (end - start != between.size())
        return false;
    for (size_t index = 0; index < between.size(); ++index) {
        char16_t c = command[start + index];
        // Folding A to Z is enough, as the word compared with is plain lower-case ASCII.
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != between[index])
            return false;
    }
    return true;
}

// Where the quoted text or comment beginning at `at` ends (just past it);
// `at` itself when none begins there.
size_t skipQuotedOrComment(const std::u16string& command, size_t at)
{
    const char16_t c = command[at];
    // Text that is never closed runs to the end of the command, so no marker is found in its tail.
    const auto closeAt = [&](char16_t close) {
        for (size_t index = at + 1; index < command.size(); ++index) {
            if (command[index] != close)
                continue;
            // A doubled quote stands for itself.
            if (close != u']' && index + 1 < command.size() && command[index + 1] == close) {
                // In 'it''s' the quote at index 3 is followed by another at 4; both are passed
                // over and the answer is 7, just past the last quote.
                ++index;
                continue;
            }
            return index + 1;
        }
        return command.size();
    };
    switch (c) {
    case u'\'':
    case u'"':
    case u'`':
        return closeAt(c);
    case u'[':
        return closeAt(u']');
    case u'-':
        // A lone dash or slash is an operator; answering `at` tells the caller to go on with it as
        // ordinary text.
        if (at + 1 < command.size() && command[at + 1] == u'-') {
            const size_t end = command.find(u'\n', at);
            return end == std::u16string::npos ? command.size() : end + 1;
        }
        return at;
    case u'/':
        if (at + 1 < command.size() && command[at + 1] == u'*') {
            const size_t end = command.find(u"*/", at + 2);
            return end == std::u16string::npos ? command.size() : end + 2;
        }
        return at;
    default:
        return at;
    }
}

size_t nameEnd(const std::u16string& command, size_t from)
{
    while (from < command.size() && isNameCharacter(command[from]))
        ++from;
    return from;
}

std::u16string positionalName(size_t number)
{
    std::u16string name = u"Parameter";
    for (char c : std::to_string(number))
        name.push_back(static_cast<char16_t>(c));
    return name;
}

// The marker at `at`, with its parameter's name; false when none begins
// there.
bool markerAt(const std::u16string& command, size_t at, size_t& positional, size_t& length, std::u16string& name)
{
    const char16_t c = command[at];
    if (c == u'{' && at + 1 < command.size() && command[at + 1] == u'?') {
        // For "{?Id}" at 0 the brace closes at 4, so the name is "Id" and the length 5. The name
        // is taken as written, blanks included.
        const size_t close = command.find(u'}', at + 2);
        if (close == std::u16string::npos || close == at + 2)
            return false;
        name = command.substr(at + 2, close - at - 2);
        length = close + 1 - at;
        return true;
    }
    if (c == u'?') {
        size_t end = at + 1;
        while (end < command.size() && isDigit(command[end]))
            ++end;
        // A bare "?" takes the number after the last positional one, and "?NNN" moves that count:
        // "? ?5 ?" gives Parameter1, Parameter5 and Parameter6.
        size_t number = ++positional;
        if (end > at + 1) {
            number = 0;
            for (size_t index = at + 1; index < end; ++index)
                number = number * 10 + static_cast<size_t>(command[index] - u'0');
            positional = number;
        }
        name = positionalName(number);
        length = end - at;
        return true;
    }
    if (c == u':' || c == u'@' || c == u'$') {
        // "::" is no marker; a name must follow at once.
        const size_t end = nameEnd(command, at + 1);
        // In "::text" the first colon has no name after it and the second has a colon before it,
        // so neither becomes a marker.
        if (end == at + 1 || (at > 0 && command[at - 1] == u':'))
            return false;
        name = command.substr(at + 1, end - at - 1);
        length = end - at;
        return true;
    }
    return false;
}

} // namespace

SqliteCommandMarkers FindCommandMarkers(const std::u16string& command)
{
    SqliteCommandMarkers found;
    size_t positional = 0;
    for (size_t at = 0; at < command.size();) {
        const size_t skipped = skipQuotedOrComment(command, at);
        if (skipped != at) {
            at = skipped;
            continue;
        }
        // A marker starts a token: not inside a name.
        size_t length = 0;
        std::u16string name;
        // Looking at the unit before keeps "a$b" whole. "?" and "{" cannot belong to a name, so
        // they are tried wherever they stand.
        if ((at == 0 || !isNameCharacter(command[at - 1]) || command[at] == u'?' || command[at] == u'{')
            && markerAt(command, at, positional, length, name)) {
            SqliteParameterMarker marker;
            marker.start = at;
            marker.length = length;
            marker.range = followsBetween(command, at);
            size_t index = 0;
            // Names compare without case and the first spelling is kept: ":Id" and "@ID" share one
            // entry, while each adds its own marker.
            while (index < found.names.size() && !SameNameIgnoringCase(found.names[index], name))
                ++index;
            if (index == found.names.size()) {
                found.names.push_back(name);
                // Starts true so that the AND below keeps it true only while each use is a range:
                // "BETWEEN :r" followed later by "= :r" ends as false.
                found.takesRange.push_back(true);
            }
            marker.parameter = index;
            found.takesRange[index] = found.takesRange[index] && marker.range;
            found.markers.push_back(marker);
            at += length;
            continue;
        }
        ++at;
    }
    return found;
}

// The markers must come from this same `command`, in rising order and without overlap, because the
// gap before each is an unsigned subtraction. With no markers the text comes back unchanged.
std::u16string ReplaceCommandMarkers(const std::u16string& command, const SqliteCommandMarkers& markers,
    const std::function<std::u16string(const SqliteParameterMarker&)>& replace)
{
    std::u16string text;
    size_t from = 0;
    for (const SqliteParameterMarker& marker : markers.markers) {
        text.append(command, from, marker.start - from);
        text += replace(marker);
        from = marker.start + marker.length;
    }
    text.append(command, from, std::u16string::npos);
    return text;
}

// "x BETWEEN ?" becomes "x BETWEEN NULL AND NULL", and "x = :id" becomes "x = NULL".
std::u16string DescribedCommand(const std::u16string& command)
{
    return ReplaceCommandMarkers(command, FindCommandMarkers(command),
        [](const SqliteParameterMarker& marker) { return marker.range ? u"NULL AND NULL" : u"NULL"; });
}

// `bound` is assigned only at the end, so a refused value leaves it as it was. VT_EMPTY, VT_NULL,
// arrays and by-reference values fall to the default case and are refused.
HRESULT MakeBoundParameterValue(const VARIANT& value, const std::u16string& name, ComPtr<QEBoundValue>& bound)
{
    std::vector<uint8_t> bytes;
    LONG type = qevalues::ValueType::String;
    const auto put = [&](const void* data, size_t size) {
        bytes.resize(size);
        std::memcpy(bytes.data(), data, size);
    };
    VARIANT changed;
    VariantInit(&changed);
    HRESULT result = S_OK;
    switch (value.vt) {
    case VT_BOOL: {
        type = qevalues::ValueType::Boolean;
        // VARIANT_TRUE is -1, so a nonzero flag is folded to a single byte of 1.
        const uint8_t flag = value.boolVal ? 1 : 0;
        put(&flag, 1);
        break;
    }
    case VT_DATE: {
        // Outside the representable dates a day has no int32_t day number.
        if (!(value.date > OleDateLowerLimit && value.date < OleDateUpperLimit))
            return E_INVALIDARG;
        type = qevalues::ValueType::DateTime;
        // A date is held as two 32-bit integers, the day and the second within it: 2.25 gives 2 +
        // 2415018 = 2415020 and 0.25 * 86400 = 21600.
        const double days = std::floor(value.date);
        const int32_t parts[2] = {static_cast<int32_t>(days) + 2415018,
            static_cast<int32_t>(std::llround((value.date - days) * 86400.0)) % 86400};
        put(parts, sizeof parts);
        break;
    }
    case VT_BSTR: {
        // The length comes from the BSTR itself, so zero units inside the text are kept; a null
        // BSTR counts as an empty text.
        const size_t units = value.bstrVal ? SysStringLen(value.bstrVal) : 0;
        // One zero unit more than the text ends it: "ab" takes 6 bytes and an empty text 2.
        bytes.assign((units + 1) * sizeof(char16_t), 0);
        if (units)
            std::memcpy(bytes.data(), value.bstrVal, units * sizeof(char16_t));
        break;
    }
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8:
    case VT_R4:
    case VT_R8:
    case VT_CY: {
        // One conversion to double serves all the numeric kinds; a currency of 12.5 is then held
        // as 1250.0.
        result = VariantChangeType(&changed, &value, 0, VT_R8);
        if (FAILED(result))
            return E_INVALIDARG;
        // The report's numbers are held in hundredths.
        type = qevalues::ValueType::Number;
        const double hundredths = changed.dblVal * 100.0;
        put(&hundredths, sizeof hundredths);
        break;
    }
    default:
        return E_INVALIDARG;
    }
    VariantClear(&changed);
    bound = ComPtr<QEBoundValue>::adopt(QEBoundValue::createHolding(std::move(bytes), type, name));
    return S_OK;
}

SqliteParameter* SqliteParameter::create(SqliteTable* table, const std::u16string& name, bool takesRange)
{
    return new SqliteParameter(table, name, takesRange);
}

// The table is held as a plain pointer without a reference. detachTable() has to clear it before
// the table is destroyed, or getTable would use a dead object.
SqliteParameter::SqliteParameter(SqliteTable* table, const std::u16string& name, bool takesRange)
    : m_table(table), m_name(name), m_takesRange(takesRange)
{
}

HRESULT SqliteParameter::getName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT SqliteParameter::getFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(true, flag);
}

HRESULT SqliteParameter::getValueType(LONG* type)
{
    return HandOutNumber(qevalues::ValueType::String, type);
}

// The length in bytes of the longest text allowed, whatever value is bound later.
HRESULT SqliteParameter::getLength(LONG* length)
{
    return HandOutNumber(qevalues::TextByteLength(qevalues::MaxTextLength), length);
}

HRESULT SqliteParameter::getAlternateName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT SqliteParameter::getMatchText(BSTR* text)
{
    return HandOutText(m_name, text);
}

HRESULT SqliteParameter::getDescription(BSTR* text)
{
    return HandOutText(m_name, text);
}

HRESULT SqliteParameter::getParameterText(BSTR* text)
{
    return HandOutText(std::u16string(), text);
}

HRESULT SqliteParameter::getTable(IQETable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    return m_table ? HandOutObject<IQETable>(m_table, table) : E_FAIL;
}

HRESULT SqliteParameter::getDirection(LONG* direction)
{
    return HandOutNumber(QEParameterInput, direction);
}

HRESULT SqliteParameter::allowsNull(VARIANT_BOOL* allowed)
{
    return HandOutFlag(true, allowed);
}

HRESULT SqliteParameter::allowsMultipleValues(VARIANT_BOOL* allowed)
{
    return HandOutFlag(false, allowed);
}

HRESULT SqliteParameter::allowsRange(VARIANT_BOOL* allowed)
{
    return HandOutFlag(m_takesRange, allowed);
}

HRESULT SqliteParameter::getDefaultValue(VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // VariantInit overwrites without freeing, so the caller must pass a variant that owns nothing.
    // The VT_EMPTY left here means no default, and no minimum or maximum either, as those two
    // methods call this one.
    VariantInit(value);
    return S_OK;
}

HRESULT SqliteParameter::allowsDiscrete(VARIANT_BOOL* allowed)
{
    return HandOutFlag(true, allowed);
}

HRESULT SqliteParameter::isInGroup(VARIANT_BOOL* inGroup)
{
    return HandOutFlag(false, inGroup);
}

HRESULT SqliteParameter::getGroupNumber(LONG* number)
{
    return HandOutNumber(0, number);
}

HRESULT SqliteParameter::isExclusiveGroup(VARIANT_BOOL* exclusive)
{
    return HandOutFlag(false, exclusive);
}

HRESULT SqliteParameter::getExtraFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

HRESULT SqliteParameter::getSecondExtraFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

HRESULT SqliteParameter::getMinimumValue(VARIANT* value)
{
    return getDefaultValue(value);
}

HRESULT SqliteParameter::getMaximumValue(VARIANT* value)
{
    return getDefaultValue(value);
}

HRESULT SqliteParameter::getEditMask(BSTR* mask)
{
    return HandOutText(std::u16string(), mask);
}
