#pragma once
// A plain drag-and-drop list that hands the drag queries and drops of item
// trees to its parent and remembers that one reached it.
#include "designer/format/VDDListBox.h"

#include <cstdint>

class VDropItemListBox : public VDDListBox {
    DECLARE_DYNAMIC(VDropItemListBox)
public:
    // Set by a query or a drop; the owning dialog clears it.
    uint16_t m_touchedByDrop = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
