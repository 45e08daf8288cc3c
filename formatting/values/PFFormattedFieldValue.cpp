/*
 * Turns raw typed data into shown text and lays that text out on a surface. Formatting picks a
 * formatter by value type and fills the text parts; a string formatted with a surface is then also
 * broken into lines. Drawing and measuring share one layout step that reads those parts, lines and
 * options, so a value is formatted before it is drawn. Where lines exist they take precedence over
 * the parts when the text is read back. Formatters expect cleared parts, and a flag records
 * whether anything but the main text needs clearing.
 */
#include "formatting/values/PFFormattedFieldValue.h"

#include "data/values/ValueBuffers.h"
#include "formatting/dates/DateText.h"
#include "formatting/values/FormattingStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Characters beyond these of an unbroken text are not shown.
constexpr size_t LongestUnbrokenText = 32766;

// Copying the bytes lets the data lie at any address, where a cast pointer would need the
// alignment of T. The caller guarantees that sizeof(T) bytes can be read.
template <typename T> T readRaw(const void* data)
{
    T value{};
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

PFFormattedFieldValue::PFFormattedFieldValue()
    : m_system(ProcessDateTextSystem())
{
}

PFFormattedFieldValue::PFFormattedFieldValue(const DateTextSystem& system)
    : m_system(system)
{
}

// The indents and lines are not taken over either; they start at their defaults and are set when
// the copy is formatted with a surface.
PFFormattedFieldValue::PFFormattedFieldValue(const PFFormattedFieldValue& other)
    : m_system(other.m_system), m_canGrow(other.m_canGrow), m_alignment(other.m_alignment),
      m_showCurrencySymbol(other.m_showCurrencySymbol), m_allowFieldClipping(other.m_allowFieldClipping),
      m_hasValue(other.m_hasValue), m_textRotation(other.m_textRotation)
{
    m_parts.fixedLeadingOutsideSign = other.m_parts.fixedLeadingOutsideSign;
    m_parts.fixedTrailingOutsideSign = other.m_parts.fixedTrailingOutsideSign;
    // The copied outside signs may differ from the cleared state, so the next clearParts has to do
    // a full clear.
    m_edgesClear = false;
    // The setter is used instead of copying the pointer, because the copy needs a use of its own
    // to give up in its destructor.
    setFontColour(other.m_fontColour);
}

PFFormattedFieldValue::~PFFormattedFieldValue()
{
    setFontColour(nullptr);
}

void PFFormattedFieldValue::setFontColour(RDFontColour* fontColour)
{
    (void)ReplaceObjectPointer(m_fontColour, fontColour, 1);
}

// Lines of an earlier value are dropped before any check. Missing data or an incomplete format
// returns before the parts are cleared, so the earlier parts remain; formatPlainAfresh clears them
// for those cases.
uint32_t PFFormattedFieldValue::format(int32_t valueType, uint32_t alignment, uint16_t canGrow, const void* data,
                                       const PFShownFieldFormat& format, uint16_t showCurrencySymbol)
{
    m_showCurrencySymbol = showCurrencySymbol;
    if (!m_lines.empty())
        dropLines();
    if (!data)
        return ReportError(FormattingStatus::ValueNotFormatted);
    // Set before formatByType, because the number formatters receive m_alignment. With 0 given,
    // type 6 gets 3 and type 11 gets 1; a given 2 stays 2 for either.
    m_alignment = alignment != 0 ? alignment : valueType >= 0 && valueType <= 7 ? 3u : 1u;
    m_canGrow = canGrow;
    if (!format.isComplete())
        return ReportError(FormattingStatus::ValueNotFormatted, Status::MemoryFull);
    if (const uint32_t status = formatByType(valueType, data, format))
        return ReportError(FormattingStatus::ValueNotFormatted, status);
    return Status::Ok;
}

uint32_t PFFormattedFieldValue::format(int32_t valueType, uint32_t alignment, uint16_t canGrow, const void* data,
                                       const PFShownFieldFormat& format, uint16_t showCurrencySymbol,
                                       ValueTextSurface* surface, LineBreaking& breaking)
{
    // Cleared ahead of the font step, so that a failure there leaves no lines of the previous
    // value behind.
    m_lines.clear();
    // Dates and times and the lines of strings are made in the value's font.
    const bool inFont = valueType == 9 || valueType == 10 || valueType == 15 || valueType == 11 || valueType == 13;
    if (surface && inFont && !surface->prepare())
        return ReportError(FormattingStatus::ValueNotFormatted, Status::NoSystemResources);
    // The parameter named format hides the method, hence the explicit this.
    if (const uint32_t status = this->format(valueType, alignment, canGrow, data, format, showCurrencySymbol))
        return status;
    if (valueType == 11 || valueType == 13) {
        const RDStringFieldFormatInstance& strings = format.getStringFormat();
        m_firstLineIndent = strings.getFirstLineIndent();
        m_leftIndent = strings.getLeftIndent();
        m_rightIndent = strings.getRightIndent();
        // The caller's breaking is written to as well as read: indents, line limit and growing are
        // overwritten, while its box size is kept. The members hold the same indents for layOut to
        // use later.
        breaking.firstLineIndent = m_firstLineIndent;
        breaking.leftIndent = m_leftIndent;
        breaking.rightIndent = m_rightIndent;
        breaking.maxLines = strings.getMaxNumberOfLines();
        breaking.canGrow = canGrow;
        // A copy is needed because BreakIntoLines reads the text while m_parts.mainText is also
        // its output. The text was already cut to LongestUnbrokenText by formatByType.
        const std::u16string text = m_parts.mainText;
        BreakIntoLines(text, surface, breaking, m_lines, m_parts.mainText);
        return Status::Ok;
    }
    // With a line height of 20, a box height of 12 becomes 20 and one of 50 stays. A box with
    // neither width nor height is left alone.
    if (surface && canGrow && (breaking.boxWidth != 0 || breaking.boxHeight != 0))
        breaking.boxHeight = std::max(breaking.boxHeight, surface->lineHeight());
    return Status::Ok;
}

void PFFormattedFieldValue::draw(ValueTextSurface& surface, const int32_t (&rect)[4], int32_t (&drawn)[4]) const
{
    layOut(surface, rect, drawn, true);
}

// Starts from the given rectangle, so a side not asked for, or a value that cannot be measured,
// keeps the rectangle's own edges. The top edge is never changed.
void PFFormattedFieldValue::measure(ValueTextSurface& surface, const int32_t (&rect)[4], int32_t (&bounds)[4],
                                    bool horizontal, bool vertical) const
{
    int32_t measured[4] = {};
    std::copy(std::begin(rect), std::end(rect), std::begin(bounds));
    if (!m_hasValue || !surface.prepare())
        return;
    layOut(surface, rect, measured, false);
    if (horizontal) {
        bounds[0] = measured[0];
        bounds[2] = measured[2];
    }
    // A value without lines counts as one line. With a top of 100 and a line height of 20, three
    // lines give a bottom of 160 and no lines give 120.
    if (vertical)
        bounds[3] = rect[1] + std::max<int32_t>(1, static_cast<int32_t>(m_lines.size())) * surface.lineHeight();
}

void PFFormattedFieldValue::layOut(ValueTextSurface& surface, const int32_t (&rect)[4], int32_t (&drawn)[4],
                                   bool draw) const
{
    std::copy(std::begin(rect), std::end(rect), std::begin(drawn));
    // The surface is prepared here only for drawing, since measure has prepared it before calling.
    if (!m_hasValue || (draw && !surface.prepare()))
        return;
    ValueTextLayout layout;
    // The layout points at the members instead of copying them, so parts and lines must stay
    // unchanged until DrawValueText returns.
    layout.parts = &m_parts;
    layout.lines = &m_lines;
    layout.alignment = m_alignment;
    layout.allowFieldClipping = m_allowFieldClipping;
    layout.firstLineIndent = m_firstLineIndent;
    layout.leftIndent = m_leftIndent;
    layout.rightIndent = m_rightIndent;
    layout.rotation = m_textRotation;
    DrawValueText(layout, surface, rect, drawn, draw);
}

void PFFormattedFieldValue::truncateLines(size_t count)
{
    // The test keeps resize from adding empty lines when count is beyond the end.
    if (count < m_lines.size())
        m_lines.resize(count);
}

CString PFFormattedFieldValue::getFirstLineText() const
{
    if (m_lines.empty())
        return CString(m_parts.mainText);
    return CString(std::u16string_view(m_lines.front().text).substr(0, 32767));
}

uint32_t PFFormattedFieldValue::formatString(const CString& text, const RDReportObjectFormatInstance& objectFormat,
                                             const RDFieldFormat& format, uint32_t alignment)
{
    m_textRotation = static_cast<uint16_t>(objectFormat.getRotation());
    // A negative object alignment is raised to 0, which format then turns into 1 for a string.
    const uint32_t shown = alignment != 0 ? alignment : static_cast<uint32_t>(std::max(0, objectFormat.getHorAlignment()));
    return this->format(11, shown, 0, text.GetString(), format, m_showCurrencySymbol);
}

uint32_t PFFormattedFieldValue::formatEmbeddedField(int32_t valueType, const void* data, const RDFieldFormat& format,
                                                    uint16_t showCurrencySymbol)
{
    return this->format(valueType, 0, 0, data, format, showCurrencySymbol);
}

uint32_t PFFormattedFieldValue::formatPlain(int32_t valueType, const void* data, const PFShownFieldFormat& format)
{
    // Passing m_canGrow back in keeps that option as it stands, while the alignment is replaced by
    // the type's default.
    return this->format(valueType, 0, m_canGrow, data, format, 1);
}

uint32_t PFFormattedFieldValue::formatPlainAfresh(int32_t valueType, const void* data,
                                                  const PFShownFieldFormat& format)
{
    resetOptions();
    // The formatting of each type it knows clears the parts itself; any
    // other value, or one not formatted at all, has them cleared first, as
    // reset does.
    const bool known = (valueType >= 0 && valueType <= 11) || valueType == 13 || valueType == 15;
    if (!data || !known || !format.isComplete())
        clearParts();
    return formatPlain(valueType, data, format);
}

// 64 bits hold the full range of both 32-bit types: 4294967295 from type 5 stays positive, and
// isSigned tells the formatter which kind it came from.
uint32_t PFFormattedFieldValue::formatInteger(int64_t value, bool isSigned, const PFShownFieldFormat& format)
{
    clearParts();
    // Must follow clearParts, which sets the flag to true. It is lowered before the formatter
    // runs, so the next clear is a full one even if formatting fails partway.
    m_edgesClear = false;
    return FormatIntegerIntoClearParts(value, isSigned, format.getNumericFormat(), m_showCurrencySymbol, m_alignment,
                                       m_parts);
}

uint32_t PFFormattedFieldValue::formatByType(int32_t valueType, const void* data, const PFShownFieldFormat& format)
{
    switch (valueType) {
    case 0:
        return formatInteger(readRaw<int8_t>(data), true, format);
    case 1:
        return formatInteger(readRaw<uint8_t>(data), false, format);
    case 2:
        return formatInteger(readRaw<int16_t>(data), true, format);
    case 3:
        return formatInteger(readRaw<uint16_t>(data), false, format);
    case 4:
        return formatInteger(readRaw<int32_t>(data), true, format);
    case 5:
        return formatInteger(readRaw<uint32_t>(data), false, format);
    case 6:
    case 7: {
        const RDNumericFieldFormatInstance& numeric =
            valueType == 6 ? format.getNumericFormat() : format.getCurrencyFormat();
        // Only number and currency take this flag from their format; the integer cases leave it as
        // it was.
        m_allowFieldClipping = numeric.getAllowFieldClipping();
        clearParts();
        m_edgesClear = false;
        return FormatNumberIntoClearParts(readRaw<double>(data), numeric, m_showCurrencySymbol, m_alignment,
                                          m_parts);
    }
    case 8: {
        clearParts();
        CString text;
        const uint32_t status =
            FormatBooleanText(readRaw<int16_t>(data) != 0, format.getBooleanFormat().getOutputType(), text);
        // The text is stored whatever the status, and the caller decides what a failure means.
        m_parts.mainText = std::u16string(text.view());
        return status;
    }
    case 9:
        clearParts();
        return FormatDateText(readRaw<uint32_t>(data), format.getDateFormat(), m_system, m_parts.mainText);
    case 10:
        clearParts();
        m_parts.mainText = FormatTimeText(readRaw<uint32_t>(data), format.getTimeFormat());
        return Status::Ok;
    case 15: {
        // The day number is in bytes 0 to 3 and the seconds in bytes 4 to 7, so eight bytes must
        // be readable.
        const auto* words = static_cast<const uint8_t*>(data);
        clearParts();
        return FormatDateTimeText(readRaw<uint32_t>(words), readRaw<uint32_t>(words + 4), format.getDateFormat(),
                                  format.getTimeFormat(), format.getDateTimeFormat(), m_system, m_parts.mainText);
    }
    case 11:
    case 13: {
        // Declared before the view and kept in the same scope, because the view may refer to this
        // storage.
        std::u16string copy;
        const std::u16string_view text(AlignedStringValue(data, copy));
        clearParts();
        // A text of 40000 characters is cut to its first 32766; a shorter one is taken whole.
        m_parts.mainText.append(text.data(), std::min(text.size(), LongestUnbrokenText));
        return Status::Ok;
    }
    default:
        // Returned unreported and with the parts untouched; format does the reporting.
        return FormattingStatus::ValueNotFormatted;
    }
}

// Works past format, so alignment, growing and the other options stay as they are. Unlike format,
// it replaces the old text even when the format holder is incomplete.
uint32_t PFFormattedFieldValue::formatDate(uint32_t dayNumber, const RDFieldFormat& format)
{
    if (!format.isComplete())
        return finish(Status::MemoryFull, u"");
    std::u16string text;
    const uint32_t status = FormatDateText(dayNumber, format.getDateFormat(), m_system, text);
    return finish(status, text);
}

uint32_t PFFormattedFieldValue::formatTime(uint32_t seconds, const RDFieldFormat& format)
{
    if (!format.isComplete())
        return finish(Status::MemoryFull, u"");
    return finish(Status::Ok, FormatTimeText(seconds, format.getTimeFormat()));
}

uint32_t PFFormattedFieldValue::formatDateTime(uint32_t dayNumber, uint32_t seconds, const RDFieldFormat& format)
{
    if (!format.isComplete())
        return finish(Status::MemoryFull, u"");
    std::u16string text;
    const uint32_t status = FormatDateTimeText(dayNumber, seconds, format.getDateFormat(), format.getTimeFormat(),
                                               format.getDateTimeFormat(), m_system, text);
    return finish(status, text);
}

// Out of line: only strings and memos laid out on a surface have lines,
// and a value without them is formatted without the room their
// destruction takes.
[[gnu::noinline]] void PFFormattedFieldValue::dropLines()
{
    m_lines.clear();
}

// The short path holds only while every writer of a part other than the main text lowers
// m_edgesClear afterwards. Otherwise a sign or symbol of the previous value would stay beside the
// new text.
void PFFormattedFieldValue::clearParts()
{
    if (m_edgesClear) {
        m_parts.mainText.clear();
        return;
    }
    m_parts.clear();
    m_edgesClear = true;
}

void PFFormattedFieldValue::clearTexts()
{
    m_lines.clear();
    // A full clear also resets the two outside signs, which are options and not texts, so they are
    // saved here and put back below.
    const uint16_t leading = m_parts.fixedLeadingOutsideSign;
    const uint16_t trailing = m_parts.fixedTrailingOutsideSign;
    clearParts();
    m_parts.fixedLeadingOutsideSign = leading;
    m_parts.fixedTrailingOutsideSign = trailing;
    // Both signs at 1 match the cleared state. With any other value the flag goes down, so that
    // the next clearParts resets them.
    m_edgesClear = leading == 1 && trailing == 1;
}

void PFFormattedFieldValue::reset()
{
    resetOptions();
    clearParts();
}

// The parts and m_edgesClear are left alone together, so the flag still describes the parts
// afterwards.
void PFFormattedFieldValue::resetOptions()
{
    if (m_fontColour)
        setFontColour(nullptr);
    if (!m_lines.empty())
        dropLines();
    m_firstLineIndent = 0;
    m_leftIndent = 0;
    m_rightIndent = 0;
    m_canGrow = 1;
    m_alignment = 0;
    m_showCurrencySymbol = 1;
    m_allowFieldClipping = 1;
    m_hasValue = 1;
    m_textRotation = 0;
}

CString PFFormattedFieldValue::getText() const
{
    if (m_lines.empty())
        return CString(m_parts.joined());
    std::u16string joined;
    for (const PFFormattedLine& line : m_lines)
        joined += line.text;
    return CString(joined);
}

void PFFormattedFieldValue::getText(CString& text) const
{
    if (!m_lines.empty()) {
        text = getText();
        return;
    }
    const NumberTextParts& parts = m_parts;
    // This must count exactly the parts copied below, since the buffer is sized by it. A leading
    // "-", a floating "$" and the main text "12.00" give 7 and read "-$12.00".
    const size_t length = parts.fixedLeadingText.size() + parts.floatingLeadingText.size() + parts.mainText.size()
        + parts.floatingTrailingText.size() + parts.fixedTrailingText.size();
    char16_t* out = text.GetBuffer(static_cast<int>(length));
    // Most values have a main text only.
    const auto put = [&out](const std::u16string& part) {
        if (!part.empty())
            out = std::copy(part.begin(), part.end(), out);
    };
    put(parts.fixedLeadingText);
    put(parts.floatingLeadingText);
    put(parts.mainText);
    put(parts.floatingTrailingText);
    put(parts.fixedTrailingText);
    // The length is passed explicitly, so the string's end does not depend on a terminator in the
    // buffer. With all parts empty this leaves an empty text.
    text.ReleaseBuffer(static_cast<int>(length));
}

// Shared end of formatDate, formatTime and formatDateTime. The given text is stored even with a
// failing status, which is then reported. It must not be the main text itself, which is cleared
// before the copy.
uint32_t PFFormattedFieldValue::finish(uint32_t status, const std::u16string& text)
{
    clearParts();
    m_parts.mainText = text;
    return status == Status::Ok ? Status::Ok : ReportError(status);
}
