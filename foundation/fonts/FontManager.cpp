/*
 * Keeps a list of type faces and gets logical fonts from them, whatever form the request comes in:
 * separate values, a LOGFONT, a description, an OLE font or an archive record. Each form is
 * reduced to the same values and ends in getFont, which needs the printer at once, or in
 * getFontRealizedLater, which hands over the manager instead. Printer access for realising goes
 * through printerForRealizing, so that a pending check runs first. Loading an archive leaves the
 * fonts waiting, and setPrinter respects that.
 */
#include "foundation/fonts/FontManager.h"

#include "foundation/object/CSArchive.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/printers/Printer.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/OleFont.h"
#include "platform/com/Variant.h"

#include <new>

IMPLEMENT_DYNAMIC(FaceArray, CSObjectArray)
IMPLEMENT_SERIAL(FontManager, CSObject, 0)

namespace {

constexpr int32_t TwipsPerPoint = 20;

// Turns the bit into 0 or 1, the form the font functions take: underline, bit 0x4, becomes 1.
uint16_t effectFlag(const CSFontDescription& description, uint32_t effect)
{
    return (description.effects & effect) ? 1 : 0;
}

// A whole number of points from an OLE font's currency size, rounded as
// VARIANT conversion rounds; false when it does not fit 16 bits.
bool wholePoints(CY size, int16_t& points)
{
    // A CY counts ten-thousandths, so 9.75 points is held as 97500 and converts to 10. A size of
    // 40000 points exceeds 16 bits and makes the conversion fail.
    VARIANT currency;
    VariantInit(&currency);
    currency.vt = VT_CY;
    currency.cyVal = size;
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, &currency, 0, VT_I2)))
        return false;
    points = converted.iVal;
    return true;
}

} // namespace

uint32_t FaceArray::serialize(CSArchive& archive)
{
    return SerializeOwnedObjects(*this, archive, RUNTIME_CLASS(TypeFace));
}

FontManager::FontManager() = default;

FontManager::FontManager(Printer* printer) : m_printer(printer) {}

// The port remembers the selected font by pointer and compares it in selectFont. Deselecting here,
// before the members are destroyed, keeps it from holding a font that is gone.
FontManager::~FontManager()
{
    // Only a port over an existing context can hold one of this manager's
    // fonts; making the context here could fail for want of memory.
    if (CSPort* port = m_printer ? m_printer->getReadyPort() : nullptr)
        port->selectFont(nullptr, 0);
}

void FontManager::setPrinter(Printer* printer)
{
    // Stored before realising, because realizeAll reads the printer back through
    // printerForRealizing.
    m_printer = printer;
    // A report just read has measured nothing: its context is made only when
    // a font is.
    if (!allFontsWaiting())
        realizeAll();
}

Printer* FontManager::printerForRealizing()
{
    // Taken first: the check may set a printer, which realises fonts.
    if (std::function<void()> check = std::move(m_printerCheck)) {
        // A moved-from function has an unspecified state, so it is emptied explicitly. When the
        // check sets a printer and comes back here through realizeAll, it finds nothing to run,
        // and the check is not repeated.
        m_printerCheck = nullptr;
        check();
    }
    // Read after the check, which may have replaced the printer.
    return m_printer;
}

// An empty list counts as waiting, so setPrinter on a manager without faces makes no context.
bool FontManager::allFontsWaiting() const
{
    for (int32_t i = 0; i < m_faces.getSize(); ++i)
        if (!m_faces.face(i)->allFontsWaiting())
            return false;
    return true;
}

// Stops at the first face that fails; those before it stay realised.
bool FontManager::realizeAll()
{
    Printer* printer = printerForRealizing();
    if (!printer)
        return false;
    CSPort& port = printer->getPort();
    if (!HasRealizingContext(port))
        return false;
    for (int32_t i = 0; i < m_faces.getSize(); ++i)
        if (!m_faces.face(i)->realizeFonts(port))
            return false;
    return true;
}

// The name alone identifies a face, compared exactly. When it is found, family, pitch and value
// are ignored and the face keeps those it was first added with.
TypeFace* FontManager::findOrAddFace(const CString& name, uint32_t family, uint32_t pitch, uint16_t value)
{
    for (int32_t i = 0; i < m_faces.getSize(); ++i)
        if (m_faces.face(i)->getName() == name)
            return m_faces.face(i);
    auto* face = new (std::nothrow) TypeFace(name, family, pitch, value);
    if (!face)
        return nullptr;
    // A face that the array did not accept still belongs to this function and is deleted here.
    if (!m_faces.add(face)) {
        delete face;
        return nullptr;
    }
    return face;
}

