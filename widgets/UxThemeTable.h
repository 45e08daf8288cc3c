#pragma once
// The visual-styles functions the designer draws with, each of which may be
// missing, and the test in front of every call whether visual styles are
// active. This system has no desktop visual styles: `load` finds no
// library, `isThemed` is FALSE and every call answers as without them, so
// widgets draw their classic look.
#include "platform/gdi/GdiTypes.h"

struct HTHEME__;
using HTHEME = HTHEME__*;

class UxThemeTable {
public:
    using OpenThemeDataFunction = HTHEME (*)(HWND window, LPCWSTR classList);
    using CloseThemeDataFunction = HRESULT (*)(HTHEME theme);
    using DrawThemeBackgroundFunction = HRESULT (*)(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
        const RECT* clip);
    using IsAppThemedFunction = BOOL (*)();

    // What the calls answer when nothing was done.
    static constexpr HRESULT NothingDone = 1;

    UxThemeTable() = default;
    UxThemeTable(const UxThemeTable&) = delete;
    UxThemeTable& operator=(const UxThemeTable&) = delete;
    ~UxThemeTable() { unload(); }

    // Marks the load as attempted; no visual-styles library exists here.
    void load();
    // Loads on the first call; TRUE only with "IsAppThemed" found and
    // answering a positive value.
    BOOL isThemed();
    HTHEME openThemeData(HWND window, LPCWSTR classList);
    HRESULT closeThemeData(HTHEME theme);
    HRESULT drawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
    // Forgets the functions; the next call loads again.
    void unload();

    bool loadAttempted() const { return m_loaded != 0; }

private:
    OpenThemeDataFunction m_openThemeData = nullptr;
    CloseThemeDataFunction m_closeThemeData = nullptr;
    DrawThemeBackgroundFunction m_drawThemeBackground = nullptr;
    IsAppThemedFunction m_isAppThemed = nullptr;
    uint16_t m_loaded = 0;
};

// The process-wide table, made on first use.
UxThemeTable& getUxTheme();
