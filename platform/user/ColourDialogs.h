#pragma once
// The colour dialog of the common dialog library. Every request goes to the
// host's colour dialog sink, which asks the user its own way and answers
// with the chosen colour, or with none when the user cancels; the headless
// sink records the request and cancels. Colours are COLORREF values
// (0x00BBGGRR) held as DWORD, the drawing layer being above this one.
// ChooseColorW is the original platform's form of the same request.
#include "platform/base/WinTypes.h"

#include <vector>

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct ColourDialogRequest {
    HWND owner = nullptr;
    // The colour the dialog starts on (0x00BBGGRR).
    DWORD initial = 0;
    DWORD flags = 0;
};

// What a host implements to ask for a colour. Called on the thread that asks.
class IHostColourDialogSink {
public:
    virtual ~IHostColourDialogSink() = default;
    // Shows the dialog; true with the colour in `chosen`, false when the user cancels.
    virtual bool showColourDialog(const ColourDialogRequest& request, DWORD& chosen) = 0;
};

class HeadlessColourDialogSink : public IHostColourDialogSink {
public:
    bool showColourDialog(const ColourDialogRequest& request, DWORD& chosen) override;
    const std::vector<ColourDialogRequest>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    std::vector<ColourDialogRequest> m_shown;
};

// Installs the host's sink (null restores the headless default) and returns
// the previous one. The sink must stay alive while installed.
IHostColourDialogSink* SetHostColourDialogSink(IHostColourDialogSink* sink);
IHostColourDialogSink* GetHostColourDialogSink();
HeadlessColourDialogSink& GetHeadlessColourDialogSink();

struct CHOOSECOLORW {
    DWORD lStructSize = sizeof(CHOOSECOLORW);
    HWND hwndOwner = nullptr;
    HWND hInstance = nullptr;
    // In with CC_RGBINIT: the starting colour; out: the chosen one.
    DWORD rgbResult = 0;
    // Sixteen custom colours, kept by the caller.
    DWORD* lpCustColors = nullptr;
    DWORD Flags = 0;
    LPARAM lCustData = 0;
};

// TRUE with the chosen colour in rgbResult; FALSE when cancelled.
BOOL ChooseColorW(CHOOSECOLORW* choose);
