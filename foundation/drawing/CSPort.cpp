/*
 * Draws and measures on a device context in logical units of 1/1440 inch. init() ties a port to a
 * context and derives its mapping from the resolution, the zoom and an origin; drawing calls
 * convert their coordinates through that mapping, and queries convert results back. Ports can form
 * a chain of parents: text is measured on the topmost port, so a port can lay out text by another
 * device's metrics. The port also records the font and angle selected in its context, and that
 * record must be dropped when the context changes underneath it.
 */
#include "foundation/drawing/CSPort.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/nls/CharacterTypes.h"
#include "platform/uniscribe/DigitSubstitution.h"
#include "platform/uniscribe/ScriptString.h"

#include <algorithm>
#include <array>
#include <climits>
#include <limits>
#include <mutex>
#include <vector>

namespace {

constexpr DWORD AnalyseFlags = SSA_FALLBACK | SSA_GLYPHS | SSA_LINK;
constexpr UINT OutputOptions = ETO_OPAQUE | ETO_CLIPPED;
constexpr LCID UserDefaultLocale = 0x400;

// The user's digit substitution, recorded once for the process.
struct DigitSubstitution {
    SCRIPT_DIGITSUBSTITUTE record;
    bool recorded = false;
};

// The reference is read after the lock is released, which works because the record does not change
// after the first call.
const DigitSubstitution& userDigitSubstitution()
{
    static std::mutex lock;
    static DigitSubstitution substitution;
    static bool done = false;
    std::lock_guard<std::mutex> guard(lock);
    if (!done) {
        // Set before the attempt, so a failure is remembered too and not retried at each text
        // drawn.
        done = true;
        substitution.recorded = SUCCEEDED(ScriptRecordDigitSubstitution(UserDefaultLocale, &substitution.record));
    }
    return substitution;
}

// Characters whose glyphs may reach out of their cells (punctuation,
// symbols, East Asian forms, private use) are clipped to the output
// rectangle.
bool needsClipping(const char16_t* text, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i) {
        char16_t c = text[i];
        // Private use characters settle the matter at once, without asking for their character
        // type.
        if (c >= 0xE000 && c <= 0xF8FF)
            return true;
        bool inRange = (c >= 0x2000 && c <= 0x22FF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3300 && c <= 0x33FF) ||
                       (c >= 0xFF00 && c <= 0xFFFE);
        if (!inRange)
            continue;
        // Within these ranges only control characters are let through unclipped; if the type
        // cannot be found, the text is clipped. An ellipsis (U+2026) asks for clipping, while
        // plain Latin letters are not in the ranges.
        WORD type = 0;
        if (!GetStringTypeW(CT_CTYPE1, &text[i], 1, &type) || !(type & C1_CNTRL))
            return true;
    }
    return false;
}

// The length of a text given with ToTerminator; false when it cannot be
// handed to the drawing layer.
bool resolveLength(const char16_t* text, uint32_t& length)
{
    if (length == CSPort::ToTerminator)
        length = static_cast<uint32_t>(std::char_traits<char16_t>::length(text));
    // The limit of 1073741823 leaves room for later arithmetic in 32 bits, such as length + 1 or
    // one and a half glyphs per character. The text must not be null when the length is
    // ToTerminator.
    return length <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max() / 2);
}

HDC attributeOf(const CDC* dc)
{
    return dc ? dc->m_hAttribDC : nullptr;
}

} // namespace

CSPort::CSPort() = default;

CSPort::CSPort(CDC* dc)
{
    init(dc);
}

CSPort::CSPort(CDC* dc, uint16_t zoomNum, uint16_t zoomDen)
{
    init(dc, zoomNum, zoomDen);
}

CSPort::CSPort(CDC* dc, uint16_t zoomNum, uint16_t zoomDen, int32_t originX, int32_t originY)
{
    init(dc, zoomNum, zoomDen, originX, originY);
}

CSPort::~CSPort()
{
    // Dependents are told first, while this port is still whole.
    if (m_reference)
        notifyDependents(SenderDestroyed, nullptr);
    if (m_parent)
        m_parent->removeDependent(this);
    // Takes the port's font out of the context, since GDI does not delete a font that is still
    // selected. The context must therefore outlive the port unless detachDC was called.
    if (m_currentFont && m_dc)
        m_dc->SelectStockObject(SYSTEM_FONT);
}

