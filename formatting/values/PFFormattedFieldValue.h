#pragma once
// One value formatted as the text of a field: the text in nine parts (the
// fixed and floating leading and trailing parts, each as reserve and as
// shown text, and the main text), so that a sign or a currency symbol can
// stand at the edge of the field while the digits stay aligned. Dates,
// times, date-times, booleans and strings use only the main text.
//
// Values are given as a value type and a pointer to the raw data: 0 to 5
// integers (signed 8, unsigned 8, signed 16, unsigned 16, signed 32,
// unsigned 32 bits), 6 number and 7 currency (doubles holding the value
// times 100), 8 boolean (16-bit, non-zero true), 9 date (day number), 10
// time (seconds), 11 and 13 string (null-terminated 16-bit text), 15
// date-time (day number, then seconds); all bits set is the null date and
// the null time. 12 (transient memo), 14 (BLOB) and any other type have no
// text.
#include "formatting/dates/DateTextSystem.h"
#include "formatting/values/NumberText.h"
#include "formatting/values/PFShownFieldFormat.h"
#include "formatting/values/ValueTextLines.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDFieldFormat;
class RDFontColour;
class RDReportObjectFormatInstance;

class PFFormattedFieldValue {
public:
    // An empty value that takes its names and calendars from the process
    // (ProcessDateTextSystem).
    PFFormattedFieldValue();
    // The same from `system`.
    explicit PFFormattedFieldValue(const DateTextSystem& system);
    // Copies the options and flags, not the texts: a copy is formatted
    // afresh.
    PFFormattedFieldValue(const PFFormattedFieldValue& other);
    PFFormattedFieldValue& operator=(const PFFormattedFieldValue&) = delete;
    // Releases the font colour.
    ~PFFormattedFieldValue();

    // The resolved font and colour the value is shown in; the value holds
    // a use of it until it is replaced, reset or destroyed.
    void setFontColour(RDFontColour* fontColour);
    RDFontColour* getFontColour() const { return m_fontColour; }

    // Formats the value of `valueType` at `data` by `format`. `alignment` 0
    // takes 3 (right) for types 0 to 7 and 1 (left) for the others.
    // 30017 (reported, with the cause) when there is no data, the type has
    // no text or its formatting failed.
    [[nodiscard]] uint32_t format(int32_t valueType, uint32_t alignment, uint16_t canGrow, const void* data,
                                  const PFShownFieldFormat& format, uint16_t showCurrencySymbol);
    // The same with a surface to lay the value out on: a string or memo is
    // broken into lines by `breaking` (the indents and the line limit taken
    // from the string sub-format), and for the other types a box that is
    // not empty grows to at least one line when the value may grow.
    [[nodiscard]] uint32_t format(int32_t valueType, uint32_t alignment, uint16_t canGrow, const void* data,
                                  const PFShownFieldFormat& format, uint16_t showCurrencySymbol,
                                  ValueTextSurface* surface, LineBreaking& breaking);
    // A text as a string of one line: the alignment given, else the object
    // format's, its rotation, no growing.
    [[nodiscard]] uint32_t formatString(const CString& text, const RDReportObjectFormatInstance& objectFormat,
                                        const RDFieldFormat& format, uint32_t alignment);
    // The design view's sample of a field of `valueType` holding `length`
    // bytes: integers, numbers and currencies a sample value in the field
    // format (aligned as the object format says), the other types their
    // sample text (strings and memos one "X" per character) as a string,
    // left-aligned unless the object format aligns it.
    [[nodiscard]] uint32_t formatSampleText(int32_t valueType, uint32_t length,
                                            const RDReportObjectFormatInstance& objectFormat,
                                            const RDFieldFormat& format);
    // A field embedded in a text: its value type's text with the default
    // alignment, no growing.
    [[nodiscard]] uint32_t formatEmbeddedField(int32_t valueType, const void* data, const RDFieldFormat& format,
                                               uint16_t showCurrencySymbol);
    // A value outside any page: no alignment, the currency symbol shown;
    // `format` the design holder with the effective one its formulas gave.
    [[nodiscard]] uint32_t formatPlain(int32_t valueType, const void* data, const PFShownFieldFormat& format);
    // reset, then formatPlain, in one step: what an export does for every
    // value, without clearing the parts twice.
    [[nodiscard]] uint32_t formatPlainAfresh(int32_t valueType, const void* data, const PFShownFieldFormat& format);

