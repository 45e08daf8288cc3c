#pragma once
// Which display the window layer uses, chosen at start from the
// environment: LUMORA_DISPLAY=headless or gtk; without it, the GTK display
// where WAYLAND_DISPLAY or DISPLAY is set and it opens, else headless. The
// GTK display is a module of its own (lumora_gtk.so) loaded only when it
// is chosen, so that a headless run never maps the toolkit and a machine
// without it still runs headless.
#include "platform/user/DisplayConnection.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class DisplayChoice {
    Headless,
    // Asked for by name: failing to open it is an error.
    Gtk,
    // Not asked for, but a display is named: used when it opens.
    GtkWhereItOpens,
    // LUMORA_DISPLAY holds something else.
    Unknown,
};

// The choice for a LUMORA_DISPLAY value (empty when unset) and whether
// WAYLAND_DISPLAY or DISPLAY is set (non-empty).
DisplayChoice ChooseDisplay(std::string_view lumoraDisplay, bool displayNamed);
// The choice the process's environment makes.
DisplayChoice ChooseDisplayFromEnvironment();

constexpr const char* DisplayModuleName = "lumora_gtk.so";

// Loads the display module from the first of `folders` that holds it and
// opens the display; null with the reason in `error` when the module
// cannot be loaded or no display opens. The module stays loaded for the
// process (the toolkit cannot be unloaded).
std::unique_ptr<DisplayConnection> OpenDisplayModule(const std::vector<std::string>& folders, DisplayHost& host,
                                                     std::string& error);

// The one line that says the asked-for display did not open.
std::string DisplayOpenFailureText(const std::string& reason);