int16_t CSPort::init(CDC* dc, uint16_t zoomNum, uint16_t zoomDen, int32_t originX, int32_t originY)
{
    m_dc = dc;
    m_zoomNum = zoomNum;
    m_zoomDen = zoomDen;
    m_origin = {originX, originY};
    int32_t perInchX = 0;
    int32_t perInchY = 0;
    unitsPerInch(perInchX, perInchY);
    // Logical units are 1/1440 inch. At 96 units per inch and a zoom of 1/2 the scale is 96 to
    // 2880, so 1440 logical units become 48. Without a context both resolutions stay 0.
    m_mapping.setScale(zoomNum * perInchX, zoomDen * 1440, zoomNum * perInchY, zoomDen * 1440);
    m_mapping.setOrigin(m_origin);
    return 1;
}

int16_t CSPort::init(CDC* dc)
{
    return init(dc, 1, 1, 0, 0);
}

int16_t CSPort::init(CDC* dc, uint16_t zoomNum, uint16_t zoomDen)
{
    return init(dc, zoomNum, zoomDen, 0, 0);
}

// The context's units per inch in its current mapping mode: its resolution
// for a pixel context, 1440 for one already mapping twips.
void CSPort::unitsPerInch(int32_t& x, int32_t& y) const
{
    HDC dc = attributeOf(m_dc);
    if (!dc)
        return;
    // Converting the origin too and subtracting it cancels any window or viewport offset of the
    // context. In a mapping mode whose y axis points up, y comes out negative, and the mapping
    // keeps that sign.
    POINT points[2] = {{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)}, {0, 0}};
    DPtoLP(dc, points, 2);
    x = points[0].x - points[1].x;
    y = points[0].y - points[1].y;
}

// Null detaches the port. Parents must not form a ring, because measuringPort follows them until
// it finds a port without one.
int16_t CSPort::setParentPort(CSPort* port)
{
    if (m_parent)
        m_parent->removeDependent(this);
    m_parent = port;
    if (m_parent)
        m_parent->addDependent(this);
    return 1;
}

void CSPort::setOrigin(POINT origin)
{
    m_origin = origin;
    m_mapping.setOrigin(origin);
}

void CSPort::getZoom(uint16_t& num, uint16_t& den) const
{
    num = m_zoomNum;
    den = m_zoomDen;
}

CDC* CSPort::detachDC()
{
    // Has to come first, while m_dc is still set, so that the context is given back without this
    // port's font.
    selectFont(nullptr, 0);
    if (m_parent) {
        m_parent->removeDependent(this);
        m_parent = nullptr;
    }
    CDC* dc = m_dc;
    m_dc = nullptr;
    return dc;
}

void CSPort::update(CSObject* sender, int32_t hint, void* data)
{
    // Without this the destructor and the measuring calls would use a parent that no longer
    // exists.
    if (hint == SenderDestroyed && m_parent && sender == m_parent) {
        m_parent->removeDependent(this);
        m_parent = nullptr;
    }
    CSObjectWithDependencies::update(sender, hint, data);
}

int32_t CSPort::saveState()
{
    return m_dc ? m_dc->SaveDC() : 0;
}

void CSPort::restoreState(int32_t saved)
{
    // 0 is what saveState returns when there was no context or the saving failed.
    if (!m_dc || saved == 0)
        return;
    m_dc->RestoreDC(saved);
    // The context has gone back to the font it had at saveState, so the recorded font and angle
    // may no longer be true.
    m_currentFont = nullptr;
    m_currentAngle = 0;
}

// Works in two stages: the port's mapping leads to the context's own units, and toPixels adds the
// context's mapping mode. toLogicalPoint undoes them in reverse order.
POINT CSPort::toDevicePoint(POINT point, bool toPixels) const
{
    POINT device{toDeviceX(point.x), toDeviceY(point.y)};
    if (toPixels && attributeOf(m_dc))
        LPtoDP(attributeOf(m_dc), &device, 1);
    return device;
}

