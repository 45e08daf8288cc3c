#pragma once
// The file dialogs of the common dialog library. Every dialog goes to the
// host's file dialog sink, which asks the user its own way (headless: it
// records the request and cancels; on a display: the desktop's file
// chooser) and answers with the chosen file, or with none when the user
// cancels. GetOpenFileNameW and GetSaveFileNameW are the original
// platform's form of the same request.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
// The user may choose several files: the answer then holds each chosen
// path ended by a NUL character (one path alone needs none).
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;

// CommDlgExtendedError: the file name did not fit the caller's buffer.
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct FileDialogRequest {
    HWND owner = nullptr;
    // True for a dialog that saves, false for one that opens.
    bool saving = false;
    std::u16string title;
    // The name the dialog starts with.
    std::u16string fileName;
    // The folder the dialog starts in; empty: the chooser's own choice.
    std::u16string initialFolder;
    // Pairs of description and pattern, each part ended by '|'.
    std::u16string filter;
    // The extension added to a name typed without one (no dot).
    std::u16string defaultExtension;
    DWORD flags = 0;
};

// What a host implements to ask for file names. Called on the thread that asks.
class IHostFileDialogSink {
public:
    virtual ~IHostFileDialogSink() = default;
    // Shows the dialog; true with the chosen path in `chosen`, false when the
    // user cancels.
    virtual bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) = 0;
};

// The sink used when the host installs none: it records every dialog and
// answers as its Cancel button would, since it has no name to give.
class HeadlessFileDialogSink : public IHostFileDialogSink {
public:
    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override;
    const std::vector<FileDialogRequest>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    std::vector<FileDialogRequest> m_shown;
};

// Installs the host's sink (null restores the headless default) and returns
// the previous one. The sink must stay alive while installed.
IHostFileDialogSink* SetHostFileDialogSink(IHostFileDialogSink* sink);
IHostFileDialogSink* GetHostFileDialogSink();
HeadlessFileDialogSink& GetHeadlessFileDialogSink();

// The original platform's description of a file dialog, as far as the
// callers of this engine fill it in.
struct OPENFILENAMEW {
    DWORD lStructSize = sizeof(OPENFILENAMEW);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    // Pairs of description and pattern list, each ended by NUL, the list by a second NUL.
    LPCWSTR lpstrFilter = nullptr;
    LPWSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;
    // In: the name the dialog starts with (may be empty); out: the chosen path.
    LPWSTR lpstrFile = nullptr;
    // Units lpstrFile holds, its terminator included.
    DWORD nMaxFile = 0;
    // Out, when given: the chosen file's name without its folder.
    LPWSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCWSTR lpstrInitialDir = nullptr;
    LPCWSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    // Out: where the file name and its extension start in lpstrFile.
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCWSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
};

// Ask the host's sink for a file to open or to save as: TRUE with the
// chosen path filled in (FileDialogFilters.h, FillOpenFileName); FALSE when
// the user cancels (CommDlgExtendedError 0) or the path does not fit
// lpstrFile (FNERR_BUFFERTOOSMALL).
BOOL GetOpenFileNameW(OPENFILENAMEW* dialog);
BOOL GetSaveFileNameW(OPENFILENAMEW* dialog);
// Why the last file dialog of the thread returned FALSE; 0 for a cancel.
DWORD CommDlgExtendedError();
