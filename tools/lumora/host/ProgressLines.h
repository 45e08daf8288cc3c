#pragma once
// The progress of a long command as --progress prints it: a status (what is
// being done, "Reading Records") and the counts of that status ("records
// read 120000"), from whichever part of the engine is at work.
//
// On a terminal it is one line drawn again in place (a carriage return, the
// status and its count, the rest of the line cleared) at most once an
// interval, ended by finish. Elsewhere (a file, a pipe) each status is a line
// of its own when it changes and its counts a line at most once an interval;
// the last count of a status follows it even when it came sooner, so that
// the lines end where the work did. A count the same as the one shown last
// is not shown again.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

class ProgressLines {
public:
    // Milliseconds of a steady clock, wrapping; the tests give their own.
    using Clock = std::function<uint32_t()>;
    // The least milliseconds between two count lines in a file, and between
    // two drawings of a terminal's line.
    static constexpr uint32_t FileInterval = 1000;
    static constexpr uint32_t TerminalInterval = 100;

    // `output` must outlive the lines; no clock: the steady clock.
    ProgressLines(std::FILE* output, bool terminal, uint32_t interval, Clock clock = nullptr);
    // Finishes.
    ~ProgressLines();
    ProgressLines(const ProgressLines&) = delete;
    ProgressLines& operator=(const ProgressLines&) = delete;

    // The lines of --progress on `output`: the terminal's form when it is a
    // terminal, with that form's interval, or the milliseconds that
    // LUMORA_PROGRESS_INTERVAL gives (for the tests, which need every count
    // of a short run). Throws std::bad_alloc, as the commands may.
    static std::unique_ptr<ProgressLines> open(std::FILE* output);

    // A status begins; its counts so far are none. Nothing for the status
    // already shown.
    void status(const std::string& text);
    // The current count of the status, shown when due.
    void count(const std::string& text);
    // The count held back shown now: the work it counts is done.
    void showHeldCount();
    // The last count shown if it was held back, and the terminal's line
    // ended, so that what the command writes next has a line of its own.
    // The lines may go on afterwards, on a new line.
    void finish();

    bool isTerminal() const { return m_terminal; }
    // The least milliseconds between two counts worth telling, which the
    // sources of counts need not report more often than.
    uint32_t interval() const { return m_interval; }

private:
    uint32_t now() const;
    void showCount();
    void draw();
    void writeLine(const std::string& text);

    std::FILE* m_output;
    bool m_terminal;
    uint32_t m_interval;
    Clock m_clock;
    std::string m_status;
    std::string m_count;
    // The count last shown, and whether the current one was held back.
    std::string m_shownCount;
    bool m_held = false;
    // When a count was last shown; whether one was.
    uint32_t m_shownAt = 0;
    bool m_shownOnce = false;
    // The terminal's line has text not yet ended.
    bool m_lineOpen = false;
};
