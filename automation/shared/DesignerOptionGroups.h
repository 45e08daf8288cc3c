#pragma once
// The designer's option groups that the designer interfaces read and set:
// "ReportView" (the design view), "DatabaseOptions" (the field lists) and
// "NewObject" (what new objects start with). Each is one process-wide
// object, made and loaded from the user's profile (a section of the
// group's name) the first time it is asked for, and shared by every report
// of the process; changes stay in the object (writing them back is the
// designer's options dialog's business).
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>

class FontManager;
class LogicalFont;
class RDAdornmentType;
class RDReportObjectFormatInstance;

class ReportViewOptions {
public:
    // The group; none when it cannot be made.
    static ReportViewOptions* getInstance();

    int16_t showRulerInEditWin = 1;
    int16_t gridVisibleInEditWin = 0;
    int16_t snapToGrid = 1;
    int32_t gridSize = 115;
    int16_t showFieldView = 1;
    int16_t showHiddenSectionInEditWin = 1;
    // Field objects show their fields' names rather than sample values.
    int16_t showFields = 0;

private:
    void load();
};

class DBManagerOptions {
public:
    static DBManagerOptions* getInstance();

    int16_t sortFieldNames = 0;
    int16_t sortTableNames = 1;
    // How the explorer and the field lists label tables and fields: 0 name,
    // 1 description, 2 name and description. Stored as the text "Name",
    // "Description" or "NameAndDescription".
    int16_t displayDBFieldBy = 0;
    int16_t autoExpandCurrentConnection = 0;
    // The switches of "FetchOptions": which tables a connection lists.
    int16_t includeBaseTable = 1;
    int16_t includeView = 1;
    int16_t includeSystemTable = 0;
    int16_t includeSynonym = 0;
    int16_t includeStoredProcedure = 1;
    int16_t includeAlias = 0;
    int32_t nTablesMax = 8000;
    CString tableNameLike;
    CString ownerNameLike;
    // Driver libraries, separated by ";", that the explorer lists first.
    CString dataExplorerDatabaseOrder;

    // Raised on every change of the database options; explorer items whose
    // stamp it has grown past are filled again.
    uint32_t getChangeCounter() const;
    void raiseChangeCounter();
    // Sets "DisplayDBFieldBy" (in the group and for the field lists) and
    // writes it to the profile.
    void setDisplayDBFieldBy(int16_t mode);

private:
    void load();
};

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
