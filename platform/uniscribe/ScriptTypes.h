#pragma once
// The complex-script layer's public types, flags and result codes. The
// structures keep the platform's bit layouts because callers fill them in
// field by field and pass them between the itemising, shaping and placing
// calls.
#include "platform/base/HResult.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

// The font does not hold the glyphs a run's script needs; shape the run again
// with eScript = SCRIPT_UNDEFINED or with another font.
constexpr HRESULT USP_E_SCRIPT_NOT_IN_FONT = MakeHResult(0x80040200u);
// A shaping or placing call found neither a device context nor a filled cache.
constexpr HRESULT E_PENDING = MakeHResult(0x8000000Au);

// A per-font cache that the caller keeps with its font: null until the first
// call that takes a device context fills it; ScriptFreeCache releases it.
using SCRIPT_CACHE = void*;

// The script of a run that is shown glyph for character, without shaping.
constexpr WORD SCRIPT_UNDEFINED = 0;

struct SCRIPT_CONTROL {
    DWORD uDefaultLanguage : 16 = 0;
    DWORD fContextDigits : 1 = 0;
    DWORD fInvertPreBoundDir : 1 = 0;
    DWORD fInvertPostBoundDir : 1 = 0;
    DWORD fLinkStringBefore : 1 = 0;
    DWORD fLinkStringAfter : 1 = 0;
    DWORD fNeutralOverride : 1 = 0;
    DWORD fNumericOverride : 1 = 0;
    DWORD fLegacyBidiClass : 1 = 0;
    DWORD fMergeNeutralItems : 1 = 0;
    DWORD fReserved : 7 = 0;
};
static_assert(sizeof(SCRIPT_CONTROL) == 4);

struct SCRIPT_STATE {
    WORD uBidiLevel : 5 = 0;
    WORD fOverrideDirection : 1 = 0;
    WORD fInhibitSymSwap : 1 = 0;
    WORD fCharShape : 1 = 0;
    WORD fDigitSubstitute : 1 = 0;
    WORD fInhibitLigate : 1 = 0;
    WORD fDisplayZWG : 1 = 0;
    WORD fArabicNumContext : 1 = 0;
    WORD fGcpClusters : 1 = 0;
    WORD fReserved : 1 = 0;
    WORD fEngineReserved : 2 = 0;
};
static_assert(sizeof(SCRIPT_STATE) == 2);

struct SCRIPT_ANALYSIS {
    WORD eScript : 10 = 0;
    WORD fRTL : 1 = 0;
    WORD fLayoutRTL : 1 = 0;
    WORD fLinkBefore : 1 = 0;
    WORD fLinkAfter : 1 = 0;
    WORD fLogicalOrder : 1 = 0;
    WORD fNoGlyphIndex : 1 = 0;
    SCRIPT_STATE s;
};
static_assert(sizeof(SCRIPT_ANALYSIS) == 4);

struct SCRIPT_ITEM {
    int32_t iCharPos = 0;
    SCRIPT_ANALYSIS a;
};
static_assert(sizeof(SCRIPT_ITEM) == 8);

// Justification classes of SCRIPT_VISATTR::uJustification.
constexpr WORD SCRIPT_JUSTIFY_NONE = 0;
constexpr WORD SCRIPT_JUSTIFY_ARABIC_BLANK = 1;
constexpr WORD SCRIPT_JUSTIFY_CHARACTER = 2;
constexpr WORD SCRIPT_JUSTIFY_BLANK = 4;
constexpr WORD SCRIPT_JUSTIFY_ARABIC_NORMAL = 7;
constexpr WORD SCRIPT_JUSTIFY_ARABIC_KASHIDA = 8;

struct SCRIPT_VISATTR {
    WORD uJustification : 4 = 0;
    WORD fClusterStart : 1 = 0;
    WORD fDiacritic : 1 = 0;
    WORD fZeroWidth : 1 = 0;
    WORD fReserved : 1 = 0;
    WORD fShapeReserved : 8 = 0;
};
static_assert(sizeof(SCRIPT_VISATTR) == 2);

// A glyph's offset from its pen position in logical units: du along the
// baseline, dv upwards.
struct GOFFSET {
    LONG du = 0;
    LONG dv = 0;
};
static_assert(sizeof(GOFFSET) == 8);

struct SCRIPT_LOGATTR {
    BYTE fSoftBreak : 1 = 0; // a line may break before this character
    BYTE fWhiteSpace : 1 = 0;
    BYTE fCharStop : 1 = 0;  // a caret may stand before this character
    BYTE fWordStop : 1 = 0;  // a word starts here
    BYTE fInvalid : 1 = 0;
    BYTE fReserved : 3 = 0;
};
static_assert(sizeof(SCRIPT_LOGATTR) == 1);

