/*
 * Holds one dialog template in a movable global memory block and reads or changes its font and
 * size. SetTemplate and Load bring a template in, ReadDialogTemplate checks it, and replace stores
 * a copy. A font change decodes the block into a description, edits that, encodes it again and
 * replaces the block. The object owns the block until Detach, and the block and its recorded size
 * change together.
 */
#include "platform/mfc/dialogs/CDialogTemplate.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/DialogTemplateLayout.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/SystemMetrics.h"

#include <cstring>
#include <vector>

namespace {

// The longest face a font block may carry, terminator excluded.
constexpr size_t maximumFaceLength = 31;
constexpr BYTE defaultCharSet = 1;

// A new block holding a copy of size (non-zero) bytes; null when memory
// runs out.
HGLOBAL copyToBlock(const void* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    // A movable block's handle is not an address, so it is locked to get a pointer for the copy.
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

// Reads the held template; false when there is none (or it no longer reads).
bool describe(HGLOBAL block, size_t size, DialogTemplateDescription& description)
{
    if (!block)
        return false;
    const void* bytes = GlobalLock(block);
    bool read = ReadDialogTemplate(bytes, size, description);
    GlobalUnlock(block);
    return read;
}

} // namespace

CDialogTemplate::CDialogTemplate(const void* dialogTemplate, size_t size)
{
    SetTemplate(dialogTemplate, size);
}

CDialogTemplate::~CDialogTemplate()
{
    // Null after Detach, so a block that was handed over is not freed here.
    if (m_hTemplate)
        GlobalFree(m_hTemplate);
}

BOOL CDialogTemplate::SetTemplate(const void* dialogTemplate, size_t size)
{
    DialogTemplateDescription description;
    size_t templateSize = 0;
    if (!ReadDialogTemplate(dialogTemplate, size, description, &templateSize))
        return FALSE;
    // Stores the size reported by the reader, not the size passed in by the caller.
    return replace(dialogTemplate, templateSize);
}

BOOL CDialogTemplate::Load(LPCWSTR resourceName)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, resourceName, RT_DIALOG);
    if (!found)
        return FALSE;
    const void* bytes = LockResource(LoadResource(module, found));
    if (!bytes)
        return FALSE;
    return SetTemplate(bytes, SizeofResource(module, found));
}

BOOL CDialogTemplate::GetFont(CString& faceName, WORD& pointSize) const
{
    DialogTemplateDescription description;
    // A template without DS_SETFONT has no font to report. On FALSE both outputs keep their old
    // values.
    if (!describe(m_hTemplate, m_dwTemplateSize, description) || !(description.style & DS_SETFONT))
        return FALSE;
    faceName = CString(description.font.face);
    pointSize = description.font.pointSize;
    return TRUE;
}

BOOL CDialogTemplate::SetFont(LPCWSTR faceName, WORD pointSize)
{
    // A face of 31 characters passes and one of 32 is refused. An empty face is accepted;
    // GetSizeInPixels then measures with the system font.
    if (!faceName || std::char_traits<char16_t>::length(faceName) > maximumFaceLength)
        return FALSE;
    DialogTemplateDescription description;
    if (!describe(m_hTemplate, m_dwTemplateSize, description))
        return FALSE;
    // A new block of an extended template asks for any weight, upright, in
    // the default character set.
    if (!(description.style & DS_SETFONT))
        description.font = DialogFont{0, 0, 0, defaultCharSet, {}};
    // A template that already had a font keeps its other font fields; only the size and the face
    // change.
    description.style |= DS_SETFONT;
    description.font.pointSize = pointSize;
    description.font.face = faceName;
    std::vector<BYTE> bytes;
    // The held block is untouched until encoding succeeds, so a failure leaves the old template in
    // use.
    if (!WriteDialogTemplate(description, bytes))
        return FALSE;
    return replace(bytes.data(), bytes.size());
}

BOOL CDialogTemplate::GetSizeInPixels(SIZE* size) const
{
    DialogTemplateDescription description;
    if (!size || !describe(m_hTemplate, m_dwTemplateSize, description))
        return FALSE;
    DialogBaseUnits units;
    // Dialog units scale with the font, so the template's own font is measured when it names a
    // face, and the system dialog font otherwise.
    if ((description.style & DS_SETFONT) && !description.font.face.empty()) {
        units = GetDialogFontBaseUnits(description.font.face, description.font.pointSize);
    } else {
        SystemDialogFont system = GetSystemDialogFont();
        units = GetDialogFontBaseUnits(system.face, system.pointSize);
    }
    // The rectangle starts at 0,0, so its right and bottom edges are the width and height in
    // pixels.
    RECT pixels = DialogUnitsToPixels(RECT{0, 0, description.cx, description.cy}, units);
    *size = SIZE{pixels.right, pixels.bottom};
    return TRUE;
}

BOOL CDialogTemplate::SetSystemFont(WORD pointSize)
{
    SystemDialogFont font = GetSystemDialogFont();
    // A pointSize of 0 selects the system font's own size.
    return SetFont(font.face.c_str(), pointSize ? pointSize : font.pointSize);
}

// Passes ownership to the caller, who must free the block with GlobalFree. The object is then
// empty, and the calls that read the template return FALSE until a new one is set.
HGLOBAL CDialogTemplate::Detach()
{
    HGLOBAL block = m_hTemplate;
    m_hTemplate = nullptr;
    m_dwTemplateSize = 0;
    return block;
}

BOOL CDialogTemplate::replace(const void* dialogTemplate, size_t size)
{
    // Copied before the old block is freed, so running out of memory keeps the old template. size
    // must not be zero.
    HGLOBAL block = copyToBlock(dialogTemplate, size);
    if (!block)
        return FALSE;
    if (m_hTemplate)
        GlobalFree(m_hTemplate);
    m_hTemplate = block;
    m_dwTemplateSize = size;
    return TRUE;
}
