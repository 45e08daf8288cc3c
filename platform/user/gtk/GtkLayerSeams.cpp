/*
 * Each seam call reads one file-wide host pointer, so SetGtkLayerSeamsHost has to run before a
 * backend or sink is installed.
 */
#include "platform/user/gtk/GtkLayerSeams.h"

#include "platform/user/ClipboardBackend.h"
#include "platform/user/FileDialogs.h"

namespace {

DisplayHost* gtkLayerSeamsHost = nullptr;

} // namespace

void SetGtkLayerSeamsHost(DisplayHost* host)
{
    // Null turns the seams off again: a setter then drops its argument and returns null, not the
    // previous object.
    gtkLayerSeamsHost = host;
}

ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend)
{
    return gtkLayerSeamsHost ? gtkLayerSeamsHost->setClipboardBackend(backend) : nullptr;
}

ClipboardBackend* GetClipboardBackend()
{
    return gtkLayerSeamsHost ? gtkLayerSeamsHost->clipboardBackend() : nullptr;
}

IHostFileDialogSink* SetHostFileDialogSink(IHostFileDialogSink* sink)
{
    return gtkLayerSeamsHost ? gtkLayerSeamsHost->setFileDialogSink(sink) : nullptr;
}

IHostFileDialogSink* GetHostFileDialogSink()
{
    return gtkLayerSeamsHost ? gtkLayerSeamsHost->fileDialogSink() : nullptr;
}
