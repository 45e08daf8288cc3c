// A small program of the desktop clipboard's tests: one copy puts a block
// on the clipboard through the window layer's clipboard and the GTK
// backend and serves it until its standard input closes; another, a
// separate process as a second designer would be, reads it back.
//
//   gtk_clipboard_probe put FORMAT FILE                 puts FILE's bytes under FORMAT
//   gtk_clipboard_probe get FORMAT FILE [MS [LIMIT]]    writes the block under FORMAT to FILE
//   gtk_clipboard_probe get-type MIME FILE [MS [LIMIT]] writes what the desktop offers under MIME
//
// FORMAT is "text" (CF_UNICODETEXT) or the name of a registered format; a
// reader waits MS milliseconds (10000 unless given) for the offer and
// takes a block of at most LIMIT bytes (the clipboard's limit unless given).
// Exit status: 0 done, 1 failure, 2 usage, 3 nothing offered in time.
#include "platform/base/AddressSanitizer.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardBackend.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/gtk/GtkClipboard.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#if defined(LUMORA_ADDRESS_SANITIZER)
// GTK's modules, loaded at run time, keep blocks for the process's life
// whose frames the leak checker cannot name, so it is left off here.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

namespace {

// How long a reader waits for the owner's formats to reach it, unless told,
// and a server for its reader.
unsigned probeWaitMilliseconds = 10000;
constexpr unsigned ProbeServeSeconds = 60;

UINT probeFormat(const std::string& name)
{
    if (name == "text")
        return CF_UNICODETEXT;
    std::u16string units(name.begin(), name.end());
    return RegisterClipboardFormatW(units.c_str());
}

bool readProbeFile(const char* path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && in.is_open();
}

bool writeProbeFile(const char* path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

gboolean probeInputEnded(gint fd, GIOCondition, gpointer data)
{
    char buffer[64];
    if (read(fd, buffer, sizeof buffer) > 0)
        return G_SOURCE_CONTINUE;
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

gboolean probeServedLongEnough(gpointer data)
{
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

int putOnProbeClipboard(UINT format, const char* file)
{
    std::vector<uint8_t> bytes;
    if (!readProbeFile(file, bytes)) {
        std::fprintf(stderr, "gtk_clipboard_probe: cannot read %s\n", file);
        return 1;
    }
    if (!OpenClipboard(nullptr))
        return 1;
    EmptyClipboard();
    const bool set = SetClipboardBytes(format, bytes.data(), bytes.size());
    if (!CloseClipboard() || !set || !GetClipboardBackend()->ownsContent()) {
        std::fprintf(stderr, "gtk_clipboard_probe: the desktop clipboard was not taken\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    bool ended = false;
    g_unix_fd_add(0, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), probeInputEnded, &ended);
    g_timeout_add_seconds(ProbeServeSeconds, probeServedLongEnough, &ended);
    while (!ended)
        g_main_context_iteration(nullptr, TRUE);
    return 0;
}

// Waits until the desktop offers what `offered` looks for: the owner's
// formats reach a new process a moment after it opens the display.
template <typename Offered>
bool waitForProbeOffer(Offered offered)
{
    const gint64 end = g_get_monotonic_time() + gint64(probeWaitMilliseconds) * 1000;
    while (!offered()) {
        if (g_get_monotonic_time() > end)
            return false;
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(10 * 1000);
    }
    return true;
}

int getFromProbeClipboard(UINT format, const char* file)
{
    if (!waitForProbeOffer([&] { return IsClipboardFormatAvailable(format) != 0; }))
        return 3;
    std::vector<uint8_t> bytes;
    if (!GetClipboardBytes(format, bytes)) {
        std::fprintf(stderr, "gtk_clipboard_probe: the block could not be read\n");
        return 1;
    }
    return writeProbeFile(file, bytes) ? 0 : 1;
}

int getTypeFromProbeClipboard(const std::string& type, const char* file)
{
    ClipboardBackend& desktop = *GetClipboardBackend();
    auto offered = [&] {
        for (const std::string& each : desktop.offeredTypes())
            if (each == type)
                return true;
        return false;
    };
    if (!waitForProbeOffer(offered))
        return 3;
    std::vector<uint8_t> bytes;
    if (desktop.read({type}, GetClipboardLimits(), bytes) != ClipboardReadStatus::Read) {
        std::fprintf(stderr, "gtk_clipboard_probe: %s could not be read\n", type.c_str());
        return 1;
    }
    return writeProbeFile(file, bytes) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: gtk_clipboard_probe put|get|get-type FORMAT FILE [MS [LIMIT]]\n");
        return 2;
    }
    if (argc >= 5)
        probeWaitMilliseconds = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
    if (argc == 6) {
        ClipboardLimits limits;
        limits.maxBlockBytes = std::strtoul(argv[5], nullptr, 10);
        SetClipboardLimits(limits);
    }
    if (!gtk_init_check()) {
        std::fprintf(stderr, "gtk_clipboard_probe: no display opens\n");
        return 1;
    }
    std::unique_ptr<ClipboardBackend> desktop = MakeGtkClipboard();
    SetClipboardBackend(desktop.get());
    const std::string action = argv[1];
    int status = 2;
    if (action == "put")
        status = putOnProbeClipboard(probeFormat(argv[2]), argv[3]);
    else if (action == "get")
        status = getFromProbeClipboard(probeFormat(argv[2]), argv[3]);
    else if (action == "get-type")
        status = getTypeFromProbeClipboard(argv[2], argv[3]);
    SetClipboardBackend(nullptr);
    return status;
}