POINT CSPort::toLogicalPoint(POINT point, bool fromPixels) const
{
    if (fromPixels && attributeOf(m_dc))
        DPtoLP(attributeOf(m_dc), &point, 1);
    return {toLogicalX(point.x), toLogicalY(point.y)};
}

RECT CSPort::mapRect(const RECT& rect, bool toPixels) const
{
    RECT device{toDeviceX(rect.left), toDeviceY(rect.top), toDeviceX(rect.right), toDeviceY(rect.bottom)};
    if (toPixels && attributeOf(m_dc)) {
        // The corners are converted as two points and not sorted afterwards; where an axis is
        // reversed, top may end up greater than bottom.
        POINT corners[2] = {{device.left, device.top}, {device.right, device.bottom}};
        LPtoDP(attributeOf(m_dc), corners, 2);
        device = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    return device;
}

RECT CSPort::unmapRect(const RECT& rect, bool fromPixels) const
{
    RECT device = rect;
    if (fromPixels && attributeOf(m_dc)) {
        POINT corners[2] = {{device.left, device.top}, {device.right, device.bottom}};
        DPtoLP(attributeOf(m_dc), corners, 2);
        device = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    return {toLogicalX(device.left), toLogicalY(device.top), toLogicalX(device.right), toLogicalY(device.bottom)};
}

SIZE CSPort::scalePoint(SIZE size) const
{
    return {scaleX(size.cx), scaleY(size.cy)};
}

SIZE CSPort::unscaleSize(SIZE size) const
{
    return {unscaleX(size.cx), unscaleY(size.cy)};
}

BOOL CSPort::drawRectangle(const RECT& rect)
{
    if (!m_dc)
        return FALSE;
    RECT device = mapRect(rect, false);
    return m_dc->Rectangle(&device);
}

BOOL CSPort::drawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return drawRectangle(RECT{left, top, right, bottom});
}

void CSPort::fillRect(const RECT& rect, CBrush* brush)
{
    if (!m_dc)
        return;
    RECT device = mapRect(rect, false);
    m_dc->FillRect(&device, brush);
}

POINT CSPort::moveTo(int32_t x, int32_t y)
{
    if (!m_dc)
        return {};
    POINT previous = m_dc->MoveTo(toDeviceX(x), toDeviceY(y));
    return {toLogicalX(previous.x), toLogicalY(previous.y)};
}

POINT CSPort::moveTo(POINT point)
{
    return moveTo(point.x, point.y);
}

BOOL CSPort::lineTo(int32_t x, int32_t y)
{
    return m_dc ? m_dc->LineTo(toDeviceX(x), toDeviceY(y)) : FALSE;
}

BOOL CSPort::lineTo(POINT point)
{
    return lineTo(point.x, point.y);
}

COLORREF CSPort::setPixel(int32_t x, int32_t y, COLORREF colour, const CSPortRotation* rotation)
{
    if (!m_dc)
        return CLR_INVALID;
    POINT point{x, y};
    // The rotation works on logical coordinates, so it comes before the mapping.
    if (rotation)
        point = rotation->rotate(point);
    return m_dc->SetPixel(toDeviceX(point.x), toDeviceY(point.y), colour);
}

int32_t CSPort::intersectClipRect(const RECT& rect)
{
    if (!m_dc)
        return ERROR;
    RECT device = mapRect(rect, false);
    return m_dc->IntersectClipRect(&device);
}

int32_t CSPort::intersectClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return intersectClipRect(RECT{left, top, right, bottom});
}

BOOL CSPort::rectVisible(const RECT& rect) const
{
    if (!m_dc)
        return FALSE;
    RECT device = mapRect(rect, false);
    return m_dc->RectVisible(&device);
}

int32_t CSPort::getClipBox(RECT& rect) const
{
    if (!m_dc)
        return ERROR;
    RECT box;
    int32_t complexity = m_dc->GetClipBox(&box);
    // On an error the caller's rectangle keeps its old value.
    if (complexity == ERROR)
        return ERROR;
    rect = unmapRect(box, false);
    return complexity;
}

