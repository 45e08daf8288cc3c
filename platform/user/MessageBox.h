#pragma once
// Message boxes. There is no screen: every box goes to the host's message
// sink, which shows it its own way and answers with the pressed button.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFBUTTON4 = 0x00000300;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT style = MB_OK;
};

// What a host implements to show boxes. Called on the thread that asks.
class IHostMessageSink {
public:
    virtual ~IHostMessageSink() = default;
    // Shows the box and returns the pressed button (IDOK ...).
    virtual int showMessageBox(const MessageBoxRequest& request) = 0;
};

// The button a box of `style` has as its default.
int DefaultButtonOf(UINT style);

// The sink used when the host installs none: it records every box and
// answers with its default button.
class HeadlessMessageSink : public IHostMessageSink {
public:
    int showMessageBox(const MessageBoxRequest& request) override;
    const std::vector<MessageBoxRequest>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    std::vector<MessageBoxRequest> m_shown;
};

// Installs the host's sink (null restores the headless default) and returns
// the previous one. The sink must stay alive while installed.
IHostMessageSink* SetHostMessageSink(IHostMessageSink* sink);
IHostMessageSink* GetHostMessageSink();
// The process's headless sink, installed when the host gave none.
HeadlessMessageSink& GetHeadlessMessageSink();

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style);
