#pragma once
// The wizard in which a user supplies a connection's logon properties. The
// engine's logon property description says which tabs exist and what they
// show; the sheet makes a page of each ordinary tab and one of the advanced
// tab, relays what the user does to the engine and applies its answers,
// and on Finish hands the edited properties back to the connection.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "platform/com/ComPtr.h"
#include "widgets/sheets/CSPropertySheetEx.h"

#include <memory>
#include <vector>

class DbLogonAdvancePage;
class DbLogonPage;

// The results of DoModal besides a failing engine status (negative).
constexpr INT_PTR DbLogonSheetFinished = 1;
constexpr INT_PTR DbLogonSheetCancelled = 2;
constexpr INT_PTR DbLogonSheetUnavailable = 3;
constexpr INT_PTR DbLogonSheetWindowFailed = -1;

class DbLogonSheet : public CSPropertySheetEx {
public:
    DbLogonSheet(IQEConnection* connection, const CString& browseFolder);
    ~DbLogonSheet() override;

    // 1 Finish, 2 Cancel, 3 no connection, no description or no page, the
    // engine's failing status when it gives no description, -1 when the
    // window cannot be made.
    INT_PTR DoModal() override;

    // `index` runs over the ordinary pages; the page count names the
    // advanced page; any other index does nothing.
    void showPage(int index, bool show);
    void activatePage(int index);
    // Applies the tab-level updates of the list (types 2, 3, 4 and 7).
    void processUpdates(IQECollection* updateList);
    // The engine's answer to a request; null when it gave none.
    void sendRequest(ULONG requestCode, const CString& uiMessage, IQECollection** updateList);
    void updateWizardButtons();
    // A new property of the connection's engine, for the advanced page to add.
    HRESULT newProperty(IQEProperty** property);

    // The remembered data folder, which browse controls read and update.
    CString& browseFolder() { return m_browseFolder; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    DbLogonPage* page(int index) const;
    DbLogonAdvancePage* advancedPage() const { return m_advancedPage.get(); }

    BOOL OnInitDialog() override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CPropertyPage* pageAt(int index) const;
    bool isInSheet(CPropertyPage* page) const;
    bool readTabs(const CString& caption);
    void commitProperties();

    ComPtr<IQEConnection> m_connection;
    ComPtr<IQECollection> m_description;
    std::vector<std::unique_ptr<DbLogonPage>> m_pages;
    std::unique_ptr<DbLogonAdvancePage> m_advancedPage;
    CString m_browseFolder;
    CPropertyPage* m_frontAgain = nullptr;
};
