#pragma once
// The window layer as `lumora design` sets it up to run one designer
// dialog without a screen: the standard controls, the module's own dialog
// templates and strings as the framework's resources, a headless renderer
// and the input driver holding the script's steps. The renderer keeps the
// last look of a dialog that goes: painted afresh in full as it is hidden
// (or destroyed while shown), before the window is gone. A pop-up that goes
// while its dialog stays (a picker's grid) leaves the look to the dialog
// once that is painted again. One session lives
// while the dialog runs; it puts back what it replaced when it ends.
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/InputDriver.h"

#include <string>

class HeadlessDesignSession {
public:
    HeadlessDesignSession();
    ~HeadlessDesignSession();
    HeadlessDesignSession(const HeadlessDesignSession&) = delete;
    HeadlessDesignSession& operator=(const HeadlessDesignSession&) = delete;

    // Adds the driver steps of the script (InputDriver's form); false with
    // "line N: ..." in `problem`, and no step added, for a line it refuses.
    bool readScript(const std::string& text, std::string& problem);
    InputDriver& driver() { return m_driver; }

    // Whether a dialog was shown and its last look kept.
    bool hasEndImage() const { return m_kept.dc != nullptr; }
    // Writes the kept look to the PNG file; false when none was kept or the file cannot be written.
    bool writeEndImage(const std::string& path) const;
    // Paints the top-level window as it shows now and writes it to the PNG
    // file; false when it cannot be drawn or written.
    bool writeWindowImage(HWND window, const std::string& path);

private:
    // Forwards to the headless renderer and keeps the look of a top-level
    // window that was shown, at the moment it is hidden or destroyed.
    class EndCapture : public WindowRenderer {
    public:
        explicit EndCapture(HeadlessDesignSession& session) : m_session(session) {}
        HDC beginPaint(HWND window, const RECT& update) override;
        void endPaint(HWND window, HDC dc) override { m_session.m_renderer.endPaint(window, dc); }
        void eraseBackground(HWND window, HDC dc, const RECT& update) override
        {
            m_session.m_renderer.eraseBackground(window, dc, update);
        }
        void windowChanged(HWND window) override;
        void windowDestroyed(HWND window) override;

    private:
        HeadlessDesignSession& m_session;
    };

    struct KeptImage {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
    };

    // Paints the whole of the top-level window as shown and copies its image.
    void keep(HWND window);
    void release();

    HeadlessRenderer m_renderer;
    EndCapture m_capture{*this};
    InputDriver m_driver;
    KeptImage m_kept;
    HWND m_shown = nullptr;
    bool m_keeping = false;
    WindowRenderer* m_previousRenderer = nullptr;
    EventSource* m_previousSource = nullptr;
    HINSTANCE m_previousResources = nullptr;
};
