#pragma once
// Device contexts: creating them for the display, memory bitmaps, printers
// and information only; their drawing state, coordinate mapping and device
// capabilities.
#include "platform/gdi/GdiTypes.h"

struct DEVMODEW;

// Creates a context: driver "DISPLAY" (or device "DISPLAY") gives the
// display; any other device names a printer known to the spooler, whose page
// comes from devmode or the printer's defaults. Null when the printer is
// unknown.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* devmode);
// As CreateDCW, for measuring only: drawing into it does nothing.
HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* devmode);
// A memory context like dc (the display when null) with a 1x1 monochrome
// bitmap selected until the caller selects its own.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// A context on the display, released with ReleaseDC. No window is drawn on
// this platform, so every window's context is a display context.
HDC GetDC(HWND window);
int32_t ReleaseDC(HWND window, HDC dc);
// New page settings for a printer context, between pages.
HDC ResetDCW(HDC dc, const DEVMODEW* devmode);

// The display's geometry for contexts created from now on (1920 x 1080 at 96
// pixels per inch unless a host sets another).
void SetDisplayGeometry(int32_t width, int32_t height, int32_t pixelsPerInch);
// The display's pixels per inch, as a display context's LOGPIXELSX and
// LOGPIXELSY give them, without making a context: a context opens cairo,
// which a caller that only scales by the resolution does not need.
UINT GetDpiForSystem();

// Saved states are numbered from 1; RestoreDC takes that number, or a
// negative count of states back from the latest.
int32_t SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int32_t savedState);

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// The previous mode, 0 on error.
int32_t SetMapMode(HDC dc, int32_t mode);
int32_t GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);
BOOL SetViewportOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL OffsetWindowOrgEx(HDC dc, int32_t dx, int32_t dy, POINT* previous);
BOOL OffsetViewportOrgEx(HDC dc, int32_t dx, int32_t dy, POINT* previous);
// Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC; isotropic mode
// shrinks the viewport extent so that both axes keep the same scale.
BOOL SetWindowExtEx(HDC dc, int32_t x, int32_t y, SIZE* previous);
BOOL GetWindowExtEx(HDC dc, SIZE* extent);
BOOL SetViewportExtEx(HDC dc, int32_t x, int32_t y, SIZE* previous);
BOOL GetViewportExtEx(HDC dc, SIZE* extent);
BOOL ScaleViewportExtEx(HDC dc, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom, SIZE* previous);
BOOL ScaleWindowExtEx(HDC dc, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom, SIZE* previous);
// Logical to device and back: each coordinate through MulDiv, so halves round
// away from zero.
BOOL LPtoDP(HDC dc, POINT* points, int32_t count);
BOOL DPtoLP(HDC dc, POINT* points, int32_t count);

// Colours and modes; each returns the previous value (CLR_INVALID or 0 on
// error).
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
int32_t SetBkMode(HDC dc, int32_t mode);
int32_t GetBkMode(HDC dc);

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_RTLREADING = 256;
constexpr UINT TA_MASK = TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
// The previous alignment, GDI_ERROR on error.
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;
int32_t SetStretchBltMode(HDC dc, int32_t mode);
int32_t GetStretchBltMode(HDC dc);

// Mixing of pen and brush colours with what is drawn over.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;
int32_t SetROP2(HDC dc, int32_t mode);
int32_t GetROP2(HDC dc);

constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
int32_t SetPolyFillMode(HDC dc, int32_t mode);
int32_t GetPolyFillMode(HDC dc);

// Where hatch and pattern brushes start, in device units.
BOOL SetBrushOrgEx(HDC dc, int32_t x, int32_t y, POINT* previous);
BOOL GetBrushOrgEx(HDC dc, POINT* origin);

// The object of a kind (OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_PAL)
// currently selected.
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);

// GetDeviceCaps indexes.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMMARKERS = 20;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int PDEVICESIZE = 26;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int SCALINGFACTORX = 114;
constexpr int SCALINGFACTORY = 115;
constexpr int VREFRESH = 116;
constexpr int DESKTOPVERTRES = 117;
constexpr int DESKTOPHORZRES = 118;
constexpr int BLTALIGNMENT = 119;
constexpr int SHADEBLENDCAPS = 120;
constexpr int COLORMGMTCAPS = 121;

constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int DT_RASCAMERA = 3;
constexpr int DT_CHARSTREAM = 4;
constexpr int DT_METAFILE = 5;
constexpr int DT_DISPFILE = 6;

constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_GDI20_OUTPUT = 0x0010;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_BIGFONT = 0x0400;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_FLOODFILL = 0x1000;
constexpr int RC_STRETCHDIB = 0x2000;

constexpr int TC_OP_CHARACTER = 0x0001;
constexpr int TC_CR_ANY = 0x0010;
constexpr int TC_SF_X_YINDEP = 0x0020;
constexpr int TC_SA_DOUBLE = 0x0040;
constexpr int TC_SA_INTEGER = 0x0080;
constexpr int TC_SA_CONTIN = 0x0100;
constexpr int TC_EA_DOUBLE = 0x0200;
constexpr int TC_IA_ABLE = 0x0400;
constexpr int TC_UA_ABLE = 0x0800;
constexpr int TC_SO_ABLE = 0x1000;
constexpr int TC_RA_ABLE = 0x2000;
constexpr int TC_VA_ABLE = 0x4000;
constexpr int CP_RECTANGLE = 1;
constexpr int CP_REGION = 2;

int32_t GetDeviceCaps(HDC dc, int32_t index);
