/*
 * Lets a dialog be resized with a grip, moves its registered controls as it grows and keeps its
 * rectangle in the profile. OnInitDialog measures the opening size, which serves as the minimum
 * size and as the zero point of layout changes, and posts a WM_SIZE of its own that restores the
 * saved size after the subclass has registered controls. Ordinary WM_SIZE messages lead to
 * relayout, and WM_DESTROY saves the rectangle. m_initialised holds back layout, size bounds and
 * saving until the measurements exist.
 */
#include "widgets/resize/CSResizeDialog.h"

#include "platform/controls/StaticBitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SystemBitmaps.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"

#include <charconv>
#include <cstdio>
#include <string>

IMPLEMENT_DYNAMIC(CSResizeDialog, CSDialog)

namespace {

// The profile section of the dialogs that name none.
constexpr const char16_t* resizeDialogDefaultSection = u"ResizableDialogs";
// A saved rectangle is four numbers and three commas; anything longer is no rectangle.
constexpr size_t resizeDialogProfileLimit = 64;

// Reads "%d,%d,%d,%d" as the format reads it (blanks before each number
// allowed), but all four numbers must be there.
bool resizeDialogScanRect(const std::u16string& text, RECT& rect)
{
    if (text.size() > resizeDialogProfileLimit)
        return false;
    std::string narrow;
    for (char16_t unit : text) {
        if (unit > 0x7F)
            return false;
        narrow += static_cast<char>(unit);
    }
    LONG values[4] = {};
    const char* at = narrow.data();
    const char* end = narrow.data() + narrow.size();
    for (int index = 0; index < 4; ++index) {
        // from_chars takes a minus sign but neither a plus nor leading blanks, so both are skipped
        // here.
        while (at < end && (*at == ' ' || *at == '\t'))
            ++at;
        if (at < end && *at == '+')
            ++at;
        // An empty field or a number too large for LONG sets the error, so 10,,300,400 is refused.
        auto [next, error] = std::from_chars(at, end, values[index]);
        if (error != std::errc())
            return false;
        at = next;
        if (index < 3) {
            if (at == end || *at != ',')
                return false;
            ++at;
        }
    }
    // Text after the fourth number is ignored, as a format scan would do; rect is written on
    // success only.
    rect = RECT{values[0], values[1], values[2], values[3]};
    return true;
}

} // namespace

CSResizeDialog::CSResizeDialog(UINT templateId, CWnd* parent, BOOL gripWanted, BOOL keepRect, LPCWSTR profileSection,
                               LPCWSTR profileEntry)
    : CSDialog(templateId, parent)
    , m_gripWanted(gripWanted ? TRUE : FALSE)
    , m_keepRect(keepRect ? TRUE : FALSE)
    , m_profileSection(profileSection)
    , m_profileEntry(profileEntry)
{
}

CSResizeDialog::~CSResizeDialog() = default;

BOOL CSResizeDialog::PreCreateWindow(CREATESTRUCTW& create)
{
    // The sizing border is part of the creation style; without it the user could not drag the
    // edges.
    if (m_gripWanted && m_resizingEnabled)
        create.style |= static_cast<LONG>(WS_SYSMENU | WS_THICKFRAME);
    return TRUE;
}

