#pragma once
// The record through which the pages of a format sheet share the values
// being edited, and which draws the "Sample:" preview most pages show. The
// sample owns copies of every format it holds, so nothing reaches the report
// until the sheet's command runs; the sheet compares the sample with its
// working values after OK to build that command.
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>

class CDC;
class RDAdornmentType;
class RDFieldDefinition;
class RDFieldFormat;
class RDFontColour;
class RDReportObject;
class RDReportObjectFormat;
class RDReportPartBookmark;

class ReportObjectSample : public CSObject {
public:
    // What is drawn (the sample kind).
    static constexpr int32_t FieldValueKind = 0;
    static constexpr int32_t TextObjectKind = 1;
    static constexpr int32_t SubreportKind = 2;
    static constexpr int32_t BlobFieldKind = 5;
    static constexpr int32_t GridKind = 9;
    static constexpr int32_t MultipleObjectsKind = 13;
    static constexpr int32_t OtherObjectKind = 15;

    // The special field kind of Horizontal Page Number.
    static constexpr int32_t HorizontalPageNumberField = 18;

    // Margins of the drawn sample, twips.
    static constexpr int32_t Margin = 140;
    static constexpr int32_t SmallMargin = 100;

    // Nothing held, can grow 1, kind 15.
    ReportObjectSample();
    ~ReportObjectSample() override;
    ReportObjectSample(const ReportObjectSample&) = delete;
    ReportObjectSample& operator=(const ReportObjectSample&) = delete;

    // The factories fill a new sample with copies of what they are given and
    // return none (the half-built sample deleted) when a copy cannot be made.
    static ReportObjectSample* createForObject(const RDReportObjectFormat& objectFormat,
        const RDAdornmentType& borderFormat, const RDFontColour& fontColour);
    // Can grow 0, kind 0; the line limit from the string sub-format; the
    // horizontal page number flag for that special field.
    static ReportObjectSample* createForFieldValue(const RDFontColour& fontColour, const RDFieldFormat& fieldFormat,
        int32_t valueType, uint32_t valueLength, const RDFieldDefinition* field);
    // Kind 0.
    static ReportObjectSample* createForFieldObject(const RDReportObjectFormat& objectFormat,
        const RDAdornmentType& borderFormat, const RDFontColour& fontColour, const RDFieldFormat& fieldFormat,
        int32_t valueType, uint32_t valueLength);
    static ReportObjectSample* createForFieldObjectWithCanGrow(const RDReportObjectFormat& objectFormat,
        const RDAdornmentType& borderFormat, const RDFontColour& fontColour, const RDFieldFormat& fieldFormat,
        int32_t valueType, uint32_t valueLength, uint16_t canGrow);
    // The text from the kind; the two option words copied.
    static ReportObjectSample* createForTextField(const std::array<uint32_t, 2>& textOptions,
        const RDReportObjectFormat& objectFormat, const RDAdornmentType& borderFormat,
        const RDFontColour& fontColour, uint16_t canGrow, int32_t kind);
    // Used with kind 13, "Multiple Objects".
    static ReportObjectSample* createForSelection(const RDReportObjectFormat& objectFormat,
        const RDAdornmentType& borderFormat, const RDFontColour& fontColour, int32_t kind, uint16_t canGrow);
    // The object's formats and `fontColour`; text, kind and can grow from the object's kind.
    static ReportObjectSample* createForReportObject(const RDReportObject& object, const RDFontColour& fontColour);
    // A field object's formats, font colour, field format, value type and length.
    static ReportObjectSample* createForFieldReportObject(const RDReportObject& object);

