#pragma once
// Display modes of OLAP dimensions and the texts that members show under
// them. A dimension keeps its mode as a small XML text, an "AxisInfo"
// element whose "MemberDisplayValue" attribute holds the mode; an empty text
// means that no mode was set.
#include "platform/base/HResult.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The modes: 1 the caption, 2 the name, 3 both as "caption : name", 4 the
// identifying text that stored conditions use.
constexpr int32_t OlapDisplayCaption = 1;
constexpr int32_t OlapDisplayName = 2;
constexpr int32_t OlapDisplayCaptionAndName = 3;
constexpr int32_t OlapDisplayIdentifier = 4;

// The largest display setting text that is parsed; a longer one keeps the
// default.
constexpr int OlapMaxDisplaySettingLength = 4096;

// The setting text for `mode`; false (and `xml` empty) when memory runs out.
bool BuildOlapDisplaySetting(int32_t mode, CString& xml);
// The mode that a setting text holds: 1 with `captionDefault` set, else 4,
// for an empty, malformed or oversized text, a missing or empty attribute
// or one that is no 32-bit integer. Never fails.
int32_t ReadOlapDisplaySetting(const CString& xml, bool captionDefault);

// What the display rules read of a member of the component: its texts by
// their position in the member's method table, its level and the step to its
// parent. Members of a member collection answer positions 16, 17 and 19;
// axis members 17, 20 and 21.
class OlapMemberTextSource {
public:
    virtual ~OlapMemberTextSource() = default;
    virtual HRESULT text(int position, CString& out) = 0;
};

class OlapMemberLevels : public OlapMemberTextSource {
public:
    virtual HRESULT levelNumber(int32_t& level) = 0;
    // Afterwards the member stands for its parent.
    virtual HRESULT stepUp() = 0;
};

// The text of a member of a member collection (`axisMember` false: mode 1
// position 19, 2 position 17, 3 both, 4 position 16) or of an axis member
// (20, 17, both, 21). A failing read gives 31779; a mode other than 1 to 4
// leaves `out` as it was and gives 0.
[[nodiscard]] uint32_t GetOlapMemberDisplayText(OlapMemberTextSource& member, int32_t mode, CString& out,
    bool axisMember = false);

// The text of `member`'s ancestor at `level` under `mode`, and its
// identifying text (position 16). 14596, unreported and with both outputs
// unchanged, when `level` lies below the member's own; 31779 for a failing
// read.
[[nodiscard]] uint32_t GetOlapAncestorDisplayText(OlapMemberLevels& member, int32_t level, int32_t mode,
    CString& text, CString& identifier);

// A cursor over the selected members of a dimension.
class OlapSelectionCursor {
public:
    virtual ~OlapSelectionCursor() = default;
    virtual HRESULT atEnd(bool& end) = 0;
    virtual HRESULT levelNumber(int32_t& level) = 0;
    virtual HRESULT next() = 0;
};

// The lowest and highest level of the selected members (their low 16 bits).
// The lowest level has a "not set" flag of its own, so a selected level 0
// stays the lowest whatever follows it. An empty selection, or one whose
// first end test fails, gives 0 and 0; a later failing read gives 31779.
[[nodiscard]] uint32_t GetOlapSelectedLevelRange(OlapSelectionCursor& cursor, int32_t& lowest, int32_t& highest);
