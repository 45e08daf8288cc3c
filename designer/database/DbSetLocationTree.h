#pragma once
// The upper tree of the set datasource location dialog: the report's
// connections and tables with their property lines. A double-click on an
// item's icon or label starts editing its label (the dialog decides which
// lines may be edited).
#include "widgets/trees/CSTreeCtrl.h"

class DbSetLocationTree : public CSTreeCtrl {
    DECLARE_DYNAMIC(DbSetLocationTree)
public:
    DbSetLocationTree() = default;

    // The text of the last label edit; empty when it was cancelled.
    const CString& getEditedText() const { return m_editedText; }

protected:
    void onDoubleClick(HTREEITEM item) override;
    BOOL onEndLabelEdit(HTREEITEM item, CString text) override;

private:
    CString m_editedText;
};
