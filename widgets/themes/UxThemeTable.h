#pragma once
// The visual-styles services the designer draws with, and the test in
// front of every call whether visual styles are active. This system has no
// desktop visual styles and loads no library for them: `load` only marks
// the load as attempted, `isThemed` is FALSE and every call answers as it
// does where the styles are missing, so widgets draw their classic look.
// A host (or a test) that draws styles of its own installs a provider; the
// styles are then active and the calls go to it.
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

struct HTHEME__;
using HTHEME = HTHEME__*;

// Sent to windows when the visual styles change: themed controls close their theme handles.
constexpr UINT WM_THEMECHANGED = 0x031A;

class UxThemeProvider {
public:
    virtual ~UxThemeProvider() = default;
    virtual HTHEME openThemeData(HWND window, LPCWSTR classList) = 0;
    virtual HRESULT closeThemeData(HTHEME theme) = 0;
    virtual HRESULT drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                        const RECT* clip) = 0;
};

class UxThemeTable {
public:
    // What the calls answer when nothing was done.
    static constexpr HRESULT NothingDone = 1;

    UxThemeTable() = default;
    UxThemeTable(const UxThemeTable&) = delete;
    UxThemeTable& operator=(const UxThemeTable&) = delete;

    void load() { m_loaded = 1; }
    // Loads on the first call; FALSE: no visual styles are active.
    BOOL isThemed();
    // Null: there is no theme to open.
    HTHEME openThemeData(HWND window, LPCWSTR classList);
    HRESULT closeThemeData(HTHEME theme);
    // Draws nothing.
    HRESULT drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
    // The next call loads again.
    void unload() { m_loaded = 0; }
    // Installs the provider (null: none, the styles are inactive) and returns
    // the one before; the caller keeps it alive while it is installed.
    UxThemeProvider* setProvider(UxThemeProvider* provider);

    bool loadAttempted() const { return m_loaded != 0; }

private:
    uint16_t m_loaded = 0;
    UxThemeProvider* m_provider = nullptr;
};

// The process-wide table, made on first use.
UxThemeTable& getUxTheme();
