#pragma once
// A modal dialog the user can resize. Its controls are registered with
// anchor factors (addControl) after the base OnInitDialog; a size grip sits
// in the bottom-right corner; the frame cannot be made smaller than it was
// created, and with width or height growth turned off not larger that way;
// and with keep-rectangle the last rectangle is saved in the application
// profile ("%d,%d,%d,%d", screen coordinates) when the dialog goes, and
// restored the next time it opens.
//
// The profile is written only when the dialog ends away from the
// rectangle it was created at, and never with a negative left or top (a
// frame dragged partly off the top or left is not remembered). A value of
// four zeros, or one that does not hold four numbers making a rectangle,
// counts as none.
#include "platform/mfc/controls/CStatic.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/WindowGeometry.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/resize/CSResizeLayout.h"

#include <cstdint>

struct CREATESTRUCTW;

// The control id of the size grip of the resizable dialogs and sheets.
constexpr UINT CSResizeGripId = 58777;
// The size type of the WM_SIZE the resizable windows post to themselves at
// initialisation: no system size type, it asks for the saved rectangle.
constexpr WPARAM CSResizeRestoreSizeType = 42;

class CSResizeDialog : public CSDialog {
    DECLARE_DYNAMIC(CSResizeDialog)
public:
    // Empty section: "ResizableDialogs"; empty entry: the window caption.
    CSResizeDialog(UINT templateId, CWnd* parent, BOOL gripWanted, BOOL keepRect, LPCWSTR profileSection = nullptr,
                   LPCWSTR profileEntry = nullptr);
    ~CSResizeDialog() override;

    // Adds WS_SYSMENU and WS_THICKFRAME to the style of a window made from
    // `create`, with the grip wanted and resizing on. A dialog made from a
    // template takes its style from the template, which carries both.
    BOOL PreCreateWindow(CREATESTRUCTW& create);
    BOOL OnInitDialog() override;
    // The dialog's modeless creation, as every resizable dialog inherits it.
    BOOL Create(UINT templateId, CWnd* parent) override { return CSDialog::Create(templateId, parent); }
    BOOL Create(LPCWSTR templateName, CWnd* parent) override { return CSDialog::Create(templateName, parent); }

    // Registers the control `controlId` (or `window`, with `baseRect` as its
    // base when given) with its anchor factors; nothing for a missing control.
    CSCtrlItemState* addControl(UINT controlId, double widthFactor, double heightFactor, double moveXFactor,
                                double moveYFactor, BOOL excludeFromErase = FALSE);
    CSCtrlItemState* addControl(CWnd* window, double widthFactor, double heightFactor, double moveXFactor,
                                double moveYFactor, BOOL excludeFromErase = FALSE, const RECT* baseRect = nullptr);
    // Lays the controls out for the present window size, once initialised and with resizing on.
    void relayout();

    CSResizeLayout& getLayout() { return m_layout; }
    const RECT& getInitialRect() const { return m_initialRect; }
    const RECT& getLastRect() const { return m_lastRect; }
    const CString& getProfileSection() const { return m_profileSection; }
    const CString& getProfileEntry() const { return m_profileEntry; }

    // The saved rectangle of the section and entry: TRUE and the rectangle
    // when the profile holds one (see above); FALSE for an empty section or
    // entry, no application object, or no usable value.
    static BOOL readProfileRect(const CString& section, const CString& entry, RECT& rect);
    // Saves the rectangle unless the section or entry is empty, there is no
    // application object, or its left or top is negative.
    static void writeProfileRect(const CString& section, const CString& entry, const RECT& rect);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Erases the background less the shown controls flagged exclude-from-erase.
    BOOL eraseBackground(HDC dc);
    // With keep-rectangle: the window rectangle as last rectangle, saved when it differs from the initial one.
    void saveRect();

    int16_t m_resizingEnabled = TRUE;
    CSResizeLayout m_layout;
    RECT m_initialRect;
    RECT m_lastRect;
    int m_minimumWidth = 0;
    int m_minimumHeight = 0;
    int16_t m_widthMayGrow = TRUE;
    int16_t m_heightMayGrow = TRUE;
    CBitmap m_gripBitmap;
    CStatic m_grip;
    BOOL m_initialised = FALSE;
    int16_t m_gripWanted;
    int16_t m_keepRect;
    CString m_profileSection;
    CString m_profileEntry;
};

// The parts the resizable dialogs and sheets share.
namespace resizewindows {

// Loads the size-grip picture into `bitmap`, makes `grip` show it as child
// 58777 of `owner`, and puts it at the client area's bottom-right corner, on
// top; FALSE when either cannot be made.
BOOL createGrip(CWnd& owner, CBitmap& bitmap, CStatic& grip, BOOL visible);
// The minimum and maximum tracking sizes for the window's limits.
void boundTracking(MINMAXINFO& info, int minimumWidth, int minimumHeight, BOOL widthMayGrow, BOOL heightMayGrow);
// Saves the context, leaves out the flagged controls of the layout, fills
// the client area as the renderer erases (or with the face colour without
// one), and restores the context.
void eraseExcluding(HWND window, HDC dc, const CSResizeLayout* layout);

} // namespace resizewindows
