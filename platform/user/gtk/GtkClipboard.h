#pragma once
// The desktop clipboard through GDK: a ClipboardBackend over the default
// display's clipboard, so that text and the registered private formats go
// to and from the other programs of the desktop. The display module makes
// it at its start, on the thread that owns the display, after GTK is
// initialised, and hands it to the layer, which installs it with
// SetClipboardBackend (the module links nothing of the layer) and puts it
// back to null before the module frees it.
#include <memory>

class ClipboardBackend;

// Null when GTK has no default display.
std::unique_ptr<ClipboardBackend> MakeGtkClipboard();
