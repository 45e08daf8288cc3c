/*
 * Passes a colour request to the sink held in one atomic pointer and copies the answer back to the
 * caller. A null pointer stands for the headless sink, so a request finds a sink even when no host
 * has installed one.
 */
#include "platform/user/ColourDialogs.h"

#include <atomic>

namespace {

std::atomic<IHostColourDialogSink*> hostColourSink{nullptr};

} // namespace

bool HeadlessColourDialogSink::showColourDialog(const ColourDialogRequest& request, DWORD& chosen)
{
    m_shown.push_back(request);
    chosen = request.initial;
    return false;
}

IHostColourDialogSink* SetHostColourDialogSink(IHostColourDialogSink* sink)
{
    return hostColourSink.exchange(sink);
}

HeadlessColourDialogSink& GetHeadlessColourDialogSink()
{
    static HeadlessColourDialogSink sink;
    return sink;
}

IHostColourDialogSink* GetHostColourDialogSink()
{
    IHostColourDialogSink* sink = hostColourSink.load();
    return sink ? sink : &GetHeadlessColourDialogSink();
}

BOOL ChooseColorW(CHOOSECOLORW* choose)
{
    if (!choose)
        return FALSE;
    ColourDialogRequest request;
    request.owner = choose->hwndOwner;
    // Without CC_RGBINIT the caller's rgbResult is not read, and the dialog starts on black.
    request.initial = (choose->Flags & CC_RGBINIT) ? choose->rgbResult : 0;
    request.flags = choose->Flags;
    DWORD chosen = request.initial;
    if (!GetHostColourDialogSink()->showColourDialog(request, chosen))
        return FALSE;
    // Reached only when a colour was chosen, so a cancel leaves rgbResult as it was. The mask
    // clears the top byte, which a COLORREF keeps zero.
    choose->rgbResult = chosen & 0xFFFFFF;
    return TRUE;
}
