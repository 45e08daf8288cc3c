/*
 * Keeps the fonts of one face: a request whose size and styles match gets the existing font,
 * another one gets a new font that is realised at once or left to wait for its first measurement.
 * The rest reads faces and fonts from the legacy archive form. There a face reads its font array
 * while each font refers back to its face, so per-thread bookkeeping notes which objects have an
 * owner and which faces are still being read. LogicalFont::serialize consults it to accept or
 * reject the face it gets.
 */
#include "foundation/fonts/TypeFace.h"

#include "foundation/object/CSArchive.h"
#include "foundation/containers/CSArrayOperations.h"
#include "foundation/logging/CSLog.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/printers/Printer.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/core/CException.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

IMPLEMENT_DYNAMIC(FontArray, CSObjectArray)
IMPLEMENT_SERIAL(TypeFace, CSObject, 0)

namespace {

void traceFontStillInUse(const CString& face, int32_t size)
{
    const std::string text =
        "TypeFace::~TypeFace\nfont still in use: " + face.ToUtf8() + " " + std::to_string(size) + " twip\n";
    WriteDebugOutput(CString::FromUtf8(text));
}

// What the legacy load running on this thread has handed an owner, and the
// faces whose fonts it is reading, innermost last.
struct LegacyLoad {
    // Counts nested SerializeOwnedObjects calls on this thread: 1 while faces are read, 2 while
    // the fonts of one of them are.
    int32_t depth = 0;
    // The addresses serve for comparison alone. They are dropped when the outermost load ends,
    // because a later object may get the same address.
    std::unordered_set<const CSObject*> owned;
    std::vector<TypeFace*> loadingFaces;
};

thread_local LegacyLoad t_legacyLoad;

class LegacyLoadScope {
public:
    LegacyLoadScope() { ++t_legacyLoad.depth; }
    ~LegacyLoadScope()
    {
        // An inner array that ends takes the depth from 2 to 1 and keeps the set, so an object
        // repeated under a later face is still recognised.
        if (--t_legacyLoad.depth == 0)
            t_legacyLoad.owned.clear();
    }
    LegacyLoadScope(const LegacyLoadScope&) = delete;
    LegacyLoadScope& operator=(const LegacyLoadScope&) = delete;
};

// Keeps the stack balanced on each way out of TypeFace::serialize, including the early returns of
// a failed font read.
class LoadingFaceScope {
public:
    explicit LoadingFaceScope(TypeFace* face) { t_legacyLoad.loadingFaces.push_back(face); }
    ~LoadingFaceScope() { t_legacyLoad.loadingFaces.pop_back(); }
    LoadingFaceScope(const LoadingFaceScope&) = delete;
    LoadingFaceScope& operator=(const LoadingFaceScope&) = delete;
};

} // namespace

bool HasRealizingContext(const CSPort& port)
{
    const CDC* dc = port.getDC();
    // MFC reads text metrics through the attribute context, so a CDC without one cannot measure a
    // font.
    return dc && dc->m_hAttribDC;
}