    // Draws the value in `rect` on `surface`; `drawn` receives the bounds
    // of what was drawn. Nothing when there is no value.
    void draw(ValueTextSurface& surface, const int32_t (&rect)[4], int32_t (&drawn)[4]) const;
    // The bounds `draw` would give, without drawing: across with
    // `horizontal`, down to the last line with `vertical`.
    void measure(ValueTextSurface& surface, const int32_t (&rect)[4], int32_t (&bounds)[4], bool horizontal,
                 bool vertical) const;
    // The lines from index `count` on are dropped.
    void truncateLines(size_t count);
    const std::vector<PFFormattedLine>& getLines() const { return m_lines; }

    // The date of `dayNumber` by the format's date sub-format into the main
    // text; the null date leaves it empty. 30018 (reported) when a part of
    // the date cannot be made; 14594 for a format holder that could not
    // be made whole (so also below).
    [[nodiscard]] uint32_t formatDate(uint32_t dayNumber, const RDFieldFormat& format);
    // The time of `seconds` by the time sub-format; never fails.
    [[nodiscard]] uint32_t formatTime(uint32_t seconds, const RDFieldFormat& format);
    // Date and time by the date-time sub-format's order and separator, the
    // parts by the date and time sub-formats; the date's status.
    [[nodiscard]] uint32_t formatDateTime(uint32_t dayNumber, uint32_t seconds, const RDFieldFormat& format);

    // Empties the nine texts.
    void clearTexts();
    // clearTexts, then every option and flag back to its initial value and
    // the font colour released.
    void reset();
    // The whole text as shown: the lines joined without separator, or the
    // five shown parts joined.
    CString getText() const;
    // The same into `text`, in the storage it has: a value formatted
    // again and again fills one string.
    void getText(CString& text) const;
    // The text of the first line (at most 32,767 characters), which for a
    // value without lines is its main text.
    CString getFirstLineText() const;
    CString getMainText() const { return CString(m_parts.mainText); }
    void setMainText(const CString& text) { m_parts.mainText = std::u16string(text.view()); }
    const NumberTextParts& getParts() const { return m_parts; }
    // Whether the shown text is the main text alone: no line, sign or
    // symbol stands beside it.
    bool isMainTextAlone() const
    {
        return m_lines.empty() && m_parts.fixedLeadingText.empty() && m_parts.floatingLeadingText.empty()
            && m_parts.floatingTrailingText.empty() && m_parts.fixedTrailingText.empty();
    }
    // The main text's own storage, for a caller that takes the text by
    // exchanging storage with another string: what it leaves there is the
    // main text until the value is formatted or reset again.
    std::u16string& mainTextStorage() { return m_parts.mainText; }

    // 0 when there is nothing to print.
    uint16_t getHasValue() const { return m_hasValue; }
    void setHasValue(uint16_t hasValue) { m_hasValue = hasValue; }
    uint32_t getAlignment() const { return m_alignment; }
    uint16_t getCanGrow() const { return m_canGrow; }
    uint16_t getShowCurrencySymbol() const { return m_showCurrencySymbol; }
    uint16_t getAllowFieldClipping() const { return m_allowFieldClipping; }
    uint16_t getTextRotation() const { return m_textRotation; }
    void setTextRotation(uint16_t rotation) { m_textRotation = rotation; }

private:
    [[nodiscard]] uint32_t formatByType(int32_t valueType, const void* data, const PFShownFieldFormat& format);
    [[nodiscard]] uint32_t formatInteger(int64_t value, bool isSigned, const PFShownFieldFormat& format);
    // The parts back to no value; only the main text when the others are
    // known to hold none.
    void clearParts();
    // Every option and flag back to its initial value, the lines dropped
    // and the font colour released; the parts as they are.
    void resetOptions();
    void dropLines();
    [[nodiscard]] uint32_t finish(uint32_t status, const std::u16string& text);
    void layOut(ValueTextSurface& surface, const int32_t (&rect)[4], int32_t (&drawn)[4], bool draw) const;

    DateTextSystem m_system;
    RDFontColour* m_fontColour = nullptr;
    NumberTextParts m_parts;
    // The parts but the main text are as clear() leaves them: a value
    // reset before it is formatted is not cleared twice.
    bool m_edgesClear = true;
    std::vector<PFFormattedLine> m_lines;
    int32_t m_firstLineIndent = 0;
    int32_t m_leftIndent = 0;
    int32_t m_rightIndent = 0;
    uint16_t m_canGrow = 1;
    uint32_t m_alignment = 0;
    uint16_t m_showCurrencySymbol = 1;
    uint16_t m_allowFieldClipping = 1;
    uint16_t m_hasValue = 1;
    uint16_t m_textRotation = 0;
};
