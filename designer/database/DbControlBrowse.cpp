#include "designer/database/DbControlBrowse.h"

#include "designer/database/LogonPropertyAccess.h"
#include "platform/user/Dialogs.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/WindowState.h"
#include "widgets/browse/CSBrowseFolder.h"

namespace {

bool browseIsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// The drive and folder of `path`, with its last separator.
CString browseFolderOf(const CString& path)
{
    for (int index = path.GetLength() - 1; index >= 0; --index) {
        if (browseIsSeparator(path[index]))
            return path.Left(index + 1);
    }
    return CString();
}

} // namespace

CString DbEditWithBrowseButton::readChild(const char16_t* name) const
{
    ComPtr<IQEProperty> child;
    CString text;
    if (SUCCEEDED(LogonPropertyAccess::findProperty(m_property.get(), name, child.out(), false)))
        (void)LogonPropertyAccess::getStringValue(child.get(), text);
    return text;
}

void DbEditWithBrowseButton::getText(CString& text)
{
    text = m_edit.m_hWnd ? m_edit.GetWindowText() : CString();
}

void DbEditWithBrowseButton::storeValue()
{
    CString text;
    getText(text);
    (void)LogonPropertyAccess::setStringValue(m_property.get(), text);
}

void DbEditWithBrowseButton::loadValue(bool)
{
    CString value;
    if (SUCCEEDED(LogonPropertyAccess::getStringValue(m_property.get(), value)) && m_edit.m_hWnd)
        m_edit.SetWindowText(value);
}

void DbEditWithBrowseButton::handleNotification(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED || reinterpret_cast<HWND>(lParam) != m_hWnd)
        return;
    CString path;
    getText(path);
    if (browse(path) && m_edit.m_hWnd)
        m_edit.SetWindowText(path);
}

void DbEditWithBrowseButton::applyUpdate(IQEProperty* typeItem, IQEProperty* valueItem)
{
    ULONG type = 0;
    if (readUpdateType(typeItem, type) && type == LogonUpdateValue) {
        CString value;
        if (SUCCEEDED(LogonPropertyAccess::getStringValue(valueItem, value)) && m_edit.m_hWnd)
            m_edit.SetWindowText(value);
        return;
    }
    DbControl::applyUpdate(typeItem, valueItem);
}

void DbEditWithBrowseButton::showOrEnable(ULONG type, bool on)
{
    for (CWnd* window : {static_cast<CWnd*>(this), static_cast<CWnd*>(&m_edit), static_cast<CWnd*>(&m_label)}) {
        if (!window->m_hWnd)
            continue;
        if (type == LogonUpdateShow)
            window->ShowWindow(on ? SW_SHOW : SW_HIDE);
        else
            window->EnableWindow(on);
    }
}

void DbEditWithBrowseButton::destroyWindows()
{
    if (m_edit.m_hWnd)
        m_edit.DestroyWindow();
    DbControl::destroyWindows();
}

bool DbFileBrowseButton::browse(CString& path)
{
    const CString filter = readChild(LogonPropInfo::FileBrowseFilter);
    CString initialFolder = readChild(LogonPropInfo::FileBrowseInitDir);
    bool fromRemembered = false;
    if (initialFolder.IsEmpty() && m_browseFolder) {
        initialFolder = *m_browseFolder;
        fromRemembered = !initialFolder.IsEmpty();
    }
    FileDialogRequest request;
    request.owner = m_hWnd;
    request.fileName = path.str();
    request.initialFolder = initialFolder.str();
    request.filter = filter.str();
    if (!request.filter.empty() && request.filter.back() != u'|')
        request.filter.push_back(u'|');
    request.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    std::u16string chosen;
    IHostFileDialogSink* sink = GetHostFileDialogSink();
    if (!sink || !sink->showFileDialog(request, chosen))
        return false;
    path = CString(chosen);
    if (fromRemembered)
        *m_browseFolder = browseFolderOf(path);
    return true;
}

bool DbFolderBrowseButton::browse(CString& path)
{
    const CString title = readChild(LogonPropInfo::DialogCaption);
    CString start = path;
    bool fromRemembered = false;
    if (start.IsEmpty() && m_browseFolder) {
        start = *m_browseFolder;
        fromRemembered = !start.IsEmpty();
    }
    CSBrowseFolder chooser(start, title, this);
    if (!chooser.browse())
        return false;
    path = chooser.getPath();
    if (fromRemembered) {
        CString folder = path;
        if (!folder.IsEmpty() && !browseIsSeparator(folder[folder.GetLength() - 1]))
            folder += u'/';
        *m_browseFolder = folder;
    }
    return true;
}
