/*
 * Carries the open and save dialogs from an OPENFILENAMEW to the installed sink and back. Both
 * entry points run one routine, which copies the caller's fields into a request, asks the sink,
 * adds the default extension and writes the path into the caller's buffer. The sink is shared by
 * the process, while the error code belongs to the calling thread.
 */
#include "platform/user/FileDialogs.h"

#include "platform/user/FileDialogFilters.h"

#include <algorithm>
#include <atomic>

namespace {

// Null stands for the headless default. The pointer is borrowed and never deleted here.
std::atomic<IHostFileDialogSink*> hostSink{nullptr};
thread_local DWORD lastFileDialogError = 0;

std::u16string fileDialogOptionalText(LPCWSTR text)
{
    return text ? std::u16string(text) : std::u16string();
}

// The name lpstrFile starts with: up to its terminator, never past nMaxFile.
std::u16string fileDialogInitialName(const OPENFILENAMEW& dialog)
{
    if (!dialog.lpstrFile)
        return std::u16string();
    std::u16string_view units(dialog.lpstrFile, dialog.nMaxFile);
    return std::u16string(units.substr(0, std::min(units.size(), units.find(u'\0'))));
}

BOOL runFileNameDialog(OPENFILENAMEW* dialog, bool saving)
{
    // Cleared before anything can return, so a cancel reads as 0 and not as the error of an
    // earlier dialog.
    lastFileDialogError = 0;
    if (!dialog)
        return FALSE;
    FileDialogRequest request;
    request.owner = dialog->hwndOwner;
    request.saving = saving;
    request.title = fileDialogOptionalText(dialog->lpstrTitle);
    request.fileName = fileDialogInitialName(*dialog);
    request.initialFolder = fileDialogOptionalText(dialog->lpstrInitialDir);
    request.filter = FileDialogFilterText(dialog->lpstrFilter);
    request.defaultExtension = fileDialogOptionalText(dialog->lpstrDefExt);
    request.flags = dialog->Flags;
    std::u16string chosen;
    // An empty path counts as a cancel even when the sink answers true.
    if (!GetHostFileDialogSink()->showFileDialog(request, chosen) || chosen.empty())
        return FALSE;
    // The extension goes on before the size is checked, so the buffer must hold the longer name:
    // "report" with "rpt" needs 11 units.
    if (!FillOpenFileName(*dialog, WithDefaultExtension(chosen, request.defaultExtension))) {
        lastFileDialogError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    return TRUE;
}

} // namespace

bool HeadlessFileDialogSink::showFileDialog(const FileDialogRequest& request, std::u16string& chosen)
{
    m_shown.push_back(request);
    chosen.clear();
    return false;
}

IHostFileDialogSink* SetHostFileDialogSink(IHostFileDialogSink* sink)
{
    // Swapped in one step. The result is null when the default was in use, and passing it back
    // restores that default.
    return hostSink.exchange(sink);
}

HeadlessFileDialogSink& GetHeadlessFileDialogSink()
{
    // Made on first use and kept for the process, so its recorded requests pile up until clear is
    // called.
    static HeadlessFileDialogSink sink;
    return sink;
}

IHostFileDialogSink* GetHostFileDialogSink()
{
    IHostFileDialogSink* sink = hostSink.load();
    return sink ? sink : &GetHeadlessFileDialogSink();
}

BOOL GetOpenFileNameW(OPENFILENAMEW* dialog)
{
    return runFileNameDialog(dialog, false);
}

BOOL GetSaveFileNameW(OPENFILENAMEW* dialog)
{
    return runFileNameDialog(dialog, true);
}

DWORD CommDlgExtendedError()
{
    // Reading the code does not reset it; the thread's next dialog does.
    return lastFileDialogError;
}
