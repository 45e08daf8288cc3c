#pragma once
// A face of the font manager: the name (matched exactly, case-sensitively),
// its family and pitch, and the shared fonts made of it, which it owns.
#include "foundation/containers/CSObArray.h"
#include "foundation/fonts/LogicalFont.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSPort;
class FontManager;
class Printer;

// Owns its fonts.
class FontArray : public CSObjectArray {
    DECLARE_DYNAMIC(FontArray)
public:
    FontArray() = default;
    ~FontArray() override { deleteAll(); }
    LogicalFont* font(int32_t index) const { return static_cast<LogicalFont*>(getAt(index)); }
    // Legacy form (SerializeOwnedObjects of fonts).
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

class TypeFace : public CSObject {
    DECLARE_SERIAL(TypeFace)
public:
    static constexpr uint16_t LegacyVersion = 0x500;

    TypeFace();
    TypeFace(const CString& name, uint32_t family, uint32_t pitch, uint16_t value);
    // A font still in use is reported (message 14404 and a trace) and
    // deleted all the same.
    ~TypeFace() override;

    const CString& getName() const { return m_name; }
    uint32_t getFamily() const { return m_family; } // FF_ bits, & 0xF0
    uint32_t getPitch() const { return m_pitch; }   // & 0x0F
    uint32_t getPitchAndFamily() const { return m_family | m_pitch; }
    uint16_t getValue() const { return m_value; }
    const FontArray& getFonts() const { return m_fonts; }

    // The first font with all five values equal; null when none.
    LogicalFont* findFont(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                          uint16_t weight) const;
    // A new, unrealised font appended; null when memory runs out.
    LogicalFont* addFont(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut, uint16_t weight);
    // findFont, else a new font, realised on the printer's port when that
    // has a context (a found font waiting for its printer is realised
    // then). Null when realising fails (the font stays here, unrealised) or
    // memory runs out. The printer may be null.
    LogicalFont* getFont(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut, uint16_t weight,
                         Printer* printer);
    // findFont, else a new font that waits to be realised on the manager's
    // printer when it is first measured or drawn; null when memory runs out.
    LogicalFont* getFontRealizedLater(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                                      uint16_t weight, FontManager* manager);
    // Realises every font in order; false at the first failure.
    bool realizeFonts(CSPort& port);
    // Every font waits to be realised on the manager's printer.
    void waitForRealizing(FontManager* manager);
    // Whether every font waits to be realised.
    bool allFontsWaiting() const;

    // Legacy form, read only: a storing archive gives 14596.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The face whose fonts this thread is reading from a legacy archive;
    // null when none.
    static TypeFace* loadingFace();

private:
    CString m_name;
    uint32_t m_family = 0;
    uint32_t m_pitch = 0;
    uint16_t m_value = 0;
    FontArray m_fonts;
};

// Whether the port holds a device context that fonts can be realised on.
bool HasRealizingContext(const CSPort& port);

// The legacy form of an array that owns its elements, which must be of
// elementClass: loading appends each element read (null ones are left out)
// and fails with the archive's bad-class status at one of another class.
// An element that some array of the same load took already (a damaged file
// refers to it again) is not taken and fails with the bad-index status, so
// that every object has one owner.
[[nodiscard]] uint32_t SerializeOwnedObjects(CSObArray& array, CSArchive& archive,
                                             const CRuntimeClass* elementClass);
// Whether an array of the legacy load running on this thread owns the
// object, or it is a face whose fonts are being read.
bool IsOwnedInLegacyLoad(const CSObject* object);
