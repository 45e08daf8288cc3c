#include "platform/user/SystemMetrics.h"

#include "platform/nls/Locale.h"

#include <cstring>
#include <mutex>

namespace {

constexpr UINT doubleByteCodePages[] = {932, 936, 949, 950};

// A face that fontconfig resolves on every installation we set up.
constexpr char16_t defaultDialogFace[] = u"Liberation Sans";
constexpr WORD defaultDialogPointSize = 8;

struct DialogFontSetting {
    std::mutex lock;
    SystemDialogFont font{defaultDialogFace, defaultDialogPointSize};
};

DialogFontSetting& dialogFont()
{
    static auto* instance = new DialogFontSetting;
    return *instance;
}

UINT userAnsiCodePage()
{
    char16_t number[2] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, number, 2) != 2)
        return 0;
    DWORD codePage = 0;
    std::memcpy(&codePage, number, sizeof codePage);
    return codePage;
}

} // namespace

int GetSystemMetrics(int index)
{
    if (index == SM_CXICON || index == SM_CYICON)
        return 32;
    if (index == SM_CXEDGE || index == SM_CYEDGE)
        return 2;
    if (index == SM_CYMENU)
        return 19;
    if (index == SM_CXMENUCHECK || index == SM_CYMENUCHECK)
        return 13;
    if (index == SM_CXVSCROLL || index == SM_CYHSCROLL)
        return 16;
    if (index == SM_CXFULLSCREEN)
        return 1920;
    if (index == SM_CYFULLSCREEN)
        return 1080;
    if (index == SM_CXDOUBLECLK || index == SM_CYDOUBLECLK)
        return 4;
    if (index == SM_SWAPBUTTON)
        return MouseButtonsSwappedMetric();
    if (index != SM_DBCSENABLED)
        return 0;
    UINT codePage = userAnsiCodePage();
    for (UINT doubleByte : doubleByteCodePages)
        if (codePage == doubleByte)
            return 1;
    return 0;
}

SystemDialogFont GetSystemDialogFont()
{
    DialogFontSetting& setting = dialogFont();
    std::lock_guard<std::mutex> guard(setting.lock);
    return setting.font;
}

void SetSystemDialogFont(std::u16string_view face, WORD pointSize)
{
    DialogFontSetting& setting = dialogFont();
    std::lock_guard<std::mutex> guard(setting.lock);
    if (!face.empty())
        setting.font.face = face;
    if (pointSize != 0)
        setting.font.pointSize = pointSize;
}
