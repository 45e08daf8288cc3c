/*
 * Answers questions about fonts by asking the device context each time; nothing is cached between
 * calls. Faces come from a shared enumeration context, styles from a callback that fills a local
 * vector, and the substitute from selecting a trial font and reading back which face was used.
 */
#include "widgets/fonts/DeviceFontProvider.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"

#include <algorithm>

namespace {

int32_t deviceFontStyleCallback(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD fontType, LPARAM data)
{
    // The enumeration hands each font as the first member of its full description.
    const auto* described = reinterpret_cast<const ENUMLOGFONTEXW*>(logFont);
    FontStyleEntry style;
    // The bound matters for a name that fills the whole array, where no terminator stops the loop.
    for (int i = 0; i < LF_FACESIZE && described->elfStyle[i]; ++i)
        style.styleName.push_back(described->elfStyle[i]);
    style.weight = logFont->lfWeight;
    style.italic = logFont->lfItalic;
    style.fontType = fontType;
    // Without metrics the height and leading stay at their zero defaults.
    if (metrics) {
        style.height = metrics->tmHeight;
        style.internalLeading = metrics->tmInternalLeading;
    }
    reinterpret_cast<std::vector<FontStyleEntry>*>(data)->push_back(std::move(style));
    // Nonzero asks for the next font; zero would end the enumeration.
    return 1;
}

} // namespace

DeviceFontProvider::DeviceFontProvider(HDC device) : m_device(device) {}

std::vector<FontFamilyEntry> DeviceFontProvider::faces(bool fixedPitchOnly)
{
    FontEnumerationContext context(m_device);
    context.setFixedPitchOnly(fixedPitchOnly);
    return context.collectFamilies();
}

std::vector<FontStyleEntry> DeviceFontProvider::styles(const std::u16string& faceName)
{
    std::vector<FontStyleEntry> found;
    if (faceName.empty())
        return found;
    // A LOGFONT face name holds LF_FACESIZE - 1 characters and a terminator, so a longer name is
    // looked up by its first 31 characters.
    const std::u16string face = faceName.substr(0, LF_FACESIZE - 1);
    (void)EnumFontFamiliesW(m_device, face.c_str(), &deviceFontStyleCallback, reinterpret_cast<LPARAM>(&found));
    return found;
}

int DeviceFontProvider::pixelsPerInchY()
{
    return GetDeviceCaps(m_device, LOGPIXELSY);
}

std::u16string DeviceFontProvider::substituteFor(const std::u16string& faceName)
{
    LOGFONTW wanted{};
    wanted.lfHeight = -12;
    wanted.lfCharSet = DEFAULT_CHARSET;
    // At most 31 characters are copied, which leaves the last zeroed element as the terminator.
    const size_t length = std::min<size_t>(faceName.size(), LF_FACESIZE - 1);
    std::copy_n(faceName.begin(), length, wanted.lfFaceName);
    HFONT font = CreateFontIndirectW(&wanted);
    if (!font)
        return std::u16string();
    // The face is only resolved for a font selected into the context. The previous font goes back
    // before DeleteObject, since a font still selected must not be deleted.
    HGDIOBJ previous = SelectObject(m_device, font);
    WCHAR used[LF_FACESIZE] = {};
    const int32_t copied = GetTextFaceW(m_device, LF_FACESIZE, used);
    if (previous)
        SelectObject(m_device, previous);
    DeleteObject(font);
    return copied > 0 ? std::u16string(used) : std::u16string();
}
