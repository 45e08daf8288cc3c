#pragma once
// One shared font of the font manager: a face, a size in twips and the four
// style values, realised on the printer's reference device so that every
// measurement uses printer metrics. The metrics are kept in twips; screen
// ports scale them (and the font) without measuring again.
//
// A font read with a report may wait for its printer: it is realised when it
// is first measured or drawn, so that a run that never measures text neither
// sets up the font catalogue nor makes the printer's context. Like the rest
// of the font manager it is meant for one thread at a time.
//
// Holders keep a counted reference through assignFont; the face that owns
// the font complains when it is destroyed while the count is not 0.
#include "foundation/object/CSObject.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/uniscribe/ScriptTypes.h"

#include <cstdint>

class CSArchive;
class CSPort;
class CSRecordArchive;
class FontManager;
class TypeFace;
struct CSFontDescription;
struct IFont;

class LogicalFont : public CSObject {
    DECLARE_SERIAL(LogicalFont)
public:
    // The font record that formats embed.
    static constexpr uint16_t RecordTag = 8;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t LegacyVersion = 0x500;
    static constexpr uint16_t DefaultWeight = 400;
    static constexpr uint32_t ScriptCacheCount = 2;

    LogicalFont();
    // Not realised: no metrics, character set 1, no device font.
    LogicalFont(TypeFace* face, int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                uint16_t weight);
    // Frees the script caches and the device font.
    ~LogicalFont() override;

    void addUse() { ++m_useCount; }
    void releaseUse() { --m_useCount; }
    uint16_t getUseCount() const { return m_useCount; }

    TypeFace* getFace() const { return m_face; }
    uint16_t getItalic() const { return m_italic; }
    uint16_t getUnderline() const { return m_underline; }
    uint16_t getStrikeOut() const { return m_strikeOut; }
    uint16_t getWeight() const { return m_weight; }
    int32_t getSize() const { return m_size; }
    // Whether size and the four style values are all these.
    bool matches(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut, uint16_t weight) const;

    // Metrics in twips measured on the reference device (0 until realised);
    // a font waiting for its printer is realised first.
    int32_t getAscent() const { return realized().m_ascent; }
    int32_t getDescent() const { return realized().m_descent; }
    int32_t getHeight() const { return realized().m_height; } // the cell height
    int32_t getExternalLeading() const { return realized().m_externalLeading; }
    int32_t getAverageCharWidth() const { return realized().m_averageCharWidth; }
    int32_t getMaxCharWidth() const { return realized().m_maxCharWidth; }
    int32_t getCharSet() const { return realized().m_charSet; }
    // The TMPF_DEVICE bit of the realised metrics.
    int32_t getDeviceFontFlag() const { return realized().m_deviceFontFlag; }

    // The font created for the reference device; holds no handle until the
    // font is realised.
    CFont& getDeviceFont() { return realized().m_deviceFont; }
    const CFont& getDeviceFont() const { return realized().m_deviceFont; }
    // The face the device used when it was not the one asked for, else the
    // face's own name.
    CString getActualFaceName() const;
    // Whether the device used another face than the one asked for.
    bool isFaceSubstituted() const { return !realized().m_actualFaceName.IsEmpty(); }
    // One of the two script caches of the script string layer (index below
    // ScriptCacheCount); freed whenever the font is realised again.
    SCRIPT_CACHE* getScriptCache(uint32_t index) { return &realized().m_scriptCaches[index]; }

    // From now on the font is realised on the manager's printer when it is
    // first measured or drawn (once: a font that cannot be realised then
    // stays unrealised). A null manager ends the wait.
    void waitForRealizing(FontManager* manager) { m_waitingManager = manager; }
    bool isWaitingForRealizing() const { return m_waitingManager != nullptr; }
    // Realises a font that waits now; false only when the printer's context
    // refuses it (the font then stays unrealised).
    bool realizeWhenWaiting();

    // The font as a LOGFONT in twips: lfHeight the cell height metric, the
    // face (at most 31 characters) the actual one when asked for.
    void getLogFont(LOGFONTW& logFont, bool useActualFace) const;
    // The same without realising the font: lfHeight 0 and the face's own
    // name, for a reader that needs no metric.
    void getRequestedLogFont(LOGFONTW& logFont) const;
    // Measures the font on the port's context and makes the device font
    // from what the device chose; a port that has this font selected gives
    // it up first. The font no longer waits to be realised. False when the
    // font cannot be created, selected or measured.
    bool realize(CSPort& port);

    // Mask 0xA000000F with the font's own values; false (description
    // untouched) when the face has no name.
    bool getFontDescription(CSFontDescription& description) const;
    // The same record from the realised device font's LOGFONT with the
    // font's own size; false when there is no device font.
    bool getRealizedFontDescription(CSFontDescription& description) const;
    // A new OLE font (one reference, for the caller) naming the face the
    // screen uses for this font; null when it cannot be made.
    IFont* createOleFont() const;

    // The font record (tag 8).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Legacy form, read only: a storing archive gives 14596.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

private:
    void freeScriptCaches();
    // The font itself, realised first when it waits for its printer.
    // Realising fills in what the font already is (its metrics and device
    // font), so the const getters may do it; fonts are made by their face,
    // never as const objects.
    LogicalFont& realized() const;

    uint16_t m_useCount = 0;
    TypeFace* m_face = nullptr;
    uint16_t m_italic = 0;
    uint16_t m_underline = 0;
    uint16_t m_strikeOut = 0;
    uint16_t m_weight = DefaultWeight;
    int32_t m_size = 0;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    int32_t m_height = 0;
    int32_t m_externalLeading = 0;
    int32_t m_averageCharWidth = 0;
    int32_t m_maxCharWidth = 0;
    int32_t m_charSet = 1;
    int32_t m_deviceFontFlag = 0;
    CFont m_deviceFont;
    CString m_actualFaceName;
    SCRIPT_CACHE m_scriptCaches[ScriptCacheCount] = {};
    FontManager* m_waitingManager = nullptr;
};

// Makes slot hold font: nothing when it holds it already; else the old
// font (if any) loses a use and the new one (if any) gains one.
void assignFont(LogicalFont*& slot, LogicalFont* font);
