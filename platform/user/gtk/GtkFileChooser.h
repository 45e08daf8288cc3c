#pragma once
// The file dialogs through GTK's native file chooser: a file dialog sink
// (FileDialogs.h) that shows each open or save dialog modally on the main
// context, with the request's filters, folder, name and flags. The display
// module makes it at its start, on the thread that owns the display, after
// GTK is initialised, and hands it to the layer, which installs it with
// SetHostFileDialogSink and puts the previous sink back before the module
// frees it.
#include "platform/base/WinTypes.h"

#include <functional>
#include <memory>

class IHostFileDialogSink;
typedef struct _GtkWindow GtkWindow;

// `ownerWindow`, when given, finds the GTK window of a top-level window of
// the layer, so that a dialog is kept above its owner. Null when GTK has
// no default display.
std::unique_ptr<IHostFileDialogSink> MakeGtkFileChooser(std::function<GtkWindow*(HWND owner)> ownerWindow = {});
