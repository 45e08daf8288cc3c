#pragma once
// The file dialogs of the common dialog library. There is no screen: every
// dialog goes to the host's file dialog sink, which asks the user its own
// way and answers with the chosen file, or with none when the user cancels.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct FileDialogRequest {
    HWND owner = nullptr;
    // True for a dialog that saves, false for one that opens.
    bool saving = false;
    std::u16string title;
    // The name the dialog starts with.
    std::u16string fileName;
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
