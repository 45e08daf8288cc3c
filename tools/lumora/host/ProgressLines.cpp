/*
 * Prints progress text to a stdio stream, by redrawing one line on a terminal or by adding lines
 * elsewhere. status and count store the newest text and decide whether it is due; showCount
 * records what is shown and when, then leaves the output to draw or writeLine. A count that comes
 * too soon waits in m_count with m_held set. No timer runs here, so a held count moves only when a
 * caller calls in again.
 */
#include "tools/lumora/host/ProgressLines.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t steadyMilliseconds()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Carriage return, then the line, then its rest cleared (erase in line).
constexpr char LineStart[] = "\r";
constexpr char ClearToLineEnd[] = "\x1b[K";

} // namespace

ProgressLines::ProgressLines(std::FILE* output, bool terminal, uint32_t interval, Clock clock)
    : m_output(output), m_terminal(terminal), m_interval(interval), m_clock(std::move(clock))
{
}

ProgressLines::~ProgressLines()
{
    finish();
}

std::unique_ptr<ProgressLines> ProgressLines::open(std::FILE* output)
{
    const bool terminal = isatty(fileno(output)) == 1;
    uint32_t interval = terminal ? TerminalInterval : FileInterval;
    if (const char* given = std::getenv("LUMORA_PROGRESS_INTERVAL")) {
        uint32_t milliseconds = 0;
        const char* end = given + std::strlen(given);
        const auto [at, error] = std::from_chars(given, end, milliseconds);
        // The whole value must be a decimal number that fits 32 bits: "250" is taken, while "",
        // "5s" and "-1" keep the default.
        if (error == std::errc() && at == end && at != given)
            interval = milliseconds;
    }
    return std::make_unique<ProgressLines>(output, terminal, interval);
}

uint32_t ProgressLines::now() const
{
    return m_clock ? m_clock() : steadyMilliseconds();
}

void ProgressLines::status(const std::string& text)
{
    if (text == m_status)
        return;
    // In a file the status before ends with its last count.
    if (!m_terminal && m_held)
        showCount();
    m_status = text;
    m_count.clear();
    // Forgetting the shown count lets the new status show the same text again; m_shownAt stays, so
    // the interval runs on across statuses.
    m_shownCount.clear();
    m_held = false;
    if (m_terminal)
        draw();
    else
        writeLine(text);
}

void ProgressLines::count(const std::string& text)
{
    m_count = text;
    // A return to the shown text also drops a count held in between, which is out of date.
    if (text == m_shownCount) {
        m_held = false;
        return;
    }
    // The unsigned difference survives the clock's wrap: shown at 4294967290 and now 10 gives 16.
    // m_shownOnce lets the first count through whatever the clock says.
    if (m_shownOnce && now() - m_shownAt < m_interval) {
        m_held = true;
        return;
    }
    showCount();
}

void ProgressLines::showHeldCount()
{
    if (m_held)
        showCount();
}

void ProgressLines::finish()
{
    showHeldCount();
    if (m_lineOpen) {
        std::fputc('\n', m_output);
        std::fflush(m_output);
        m_lineOpen = false;
    }
}

void ProgressLines::showCount()
{
    m_shownCount = m_count;
    m_held = false;
    m_shownAt = now();
    m_shownOnce = true;
    if (m_terminal)
        draw();
    else
        writeLine(m_count);
}

void ProgressLines::draw()
{
    std::fputs(LineStart, m_output);
    std::fputs(m_status.c_str(), m_output);
    if (!m_status.empty() && !m_shownCount.empty())
        std::fputs(": ", m_output);
    std::fputs(m_shownCount.c_str(), m_output);
    std::fputs(ClearToLineEnd, m_output);
    std::fflush(m_output);
    m_lineOpen = true;
}

void ProgressLines::writeLine(const std::string& text)
{
    std::fputs(text.c_str(), m_output);
    std::fputc('\n', m_output);
    std::fflush(m_output);
}
