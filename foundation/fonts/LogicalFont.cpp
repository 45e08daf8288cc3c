/*
 * Turns a face, a size in twips and four style values into a font measured on a printer context,
 * and converts it to LOGFONTs, font descriptions, OLE fonts and archive records. The metric
 * getters go through realized(), which lets a waiting font ask its manager for the printer and run
 * realize(); the results then stay in the object until it is realised again. getRequestedLogFont,
 * getFontDescription, createOleFont and store work from the requested values and leave a waiting
 * font waiting. Legacy reading fills in face, styles and size alone, so a font read that way has
 * no metrics until it is realised.
 */
#include "foundation/fonts/LogicalFont.h"

#include "foundation/object/CSArchive.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/TypeFace.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/printers/Printer.h"
#include "platform/com/OleFont.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/core/CException.h"
#include "platform/uniscribe/ScriptCache.h"

#include <algorithm>

IMPLEMENT_SERIAL(LogicalFont, CSObject, 0)

namespace {

constexpr int32_t FontTwipsPerPoint = 20;
constexpr int32_t TwipsPerInch = 1440;
// Currency values count ten-thousandths; a twip is a twentieth of a point.
constexpr int64_t CurrencyPerTwip = 10000 / FontTwipsPerPoint;

// Copies at most LF_FACESIZE - 1 characters and the terminator.
void copyFaceName(WCHAR (&target)[LF_FACESIZE], const CString& name)
{
    // A name of 40 characters is cut to 31, which puts the terminator at index 31, the last one.
    // Units behind the terminator are not touched, so the callers clear the field first.
    const int count = std::min(name.GetLength(), LF_FACESIZE - 1);
    std::copy_n(name.GetString(), count, target);
    target[count] = 0;
}

} // namespace

LogicalFont::LogicalFont() = default;

LogicalFont::LogicalFont(TypeFace* face, int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                         uint16_t weight)
    : m_face(face), m_italic(italic), m_underline(underline), m_strikeOut(strikeOut), m_weight(weight), m_size(size)
{
}

LogicalFont::~LogicalFont()
{
    freeScriptCaches();
}

bool LogicalFont::matches(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                          uint16_t weight) const
{
    // The style values are compared as numbers, not as flags: italic 1 and italic 255 are two
    // separate fonts, although both count as italic in a font description.
    return m_size == size && m_italic == italic && m_underline == underline && m_strikeOut == strikeOut &&
           m_weight == weight;
}

bool LogicalFont::realizeWhenWaiting()
{
    FontManager* manager = m_waitingManager;
    if (!manager)
        return true;
    // Still waiting while the manager settles its printer: a printer set
    // meanwhile then leaves the waiting fonts to wait.
    Printer* printer = manager->printerForRealizing();
    // The wait ends before the outcome is known, so this is tried once. With no printer or no
    // context the method still returns true, and later getters find no manager and give the values
    // the font holds, 0 if it was never measured.
    m_waitingManager = nullptr;
    if (!printer)
        return true;
    CSPort& port = printer->getPort();
    return !HasRealizingContext(port) || realize(port);
}

LogicalFont& LogicalFont::realized() const
{
    // A failed realisation is dropped here because the getters have no way to report it; they
    // return whatever the font holds afterwards.
    auto& font = const_cast<LogicalFont&>(*this);
    (void)font.realizeWhenWaiting();
    return font;
}

CString LogicalFont::getActualFaceName() const
{
    // realized() returns this same object, so the member read on the next line has already been
    // filled in for a font that was waiting.
    if (!realized().m_actualFaceName.IsEmpty())
        return m_actualFaceName;
    return m_face ? m_face->getName() : CString();
}

void LogicalFont::freeScriptCaches()
{
    // ScriptFreeCache accepts a cache that is still null and leaves the pointer null, so realize()
    // and later the destructor can both run this.
    for (SCRIPT_CACHE& cache : m_scriptCaches)
        (void)ScriptFreeCache(&cache);
}

void LogicalFont::getLogFont(LOGFONTW& logFont, bool useActualFace) const
{
    const int32_t height = getHeight();
    getRequestedLogFont(logFont);
    // Set after getRequestedLogFont, which zeroes the whole structure. The value is positive,
    // which GDI reads as a cell height; realize() passes negative values, which mean character
    // height.
    logFont.lfHeight = height;
    if (useActualFace) {
        // Units past the terminator stay 0, as readers copy the whole field.
        std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), WCHAR{0});
        copyFaceName(logFont.lfFaceName, getActualFaceName());
    }
}

