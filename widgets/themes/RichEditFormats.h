#pragma once
// The paragraph and character format records of a rich edit control, with
// the sizes their `cbSize` must carry, and the names of its undo actions.
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

constexpr UINT ParaFormat2Size = 188;
constexpr UINT CharFormat2Size = 116;

// PARAFORMAT2 masks and alignments that the in-place editor sets.
constexpr DWORD PFM_ALIGNMENT = 0x00000008;
constexpr DWORD PFM_STARTINDENT = 0x00000001;
constexpr DWORD PFM_RIGHTINDENT = 0x00000002;
constexpr DWORD PFM_OFFSET = 0x00000004;
constexpr DWORD PFM_LINESPACING = 0x00000100;
constexpr WORD PFA_LEFT = 1;
constexpr WORD PFA_RIGHT = 2;
constexpr WORD PFA_CENTER = 3;
constexpr WORD PFA_JUSTIFY = 4;

// CHARFORMAT2 masks and effects.
constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFE_BOLD = 0x0001;
constexpr DWORD CFE_ITALIC = 0x0002;
constexpr DWORD CFE_UNDERLINE = 0x0004;
constexpr DWORD CFE_STRIKEOUT = 0x0008;

struct PARAFORMAT2 {
    UINT cbSize = 0;
    DWORD dwMask = 0;
    WORD wAlignment = PFA_LEFT;
    int32_t dxStartIndent = 0;
    int32_t dxRightIndent = 0;
    int32_t dxOffset = 0;
    int32_t dyLineSpacing = 0;
    uint8_t bLineSpacingRule = 0;
};

struct CHARFORMAT2 {
    UINT cbSize = 0;
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    int32_t yHeight = 200;
    COLORREF crTextColor = 0;
    WCHAR szFaceName[32] = {};
    WORD wWeight = 400;
};

// The names a rich edit control gives its undo and redo actions.
enum UNDONAMEID : int32_t {
    UID_UNKNOWN = 0,
    UID_TYPING = 1,
    UID_DELETE = 2,
    UID_DRAGDROP = 3,
    UID_CUT = 4,
    UID_PASTE = 5,
};
