#pragma once
// The designer's option group "NewObject": what new objects start with. Three
// flags for new reports and fields are bound values; the font and font colour
// of each kind of new object and the object and border format of each class
// of value types are read by the group itself, each on its first request,
// and written at shut-down only when they were read in that run.
//
// A font is stored under the kind's name and "Font" ("SummaryFieldFontFace",
// "FieldFontTwipSize" ...): "Face" (none stored when empty), "TwipSize",
// "Weight", "Italic", "Underline", "StrikeOut", "Pitch", "Family",
// "CharSet", "Color"; an older "PointSize" is read, never written. An object
// format is stored under its class's name ("NumericVisible" ...), a border
// format the same way ("CurrencyLeftLineStyle" ...).
#include "foundation/utilities/LumoraReportsOptions.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class FontManager;
class LogicalFont;
class RDAdornmentType;
class RDReportObjectFormat;

class NewObjectOptions : public LumoraReportsOptions {
public:
    static constexpr const char16_t* Subkey = u"NewObject";

    // The kinds of new object the group keeps a font for.
    static constexpr int32_t FieldKind = 0;
    static constexpr int32_t TextKind = 1;
    static constexpr int32_t SummaryFieldKind = 2;
    static constexpr int32_t FieldHeadingKind = 3;
    static constexpr int32_t GroupNameFieldKind = 4;
    static constexpr int32_t ChartKind = 5;
    static constexpr int32_t KindCount = 6;
    // The classes of value types the formats are kept by.
    static constexpr int32_t ClassCount = 7;

    NewObjectOptions();
    ~NewObjectOptions() override;

    // The group; none when it cannot be made.
    static NewObjectOptions* getInstance();

    // The base save (the flags); then every object format, border format and
    // font read in this run, a font only when it has a face.
    void save() override;

    // The kind's font record, its height in twips, read on first request;
    // writable in place. None for a kind outside 0 to 5.
    LOGFONTW* getFontRecord(int32_t kind);
    // The same record for reading; a kind outside 0 to 5 gives the field font.
    const LOGFONTW& getFont(int32_t kind);
    // 0 for a kind outside 0 to 5; otherwise the kind's colour, its font read
    // first when it was not.
    uint32_t getFontColour(int32_t kind);
    // A kind outside 0 to 5 is ignored.
    void setFontColour(int32_t kind, uint32_t colour);

    // Fills the stored fonts and colours of the six kinds into what the
    // profile gave them; for tests that stand for a user's stored fonts.
    using FontSource = void (*)(LOGFONTW (&fonts)[6], uint32_t (&colours)[6]);
    // Installs the source (none: the profile alone) and reads the fonts again;
    // returns the previous one.
    static FontSource setFontSource(FontSource source);

    // The object and border format of the class of `valueType`, read on
    // first request; none for a type without class. The group keeps them.
    RDReportObjectFormat* getObjectFormat(int32_t valueType);
    RDAdornmentType* getBorderFormat(int32_t valueType);
    // `format` copied into the class's format (read first when needed); the
    // group's format, none when either is missing.
    RDReportObjectFormat* setObjectFormat(int32_t valueType, const RDReportObjectFormat* format);
    RDAdornmentType* setBorderFormat(int32_t valueType, const RDAdornmentType* format);
    // "<Default Format>".
    const CString& getDefaultFormatName() const { return m_defaultFormatName; }

    // "InsertHeadings": new detail fields get a heading in the page header.
    int16_t insertHeadings = 1;
    // "InsertGroupName": a new group gets its group name field.
    int16_t insertGroupName = 1;
    // "ReimportSubrptsOnFileOpen": linked subreports are read again when a
    // report is opened.
    int16_t reimportSubrptsOnFileOpen = 0;

private:
    void loadObjectFormat(int32_t valueClass);
    void loadBorderFormat(int32_t valueClass);
    void loadFont(int32_t kind);
    void saveObjectFormat(int32_t valueClass) const;
    void saveBorderFormat(int32_t valueClass) const;
    void saveFont(int32_t kind) const;

    std::unique_ptr<RDReportObjectFormat> m_objectFormats[ClassCount];
    std::unique_ptr<RDAdornmentType> m_borderFormats[ClassCount];
    std::unique_ptr<LOGFONTW> m_fonts[KindCount];
    uint32_t m_fontColours[KindCount]{};
    CString m_defaultFormatName{u"<Default Format>"};

    static NewObjectOptions* s_instance;
};

// The class 0 to 6 of an internal field value type: 0 "Numeric" (0 to 6), 1
// "Currency" (7), 2 "Boolean" (8), 3 "Date" (9), 4 "Time" (10), 5
// "DateTime" (15), 6 "Text" (11 to 13); -1 for every other type.
int32_t ValueTypeClass(int32_t valueType);

// The stored names of a horizontal alignment (0 "Default" to 8 "Bottom") and
// of a border line style (0 "None" to 4 "Dotted"); the empty text outside.
CString HorizontalAlignmentName(int32_t alignment);
CString LineStyleName(int32_t style);

// The default font of the user's language in `record`: "新細明體" 210 twips
// (0x0404), "ＭＳ Ｐゴシック" 210 (Japanese), "바탕" 200 (Korean), "宋体" 210
// (0x0804), else "Arial" 200; pitch and family 0x10, character set 1, every
// other field 0.
void FillDefaultFont(LOGFONTW& record);
// The default font, then the kind's weight (700 for summaries and group
// names, else 400) and underline (field headings).
void FillDefaultFontForKind(LOGFONTW& record, int32_t kind);

// The font manager's shared font for the default font of new objects of
// `kind`; none when the group, the record or the font cannot be had.
LogicalFont* GetNewObjectFont(FontManager* fonts, int32_t kind);
