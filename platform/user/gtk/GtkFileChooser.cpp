#include "platform/user/gtk/GtkFileChooser.h"

#include "platform/base/Utf.h"
#include "platform/user/FileDialogFilters.h"
#include "platform/user/FileDialogs.h"

#include <gtk/gtk.h>

#include <sys/stat.h>

// The native chooser and its GtkFileChooser interface are what GTK 4.8 has;
// later releases keep them, deprecated in favour of GtkFileDialog.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace {

bool gtkChosenPathExists(const std::u16string& path)
{
    struct stat status;
    return stat(ToUtf8(path).c_str(), &status) == 0;
}

// A pattern "*.ext" with no other wildcard is a suffix, which the chooser
// matches without case as the original platform does; others go as patterns.
void addGtkFilterPattern(GtkFileFilter* filter, const std::u16string& pattern)
{
    const std::u16string_view rest = std::u16string_view(pattern).substr(std::min<size_t>(2, pattern.size()));
    if (pattern == u"*.*" || pattern == u"*")
        gtk_file_filter_add_pattern(filter, "*");
    else if (pattern.starts_with(u"*.") && !rest.empty() && rest.find_first_of(u"*?[") == std::u16string_view::npos)
        gtk_file_filter_add_suffix(filter, ToUtf8(rest).c_str());
    else
        gtk_file_filter_add_pattern(filter, ToUtf8(pattern).c_str());
}

void addGtkFilters(GtkFileChooser* chooser, const std::u16string& text)
{
    for (const FileDialogFilter& entry : ParseFileDialogFilter(text)) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, ToUtf8(entry.description).c_str());
        for (const std::u16string& pattern : entry.patterns)
            addGtkFilterPattern(filter, pattern);
        gtk_file_chooser_add_filter(chooser, filter);
        g_object_unref(filter);
    }
}

void setGtkStartingPlace(GtkFileChooser* chooser, const FileDialogRequest& request)
{
    const std::string name = ToUtf8(request.fileName);
    const size_t slash = name.rfind('/');
    // A name with a folder starts there, whatever the initial folder says.
    const std::string folder = slash != std::string::npos ? name.substr(0, slash + 1) : ToUtf8(request.initialFolder);
    const std::string base = slash != std::string::npos ? name.substr(slash + 1) : name;
    // Opening with a name selects that file, which shows its folder too;
    // setting the folder first would cancel that folder's listing half-way.
    if (!request.saving && !base.empty()) {
        const std::string path = folder.empty() ? base : folder.back() == '/' ? folder + base : folder + '/' + base;
        GFile* file = g_file_new_for_path(path.c_str());
        gtk_file_chooser_set_file(chooser, file, nullptr);
        g_object_unref(file);
        return;
    }
    if (!folder.empty()) {
        GFile* file = g_file_new_for_path(folder.c_str());
        gtk_file_chooser_set_current_folder(chooser, file, nullptr);
        g_object_unref(file);
    }
    if (!base.empty())
        gtk_file_chooser_set_current_name(chooser, base.c_str());
}

struct GtkChooserRun {
    bool done = false;
    int response = GTK_RESPONSE_CANCEL;
};

void gtkChooserResponded(GtkNativeDialog*, int response, gpointer data)
{
    auto* run = static_cast<GtkChooserRun*>(data);
    run->response = response;
    run->done = true;
}

// Shows the chooser once, modally on the main context; the chosen path, or empty when cancelled.
std::u16string runGtkChooser(const FileDialogRequest& request, GtkWindow* parent)
{
    const std::string title = ToUtf8(request.title);
    GtkFileChooserNative* native = gtk_file_chooser_native_new(title.empty() ? nullptr : title.c_str(), parent,
        request.saving ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    addGtkFilters(chooser, request.filter);
    setGtkStartingPlace(chooser, request);
    GtkChooserRun run;
    const gulong handler = g_signal_connect(native, "response", G_CALLBACK(gtkChooserResponded), &run);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    GMainContext* context = g_main_context_default();
    while (!run.done)
        g_main_context_iteration(context, TRUE);
    g_signal_handler_disconnect(native, handler);
    std::u16string chosen;
    if (run.response == GTK_RESPONSE_ACCEPT) {
        if (GFile* file = gtk_file_chooser_get_file(chooser)) {
            if (char* path = g_file_get_path(file)) {
                chosen = FromUtf8(path);
                g_free(path);
            }
            g_object_unref(file);
        }
    }
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(native));
    g_object_unref(native);
    return chosen;
}

class GtkFileChooserSink : public IHostFileDialogSink {
public:
    explicit GtkFileChooserSink(std::function<GtkWindow*(HWND owner)> ownerWindow) : m_ownerWindow(std::move(ownerWindow))
    {
    }

    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        chosen.clear();
        FileDialogRequest shown = request;
        GtkWindow* parent = m_ownerWindow && request.owner ? m_ownerWindow(request.owner) : nullptr;
        // Shown again, in the folder it was left in, until the path meets the flags or the user cancels.
        for (;;) {
            std::u16string path = WithDefaultExtension(runGtkChooser(shown, parent), request.defaultExtension);
            if (path.empty())
                return false;
            if (CheckChosenFile(path, request.flags, gtkChosenPathExists) == ChosenFileProblem::None) {
                chosen = std::move(path);
                return true;
            }
            shown.fileName = path;
        }
    }

private:
    std::function<GtkWindow*(HWND owner)> m_ownerWindow;
};

} // namespace

G_GNUC_END_IGNORE_DEPRECATIONS

std::unique_ptr<IHostFileDialogSink> MakeGtkFileChooser(std::function<GtkWindow*(HWND owner)> ownerWindow)
{
    if (!gdk_display_get_default())
        return nullptr;
    return std::make_unique<GtkFileChooserSink>(std::move(ownerWindow));
}