TypeFace* FontManager::faceForFont(const CString& faceName, uint32_t family, uint32_t pitch)
{
    // An unlisted name is simply added, so null means that the allocation or the add failed.
    TypeFace* face = findOrAddFace(faceName, family, pitch, 0);
    if (!face)
        ShowErrorCodeMessage(Status::UnknownFaceName);
    return face;
}

LogicalFont* FontManager::getFont(const CString& faceName, uint32_t family, uint32_t pitch, int32_t size,
                                  uint16_t italic, uint16_t underline, uint16_t strikeOut, uint16_t weight)
{
    TypeFace* face = faceForFont(faceName, family, pitch);
    // The printer is asked for only once there is a face, so a failure above leaves the pending
    // check untouched.
    return face ? face->getFont(size, italic, underline, strikeOut, weight, printerForRealizing()) : nullptr;
}

LogicalFont* FontManager::getFontRealizedLater(const CString& faceName, uint32_t family, uint32_t pitch,
                                               int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                                               uint16_t weight)
{
    TypeFace* face = faceForFont(faceName, family, pitch);
    // No printer is asked for here, so this neither runs the pending check nor needs a context.
    return face ? face->getFontRealizedLater(size, italic, underline, strikeOut, weight, this) : nullptr;
}

LogicalFont* FontManager::getFontForLogFont(const LOGFONTW& logFont)
{
    // The low four bits are the pitch and the high four the family: 0x22 splits into family 0x20
    // and pitch 0x02. The height is passed on as the size without conversion.
    return getFont(CString(logFont.lfFaceName), logFont.lfPitchAndFamily & 0xF0u, logFont.lfPitchAndFamily & 0x0Fu,
                   logFont.lfHeight, logFont.lfItalic, logFont.lfUnderline, logFont.lfStrikeOut,
                   static_cast<uint16_t>(logFont.lfWeight));
}

LogicalFont* FontManager::CreateFontFromDescription(const CSFontDescription& description)
{
    // All six properties must be present, since there is no base font to fill a gap;
    // getFontWithOverrides takes partial descriptions. Other mask bits are ignored.
    if ((description.mask & CSFontDescription::AllProperties) != CSFontDescription::AllProperties)
        return nullptr;
    return getFont(description.faceName, description.pitchAndFamily & 0xF0u, description.pitchAndFamily & 0x0Fu,
                   description.size, effectFlag(description, CSFontDescription::EffectItalic),
                   effectFlag(description, CSFontDescription::EffectUnderline),
                   effectFlag(description, CSFontDescription::EffectStrikeOut),
                   static_cast<uint16_t>(description.weight));
}

LogicalFont* FontManager::getFontWithOverrides(const CSFontDescription& description, const LogicalFont& baseFont)
{
    const TypeFace* baseFace = baseFont.getFace();
    // A base font without a face contributes an empty name and zeros, which stand unless the
    // description brings a face.
    CString faceName = baseFace ? baseFace->getName() : CString();
    uint32_t family = baseFace ? baseFace->getFamily() : 0;
    uint32_t pitch = baseFace ? baseFace->getPitch() : 0;
    int32_t size = baseFont.getSize();
    uint16_t weight = baseFont.getWeight();
    uint16_t italic = baseFont.getItalic();
    uint16_t underline = baseFont.getUnderline();
    uint16_t strikeOut = baseFont.getStrikeOut();
    if (description.has(CSFontDescription::Face)) {
        faceName = description.faceName;
        family = description.pitchAndFamily & 0xF0u;
        pitch = description.pitchAndFamily & 0x0Fu;
    }
    if (description.has(CSFontDescription::Size))
        size = description.size;
    if (description.has(CSFontDescription::Weight))
        weight = static_cast<uint16_t>(description.weight);
    // The mask decides whether the style is overridden, the effect bit to what. An italic base
    // with Italic in the mask and effects 0 comes out upright; without the mask bit it stays
    // italic.
    if (description.has(CSFontDescription::Italic))
        italic = effectFlag(description, CSFontDescription::EffectItalic);
    if (description.has(CSFontDescription::Underline))
        underline = effectFlag(description, CSFontDescription::EffectUnderline);
    if (description.has(CSFontDescription::StrikeOut))
        strikeOut = effectFlag(description, CSFontDescription::EffectStrikeOut);
    return getFont(faceName, family, pitch, size, italic, underline, strikeOut, weight);
}

