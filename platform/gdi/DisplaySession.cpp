/*
 * Makes one display connection, with its renderer and event source, current for the window layer,
 * and undoes this on destruction. If the opener gives no connection, nothing is installed and the
 * destructor has nothing to undo.
 */
#include "platform/gdi/DisplaySession.h"

#include "platform/kernel/Threads.h"
#include "platform/user/ClipboardBackend.h"
#include "platform/user/DisplaySelection.h"
#include "platform/user/FileDialogs.h"

DisplaySession::DisplaySession(const Opener& open) : m_events(GetCurrentThreadId())
{
    m_display = open(*this, m_error);
    if (!m_display) {
        // Callers can rely on a non-empty error() after a failed open.
        if (m_error.empty())
            m_error = "the display did not open";
        return;
    }
    m_events.attach(m_display.get());
    m_renderer = std::make_unique<DisplayRenderer>(*m_display);
    SetActiveDisplay(m_display.get(), GetCurrentThreadId());
    m_previousRenderer = SetWindowRenderer(m_renderer.get());
    m_previousSource = SetEventSource(&m_events);
}

DisplaySession::DisplaySession(const std::vector<std::string>& folders)
    : DisplaySession(Opener([&folders](DisplayHost& host, std::string& error) {
          return OpenDisplayModule(folders, host, error);
      }))
{
}

DisplaySession::~DisplaySession()
{
    if (!m_display)
        return;
    // The globals are put back before the objects they point to are freed. The renderer holds a
    // reference to the display, so it goes first.
    SetEventSource(m_previousSource);
    SetWindowRenderer(m_previousRenderer);
    SetActiveDisplay(nullptr, 0);
    m_events.attach(nullptr);
    m_renderer.reset();
    m_display.reset();
}

ClipboardBackend* DisplaySession::setClipboardBackend(ClipboardBackend* backend)
{
    return SetClipboardBackend(backend);
}

IHostFileDialogSink* DisplaySession::setFileDialogSink(IHostFileDialogSink* sink)
{
    return SetHostFileDialogSink(sink);
}
