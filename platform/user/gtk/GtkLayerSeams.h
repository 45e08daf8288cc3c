#pragma once
// The window layer's seams as the module's services call them (the
// desktop's clipboard and file chooser call SetClipboardBackend and
// SetHostFileDialogSink). The layer's own functions are the program's, out
// of the module's reach, so the module defines them here, forwarding to the
// host the display was opened with; without a host they do nothing.
#include "platform/user/DisplayConnection.h"

void SetGtkLayerSeamsHost(DisplayHost* host);
