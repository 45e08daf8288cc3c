#pragma once
// "Properties" (template 16896): the stored properties of an explorer item
// as name and value rows (DbPropertyListCtrl), and OK.
#include "designer/database/DbPropertyListCtrl.h"
#include "widgets/resize/CSResizeDialog.h"

class DbItem;

class DBEPropertiesDlg : public CSResizeDialog {
    DECLARE_DYNAMIC(DBEPropertiesDlg)
public:
    static constexpr UINT TemplateId = 16896;
    static constexpr int ListId = 4102;

    DBEPropertiesDlg(DbItem& item, CWnd* parent);

    const DbPropertyListCtrl& getList() const { return m_list; }
    BOOL OnInitDialog() override;

private:
    DbItem& m_item;
    DbPropertyListCtrl m_list;
};

// Shows the item's properties; the explorer's Properties command runs it.
void RunDBEPropertiesDialog(CWnd* parent, DbItem& item);
