#pragma once
// The hyperlink of the object the hyperlink page edits, as the report-part
// link dialogs see it: its kind, its report-part bookmark (none when it has
// none) and whether a dialog changed it.
#include <cstdint>

class RDReportPartBookmark;

struct ReportPartHyperlinkRecord {
    // The hyperlink kind; HyperlinkFormulaBit marks a formula made for it.
    uint32_t kind = 6;
    RDReportPartBookmark* bookmark = nullptr;
    bool changed = false;

    static constexpr uint32_t HyperlinkFormulaBit = 0x01000000;
};