void LogicalFont::getRequestedLogFont(LOGFONTW& logFont) const
{
    // Zeroing the structure leaves lfHeight at 0 and pads the face field with zeros behind the
    // name copied below.
    logFont = LOGFONTW{};
    logFont.lfWeight = m_weight;
    logFont.lfItalic = static_cast<BYTE>(m_italic);
    logFont.lfUnderline = static_cast<BYTE>(m_underline);
    logFont.lfStrikeOut = static_cast<BYTE>(m_strikeOut);
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = PROOF_QUALITY;
    logFont.lfPitchAndFamily = static_cast<BYTE>(m_face ? m_face->getPitchAndFamily() : 0);
    copyFaceName(logFont.lfFaceName, m_face ? m_face->getName() : CString());
}

// Two fonts take part: one built from the requested face and styles, and the device font, built
// afterwards from the metrics and face name that GDI reports for the first. On failure the device
// font and the actual face name of an earlier call are gone, while its metrics stay unless new
// ones were read.
bool LogicalFont::realize(CSPort& port)
{
    // The port must not keep the device font that is about to go.
    if (port.getCurrentFont() == this)
        port.selectFont(nullptr, 0);
    // Ending the wait here also covers calls that do not come through realizeWhenWaiting(), such
    // as TypeFace::realizeFonts(); otherwise the next getter would realise the font again.
    m_waitingManager = nullptr;
    // Uniscribe fills a cache for one particular font, so the caches go together with the device
    // font they were used with.
    freeScriptCaches();
    m_deviceFont.DeleteObject();
    m_actualFaceName.Empty();

    CDC* dc = port.getDC();
    if (!dc || !m_face)
        return false;
    // The size goes from twips to the port's units. If the port maps 240 twips to 100 units, the
    // font is requested with height -100, a character height without internal leading.
    const int32_t characterHeight = port.scalePoint(SIZE{0, m_size}).cy;
    CFont requested;
    if (!requested.CreateFont(-characterHeight, 0, 0, 0, m_weight, static_cast<BYTE>(m_italic),
                              static_cast<BYTE>(m_underline), static_cast<BYTE>(m_strikeOut), DEFAULT_CHARSET, 0, 0,
                              PROOF_QUALITY, static_cast<BYTE>(m_face->getPitchAndFamily()), m_face->getName()))
        return false;
    HGDIOBJ previous = dc->SelectObject(static_cast<HGDIOBJ>(requested.GetSafeHandle()));
    if (!previous)
        return false;

    TEXTMETRICW metrics{};
    bool created = false;
    if (dc->GetTextMetrics(&metrics)) {
        // Each SIZE carries a width in cx and an unrelated height in cy, so that one call converts
        // two metrics, each along its own axis.
        const SIZE ascentAndMax = port.unscaleSize(SIZE{metrics.tmMaxCharWidth, metrics.tmAscent});
        const SIZE descentAndAverage = port.unscaleSize(SIZE{metrics.tmAveCharWidth, metrics.tmDescent});
        m_ascent = ascentAndMax.cy;
        m_maxCharWidth = ascentAndMax.cx;
        m_descent = descentAndAverage.cy;
        // An average width below 1 twip is replaced by the maximum width: with an average of 0 and
        // a maximum of 130 the field holds 130.
        m_averageCharWidth = descentAndAverage.cx < 1 ? m_maxCharWidth : descentAndAverage.cx;
        m_externalLeading = port.unscaleSize(SIZE{0, metrics.tmExternalLeading}).cy;
        m_height = port.unscaleSize(SIZE{0, metrics.tmHeight}).cy;
        m_charSet = metrics.tmCharSet;
        // Holds the masked bit itself, so a set flag is 8 and not 1.
        m_deviceFontFlag = metrics.tmPitchAndFamily & TMPF_DEVICE;

        CString usedFace;
        dc->GetTextFace(usedFace);
        if (usedFace != m_face->getName())
            m_actualFaceName = usedFace;

        // Internal leading minus cell height is the negative character height of the font the
        // device chose: a height of 120 with a leading of 20 gives -100. These are device units,
        // so the values come straight from the metrics and not from the twips fields.
        created = m_deviceFont.CreateFont(metrics.tmInternalLeading - metrics.tmHeight, 0, 0, 0, metrics.tmWeight,
                                          metrics.tmItalic, metrics.tmUnderlined, metrics.tmStruckOut,
                                          DEFAULT_CHARSET, 0, 0, PROOF_QUALITY, metrics.tmPitchAndFamily,
                                          usedFace) != FALSE;
    }
    // No return lies between the successful selection and this line, so the context never keeps
    // the requested font, whose GDI object is deleted when the method ends.
    dc->SelectObject(previous);
    return created;
}

