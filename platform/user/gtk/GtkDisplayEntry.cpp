// The module's one entry: the layer finds it by name once it has loaded the module.
#include "platform/user/gtk/GtkDisplay.h"

extern "C" __attribute__((visibility("default"))) DisplayConnection* LumoraOpenDisplay(DisplayHost* host,
                                                                                        std::string* error)
{
    std::string reason;
    std::unique_ptr<GtkDisplay> display = host ? GtkDisplay::open(*host, reason) : nullptr;
    if (!display && error)
        *error = host ? reason : "no host given";
    return display.release();
}
