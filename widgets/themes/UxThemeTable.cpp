#include "widgets/themes/UxThemeTable.h"

BOOL UxThemeTable::isThemed()
{
    if (!m_loaded)
        load();
    return m_provider ? TRUE : FALSE;
}

HTHEME UxThemeTable::openThemeData(HWND window, LPCWSTR classList)
{
    return isThemed() ? m_provider->openThemeData(window, classList) : nullptr;
}

HRESULT UxThemeTable::closeThemeData(HTHEME theme)
{
    return isThemed() ? m_provider->closeThemeData(theme) : NothingDone;
}

HRESULT UxThemeTable::drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip)
{
    return isThemed() ? m_provider->drawThemeBackground(theme, dc, part, state, rect, clip) : NothingDone;
}

UxThemeProvider* UxThemeTable::setProvider(UxThemeProvider* provider)
{
    UxThemeProvider* previous = m_provider;
    m_provider = provider;
    return previous;
}

UxThemeTable& getUxTheme()
{
    static UxThemeTable table;
    return table;
}