bool CSPort::setClipRegion(CRgn* region)
{
    return m_dc && m_dc->SelectClipRgn(region) != ERROR;
}

int16_t CSPort::getClipRegion(CRgn& region) const
{
    RECT box;
    if (!m_dc || m_dc->GetClipBox(&box) == ERROR)
        return 0;
    // Only the bounding box of the clipping is returned, even when the clipping area is more
    // complex. The corners are turned into pixels because clip regions are given in device units.
    POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    LPtoDP(attributeOf(m_dc), corners, 2);
    return region.CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y) ? 1 : 0;
}

CGdiObject* CSPort::selectObject(CGdiObject* object)
{
    if (!m_dc)
        return nullptr;
    CGdiObject* previous = m_dc->SelectObject(object);
    if (!previous) {
        m_dc->SelectStockObject(BLACK_PEN);
        return nullptr;
    }
    return previous;
}

// Returns 1 when the text was drawn or there was nothing to draw, and 0 on failure. An empty text
// succeeds even without a context.
int16_t CSPort::drawText(int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text, uint32_t length,
                         const int32_t* widths, UINT textAlign, const CSPortRotation* rotation)
{
    if (!text || length == 0)
        return 1;
    if (!resolveLength(text, length))
        return 0;
    // Checked again because a length of ToTerminator may just have turned out to be 0.
    if (length == 0)
        return 1;
    if (!m_dc)
        return 0;

    POINT point{x, y};
    RECT logicalRect = rect ? *rect : RECT{};
    if (rotation) {
        point = rotation->rotate(point);
        logicalRect = rotation->rotateRect(logicalRect);
    }

    // Set before the state is saved below. Restoring that state brings back this alignment, not
    // the caller's, which is why the old one is set separately at the end.
    UINT oldAlign = m_dc->SetTextAlign(textAlign);
    POINT devicePoint = toDevicePoint(point, false);
    RECT deviceRect = mapRect(logicalRect, false);

    bool clip = needsClipping(text, length);
    int savedState = 0;
    // Without a rectangle there is nothing to clip to, even if the characters ask for it.
    if (clip && rect) {
        savedState = m_dc->SaveDC();
        m_dc->IntersectClipRect(&deviceRect);
    }

    SCRIPT_CONTROL control;
    SCRIPT_STATE state;
    const DigitSubstitution& substitution = userDigitSubstitution();
    if (substitution.recorded && FAILED(ScriptApplyDigitSubstitution(&substitution.record, &control, &state))) {
        // A failed call may have left these partly filled, so the text is analysed with defaults
        // instead.
        control = SCRIPT_CONTROL();
        state = SCRIPT_STATE();
    }

    auto count = static_cast<int32_t>(length);
    DWORD flags = AnalyseFlags | (clip ? SSA_METAFILE : 0);
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    int16_t result = 0;
    // Estimates one and a half glyphs per character plus one: 10 characters give 16. The product
    // is formed in 64 bits so that it cannot overflow.
    auto glyphHint = static_cast<int32_t>(std::min<int64_t>(int64_t{count} * 3 / 2 + 1, INT32_MAX));
    // The -1 says the text is Unicode. Null widths leave the spacing to the font.
    if (SUCCEEDED(ScriptStringAnalyse(m_dc->m_hDC, text, count, glyphHint, -1, flags, 0, &control, &state, widths,
                                      nullptr, nullptr, &analysis))) {
        HRESULT drawn = ScriptStringOut(analysis, devicePoint.x, devicePoint.y, options & OutputOptions,
                                        rect ? &deviceRect : nullptr, 0, 0, FALSE);
        // Only S_OK counts as drawn; other success codes give 0.
        result = drawn == S_OK ? 1 : 0;
        // Freed whether or not the output succeeded, since the analysis exists either way.
        static_cast<void>(ScriptStringFree(&analysis));
    }

    if (savedState != 0)
        m_dc->RestoreDC(savedState);
    if (oldAlign != GDI_ERROR)
        m_dc->SetTextAlign(oldAlign);
    return result;
}

