#pragma once
// What a dimension of the component tells: its descriptor's texts (1 the
// caption, 2 the name a report keeps, 3 the identifying text), its display
// mode, the display texts of its members, member levels and ancestors, and
// the range of levels its selection covers. Level and selection reads run
// inside an undo scope on the caller's undo manager.
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/IOlapDimensionLevels.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// Failures of these reads are 31779.
[[nodiscard]] uint32_t GetOlapDescriptor(IOlapDimension* dimension, ComPtr<IOlapDescriptor>& descriptor);
[[nodiscard]] uint32_t GetOlapObjectText1(IOlapDimension* dimension, CString& text);
[[nodiscard]] uint32_t GetOlapObjectText2(IOlapDimension* dimension, CString& text);
[[nodiscard]] uint32_t GetOlapObjectText3(IOlapDimension* dimension, CString& text);
[[nodiscard]] uint32_t GetOlapDescriptorObject(IOlapDimension* dimension, ComPtr<IUnknown>& object);
// The name its member collection gives the dimension.
[[nodiscard]] uint32_t GetOlapSubobjectText(IOlapDimension* dimension, CString& text);

// Stores `mode` as the dimension's display setting; a failing step ends it
// silently.
void SetDimensionDisplayMode(IOlapDimension* dimension, int32_t mode);
// The dimension's mode: 1 with `captionDefault` set, else 4, unless the
// dimension holds a readable setting. Never fails.
void GetDimensionDisplayMode(IOlapDimension* dimension, int32_t& mode, bool captionDefault);

// The member's text under `mode` (1 caption, 2 name, 3 both, 4 identifying
// text); `text` unchanged for another mode.
[[nodiscard]] uint32_t GetMemberDisplayText(IOlapMember* member, int32_t mode, CString& text);
[[nodiscard]] uint32_t GetMemberDisplayTextForDimension(IOlapDimension* dimension, IOlapMember* member,
    CString& text, bool captionDefault);
[[nodiscard]] uint32_t GetMemberDisplayTextByName(IOlapDimension* dimension, const CString& member, CString& text,
    bool captionDefault);

// The text of an axis member under `mode` (1 caption, 2 name, 3 both, 4
// unique name); `text` unchanged for another mode.
[[nodiscard]] uint32_t GetAxisMemberDisplayText(IOlapAxisMember* member, int32_t mode, CString& text);
// Under the mode of the grid view's counterpart of `dimension` (a dimension
// of a view below the grid's shows as the grid shows it): 31776 when the
// dimension's view cannot be read.
[[nodiscard]] uint32_t GetAxisMemberDisplayTextForGrid(IOlapDimension* dimension, IOlapAxisMember* member,
    CString& text, IOlapView* gridView, bool captionDefault);

// The level number of the member named.
[[nodiscard]] uint32_t GetMemberLevelNumber(IOlapDimension* dimension, const CString& member, int32_t& level,
    IOlapUndoManager* undo);
// The text and identifying text of the named member's ancestor at `level`:
// 14596, unreported and with both outputs unchanged, for a level below the
// member's own; 31781 when the scope fails.
[[nodiscard]] uint32_t GetAncestorDisplayText(IOlapDimension* dimension, IOlapUndoManager* undo,
    const CString& member, int32_t level, CString& text, CString& identifier);
// The lowest and highest level of the selected members; 0 and 0 for none.
[[nodiscard]] uint32_t GetSelectedLevelRange(IOlapDimension* dimension, int32_t& lowest, int32_t& highest,
    IOlapUndoManager* undo);
