#pragma once
// The controls a logon page generates, one per logon property: a labelled
// edit, list box, combo box, check box, radio button or action button. The
// page makes, loads, stores, notifies and updates them through DbControl
// without knowing their kind; each kind is DbControl joined with its
// window class, which is its main window.
#include "engines/queryengine/IQECollection.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/controls/CButton.h"
#include "platform/mfc/controls/CEdit.h"
#include "platform/mfc/controls/CStatic.h"
#include "widgets/combos/CSComboBox.h"
#include "widgets/lists/CSHSLBox.h"

#include <vector>

class DbLogonPage;

class DbControl {
public:
    DbControl() = default;
    virtual ~DbControl();
    DbControl(const DbControl&) = delete;
    DbControl& operator=(const DbControl&) = delete;

    virtual void getText(CString& text) = 0;
    virtual void storeValue() = 0;
    virtual void loadValue(bool notify) = 0;
    // A WM_COMMAND of one of the control's windows.
    virtual void handleNotification(WPARAM wParam, LPARAM lParam);
    // One engine update: its type and value items.
    virtual void applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem);
    virtual void setFocus();
    virtual CWnd* getWindow() = 0;
    // Destroys the control's windows; the page does so before it deletes it.
    virtual void destroyWindows();

    // The page registers the control with its property.
    void attach(DbLogonPage* page, IQEProperty* property);
    IQEProperty* property() const { return m_property.get(); }
    CStatic& label() { return m_label; }
    // Fills a list or combo from "PropInfo_ListValues" (update type 1's rule).
    static void listValuesOf(IQEProperty* item, std::vector<CString>& texts);

protected:
    // The user's action `uiMessage` told to the engine when the property
    // asks for requests: the page stores its values, sends the request and
    // applies the answer.
    void reportAction(const char16_t* uiMessage);
    // Update types 2 and 3 on the main window and the label.
    virtual void showOrEnable(ULONG type, bool on);
    bool readUpdateType(IQEProperty* typeItem, ULONG& type) const;

    ComPtr<IQEProperty> m_property;
    CStatic m_label;
    DbLogonPage* m_page = nullptr;
};

class DbEditBox : public DbControl, public CEdit {
public:
    void getText(CString& text) override;
    void storeValue() override;
    void loadValue(bool notify) override;
    void handleNotification(WPARAM wParam, LPARAM lParam) override;
    void applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem) override;
    CWnd* getWindow() override { return this; }

private:
    // A secret is written back only once the user typed into it.
    bool m_typed = false;
    bool m_loading = false;
};

class DbListBox : public DbControl, public CSHSLBox {
public:
    void getText(CString& text) override;
    void storeValue() override;
    void loadValue(bool notify) override;
    void handleNotification(WPARAM wParam, LPARAM lParam) override;
    void applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem) override;
    CWnd* getWindow() override { return this; }
    void addChoices(const std::vector<CString>& texts);

private:
    // The first item that begins with `text` (no case), or -1.
    int startingWith(const CString& text) const;
};

class DbComboBox : public DbControl, public CSCustomWidthComboBox {
public:
    void getText(CString& text) override;
    void storeValue() override;
    void loadValue(bool notify) override;
    void handleNotification(WPARAM wParam, LPARAM lParam) override;
    void applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem) override;
    CWnd* getWindow() override { return this; }
    // Empties the list, then adds each text not yet there (no case).
    void replaceChoices(const std::vector<CString>& texts);
    void addChoices(const std::vector<CString>& texts);

private:
    void selectOrShow(const CString& value);
};

// Check and radio buttons: on is -1, off 0, and only on a boolean property.
class DbCheckBox : public DbControl, public CButton {
public:
    void getText(CString& text) override;
    void storeValue() override;
    void loadValue(bool notify) override;
    void handleNotification(WPARAM wParam, LPARAM lParam) override;
    void applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem) override;
    CWnd* getWindow() override { return this; }
};

class DbRadioButton : public DbCheckBox {
};

class DbActionButton : public DbControl, public CButton {
public:
    void getText(CString& text) override { text.Empty(); }
    void storeValue() override {}
    void loadValue(bool) override {}
    void handleNotification(WPARAM wParam, LPARAM lParam) override;
    CWnd* getWindow() override { return this; }
};
