#include "widgets/dialogs/CSDialog.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/dialogs/CSDialogFontSettings.h"
#include "widgets/themes/UxThemeTable.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CSDialog, CDialog)

namespace {

// The tab pane: background part 9 of the "TAB" class, drawn in state 1.
constexpr int CSDialogTabPanePart = 9;
constexpr int CSDialogTabPaneState = 1;

size_t CSDialogCountIds(const UINT* ids)
{
    size_t count = 0;
    while (ids && ids[count] != 0)
        ++count;
    return count;
}

// The place of the id in the list ending with 0; -1 when it is not there.
int CSDialogFindId(const UINT* ids, UINT id)
{
    for (size_t i = 0; ids && ids[i] != 0; ++i)
        if (ids[i] == id)
            return static_cast<int>(i);
    return -1;
}

// A memory context compatible with the window's client context, holding a bitmap of the size.
class CSDialogMemoryImage {
public:
    CSDialogMemoryImage(HWND window, int width, int height)
    {
        HDC client = GetDC(window);
        if (!client)
            return;
        m_dc = CreateCompatibleDC(client);
        m_bitmap = CreateCompatibleBitmap(client, std::max(width, 1), std::max(height, 1));
        ReleaseDC(window, client);
        if (m_dc && m_bitmap)
            m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~CSDialogMemoryImage()
    {
        if (m_dc && m_previous)
            SelectObject(m_dc, m_previous);
        if (m_bitmap)
            DeleteObject(m_bitmap);
        if (m_dc)
            DeleteDC(m_dc);
    }
    CSDialogMemoryImage(const CSDialogMemoryImage&) = delete;
    CSDialogMemoryImage& operator=(const CSDialogMemoryImage&) = delete;

    bool ready() const { return m_previous != nullptr; }
    HDC dc() const { return m_dc; }
    // Gives the bitmap up (deselected); the caller deletes it.
    HBITMAP takeBitmap()
    {
        SelectObject(m_dc, m_previous);
        m_previous = nullptr;
        HBITMAP bitmap = m_bitmap;
        m_bitmap = nullptr;
        return bitmap;
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

} // namespace

CSDialog::CSDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent)
    , m_templateId(templateId)
{
}

CSDialog::~CSDialog()
{
    if (m_backgroundBrushes) {
        for (size_t i = 0; i < m_backgroundBrushCount; ++i)
            if (CBrush* brush = m_backgroundBrushes[i]) {
                brush->DeleteObject();
                delete brush;
            }
        delete[] m_backgroundBrushes;
    }
    unlockTemplateCopy();
}

void CSDialog::unlockTemplateCopy()
{
    if (m_lockedTemplate)
        GlobalUnlock(m_lockedTemplate);
    m_lockedTemplate = nullptr;
}

bool CSDialog::patchTemplateCopy(UINT templateId)
{
    // A copy of an earlier run is replaced: its block is let go first.
    unlockTemplateCopy();
    if (!m_templateCopy.Load(MAKEINTRESOURCEW(static_cast<WORD>(templateId))))
        return false;
    // A face of 32 characters or more is refused: the template keeps its own font.
    (void)m_templateCopy.SetFont(GetDialogFontName().GetString(), CSDialogFontSettings::pointSize());
    m_lockedTemplate = m_templateCopy.GetTemplateHandle();
    GlobalLock(m_lockedTemplate);
    m_lpszTemplateName = nullptr;
    return true;
}

bool CSDialog::findDialogInit(UINT templateId, const void*& data, size_t& size)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(templateId)), RT_DLGINIT);
    data = found ? LockResource(LoadResource(module, found)) : nullptr;
    size = data ? SizeofResource(module, found) : 0;
    return data != nullptr;
}

INT_PTR CSDialog::DoModal()
{
    if (!CSDialogFontSettings::substitutionOn())
        return CDialog::DoModal();
    if (!patchTemplateCopy(m_templateId))
        return -1;
    // The template's initialisation data goes along as on the unpatched run, so
    // that the dialog's lists do not depend on the font.
    const void* data = nullptr;
    size_t size = 0;
    findDialogInit(m_templateId, data, size);
    InitModalIndirect(m_lockedTemplate, nullptr, data, size);
    return CDialog::DoModal();
}

BOOL CSDialog::Create(UINT templateId, CWnd* parent)
{
    if (!CSDialogFontSettings::substitutionOn() || !patchTemplateCopy(templateId))
        return CDialog::Create(templateId, parent);
    const void* data = nullptr;
    size_t size = 0;
    if (findDialogInit(templateId, data, size))
        return CreateIndirect(m_lockedTemplate, parent, data, size);
    return CreateIndirect(m_lockedTemplate, parent);
}

BOOL CSDialog::Create(LPCWSTR templateName, CWnd* parent)
{
    return CDialog::Create(templateName, parent);
}

BOOL CSDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    moveHelpToCaption();
    if (getUxTheme().isThemed() && getTabBackgroundControls()) {
        m_backgroundBrushes = createTabBackgroundBrushes();
        // Without brushes (no theme class, a failed drawing) every control keeps its normal colours.
        m_themedBackground = m_backgroundBrushes ? TRUE : FALSE;
    }
    return TRUE;
}

