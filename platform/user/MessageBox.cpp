/*
 * Packs a MessageBoxW call into a request and returns the answer of the sink in force. The sink
 * pointer is null until a host sets one, and null selects the headless sink, which records the
 * request and answers through DefaultButtonOf.
 */
#include "platform/user/MessageBox.h"

#include "platform/user/MouseCapture.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <atomic>

namespace {
std::atomic<IHostMessageSink*> messageSink{nullptr};
}

int DefaultButtonOf(UINT style)
{
    // One row per box type, in MB_ order. Shorter boxes repeat their last button, so asking for a
    // third one stays in the row: MB_YESNO with MB_DEFBUTTON2 (0x0104) reads row 4, column 1,
    // IDNO.
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},
        {IDOK, IDCANCEL, IDCANCEL},
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, IDNO},
        {IDRETRY, IDCANCEL, IDCANCEL},
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
    };
    UINT type = style & MB_TYPEMASK;
    UINT button = (style & MB_DEFMASK) >> 8;
    if (type > MB_CANCELTRYCONTINUE)
        type = MB_OK;
    if (button > 2)
        button = 0;
    return buttons[type][button];
}

int HeadlessMessageSink::showMessageBox(const MessageBoxRequest& request)
{
    m_shown.push_back(request);
    return DefaultButtonOf(request.style);
}

IHostMessageSink* SetHostMessageSink(IHostMessageSink* sink)
{
    return messageSink.exchange(sink);
}

HeadlessMessageSink& GetHeadlessMessageSink()
{
    static HeadlessMessageSink sink;
    return sink;
}

IHostMessageSink* GetHostMessageSink()
{
    // Loaded once, so a sink swapped meanwhile cannot turn the tested pointer null.
    IHostMessageSink* sink = messageSink.load();
    return sink ? sink : &GetHeadlessMessageSink();
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style)
{
    // A box comes between a press and its release: the window holding the
    // mouse (a button being pressed) leaves its mode, and is not clicked.
    if (HWND captured = GetCapture())
        SendMessageW(captured, WM_CANCELMODE, 0, 0);
    MessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : u"";
    request.caption = caption ? caption : u"Error";
    request.style = style;
    return GetHostMessageSink()->showMessageBox(request);
}
