#pragma once
// The main report's font cache: one shared LogicalFont per distinct face,
// size and style, grouped by TypeFace, each realised once on the printer's
// reference device. Subreports use the main report's manager. It also turns
// LOGFONTs, font descriptions, OLE fonts and the font record into fonts.
#include "foundation/containers/CSObArray.h"
#include "foundation/fonts/TypeFace.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>

class CSArchive;
class CSRecordArchive;
class LogicalFont;
class Printer;
struct CSFontDescription;
struct IFont;

// Owns its faces.
class FaceArray : public CSObjectArray {
    DECLARE_DYNAMIC(FaceArray)
public:
    FaceArray() = default;
    ~FaceArray() override { deleteAll(); }
    TypeFace* face(int32_t index) const { return static_cast<TypeFace*>(getAt(index)); }
    // Legacy form (SerializeOwnedObjects of faces).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

class FontManager : public CSObject {
    DECLARE_SERIAL(FontManager)
public:
    static constexpr uint16_t LegacyVersion = 0x500;

    FontManager();
    // The printer is not owned and must outlive the manager.
    explicit FontManager(Printer* printer);
    // Makes the printer's port select no font when the port's context
    // exists (making none), then deletes every face.
    ~FontManager() override;

    Printer* getPrinter() const { return m_printer; }
    // Stores the printer. Fonts that wait to be measured are realised on it
    // when they are; when some font was realised (or could not be), every
    // font is realised on its reference device at once.
    void setPrinter(Printer* printer);
    // Runs once, before the first font is realised (by getFont, realizeAll or
    // a waiting font's first measurement): the owner settles the printer
    // fonts are measured on, and may set another one.
    void setPrinterCheck(std::function<void()> check) { m_printerCheck = std::move(check); }
    // The printer fonts are realised on, once the printer check has run.
    Printer* printerForRealizing();
    // Realises every font of every face in order while the printer's port
    // has a context; false at the first failure, and without a context.
    bool realizeAll();
    const FaceArray& getFaces() const { return m_faces; }

    // The shared font; null when no face can be made (message 14405) or the
    // font cannot be realised.
    LogicalFont* getFont(const CString& faceName, uint32_t family, uint32_t pitch, int32_t size, uint16_t italic,
                         uint16_t underline, uint16_t strikeOut, uint16_t weight);
    // The shared font as getFont finds or makes it, but a new one is realised
    // only when it is first measured or drawn; null when no face can be made
    // (message 14405).
    LogicalFont* getFontRealizedLater(const CString& faceName, uint32_t family, uint32_t pitch, int32_t size,
                                      uint16_t italic, uint16_t underline, uint16_t strikeOut, uint16_t weight);
    // lfHeight is taken as twips.
    LogicalFont* getFontForLogFont(const LOGFONTW& logFont);
    // Null unless all six properties are present.
    LogicalFont* CreateFontFromDescription(const CSFontDescription& description);
    // The base font with every property the description holds replaced.
    LogicalFont* getFontWithOverrides(const CSFontDescription& description, const LogicalFont& baseFont);
    // Name, size (whole points), italic, underline, strike-through and
    // weight of the OLE font; null when one of them cannot be read.
    LogicalFont* getFontFromOleFont(IFont* font);
    // The face named exactly so, else a new one appended; null when memory
    // runs out.
    TypeFace* findOrAddFace(const CString& name, uint32_t family, uint32_t pitch, uint16_t value);

    // Reads a font record (tag 8) and gives its font, realised when first
    // measured, which may be null when the font cannot be had; the status of
    // the read.
    [[nodiscard]] uint32_t readFontRecord(CSRecordArchive& archive, LogicalFont*& font);

    // Legacy form, read only: a storing archive gives 14596. After the faces
    // every font waits for the printer read with them.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    // findOrAddFace for a font; null (message 14405) when memory runs out.
    TypeFace* faceForFont(const CString& faceName, uint32_t family, uint32_t pitch);
    // Whether every font of every face waits to be realised.
    bool allFontsWaiting() const;

    Printer* m_printer = nullptr;
    std::function<void()> m_printerCheck;
    FaceArray m_faces;
};