BOOL CSResizeDialog::OnInitDialog()
{
    const bool resizable = m_gripWanted && m_resizingEnabled;
    // An object run again starts from its new window: the records of the last one are gone with it.
    m_layout.clear();
    // Size messages arriving during the base initialisation must not lay out controls against old
    // measurements.
    m_initialised = FALSE;
    // Hidden until the saved rectangle is in place, so that the move is not seen.
    if (m_keepRect)
        ::ShowWindow(m_hWnd, SW_HIDE);
    if (resizable)
        ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_DLGMODALFRAME);
    CSDialog::OnInitDialog();
    ::GetWindowRect(m_hWnd, &m_initialRect);
    // Taken after the base initialisation, so a size set there counts as the opening size.
    m_minimumWidth = m_initialRect.right - m_initialRect.left;
    m_minimumHeight = m_initialRect.bottom - m_initialRect.top;
    m_layout.setOwner(this);
    // Factors 0, 0, 1, 1 move the grip by the full growth and keep its size: a dialog 50 wider and
    // 30 higher shifts it by 50 and 30.
    if (resizable && resizewindows::createGrip(*this, m_gripBitmap, m_grip, TRUE))
        m_layout.addControl(CSResizeGripId, 0, 0, 1, 1, TRUE);
    m_lastRect = m_initialRect;
    if (m_keepRect) {
        if (m_profileSection.IsEmpty())
            m_profileSection = resizeDialogDefaultSection;
        // The title is the fallback entry name; with an empty title the entry stays empty, and
        // reading and writing the rectangle do nothing.
        if (m_profileEntry.IsEmpty())
            m_profileEntry = GetWindowText();
        // The full rectangle comes with the posted size message, once the
        // subclass has registered its controls.
        ::PostMessageW(m_hWnd, WM_SIZE, CSResizeRestoreSizeType, 0);
        RECT saved;
        if (readProfileRect(m_profileSection, m_profileEntry, saved))
            ::SetWindowPos(m_hWnd, nullptr, saved.left, saved.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    m_initialised = TRUE;
    return TRUE;
}

CSCtrlItemState* CSResizeDialog::addControl(UINT controlId, double widthFactor, double heightFactor,
                                            double moveXFactor, double moveYFactor, BOOL excludeFromErase)
{
    return m_layout.addControl(controlId, widthFactor, heightFactor, moveXFactor, moveYFactor, excludeFromErase);
}

CSCtrlItemState* CSResizeDialog::addControl(CWnd* window, double widthFactor, double heightFactor,
                                            double moveXFactor, double moveYFactor, BOOL excludeFromErase,
                                            const RECT* baseRect)
{
    return m_layout.addControl(window, widthFactor, heightFactor, moveXFactor, moveYFactor, excludeFromErase,
                               baseRect);
}

void CSResizeDialog::relayout()
{
    if (!m_initialised || !m_resizingEnabled)
        return;
    ::GetWindowRect(m_hWnd, &m_lastRect);
    // Growth counts from the opening rectangle, not the last one, so truncation does not add up
    // over many steps: 400 wide at first and 450 now gives 50.
    m_layout.moveControls((m_lastRect.right - m_lastRect.left) - (m_initialRect.right - m_initialRect.left),
                          (m_lastRect.bottom - m_lastRect.top) - (m_initialRect.bottom - m_initialRect.top), FALSE);
}

BOOL CSResizeDialog::readProfileRect(const CString& section, const CString& entry, RECT& rect)
{
    CWinApp* app = AfxGetApp();
    if (section.IsEmpty() || entry.IsEmpty() || !app)
        return FALSE;
    CString value = app->GetProfileStringW(section, entry, u"");
    RECT scanned;
    if (value.IsEmpty() || !resizeDialogScanRect(std::u16string(value.GetString()), scanned))
        return FALSE;
    // Four zeros is how "no rectangle" is written; an empty or inverted one cannot be restored.
    if (scanned == RECT{0, 0, 0, 0} || scanned.right <= scanned.left || scanned.bottom <= scanned.top)
        return FALSE;
    rect = scanned;
    return TRUE;
}

void CSResizeDialog::writeProfileRect(const CString& section, const CString& entry, const RECT& rect)
{
    CWinApp* app = AfxGetApp();
    // Minimised windows sit at negative coordinates, so their place is not stored; nor is one that
    // reaches past the left or top of the primary screen. An earlier entry stays as it is.
    if (section.IsEmpty() || entry.IsEmpty() || !app || rect.left < 0 || rect.top < 0)
        return;
    // Four 32-bit numbers take at most 11 characters each, which makes 48 with three commas and
    // the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", static_cast<int>(rect.left), static_cast<int>(rect.top),
                  static_cast<int>(rect.right), static_cast<int>(rect.bottom));
    std::u16string wide(text, text + std::char_traits<char>::length(text));
    app->WriteProfileStringW(section, entry, wide.c_str());
}

void CSResizeDialog::saveRect()
{
    if (!m_keepRect || !m_initialised)
        return;
    ::GetWindowRect(m_hWnd, &m_lastRect);
    // A dialog still at its opening rectangle writes nothing, so merely opening and closing it
    // creates no entry.
    if (m_lastRect != m_initialRect)
        writeProfileRect(m_profileSection, m_profileEntry, m_lastRect);
}