int16_t CSPort::drawTextPositioned(int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text,
                                   uint32_t length, UINT textAlign, const int32_t* logicalWidths,
                                   const CSPortRotation* rotation)
{
    // The length also sizes the width array, so the caller must state it; ToTerminator is refused
    // even before the text is looked at.
    if (length == ToTerminator)
        return 0;
    if (!text || length == 0)
        return 1;
    if (length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max() / 2))
        return 0;

    // Any angle other than 0 makes the character widths follow the vertical scale.
    bool vertical = m_currentAngle != 0;
    std::vector<int32_t> widths(static_cast<size_t>(length) + 1);
    const int32_t* deviceWidths = nullptr;
    if (logicalWidths) {
        if (vertical)
            m_mapping.scaleWidthsY(logicalWidths, widths.data(), length, true, y);
        else
            m_mapping.scaleWidthsX(logicalWidths, widths.data(), length, true, x);
        deviceWidths = widths.data();
    } else if (!m_reference) {
        // No widths were given, so the text is measured on the topmost port and the result scaled
        // to this one. The text then keeps the proportions of the measuring device.
        std::vector<int32_t> positions(static_cast<size_t>(length) + 1);
        int32_t fit = 0;
        SIZE size;
        if (getCharPositions(text, length, 0, fit, positions.data(), size, false)) {
            if (vertical)
                m_mapping.scaleWidthsY(positions.data(), positions.data(), length + 1, false, 0);
            else
                m_mapping.scaleWidthsX(positions.data(), positions.data(), length + 1, false, 0);
            // Widths are taken as differences of scaled positions, so rounding does not add up.
            // Three widths of 100 at a scale of 1/15, rounded to nearest, would give 7 + 7 + 7 =
            // 21; positions 7, 13 and 20 give 7, 6 and 7, the right total of 20.
            for (uint32_t i = 0; i < length; ++i)
                widths[i] = positions[i + 1] - positions[i];
            deviceWidths = widths.data();
        }
    }
    // If measuring failed, the widths are still null here and the text is drawn with the font's
    // own spacing.
    return drawText(x, y, options, rect, text, length, deviceWidths, textAlign, rotation);
}

// Climbs to the port without a parent, which is this one if it has none. On the way each parent is
// given the font and angle of the port below it, so measuring changes the font selected in the
// parents.
CSPort* CSPort::measuringPort()
{
    CSPort* port = this;
    while (port->m_parent) {
        port->m_parent->selectFont(port->m_currentFont, port->m_currentAngle);
        port = port->m_parent;
    }
    return port;
}

SIZE CSPort::getTextExtent(const char16_t* text, uint32_t length)
{
    if (!text || !resolveLength(text, length))
        return {};
    CSPort* port = measuringPort();
    SIZE size;
    if (!attributeOf(port->m_dc) ||
        !GetTextExtentPoint32W(attributeOf(port->m_dc), text, static_cast<int32_t>(length), &size))
        return {};
    // The extent is in units of the port that measured, so that port has to convert it back, not
    // this one.
    return port->unscaleSize(size);
}

SIZE CSPort::getTextExtent(const CString& text)
{
    return getTextExtent(text.GetString(), static_cast<uint32_t>(text.GetLength()));
}

// Returns how many characters fit into maxExtent, a logical width, or -1 on failure, in which case
// fittedExtent is not touched.
int32_t CSPort::fitText(const char16_t* text, uint32_t length, int32_t maxExtent, int32_t& fittedExtent)
{
    if (!text || !resolveLength(text, length))
        return -1;
    // An empty text needs no font, so the parents are left alone.
    CSPort* port = length >= 1 ? measuringPort() : this;
    HDC dc = attributeOf(port->m_dc);
    if (!dc)
        return -1;

    // Most texts measured here are single lines: their partial extents fit
    // on the stack.
    constexpr uint32_t StackExtents = 2048;
    // Not initialized: the only entry read later is the one of the last character that fits, which
    // the measuring call has filled.
    std::array<INT, StackExtents> stackExtents;
    std::vector<INT> heapExtents;
    INT* extents = stackExtents.data();
    if (length > StackExtents) {
        heapExtents.resize(length);
        extents = heapExtents.data();
    }

    INT fit = 0;
    SIZE size;
    if (!GetTextExtentExPointW(dc, text, static_cast<int32_t>(length), port->scaleX(maxExtent), &fit, extents, &size))
        return -1;
    // The extents are cumulative, so the entry of the last fitting character is the width of the
    // whole fitting part. When nothing fits there is no such entry.
    if (fit >= 1 && static_cast<uint32_t>(fit) <= length)
        fittedExtent = port->toLogicalX(extents[fit - 1]);
    else
        fittedExtent = 0;
    return fit;
}

