#pragma once
// The desktop clipboard through GDK: installs a ClipboardBackend over the
// default display's clipboard, so that text and the registered private
// formats go to and from other programs of the desktop. Called once by the
// display backend at its start, on the thread that owns the display, after
// GTK is initialised; the backend lives until the process ends.
void InstallGtkClipboard();
// Puts the in-process clipboard back (the display is going away).
void UninstallGtkClipboard();
