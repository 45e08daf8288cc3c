#pragma once
// Writes the page messages of a read or a data view's work into pane 0 of the
// designer's status bar, after the document's prefixes.
#include "data/status/DSProgressTargets.h"
#include "data/status/DSStatusSink.h"

class DSStatusBarStatusSink : public DSStatusSink {
    DECLARE_DYNAMIC(DSStatusBarStatusSink)
public:
    DSStatusBarStatusSink(bool subreport, bool prefixed);

    // Attaches the bar (null detaches it) and the prefixes shown before a
    // message: the second with the prefix flag, the first for a subreport.
    void attachStatusBar(DSStatusBarTarget* bar, const CString& firstPrefix, const CString& secondPrefix);

    void generatingPage(uint32_t page) override;
    void formattingPage(uint32_t page) override;

    const CString& getMessage() const { return m_message; }
    // What the bar shows for the current message.
    CString paneText() const;

private:
    ~DSStatusBarStatusSink() override = default;

    void show(uint32_t id, uint32_t page);

    DSStatusBarTarget* m_bar = nullptr;
    CString m_message;
    uint16_t m_subreport;
    // Must be 0 for the bar to be written; nothing sets it yet.
    uint16_t m_suppressed = 0;
    uint16_t m_prefixed;
    CString m_firstPrefix;
    CString m_secondPrefix;
};