    // The setters copy; false (nothing changed) when the copy cannot be made.
    bool setObjectFormat(const RDReportObjectFormat& format);
    bool setBorderFormat(const RDAdornmentType& format);
    bool setFontColour(const RDFontColour& fontColour);
    // Also takes the line limit from the string sub-format.
    bool setFieldFormat(const RDFieldFormat& format, int32_t valueType, uint32_t valueLength);
    void setTextOptions(const std::array<uint32_t, 2>& options);
    void setName(const CString& name) { m_name = name; }
    // The horizontal alignment of the sample's object format (none: nothing).
    void setAlignment(int32_t alignment);
    // The sample text of kinds 1 to 14 (9 and other numbers leave it).
    void setKindText(int32_t kind);
    // The sample text of the object's kind, tested in the order text,
    // subreport, chart, cross-tab, OLAP grid, OLAP labels, OLE, BLOB, map.
    void setKindTextFromObject(const RDReportObject& object);
    // Takes ownership (none deletes the held one).
    void setBookmark(RDReportPartBookmark* bookmark);
    void setBookmarkChanged(bool changed) { m_bookmarkChanged = changed ? 1 : 0; }
    void setCanGrow(uint16_t canGrow) { m_canGrow = canGrow; }
    void setKind(int32_t kind) { m_kind = kind; }
    void setText(const CString& text) { m_text = text; }
    void setRepeatOnHorizontalPagesAllowed(bool allowed) { m_repeatOnHorizontalPagesAllowed = allowed ? 1 : 0; }
    void setHorizontalPageNumber(bool shown) { m_horizontalPageNumber = shown ? 1 : 0; }
    void setSuppressIfDuplicated(uint16_t flag) { m_suppressIfDuplicated = flag; }
    void setSuppressEmbeddedFieldBlankLines(uint16_t flag) { m_suppressEmbeddedFieldBlankLines = flag; }
    void setMaxNumberOfLines(uint16_t lines) { m_maxNumberOfLines = lines; }

    RDReportObjectFormat* getObjectFormat() const { return m_objectFormat.get(); }
    RDAdornmentType* getBorderFormat() const { return m_borderFormat.get(); }
    RDFontColour* getFontColour() const { return m_fontColour.get(); }
    RDFieldFormat* getFieldFormat() const { return m_fieldFormat.get(); }
    int32_t getValueType() const { return m_valueType; }
    uint32_t getValueLength() const { return m_valueLength; }
    RDReportPartBookmark* getBookmark() const { return m_bookmark.get(); }
    bool isBookmarkChanged() const { return m_bookmarkChanged != 0; }
    uint16_t getSuppressIfDuplicated() const { return m_suppressIfDuplicated; }
    uint16_t getSuppressEmbeddedFieldBlankLines() const { return m_suppressEmbeddedFieldBlankLines; }
    uint16_t getMaxNumberOfLines() const { return m_maxNumberOfLines; }
    // None unless a text sheet handed them.
    const std::array<uint32_t, 2>* getTextOptions() const { return m_textOptions.get(); }
    const CString& getText() const { return m_text; }
    uint16_t getCanGrow() const { return m_canGrow; }
    int32_t getKind() const { return m_kind; }
    const CString& getName() const { return m_name; }
    bool isRepeatOnHorizontalPagesAllowed() const { return m_repeatOnHorizontalPagesAllowed != 0; }
    bool isHorizontalPageNumber() const { return m_horizontalPageNumber != 0; }
    bool isKindFrom5To8() const { return m_kind >= 5 && m_kind <= 8; }
    bool isKind9Or10Or12() const { return m_kind == 9 || m_kind == 10 || m_kind == 12; }

    // Draws the sample into `rect` (device units) of the context: white
    // first when the window colour is nearly black, the border format, then
    // the field value or the sample text inside the margins (100 twips with
    // `smallMargins`, else 140). 0, or the status of a value that cannot be
    // formatted or a font that cannot be selected.
    [[nodiscard]] uint32_t draw(CDC& dc, const RECT& rect, bool smallMargins) const;

private:
    // The copies every factory makes; false when one cannot be made.
    bool takeFormats(const RDReportObjectFormat& objectFormat, const RDAdornmentType& borderFormat,
        const RDFontColour& fontColour);

    std::unique_ptr<RDReportObjectFormat> m_objectFormat;
    std::unique_ptr<RDAdornmentType> m_borderFormat;
    std::unique_ptr<RDFontColour> m_fontColour;
    std::unique_ptr<RDFieldFormat> m_fieldFormat;
    int32_t m_valueType = 0;
    uint32_t m_valueLength = 0;
    std::unique_ptr<RDReportPartBookmark> m_bookmark;
    uint16_t m_bookmarkChanged = 0;
    uint16_t m_suppressIfDuplicated = 0;
    uint16_t m_suppressEmbeddedFieldBlankLines = 0;
    uint16_t m_maxNumberOfLines = 0;
    std::unique_ptr<std::array<uint32_t, 2>> m_textOptions;
    CString m_text;
    uint16_t m_canGrow = 1;
    int32_t m_kind = OtherObjectKind;
    CString m_name;
    uint16_t m_repeatOnHorizontalPagesAllowed = 0;
    uint16_t m_horizontalPageNumber = 0;
};
