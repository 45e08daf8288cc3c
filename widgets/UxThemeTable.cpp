/*
 * Puts two tests in front of each theme call: isThemed, which runs load first if it has not run
 * since the last unload, and then the call's own function pointer. A failed test gives a null
 * theme or NothingDone.
 */
#include "widgets/UxThemeTable.h"

void UxThemeTable::load()
{
    m_loaded = 1;
}

BOOL UxThemeTable::isThemed()
{
    if (!m_loaded)
        load();
    // The pointer is tested before it is called, and a negative answer counts as not themed.
    return m_isAppThemed && m_isAppThemed() > 0 ? TRUE : FALSE;
}

HTHEME UxThemeTable::openThemeData(HWND window, LPCWSTR classList)
{
    return isThemed() && m_openThemeData ? m_openThemeData(window, classList) : nullptr;
}

HRESULT UxThemeTable::closeThemeData(HTHEME theme)
{
    return isThemed() && m_closeThemeData ? m_closeThemeData(theme) : NothingDone;
}

HRESULT UxThemeTable::drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
    const RECT* clip)
{
    return isThemed() && m_drawThemeBackground ? m_drawThemeBackground(theme, dc, part, state, rect, clip)
                                               : NothingDone;
}

void UxThemeTable::unload()
{
    m_openThemeData = nullptr;
    m_closeThemeData = nullptr;
    m_drawThemeBackground = nullptr;
    m_isAppThemed = nullptr;
    m_loaded = 0;
}

UxThemeTable& getUxTheme()
{
    static UxThemeTable table;
    return table;
}