LogicalFont* FontManager::getFontFromOleFont(IFont* font)
{
    if (!font)
        return nullptr;
    BSTR name = nullptr;
    if (FAILED(font->get_Name(&name)))
        return nullptr;
    // Copied by its stored length and freed at once, so the returns further down have no string to
    // release.
    const CString faceName(name, static_cast<int>(SysStringLen(name)));
    SysFreeString(name);
    CY size{};
    int16_t points = 0;
    BOOL italic = FALSE;
    BOOL underline = FALSE;
    BOOL strikeOut = FALSE;
    SHORT weight = 0;
    // The chain stops at the first failure, so wholePoints sees a size only after get_Size has
    // delivered one.
    if (FAILED(font->get_Size(&size)) || !wholePoints(size, points) || FAILED(font->get_Italic(&italic)) ||
        FAILED(font->get_Underline(&underline)) || FAILED(font->get_Strikethrough(&strikeOut)) ||
        FAILED(font->get_Weight(&weight)))
        return nullptr;
    // An OLE font offers no family or pitch here, so both go as 0. Sizes become twips: 12 points
    // give 240.
    return getFont(faceName, 0, 0, points * TwipsPerPoint, italic ? 1 : 0, underline ? 1 : 0, strikeOut ? 1 : 0,
                   static_cast<uint16_t>(weight));
}

uint32_t FontManager::readFontRecord(CSRecordArchive& archive, LogicalFont*& font)
{
    // Cleared first, so that every early return leaves the caller with null.
    font = nullptr;
    uint16_t version = LogicalFont::RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(LogicalFont::RecordTag, version, CSRecordArchive::EndTag, length))
        return status;
    CString faceName;
    uint32_t family = 0;
    uint32_t pitch = 0;
    uint32_t constant = 0;
    uint16_t points = 0;
    uint16_t italic = 0;
    uint16_t underline = 0;
    uint16_t strikeOut = 0;
    uint16_t weight = 0;
    // The reads follow the order of the record: name, three packed words, five plain words. The
    // third packed word is read only to get past it.
    if (uint32_t status = archive.readString(faceName))
        return status;
    if (uint32_t status = archive.readPackedWord(family))
        return status;
    if (uint32_t status = archive.readPackedWord(pitch))
        return status;
    if (uint32_t status = archive.readPackedWord(constant))
        return status;
    if (uint32_t status = archive.readWord(points))
        return status;
    if (uint32_t status = archive.readWord(italic))
        return status;
    if (uint32_t status = archive.readWord(underline))
        return status;
    if (uint32_t status = archive.readWord(strikeOut))
        return status;
    if (uint32_t status = archive.readWord(weight))
        return status;
    // Whole points are the fallback. A record with at least four more bytes carries the size in
    // twips, which can express what points cannot: 10 points give 200, while a stored 210 means
    // 10.5.
    int32_t size = points * TwipsPerPoint;
    if (archive.bytesLeftInRecord() >= 4)
        if (uint32_t status = archive.readLong(size))
            return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Made only after the record has closed properly, so a damaged one adds no face. The status is
    // Ok even when no face could be added, in which case font is null.
    font = getFontRealizedLater(faceName, family, pitch, size, italic, underline, strikeOut, weight);
    return Status::Ok;
}

uint32_t FontManager::serialize(CSArchive& archive)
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
    CObject* printer = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(Printer), printer))
        return status;
    // Set directly and not through setPrinter, as the faces are not read yet. The cast relies on
    // the class given to readObjectSafe.
    m_printer = static_cast<Printer*>(printer);
    if (uint32_t status = m_faces.serialize(archive))
        return status;
    // Puts the fonts just read on hold with this manager, the state that setPrinter tests for
    // before it realises anything.
    for (int32_t i = 0; i < m_faces.getSize(); ++i)
        m_faces.face(i)->waitForRealizing(this);
    return Status::Ok;
}
