#pragma once
// One ordinary tab of the logon sheet. It has no controls of its own: it
// generates a labelled control per property of its tab from the logon
// property description, lays them out top to bottom, gives each label a
// mnemonic no other control of the sheet uses, and sends the user's
// actions on the controls that ask for it to the engine.
#include "engines/queryengine/IQECollection.h"
#include "platform/com/ComPtr.h"
#include "widgets/sheets/CSPropertyPageEx.h"

#include <memory>
#include <set>
#include <vector>

class DbControl;
class DbLogonSheet;

class DbLogonPage : public CSPropertyPageEx {
public:
    DbLogonPage(const CString& headerTitle, const CString& headerSubtitle, CString* browseFolder);
    ~DbLogonPage() override;

    // The description's caption as the page title; after Construct.
    void setTitle(const CString& caption);
    void attachTab(IQEProperty* tab) { m_tab = ComPtr<IQEProperty>(tab); }
    IQEProperty* tabItem() const { return m_tab.get(); }
    void setSheet(DbLogonSheet* sheet) { m_sheet = sheet; }
    // The controls are made again the next time the page is shown.
    void markForRebuild() { m_needsBuild = true; }

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    BOOL OnWizardFinish() override;

    void buildControls(IQEProperty* tabProperties);
    void createControl(IQEProperty* property);
    void makeLabel(IQEProperty* property, CString& label);
    bool assignMnemonic(CString& label);
    void clearControls();
    void refreshControls(bool focus);
    void storeValues();
    void sendRequest(ULONG requestCode, const CString& uiMessage, IQECollection** updateList);
    void processUpdates(IQECollection* updateList);

    int controlCount() const { return static_cast<int>(m_controls.size()); }
    DbControl* control(int index) const;
    const std::set<char16_t>& usedMnemonics() const { return m_usedMnemonics; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void collectSheetMnemonics();
    // The rectangle in dialog units turned into pixels of the page.
    RECT pixels(int left, int top, int right, int bottom) const;
    HWND makeWindow(const char16_t* className, const CString& text, DWORD style, DWORD exStyle, const RECT& place,
        UINT id) const;

    CString m_headerTitleText;
    CString m_headerSubtitleText;
    ComPtr<IQEProperty> m_tab;
    std::vector<std::unique_ptr<DbControl>> m_controls;
    // Cleared controls, kept until the page goes.
    std::vector<std::unique_ptr<DbControl>> m_retired;
    int m_nextRow = 0;
    bool m_needsBuild = true;
    std::set<char16_t> m_usedMnemonics;
    CString* m_browseFolder;
    DbLogonSheet* m_sheet = nullptr;
    DbControl* m_focusAgain = nullptr;
};
