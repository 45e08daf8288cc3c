#pragma once
// The designer's option group "NewObject": what new objects start with. One
// process-wide object, made and loaded from the user's profile the first
// time it is asked for, and shared by every report of the process.
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class FontManager;
class LogicalFont;
class RDAdornmentType;
class RDReportObjectFormatInstance;

class NewObjectOptions {
public:
    NewObjectOptions();
    ~NewObjectOptions();
    NewObjectOptions(const NewObjectOptions&) = delete;
    NewObjectOptions& operator=(const NewObjectOptions&) = delete;

    // The kinds of new object the group keeps a font for.
    static constexpr int32_t FieldKind = 0;
    static constexpr int32_t TextKind = 1;
    static constexpr int32_t SummaryFieldKind = 2;
    static constexpr int32_t FieldHeadingKind = 3;
    static constexpr int32_t GroupNameFieldKind = 4;
    static constexpr int32_t ChartKind = 5;

    static NewObjectOptions* getInstance();

    // The default font of new objects of `kind` (0 to 5; another kind is
    // that of field objects), its height in twips.
    const LOGFONTW& getFont(int32_t kind) const;
    uint32_t getFontColour(int32_t kind) const;
    // The kind's font record, writable in place; none for a kind outside 0 to 5.
    LOGFONTW* getFontRecord(int32_t kind);
    // A kind outside 0 to 5 is ignored.
    void setFontColour(int32_t kind, uint32_t colour);

    // Fills the stored fonts and colours of the six kinds into the defaults
    // it is given (ten-point Arial, black).
    using FontSource = void (*)(LOGFONTW (&fonts)[6], uint32_t (&colours)[6]);
    // Installs the source (none: the defaults alone) and loads the fonts and
    // colours of the group again from the defaults and the source; returns the previous one.
    static FontSource setFontSource(FontSource source);
    // The default object format and border of new objects showing a value
    // of the internal `valueType`, made on first use; none when they
    // cannot be made.
    const RDReportObjectFormatInstance* getObjectFormat(int32_t valueType);
    const RDAdornmentType* getBorderFormat(int32_t valueType);
    // "InsertHeadings": new detail fields get a heading in the page header.
    int16_t insertHeadings = 1;

private:
    void load();
    void loadFonts();
    LOGFONTW m_fonts[6]{};
    uint32_t m_fontColours[6]{};
    // Every value type starts with the same formats.
    std::unique_ptr<RDReportObjectFormatInstance> m_objectFormat;
    std::unique_ptr<RDAdornmentType> m_borderFormat;
};

// The font manager's shared font for the default font of new objects of
// `kind`; none when the group or the font cannot be had.
LogicalFont* GetNewObjectFont(FontManager* fonts, int32_t kind);