bool LogicalFont::getFontDescription(CSFontDescription& description) const
{
    if (!m_face || m_face->getName().IsEmpty())
        return false;
    description.mask = CSFontDescription::AllProperties;
    description.faceName = m_face->getName();
    description.pitchAndFamily = m_face->getPitchAndFamily();
    description.faceValue = 0;
    description.size = m_size;
    // Any style value other than 0 sets its bit, so the exact number is lost in the description.
    description.effects = (m_italic ? CSFontDescription::EffectItalic : 0) |
                          (m_underline ? CSFontDescription::EffectUnderline : 0) |
                          (m_strikeOut ? CSFontDescription::EffectStrikeOut : 0);
    description.weight = m_weight;
    return true;
}

bool LogicalFont::getRealizedFontDescription(CSFontDescription& description) const
{
    LOGFONTW logFont{};
    // getDeviceFont() realises a waiting font first, so this call can bring in the printer, unlike
    // getFontDescription.
    const CFont& deviceFont = getDeviceFont();
    if (!deviceFont.GetSafeHandle() || !deviceFont.GetLogFont(&logFont))
        return false;
    description.mask = CSFontDescription::AllProperties;
    description.faceName = CString(logFont.lfFaceName);
    description.pitchAndFamily = logFont.lfPitchAndFamily;
    description.faceValue = 0;
    // The size comes from the font and not from lfHeight, which for the device font is in device
    // units.
    description.size = m_size;
    description.effects = (logFont.lfItalic ? CSFontDescription::EffectItalic : 0) |
                          (logFont.lfUnderline ? CSFontDescription::EffectUnderline : 0) |
                          (logFont.lfStrikeOut ? CSFontDescription::EffectStrikeOut : 0);
    description.weight = logFont.lfWeight;
    return true;
}

IFont* LogicalFont::createOleFont() const
{
    // The name an automation client sees is the face the screen shows.
    CString screenFace = m_face ? m_face->getName() : CString();
    // If the context or the font cannot be made, screenFace keeps the face's own name and the OLE
    // font is still created from it.
    CDC screen;
    if (screen.CreateCompatibleDC(nullptr)) {
        CFont font;
        // 240 twips at 96 dots per inch give 240 * 96 / 1440 = 16 pixels.
        const int32_t height = MulDiv(m_size, screen.GetDeviceCaps(LOGPIXELSY), TwipsPerInch);
        if (font.CreateFont(-height, 0, 0, 0, m_weight, static_cast<BYTE>(m_italic), static_cast<BYTE>(m_underline),
                            static_cast<BYTE>(m_strikeOut), DEFAULT_CHARSET, 0, 0, PROOF_QUALITY,
                            static_cast<BYTE>(m_face ? m_face->getPitchAndFamily() : 0), screenFace)) {
            HGDIOBJ previous = screen.SelectObject(static_cast<HGDIOBJ>(font.GetSafeHandle()));
            CString used;
            if (previous && screen.GetTextFace(used) > 0)
                screenFace = used;
            // The font is destroyed before the context, at the end of the inner block, so it has
            // to be deselected here for its GDI object to be deleted.
            if (previous)
                screen.SelectObject(previous);
        }
    }

    FONTDESC description{};
    description.cbSizeofstruct = sizeof(FONTDESC);
    // Borrows the buffer of screenFace, which must stay unchanged and alive until
    // OleCreateFontIndirect has returned.
    description.lpstrName = const_cast<LPOLESTR>(screenFace.GetString());
    // 250 twips are 12 points and 10 twips: 120000 + 10 * 500 = 125000 ten-thousandths, or 12.5
    // points.
    description.cySize.int64 = static_cast<int64_t>(m_size / FontTwipsPerPoint) * 10000 +
                               static_cast<int64_t>(m_size % FontTwipsPerPoint) * CurrencyPerTwip;
    description.sWeight = static_cast<SHORT>(m_weight);
    description.sCharset = DEFAULT_CHARSET;
    description.fItalic = m_italic ? TRUE : FALSE;
    description.fUnderline = m_underline ? TRUE : FALSE;
    description.fStrikethrough = m_strikeOut ? TRUE : FALSE;
    void* created = nullptr;
    if (FAILED(OleCreateFontIndirect(&description, IID_IFont, &created)))
        return nullptr;
    return static_cast<IFont*>(created);
}

