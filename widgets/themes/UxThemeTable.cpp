#include "widgets/themes/UxThemeTable.h"

BOOL UxThemeTable::isThemed()
{
    if (!m_loaded)
        load();
    return FALSE;
}

HTHEME UxThemeTable::openThemeData(HWND, LPCWSTR)
{
    (void)isThemed();
    return nullptr;
}

HRESULT UxThemeTable::closeThemeData(HTHEME)
{
    (void)isThemed();
    return NothingDone;
}

HRESULT UxThemeTable::drawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*)
{
    (void)isThemed();
    return NothingDone;
}

UxThemeTable& getUxTheme()
{
    static UxThemeTable table;
    return table;
}
