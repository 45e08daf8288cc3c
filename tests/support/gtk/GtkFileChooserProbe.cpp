// A small program of the file chooser's tests: asks for a file through
// GetOpenFileNameW or GetSaveFileNameW with GTK's native chooser as the
// host's sink, and prints what the dialog gave.
//
//   gtk_file_chooser_probe open|save TITLE FILTER FOLDER NAME EXTENSION FLAGS
//
// FILTER is in the framework's form ("Reports|*.rpt||"), FLAGS a number.
// Prints "chosen PATH" or "cancelled"; exit status 0, 1 for a failure, 2
// for usage.
#include "platform/base/AddressSanitizer.h"
#include "platform/base/Utf.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/gtk/GtkFileChooser.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#if defined(LUMORA_ADDRESS_SANITIZER)
// GTK's modules, loaded at run time, keep blocks for the process's life
// whose frames the leak checker cannot name, so it is left off here.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: gtk_file_chooser_probe open|save TITLE FILTER FOLDER NAME EXTENSION FLAGS\n");
        return 2;
    }
    if (!gtk_init_check()) {
        std::fprintf(stderr, "gtk_file_chooser_probe: no display opens\n");
        return 1;
    }
    std::unique_ptr<IHostFileDialogSink> chooser = MakeGtkFileChooser();
    IHostFileDialogSink* previous = SetHostFileDialogSink(chooser.get());
    const std::u16string title = FromUtf8(argv[2]);
    // The platform's form of the filter: '|' becomes the NUL that ends each part.
    std::u16string filter = FromUtf8(argv[3]);
    for (char16_t& c : filter)
        if (c == u'|')
            c = u'\0';
    const std::u16string folder = FromUtf8(argv[4]);
    const std::u16string extension = FromUtf8(argv[6]);
    WCHAR file[1024] = {};
    const std::u16string name = FromUtf8(argv[5]).substr(0, 1023);
    std::copy(name.begin(), name.end(), file);

    OPENFILENAMEW dialog;
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrFile = file;
    dialog.nMaxFile = 1024;
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = static_cast<DWORD>(std::strtoul(argv[7], nullptr, 0));
    const std::string action = argv[1];
    const BOOL chosen = action == "save" ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    SetHostFileDialogSink(previous);
    if (chosen)
        std::printf("chosen %s\n", ToUtf8(file).c_str());
    else if (CommDlgExtendedError() == 0)
        std::printf("cancelled\n");
    else
        return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
}
