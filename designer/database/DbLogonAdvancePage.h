#pragma once
// The logon sheet's last page when the description has an advanced tab:
// every property of that tab as a row of name and value, which the user
// edits, adds to and removes from. Edits go straight into the description,
// so they reach the connection on Finish.
#include "designer/database/LogonPropertyListCtrl.h"
#include "engines/queryengine/IQECollection.h"
#include "platform/com/ComPtr.h"
#include "widgets/sheets/CSPropertyPageEx.h"

class DbLogonSheet;

class DbLogonAdvancePage : public CSPropertyPageEx {
public:
    static constexpr int EditValueButton = 1001;
    static constexpr int AddPropertyButton = 1002;
    static constexpr int RemovePropertyButton = 1003;
    static constexpr int PropertyList = 1004;

    DbLogonAdvancePage(const CString& headerTitle, const CString& headerSubtitle);

    void setTitle(const CString& caption);
    void attachTab(IQEProperty* tab) { m_tab = ComPtr<IQEProperty>(tab); }
    IQEProperty* tabItem() const { return m_tab.get(); }
    void setSheet(DbLogonSheet* sheet) { m_sheet = sheet; }
    void clearRows() { m_list.clear(); }
    LogonPropertyListCtrl& list() { return m_list; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    void editValue();
    void addProperty();
    void removeProperty();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void fillAndSelect(IQEProperty* holder);
    // The edit dialog over the name and value; IDOK with what was typed in them.
    INT_PTR runEditDialog(CString& name, CString& value, LONG options, bool nameReadOnly);

    CString m_headerTitleText;
    CString m_headerSubtitleText;
    ComPtr<IQEProperty> m_tab;
    LogonPropertyListCtrl m_list;
    DbLogonSheet* m_sheet = nullptr;
};
