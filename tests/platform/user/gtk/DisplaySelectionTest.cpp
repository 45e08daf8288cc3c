// Which display the layer uses, as the environment chooses it, and what a
// display that cannot be opened says.
#include "platform/user/DisplaySelection.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The host these tests hand to OpenDisplayModule. No display is opened with it here, so losing one
// needs no action, and the setters report that nothing was set before.
class DisplaySelectionTestHost : public DisplayHost {
public:
    void displayLost() override {}
    ClipboardBackend* setClipboardBackend(ClipboardBackend*) override { return nullptr; }
    IHostFileDialogSink* setFileDialogSink(IHostFileDialogSink*) override { return nullptr; }
};

TEST(DisplaySelectionTest, TheEnvironmentChoosesTheDisplay)
{
    struct Case {
        const char* lumoraDisplay;
        bool displayNamed;
        DisplayChoice choice;
    };
    // A value that is set decides alone, whether or not the environment names a display. Only the
    // empty one looks at displayNamed. Names are matched by case, so "GTK" is unknown.
    const Case cases[] = {
        {"", false, DisplayChoice::Headless},
        {"", true, DisplayChoice::GtkWhereItOpens},
        {"headless", true, DisplayChoice::Headless},
        {"headless", false, DisplayChoice::Headless},
        {"gtk", false, DisplayChoice::Gtk},
        {"gtk", true, DisplayChoice::Gtk},
        {"GTK", true, DisplayChoice::Unknown},
        {"x11", true, DisplayChoice::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lumoraDisplay << " " << c.displayNamed);
        EXPECT_EQ(ChooseDisplay(c.lumoraDisplay, c.displayNamed), c.choice);
    }
}

TEST(DisplaySelectionTest, AFolderWithoutTheModuleOrAModuleWithoutTheEntryOpensNoDisplay)
{
    TemporaryFolder folder;
    DisplaySelectionTestHost host;
    std::string error;
    EXPECT_EQ(OpenDisplayModule({folder.path().string()}, host, error), nullptr);
    EXPECT_EQ(error, "no display module lumora_gtk.so in " + (folder.path() / "lumora_gtk.so").string());
    // A file of that name that is no library.
    std::ofstream(folder.path() / "lumora_gtk.so") << "not a library";
    error.clear();
    // The first folder does not exist and the second holds the file, so the search has to go on
    // past the first, and the error has to be about the file that was found.
    EXPECT_EQ(OpenDisplayModule({(folder.path() / "none").string(), folder.path().string()}, host, error), nullptr);
    // With the loader's reason.
    EXPECT_EQ(error.rfind("the display module " + (folder.path() / "lumora_gtk.so").string() + " cannot be loaded: ", 0),
              0u)
        << error;
    // First and last occurrence differ only if the name appears at least twice: once in the path
    // checked above and again in the reason given by the loader.
    EXPECT_NE(error.find("lumora_gtk.so"), error.rfind("lumora_gtk.so")) << error;
    EXPECT_EQ(DisplayOpenFailureText(error),
              "lumora: no display could be opened for LUMORA_DISPLAY=gtk: " + error);
}

} // namespace
