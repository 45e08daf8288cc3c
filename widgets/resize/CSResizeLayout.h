#pragma once
// The anchoring engine of the resizable dialogs, sheets and pages: the
// registered controls in registration order (which is layout order), and
// how they are laid out for a size change of their owner. The change is
// always measured from the owner's initial size, so repeated layouts never
// drift. The layout owns its records; they go with it or with clear().
#include "widgets/resize/CSCtrlItemState.h"

#include <memory>
#include <vector>

struct HDC__;
using HDC = HDC__*;

class CSResizeLayout {
public:
    CSResizeLayout() = default;
    CSResizeLayout(const CSResizeLayout&) = delete;
    CSResizeLayout& operator=(const CSResizeLayout&) = delete;

    // The window whose client coordinates the rectangles are in; set in the owner's OnInitDialog.
    void setOwner(CWnd* owner) { m_owner = owner; }
    CWnd* getOwner() const { return m_owner; }

    // Registers the owner's child `controlId` with its present rectangle as
    // base and current rectangle; null, and nothing registered, when the
    // owner has no such child (or no window).
    CSCtrlItemState* addControl(UINT controlId, double widthFactor, double heightFactor, double moveXFactor,
                                double moveYFactor, BOOL excludeFromErase);
    // The same for a window, with `baseRect` (the owner's client
    // coordinates) as base rectangle when given; null for a window that is none.
    CSCtrlItemState* addControl(CWnd* window, double widthFactor, double heightFactor, double moveXFactor,
                                double moveYFactor, BOOL excludeFromErase, const RECT* baseRect = nullptr);
    // Removes and deletes the record of the window.
    void removeControl(CWnd* window);
    // The first record with the control id, or null.
    CSCtrlItemState* findControl(UINT controlId) const;
    // TRUE and the record's base rectangle, or FALSE.
    BOOL getOriginalRect(UINT controlId, RECT* rect) const;
    // For an existing record whose control is present: the new base
    // rectangle, factors and flag, and the control's present rectangle as
    // current rectangle; the record, or null.
    CSCtrlItemState* updateControl(UINT controlId, const RECT& baseRect, double widthFactor, double heightFactor,
                                   double moveXFactor, double moveYFactor, BOOL excludeFromErase);
    // Every record's base and current rectangle become its control's present
    // rectangle (after something else, as a font change, moved the controls).
    void recordLayout();
    // Lays the controls out for the owner's change (dx, dy) from its initial
    // size, all in one deferred batch; a control whose rectangle is unchanged
    // is not touched. With `rebase` the new rectangles become the base ones.
    void moveControls(int dx, int dy, BOOL rebase);
    // Leaves out the current rectangle of every shown control flagged
    // exclude-from-erase from the context's clipping region.
    void excludeFromErase(HDC dc) const;

    // Deletes every record.
    void clear() { m_items.clear(); }
    size_t getCount() const { return m_items.size(); }
    CSCtrlItemState* getAt(size_t index) const { return m_items.at(index).get(); }

private:
    // The control's rectangle in the owner's client coordinates; FALSE when it is no window.
    BOOL clientRectOf(HWND control, RECT& rect) const;
    HWND ownerWindow() const;

    CWnd* m_owner = nullptr;
    std::vector<std::unique_ptr<CSCtrlItemState>> m_items;
};
