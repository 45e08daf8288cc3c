#pragma once
// The generated logon controls that let the user pick a path: a path edit
// with a "..." button, which opens a file-open dialog (control type 7) or
// the folder chooser (type 9). Both share the sheet's remembered browse
// folder: starting from it, the choice becomes the new remembered folder.
#include "designer/database/DbControl.h"

class DbEditWithBrowseButton : public DbControl, public CButton {
public:
    explicit DbEditWithBrowseButton(CString* browseFolder) : m_browseFolder(browseFolder) {}

    void getText(CString& text) override;
    void storeValue() override;
    void loadValue(bool notify) override;
    void handleNotification(WPARAM wParam, LPARAM lParam) override;
    void applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem) override;
    CWnd* getWindow() override { return this; }
    void destroyWindows() override;
    // Asks for a path starting from `path`; true with the choice in it.
    virtual bool browse(CString& path) = 0;

    CEdit& pathEdit() { return m_edit; }

protected:
    void showOrEnable(ULONG type, bool on) override;
    CString readChild(const char16_t* name) const;

    CEdit m_edit;
    CString* m_browseFolder;
};

class DbFileBrowseButton : public DbEditWithBrowseButton {
public:
    using DbEditWithBrowseButton::DbEditWithBrowseButton;
    bool browse(CString& path) override;
};

class DbFolderBrowseButton : public DbEditWithBrowseButton {
public:
    using DbEditWithBrowseButton::DbEditWithBrowseButton;
    bool browse(CString& path) override;
};
