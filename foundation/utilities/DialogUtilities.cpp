/*
 * Recognises a window by its class name and produces dialog templates as global memory blocks.
 * Both template functions work through a local CDialogTemplate and hand its block to the caller
 * with Detach, returning null on every earlier exit.
 */
#include "foundation/utilities/DialogUtilities.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/dialogs/CDialogTemplate.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <string_view>

namespace {

// Longer than any class name, so that a cut name never compares equal.
constexpr int classNameCapacity = 257;
constexpr WORD defaultDialogPointSize = 8;

// The faces that double-byte systems replace by their own dialog font.
constexpr std::u16string_view substitutedFaces[] = {u"MS Shell Dlg", u"MS Sans Serif", u"Helv"};

char16_t foldCase(char16_t c)
{
    // Only a to z are folded, so the result does not depend on the user's locale.
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool sameTextNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

bool isSubstitutedFace(std::u16string_view face)
{
    // Face names are compared exactly, case included, unlike the class name above.
    return std::find(std::begin(substitutedFaces), std::end(substitutedFaces), face) != std::end(substitutedFaces);
}

} // namespace

bool IsMDIClient(HWND window)
{
    char16_t className[classNameCapacity];
    int length = GetClassNameW(window, className, classNameCapacity);
    // GetClassNameW returns 0 on failure, and the buffer is not read then.
    return length > 0 && sameTextNoCase(std::u16string_view(className, static_cast<size_t>(length)), MDICLIENT_CLASS);
}

HGLOBAL LoadDialogTemplate(UINT dialogId)
{
    // A resource number has 16 bits: without this test 0x10001 would be cut to 1 and load another
    // dialog.
    if (dialogId > 0xFFFF)
        return nullptr;
    CDialogTemplate dialogTemplate;
    if (!dialogTemplate.Load(MAKEINTRESOURCEW(static_cast<WORD>(dialogId))))
        return nullptr;
    // Detach gives up ownership, so the local's destructor does not free the block being returned.
    return dialogTemplate.Detach();
}

HGLOBAL AdjustDialogFont(HGLOBAL dialogTemplate)
{
    const void* bytes = dialogTemplate ? GlobalLock(dialogTemplate) : nullptr;
    if (!bytes)
        return nullptr;
    CDialogTemplate copy(bytes, GlobalSize(dialogTemplate));
    GlobalUnlock(dialogTemplate);
    if (copy.IsEmpty())
        return nullptr;

    CString face;
    WORD pointSize = 0;
    bool hasFont = copy.GetFont(face, pointSize);
    // A template without a font skips this test and goes on to be rewritten on any system.
    if (hasFont && (!GetSystemMetrics(SM_DBCSENABLED) || !isSubstitutedFace(face.GetString())))
        return nullptr;
    // 0 stands for the system font's own size: a substituted face at 9 points keeps 9, while one
    // at 8 passes 0.
    if (!hasFont || pointSize == defaultDialogPointSize)
        pointSize = 0;
    if (!copy.SetSystemFont(pointSize))
        return nullptr;
    return copy.Detach();
}