UINT CSDialog::getTabControlID()
{
    return 0;
}

const UINT* CSDialog::getTransparentControls()
{
    return nullptr;
}

const UINT* CSDialog::getTabBackgroundControls()
{
    return nullptr;
}

void CSDialog::moveHelpToCaption()
{
    HWND help = GetDlgItem(ID_HELP);
    if (!help)
        return;
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    RECT helpRect;
    ::GetWindowRect(help, &helpRect);
    ::ShowWindow(help, SW_HIDE);
    HWND buttons[] = {GetDlgItem(IDOK), GetDlgItem(IDCANCEL)};
    bool any = false;
    LONG right = 0;
    for (HWND button : buttons) {
        if (!button)
            continue;
        RECT rect;
        ::GetWindowRect(button, &rect);
        right = any ? std::max(right, rect.right) : rect.right;
        any = true;
    }
    const LONG dx = helpRect.right - right;
    if (!any || dx <= 0)
        return;
    for (HWND button : buttons) {
        if (!button)
            continue;
        RECT rect;
        ::GetWindowRect(button, &rect);
        ScreenToClient(&rect);
        ::MoveWindow(button, rect.left + dx, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
}

void CSDialog::DoDataExchange(CDataExchange*) {}

BOOL CSDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_SYSCOMMAND) {
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        *result = 0;
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

HBRUSH CSDialog::OnCtlColor(CDC* dc, CWnd* control, UINT colourType)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, control, colourType);
    if (!m_themedBackground || !control)
        return brush;
    const auto id = static_cast<UINT>(control->GetDlgCtrlID());
    if (CSDialogFindId(getTransparentControls(), id) >= 0) {
        if (dc)
            dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    const int place = CSDialogFindId(getTabBackgroundControls(), id);
    if (place >= 0 && static_cast<size_t>(place) < m_backgroundBrushCount && m_backgroundBrushes[place])
        return static_cast<HBRUSH>(m_backgroundBrushes[place]->GetSafeHandle());
    return brush;
}

void CSDialog::OnSysCommand(UINT command, LPARAM)
{
    if ((command & 0xFFF0) == SC_CONTEXTHELP) {
        SendMessage(WM_COMMANDHELP, 0, 0);
        return;
    }
    Default();
}

CBrush** CSDialog::createTabBackgroundBrushes()
{
    const UINT* ids = getTabBackgroundControls();
    UxThemeTable& themes = getUxTheme();
    if (!ids || !themes.isThemed() || getTabControlID() == 0)
        return nullptr;
    HWND tab = GetDlgItem(static_cast<int>(getTabControlID()));
    if (!tab)
        return nullptr;
    RECT pane;
    ::GetClientRect(tab, &pane);
    CSDialogMemoryImage image(m_hWnd, pane.right - pane.left, pane.bottom - pane.top);
    if (!image.ready())
        return nullptr;
    HTHEME theme = themes.openThemeData(tab, u"TAB");
    if (!theme)
        return nullptr;
    const HRESULT drawn =
        themes.drawThemeBackground(theme, image.dc(), CSDialogTabPanePart, CSDialogTabPaneState, &pane, nullptr);
    themes.closeThemeData(theme);
    if (drawn != S_OK)
        return nullptr;
    const size_t count = CSDialogCountIds(ids);
    auto** brushes = new (std::nothrow) CBrush*[count + 1];
    if (!brushes)
        return nullptr;
    CWnd* tabControl = CWnd::FromHandle(tab);
    CDC* tabDc = CDC::FromHandle(image.dc());
    for (size_t i = 0; i < count; ++i) {
        HWND control = GetDlgItem(static_cast<int>(ids[i]));
        brushes[i] = control ? createBackgroundBrush(CWnd::FromHandle(control), tabControl, tabDc) : nullptr;
    }
    brushes[count] = nullptr;
    m_backgroundBrushCount = count;
    return brushes;
}

CBrush* CSDialog::createBackgroundBrush(CWnd* control, CWnd* tabControl, CDC* tabDc)
{
    if (!control || !tabControl || !tabDc)
        return nullptr;
    RECT rect;
    control->GetWindowRect(&rect);
    POINT source{rect.left, rect.top};
    ::ScreenToClient(tabControl->m_hWnd, &source);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    CSDialogMemoryImage block(m_hWnd, width, height);
    if (!block.ready())
        return nullptr;
    BitBlt(block.dc(), 0, 0, width, height, tabDc->GetSafeHdc(), source.x, source.y, SRCCOPY);
    HBITMAP bitmap = block.takeBitmap();
    auto* brush = new (std::nothrow) CBrush;
    if (brush && !brush->Attach(CreatePatternBrush(bitmap))) {
        delete brush;
        brush = nullptr;
    }
    // The brush keeps a copy of the bitmap.
    DeleteObject(bitmap);
    return brush;
}