struct SCRIPT_FONTPROPERTIES {
    int32_t cBytes = 0; // the caller sets it to sizeof(SCRIPT_FONTPROPERTIES)
    WORD wgBlank = 0;
    WORD wgDefault = 0;
    WORD wgInvalid = 0;
    WORD wgKashida = 0xFFFF; // 0xFFFF: the font has no kashida
    int32_t iKashidaWidth = 0;
};
static_assert(sizeof(SCRIPT_FONTPROPERTIES) == 16);

// Tab stops for SSA_TAB: values are multiplied by iScale / 4 to give device
// units, so iScale 4 means they already are.
struct SCRIPT_TABDEF {
    int32_t cTabStops = 0;
    int32_t iScale = 0;
    int32_t* pTabStops = nullptr;
    int32_t iTabOrigin = 0;
};

// How ASCII digits are shown: by the preceding text (context), never
// substituted, always in the national digits, or in the digits of the
// preceding text's script (traditional).
constexpr DWORD SCRIPT_DIGITSUBSTITUTE_CONTEXT = 0;
constexpr DWORD SCRIPT_DIGITSUBSTITUTE_NONE = 1;
constexpr DWORD SCRIPT_DIGITSUBSTITUTE_NATIONAL = 2;
constexpr DWORD SCRIPT_DIGITSUBSTITUTE_TRADITIONAL = 3;

struct SCRIPT_DIGITSUBSTITUTE {
    DWORD NominalLanguage : 16 = 0;
    DWORD SubstituteLanguage : 16 = 0;
    DWORD DigitSubstitute : 8 = 0;
    DWORD dwReserved = 0;
};
static_assert(sizeof(SCRIPT_DIGITSUBSTITUTE) == 12);

// Flags of ScriptStringAnalyse.
constexpr DWORD SSA_PASSWORD = 0x00000001;   // every character shown as '*'
constexpr DWORD SSA_TAB = 0x00000002;        // tabs expanded by the tab definition
constexpr DWORD SSA_CLIP = 0x00000004;       // the string is cut at the required width
constexpr DWORD SSA_FIT = 0x00000008;        // the string is justified to the required width
constexpr DWORD SSA_DZWG = 0x00000010;       // zero-width characters get visible glyphs
constexpr DWORD SSA_FALLBACK = 0x00000020;   // runs the font lacks use a fallback face
constexpr DWORD SSA_BREAK = 0x00000040;      // line-break attributes are computed
constexpr DWORD SSA_GLYPHS = 0x00000080;     // glyphs are generated for drawing
constexpr DWORD SSA_RTL = 0x00000100;        // right-to-left paragraph
constexpr DWORD SSA_GCP = 0x00000200;
constexpr DWORD SSA_HOTKEY = 0x00000400;     // '&' marks an underlined hot key
constexpr DWORD SSA_METAFILE = 0x00000800;   // drawn as plain glyph runs, as into a metafile
constexpr DWORD SSA_LINK = 0x00001000;       // characters the font lacks use a linked face
constexpr DWORD SSA_HIDEHOTKEY = 0x00002000; // '&' marks are removed without underline
constexpr DWORD SSA_HOTKEYONLY = 0x00002400; // only the hot-key underline is drawn
constexpr DWORD SSA_LAYOUTRTL = 0x20000000;

// The result of ScriptStringAnalyse; ScriptStringFree releases it.
struct ScriptStringAnalysis;
using SCRIPT_STRING_ANALYSIS = ScriptStringAnalysis*;

// What a script needs of a layout, one entry per SCRIPT_ANALYSIS::eScript
// (ScriptGetProperties).
struct SCRIPT_PROPERTIES {
    DWORD langid : 16 = 0;
    DWORD fNumeric : 1 = 0;               // a set of digits
    DWORD fComplex : 1 = 0;               // shaped beyond one glyph per character
    DWORD fNeedsWordBreaking : 1 = 0;     // words are found by a dictionary
    DWORD fNeedsCaretInfo : 1 = 0;        // the caret stops at cluster starts only
    DWORD bCharSet : 8 = 0;               // the font character set the script shows with
    DWORD fControl : 1 = 0;               // control characters
    DWORD fPrivateUseArea : 1 = 0;
    DWORD fNeedsCharacterJustify : 1 = 0; // justified between characters, not words
    DWORD fInvalidGlyph : 1 = 0;
    DWORD fInvalidLogAttr : 1 = 0;
    DWORD fCDM : 1 = 0;                   // combining marks
    DWORD fAmbiguousCharSet : 1 = 0;
    DWORD fClusterSizeVaries : 1 = 0;
    DWORD fRejectInvalid : 1 = 0;
};
static_assert(sizeof(SCRIPT_PROPERTIES) == 8);
