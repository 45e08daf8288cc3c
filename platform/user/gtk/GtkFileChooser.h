#pragma once
// The file dialogs through GTK's native file chooser: installs a file
// dialog sink (FileDialogs.h) that shows each open or save dialog modally
// on the main context, with the request's filters, folder, name and flags.
// Called once by the display backend at its start, on the thread that owns
// the display, after GTK is initialised.
#include "platform/base/WinTypes.h"

typedef struct _GtkWindow GtkWindow;

void InstallGtkFileChooser();
// Puts the headless sink back (the display is going away).
void UninstallGtkFileChooser();
// Where the display backend tells how to find the GTK window of a
// top-level window, so that a dialog is kept above its owner; null: none.
void SetGtkFileChooserOwnerLookup(GtkWindow* (*ownerWindow)(HWND owner));