// The order of the writes is the order of the values in the record. The first status other than 0
// ends the method, before endRecord is reached. A font without a face writes an empty name and 0
// for family and pitch.
uint32_t LogicalFont::store(CSRecordArchive& archive)
{
    const CString name = m_face ? m_face->getName() : CString();
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 1))
        return status;
    if (uint32_t status = archive.writeString(name))
        return status;
    if (uint32_t status = archive.writePackedWord(m_face ? m_face->getFamily() : 0u))
        return status;
    if (uint32_t status = archive.writePackedWord(m_face ? m_face->getPitch() : 0u))
        return status;
    // A constant the record always carries; readers skip it.
    if (uint32_t status = archive.writePackedWord(1u))
        return status;
    // The size goes out twice, here in whole points and at the end in twips: 250 twips are written
    // as 12 and as 250. Only the second value keeps the fraction.
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_size / FontTwipsPerPoint)))
        return status;
    if (uint32_t status = archive.writeWord(m_italic))
        return status;
    if (uint32_t status = archive.writeWord(m_underline))
        return status;
    if (uint32_t status = archive.writeWord(m_strikeOut))
        return status;
    if (uint32_t status = archive.writeWord(m_weight))
        return status;
    if (uint32_t status = archive.writeLong(m_size))
        return status;
    return archive.endRecord();
}

uint32_t LogicalFont::serialize(CSArchive& archive)
{
    if (archive.IsStoring())
        return ReportError(Status::NotSupported);
    if (uint32_t status = CSObject::serialize(archive))
        return status;
    uint16_t version = 0;
    if (uint32_t status = archive.readWordSafe(version))
        return status;
    if (version != LegacyVersion)
        return ReportError(Status::BadVersion);
    CObject* face = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(TypeFace), face))
        return status;
    // A font's face is the face whose fonts are being read; any other one
    // is damage. A face made for this reference alone has no other owner.
    TypeFace* enclosing = TypeFace::loadingFace();
    if (enclosing && face != enclosing) {
        // A face that an array already owns, or that is still being read, is left alone, as
        // deleting it here would destroy it under its owner.
        if (face && !IsOwnedInLegacyLoad(static_cast<CSObject*>(face)))
            delete face;
        return ReportError(Status::ArchiveExceptionBase + CArchiveException::badIndex);
    }
    // Either the face being read or, when no face is being read, whatever face the archive gave.
    m_face = static_cast<TypeFace*>(face);
    int16_t points = 0;
    if (uint32_t status = archive.readWordSafe(m_italic))
        return status;
    if (uint32_t status = archive.readWordSafe(m_underline))
        return status;
    if (uint32_t status = archive.readWordSafe(m_strikeOut))
        return status;
    if (uint32_t status = archive.readWordSafe(m_weight))
        return status;
    if (uint32_t status = archive.readShortSafe(points))
        return status;
    // The legacy form holds whole points, so 12 becomes 240 twips. A 16-bit count times 20 always
    // fits the 32-bit size.
    m_size = points * FontTwipsPerPoint;
    return Status::Ok;
}

void assignFont(LogicalFont*& slot, LogicalFont* font)
{
    // The old font is reached through slot, so slot must be null or point to a live font. A count
    // that falls to 0 deletes nothing: the font stays with its face, where a later request can
    // find it.
    if (slot == font)
        return;
    if (slot)
        slot->releaseUse();
    slot = font;
    if (font)
        font->addUse();
}
