#include "widgets/dialogs/CSDialogFontSettings.h"

#include "foundation/dialogs/DialogFontSettings.h"
#include "platform/controls/ControlMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/dialogs/CDialogTemplate.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/WindowGeometry.h"

#include <cmath>
#include <string_view>

namespace {

void CSDialogFontSettingsUpdateScale()
{
    if (CSDialogFontSettings* settings = CSDialogFontSettings::instance())
        settings->updateScale();
}

// Installed before any host can set a font: the module and the test programs hold this library whole.
const bool CSDialogFontSettingsInstalled = (CSDialogFontSettings::install(), true);

bool CSDialogFontSettingsIsComboBox(HWND window)
{
    char16_t name[16];
    int length = GetClassNameW(window, name, 16);
    std::u16string_view text(name, static_cast<size_t>(length));
    std::u16string_view combo = u"COMBOBOX";
    if (text.size() != combo.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i] >= u'a' && text[i] <= u'z' ? static_cast<char16_t>(text[i] - u'a' + u'A') : text[i];
        if (c != combo[i])
            return false;
    }
    return true;
}

} // namespace

CSDialogFontSettings* CSDialogFontSettings::instance()
{
    static CSDialogFontSettings* const settings = [] {
        (void)DialogFontSettings::getInstance();
        return new CSDialogFontSettings;
    }();
    return settings;
}

void CSDialogFontSettings::install()
{
    (void)CSDialogFontSettingsInstalled;
    DialogFontSettings::installScaleUpdater(&CSDialogFontSettingsUpdateScale);
}

bool CSDialogFontSettings::substitutionOn()
{
    const DialogFontSettings* values = DialogFontSettings::existingInstance();
    return values && values->hasFace();
}

WORD CSDialogFontSettings::pointSize()
{
    const DialogFontSettings* values = DialogFontSettings::existingInstance();
    return values ? values->getPointSize() : 0;
}

double CSDialogFontSettings::horizontalScale()
{
    const DialogFontSettings* values = DialogFontSettings::existingInstance();
    return values ? values->getHorizontalScale() : 1.0;
}

double CSDialogFontSettings::verticalScale()
{
    const DialogFontSettings* values = DialogFontSettings::existingInstance();
    return values ? values->getVerticalScale() : 1.0;
}

void CSDialogFontSettings::updateScale()
{
    DialogFontSettings* values = DialogFontSettings::existingInstance();
    if (!values || !values->hasFace())
        return;
    CDialogTemplate reference;
    if (!reference.Load(MAKEINTRESOURCEW(static_cast<WORD>(DialogFontReferenceTemplateId))))
        return;
    SIZE before;
    SIZE after;
    if (!reference.GetSizeInPixels(&before) || before.cx <= 0 || before.cy <= 0)
        return;
    // A face the template refuses leaves its own font: both factors are then 1.
    (void)reference.SetFont(values->getFaceName().GetString(), values->getPointSize());
    if (!reference.GetSizeInPixels(&after))
        return;
    values->setScale(static_cast<double>(after.cx) / before.cx, static_cast<double>(after.cy) / before.cy);
}

int pointSizeToHeight(int pointSize)
{
    HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    int resolution = display ? GetDeviceCaps(display, LOGPIXELSY) : 96;
    if (display)
        DeleteDC(display);
    return -MulDiv(pointSize, resolution, 72);
}

CString GetDialogFontName()
{
    const DialogFontSettings* values = DialogFontSettings::existingInstance();
    return values ? CString(values->getFaceName()) : CString();
}

void applyDialogFont(CWnd* window, CFont* font, BOOL resizeWindow)
{
    if (!window || !window->m_hWnd)
        return;
    const double horizontal = CSDialogFontSettings::horizontalScale();
    const double vertical = CSDialogFontSettings::verticalScale();
    const bool scaling = horizontal > 1.0 || vertical > 1.0;
    HWND handle = window->m_hWnd;
    if (scaling && resizeWindow) {
        RECT outer;
        RECT client;
        ::GetWindowRect(handle, &outer);
        ::GetClientRect(handle, &client);
        const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
        const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
        const int width = static_cast<int>(std::ceil((client.right - client.left) * horizontal));
        const int height = static_cast<int>(std::ceil((client.bottom - client.top) * vertical));
        // A child keeps its place in its parent's client area, any other window its place on the screen.
        POINT origin{outer.left, outer.top};
        if ((GetWindowLongW(handle, GWL_STYLE) & WS_CHILD) && ::GetParent(handle))
            ScreenToClient(::GetParent(handle), &origin);
        ::MoveWindow(handle, origin.x, origin.y, width + frameWidth, height + frameHeight, TRUE);
    }
    const auto fontHandle = reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr);
    SendMessageW(handle, WM_SETFONT, fontHandle, TRUE);
    for (HWND child = GetWindow(handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        SendMessageW(child, WM_SETFONT, fontHandle, TRUE);
        if (!scaling)
            continue;
        RECT rect;
        ::GetWindowRect(child, &rect);
        if (CSDialogFontSettingsIsComboBox(child)) {
            RECT dropped;
            if (SendMessageW(child, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped))) {
                rect.right = dropped.right;
                rect.bottom = dropped.bottom;
            }
        }
        MapWindowPoints(nullptr, handle, reinterpret_cast<POINT*>(&rect), 2);
        const int left = static_cast<int>(rect.left * horizontal);
        const int top = static_cast<int>(rect.top * vertical);
        const int right = static_cast<int>(std::ceil(rect.right * horizontal));
        const int bottom = static_cast<int>(std::ceil(rect.bottom * vertical));
        ::MoveWindow(child, left, top, right - left, bottom - top, TRUE);
    }
}