BOOL CSResizeDialog::eraseBackground(HDC dc)
{
    // A null layout leaves no control out, so the whole client area is erased when resizing is
    // off.
    resizewindows::eraseExcluding(m_hWnd, dc, m_resizingEnabled ? &m_layout : nullptr);
    return TRUE;
}

BOOL CSResizeDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SIZE:
        // SetWindowPos sends an ordinary WM_SIZE when the size changes, which runs the branch
        // below and lays out the controls. The window is shown even without a saved rectangle,
        // because OnInitDialog hid it.
        if (wParam == CSResizeRestoreSizeType) {
            RECT saved;
            if (readProfileRect(m_profileSection, m_profileEntry, saved))
                ::SetWindowPos(m_hWnd, nullptr, saved.left, saved.top, saved.right - saved.left,
                               saved.bottom - saved.top,
                               SWP_NOZORDER | SWP_NOACTIVATE | (m_resizingEnabled ? 0 : SWP_NOSIZE));
            ::ShowWindow(m_hWnd, SW_SHOW);
            *result = 0;
            return TRUE;
        }
        *result = Default();
        relayout();
        return TRUE;
    case WM_GETMINMAXINFO:
        *result = Default();
        // Windows sends this message during creation too, before the minimum has been measured.
        if (m_initialised && m_resizingEnabled && lParam)
            resizewindows::boundTracking(*reinterpret_cast<MINMAXINFO*>(lParam), m_minimumWidth, m_minimumHeight,
                                         m_widthMayGrow, m_heightMayGrow);
        return TRUE;
    case WM_ERASEBKGND:
        *result = eraseBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_DESTROY:
        // The window handle is still valid during WM_DESTROY, so the rectangle can be read here.
        saveRect();
        return CSDialog::OnWndMsg(message, wParam, lParam, result);
    default:
        return CSDialog::OnWndMsg(message, wParam, lParam, result);
    }
}

namespace resizewindows {

BOOL createGrip(CWnd& owner, CBitmap& bitmap, CStatic& grip, BOOL visible)
{
    if (!bitmap.GetSafeHandle() && !bitmap.LoadOEMBitmap(OBM_SIZE))
        return FALSE;
    // The 4 by 4 size is a placeholder: an SS_BITMAP static takes the size of its image, so its
    // client size is read after the image is set. In a 300 by 200 client a 16 by 16 grip lands at
    // 284, 184.
    if (!grip.Create(u"", WS_CHILD | (visible ? WS_VISIBLE : 0) | SS_BITMAP, RECT{0, 0, 4, 4}, &owner,
                     CSResizeGripId))
        return FALSE;
    grip.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(bitmap)));
    RECT client;
    RECT size;
    ::GetClientRect(owner.m_hWnd, &client);
    ::GetClientRect(grip.m_hWnd, &size);
    ::SetWindowPos(grip.m_hWnd, HWND_TOP, client.right - size.right, client.bottom - size.bottom, 0, 0, SWP_NOSIZE);
    return TRUE;
}

void boundTracking(MINMAXINFO& info, int minimumWidth, int minimumHeight, BOOL widthMayGrow, BOOL heightMayGrow)
{
    info.ptMinTrackSize = POINT{minimumWidth, minimumHeight};
    // Equal minimum and maximum pin the width, both for dragging and for the maximised window.
    if (!widthMayGrow) {
        info.ptMaxSize.x = minimumWidth;
        info.ptMaxTrackSize.x = minimumWidth;
    }
    if (!heightMayGrow) {
        info.ptMaxSize.y = minimumHeight;
        info.ptMaxTrackSize.y = minimumHeight;
    }
}

void eraseExcluding(HWND window, HDC dc, const CSResizeLayout* layout)
{
    if (!dc)
        return;
    // Exclusions made in the context last until RestoreDC, so later painting in it is not clipped
    // by them.
    int saved = SaveDC(dc);
    if (layout)
        layout->excludeFromErase(dc);
    RECT client;
    ::GetClientRect(window, &client);
    if (WindowRenderer* renderer = GetWindowRenderer()) {
        renderer->eraseBackground(window, dc, client);
    } else {
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
        FillRect(dc, &client, face);
        DeleteObject(face);
    }
    RestoreDC(dc, saved);
}

} // namespace resizewindows