uint32_t SerializeOwnedObjects(CSObArray& array, CSArchive& archive, const CRuntimeClass* elementClass)
{
    // The qualified call is needed: a virtual one on a FontArray would lead back through
    // FontArray::serialize into this function without end.
    if (archive.IsStoring())
        return array.CSObArray::serialize(archive);
    int32_t count = 0;
    if (uint32_t status = archive.readLongSafe(count))
        return status;
    // The smallest stored object is its two-byte tag.
    if (uint32_t status = CSCheckArchiveCount(archive, count, 2))
        return status;
    LegacyLoadScope scope;
    // Reading with the element class refuses another class before anything
    // of it is made, so nothing is left without an owner.
    for (int32_t i = 0; i < count; ++i) {
        CObject* object = nullptr;
        if (uint32_t status = archive.readObjectSafe(elementClass, object))
            return status;
        // Null entries are left out, so the array can end up shorter than count. The loops over
        // the fonts rely on this, as they use each element without a null test.
        if (!object)
            continue;
        auto* element = static_cast<CSObject*>(object);
        try {
            // An archive can refer again to an object it has already given. The second insert of
            // that address fails, and the load stops before two array entries own the same object.
            if (!t_legacyLoad.owned.insert(element).second)
                return ReportError(Status::ArchiveExceptionBase + CArchiveException::badIndex);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        if (!array.add(element))
            return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

bool IsOwnedInLegacyLoad(const CSObject* object)
{
    const std::vector<TypeFace*>& loading = t_legacyLoad.loadingFaces;
    // A face enters the owned set only after it has been read completely, so while its fonts are
    // being read it is found in the stack of loading faces instead.
    return t_legacyLoad.owned.count(object) != 0 || std::find(loading.begin(), loading.end(), object) != loading.end();
}

uint32_t FontArray::serialize(CSArchive& archive)
{
    return SerializeOwnedObjects(*this, archive, RUNTIME_CLASS(LogicalFont));
}

TypeFace::TypeFace() = default;

TypeFace::TypeFace(const CString& name, uint32_t family, uint32_t pitch, uint16_t value)
    : m_name(name), m_family(family), m_pitch(pitch), m_value(value)
{
}

TypeFace::~TypeFace()
{
    // The body runs before the member m_fonts is destroyed, so the counts can still be read. A
    // font in use is reported, but that does not stop the destruction.
    for (int32_t i = 0; i < m_fonts.getSize(); ++i) {
        const LogicalFont* font = m_fonts.font(i);
        if (font->getUseCount() != 0) {
            ShowErrorCodeMessage(Status::FontStillInUse);
            traceFontStillInUse(m_name, font->getSize());
        }
    }
}

LogicalFont* TypeFace::findFont(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                                uint16_t weight) const
{
    for (int32_t i = 0; i < m_fonts.getSize(); ++i)
        if (m_fonts.font(i)->matches(size, italic, underline, strikeOut, weight))
            return m_fonts.font(i);
    return nullptr;
}

LogicalFont* TypeFace::addFont(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                               uint16_t weight)
{
    auto* font = new (std::nothrow) LogicalFont(this, size, italic, underline, strikeOut, weight);
    if (!font)
        return nullptr;
    if (!m_fonts.add(font)) {
        // Nothing else owns the font when the array could not take it.
        delete font;
        return nullptr;
    }
    return font;
}

LogicalFont* TypeFace::getFont(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                               uint16_t weight, Printer* printer)
{
    // A waiting font is realised now, and null is returned if that fails. A font that does not
    // wait is returned as it is, whether it was realised or not.
    if (LogicalFont* font = findFont(size, italic, underline, strikeOut, weight))
        return font->realizeWhenWaiting() ? font : nullptr;
    LogicalFont* font = addFont(size, italic, underline, strikeOut, weight);
    if (!font || !printer)
        return font;
    CSPort& port = printer->getPort();
    // Without a context the new font is returned unmeasured and does not wait; realizeFonts() can
    // measure it later.
    if (!HasRealizingContext(port))
        return font;
    // A font that fails here stays in m_fonts although the caller gets null.
    return font->realize(port) ? font : nullptr;
}

LogicalFont* TypeFace::getFontRealizedLater(int32_t size, uint16_t italic, uint16_t underline, uint16_t strikeOut,
                                            uint16_t weight, FontManager* manager)
{
    if (LogicalFont* font = findFont(size, italic, underline, strikeOut, weight))
        return font;
    LogicalFont* font = addFont(size, italic, underline, strikeOut, weight);
    // A font that was found is not set to wait: it may be realised already, and realising it again
    // would delete the device font it has.
    if (font)
        font->waitForRealizing(manager);
    return font;
}

void TypeFace::waitForRealizing(FontManager* manager)
{
    for (int32_t i = 0; i < m_fonts.getSize(); ++i)
        m_fonts.font(i)->waitForRealizing(manager);
}

bool TypeFace::allFontsWaiting() const
{
    // A face without fonts gives true, so it does not count as one with realised fonts.
    for (int32_t i = 0; i < m_fonts.getSize(); ++i)
        if (!m_fonts.font(i)->isWaitingForRealizing())
            return false;
    return true;
}

bool TypeFace::realizeFonts(CSPort& port)
{
    // Stops at the first font that fails; the fonts after it keep the state they had.
    for (int32_t i = 0; i < m_fonts.getSize(); ++i)
        if (!m_fonts.font(i)->realize(port))
            return false;
    return true;
}

uint32_t TypeFace::serialize(CSArchive& archive)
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
    CString name;
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t ignored = 0;
    uint16_t value = 0;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    if (uint32_t status = archive.readWordSafe(first))
        return status;
    if (uint32_t status = archive.readWordSafe(second))
        return status;
    // Read to get past it in the archive; the value is not used.
    if (uint32_t status = archive.readWordSafe(ignored))
        return status;
    if (uint32_t status = archive.readWordSafe(value))
        return status;
    // The members are set after the last of these reads, so a failure up to here leaves the face
    // unchanged.
    m_name = name;
    // The two words are merged and then split by bits, so it does not matter which one holds which
    // part: 0x20 and 0x02, in either order, give family 0x20 and pitch 0x02.
    m_family = (first | second) & 0xF0u;
    m_pitch = (first | second) & 0x0Fu;
    m_value = value;
    // Must come before the fonts are read, since each font compares the face it refers to with the
    // one registered here.
    LoadingFaceScope loading(this);
    return m_fonts.serialize(archive);
}

TypeFace* TypeFace::loadingFace()
{
    const std::vector<TypeFace*>& loading = t_legacyLoad.loadingFaces;
    // The last entry is the innermost face. Null tells LogicalFont::serialize that it runs outside
    // a face, and it then takes the face it reads.
    return loading.empty() ? nullptr : loading.back();
}
