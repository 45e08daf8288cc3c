#pragma once
// The designer's tree of one item source: the function and operator trees,
// the field and table trees of the experts and the field trees one drags
// from. The tree knows nothing of its items; it asks the source for the top
// level when its window is made and for an item's children the first time
// the item is expanded.
//
// The window layer attaches a control's object once its window exists, so
// the tree asks for its top level right after it made or took over its
// window, not while the window is being made.
#include "widgets/trees/CSTreeCtrl.h"

class VItemSource;

class VItemTree : public CSTreeCtrl {
    DECLARE_DYNAMIC(VItemTree)
public:
    // The source must outlive the tree.
    explicit VItemTree(VItemSource& source) : m_source(source) {}

    VItemSource& getSource() const { return m_source; }

    // The tree's window made (or a dialog's control taken over) and its top
    // level filled. A source that cannot fill it has its status shown (no
    // owner window); the window is destroyed and the answer is FALSE.
    BOOL create(DWORD style, const RECT& rect, CWnd* parent, UINT id, BOOL multiSelect);
    BOOL createEx(DWORD style, DWORD exStyle, const RECT& rect, CWnd* parent, UINT id, BOOL multiSelect);
    BOOL subclassDlgItem(UINT id, CWnd* parent);

    // An item with the children mark and no child yet has its children from
    // the source; TRUE (the expansion refused) when the source fails, after
    // its status is shown over the tree.
    BOOL onItemExpanding(HTREEITEM item, BOOL expanding) override;

private:
    BOOL fillTopLevel();

    VItemSource& m_source;
};