// The positions array needs length + 1 entries, one more than there are characters.
int16_t CSPort::getCharPositions(const char16_t* text, uint32_t length, int32_t, int32_t& fit, int32_t* positions,
                                 SIZE& size, bool asWidths)
{
    if (!positions || !text || !resolveLength(text, length))
        return 0;
    CSPort* port = length >= 1 ? measuringPort() : this;
    HDC dc = attributeOf(port->m_dc);
    if (!dc)
        return 0;

    // Extra spacing left from justified text would be counted in the extents.
    SetTextJustification(dc, 0, 0);
    positions[0] = 0;
    SIZE deviceSize;
    INT fitted = 0;
    // Written one place further on, behind the leading 0, so that positions[i] is where character
    // i starts and positions[length] is where the text ends.
    if (!GetTextExtentExPointW(dc, text, static_cast<int32_t>(length), 32767, &fitted, positions + 1, &deviceSize))
        return 0;
    fit = fitted;
    port->m_mapping.unscaleWidthsX(positions, positions, length + 1);
    size = port->unscaleSize(deviceSize);
    if (asWidths) {
        // Must run upwards, because each step needs the next position still unchanged. 0, 100,
        // 250, 300 becomes 100, 150, 50, and the last entry keeps the total of 300.
        for (uint32_t i = 0; i < length; ++i)
            positions[i] = positions[i + 1] - positions[i];
    }
    return 1;
}

bool CSPort::startDoc(LPCWSTR documentName, LPCWSTR outputName)
{
    if (!m_dc)
        return false;
    // The size of the structure as the platform's 32-bit layout has it.
    DOCINFOW info{20, documentName, outputName, nullptr, 0};
    return m_dc->StartDoc(&info) > 0;
}

bool CSPort::endDoc(bool abort)
{
    if (!m_dc)
        return false;
    // Aborting reports success whatever the context answers; only a normal end can fail.
    if (abort) {
        m_dc->AbortDoc();
        return true;
    }
    return m_dc->EndDoc() >= 0;
}

bool CSPort::startPage()
{
    // The font is dropped at both ends of a page, so whoever draws has to select it again for each
    // page.
    selectFont(nullptr, 0);
    return m_dc && m_dc->StartPage() > 0;
}

bool CSPort::endPage()
{
    selectFont(nullptr, 0);
    return m_dc && m_dc->EndPage() > 0;
}

SIZE CSPort::getPhysicalSize() const
{
    if (!m_dc)
        return {1440, 1440};
    // The capabilities are in pixels, and the port's scale turns them into logical units. In a 600
    // dpi pixel context at zoom 1/1, a width of 5100 becomes 12240, or 8.5 inches. Without a
    // context the size is one inch square.
    return unscaleSize({m_dc->GetDeviceCaps(PHYSICALWIDTH), m_dc->GetDeviceCaps(PHYSICALHEIGHT)});
}

SIZE CSPort::getPrintableSize() const
{
    if (!m_dc)
        return {1440, 1440};
    return unscaleSize({m_dc->GetDeviceCaps(HORZRES), m_dc->GetDeviceCaps(VERTRES)});
}

POINT CSPort::getPrintableOffset() const
{
    if (!m_dc)
        return {0, 0};
    // The distance from the paper's corner to the printable area; 150 pixels at 600 dpi and zoom
    // 1/1 give 360.
    SIZE offset = unscaleSize({m_dc->GetDeviceCaps(PHYSICALOFFSETX), m_dc->GetDeviceCaps(PHYSICALOFFSETY)});
    return {offset.cx, offset.cy};
}
