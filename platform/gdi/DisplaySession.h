#pragma once
// The window layer on a real display for as long as the session lives: the
// display opened (the module loaded from the given folders), its renderer
// and event source installed, the calling thread made the display's thread.
// It puts back the renderer and source it replaced when it ends.
#include "platform/gdi/DisplayRenderer.h"
#include "platform/user/DisplayEventSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DisplaySession : public DisplayHost {
public:
    // Opens the display; `open` makes the connection for the host (the
    // display module's by default, a fake one in tests) or gives the reason
    // it cannot.
    using Opener = std::function<std::unique_ptr<DisplayConnection>(DisplayHost& host, std::string& error)>;
    explicit DisplaySession(const Opener& open);
    // Opens the display module found in the first of `folders` that has it.
    explicit DisplaySession(const std::vector<std::string>& folders);
    ~DisplaySession() override;
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;

    bool opened() const { return m_display != nullptr; }
    // Why the display did not open.
    const std::string& error() const { return m_error; }
    // Whether the display was lost while the session ran, and why.
    bool lost() const { return m_events.lost(); }
    std::string lostReason() const { return m_display ? m_display->lostReason() : std::string(); }

    DisplayEventSource& events() { return m_events; }

    void displayLost() override { m_events.markLost(); }
    ClipboardBackend* setClipboardBackend(ClipboardBackend* backend) override;
    IHostFileDialogSink* setFileDialogSink(IHostFileDialogSink* sink) override;
    DisplayRenderer* renderer() { return m_renderer.get(); }

private:
    DisplayEventSource m_events;
    std::unique_ptr<DisplayConnection> m_display;
    std::unique_ptr<DisplayRenderer> m_renderer;
    std::string m_error;
    WindowRenderer* m_previousRenderer = nullptr;
    EventSource* m_previousSource = nullptr;
};
