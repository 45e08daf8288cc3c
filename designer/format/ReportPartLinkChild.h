#pragma once
// The Hyperlink page's child window of a report-part type (the report part
// drill-down, 7, or another report object, 8). The children live above the
// format pages and install their maker; until one is installed the page
// has none, and a report-part type shows the page's own controls.
#include "designer/format/ReportPartDrillDownNode.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/Windows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CWnd;
class RDFieldManager;
class RDReportPartBookmark;

class ReportPartLinkChild {
public:
    virtual ~ReportPartLinkChild() = default;
    virtual HWND window() const = 0;
    // Every control disabled while on.
    virtual void setReadOnly(bool on) = 0;
    // Ctrl+V on the page while the child is shown: the copied link pasted.
    virtual void paste() = 0;
    // The child's link written to the bookmark: true when that changed it.
    virtual bool applyToBookmark() = 0;
    // The hyperlink kind the link makes (6 for none).
    virtual uint32_t resultKind() const = 0;
};

// What the page hands a child it makes.
struct ReportPartLinkSetup {
    CWnd* page = nullptr;
    // The sample's bookmark, which the child edits, and the format's kind.
    RDReportPartBookmark* bookmark = nullptr;
    uint32_t kind = 6;
    RDFieldManager* fieldManager = nullptr;
    // The next level's sections, for the drill-down; not owned.
    const std::vector<std::unique_ptr<ReportPartDrillDownNode>>* nodes = nullptr;
    // The report's own location, to tell a copied link of another report.
    CString reportFileName;
    // Opens the formula workshop on a text: false when it changed nothing,
    // else the text of the formula it left (empty for none).
    std::function<bool(CString& text)> formulaEditor;
};

// Makes the child of `type` made as the page's child window; none when it
// cannot be made.
using ReportPartLinkMaker = std::unique_ptr<ReportPartLinkChild> (*)(uint32_t type, const ReportPartLinkSetup& setup);
// Installs the maker (none: no children); returns the one before.
ReportPartLinkMaker SetReportPartLinkMaker(ReportPartLinkMaker maker);
std::unique_ptr<ReportPartLinkChild> MakeReportPartLinkChild(uint32_t type, const ReportPartLinkSetup& setup);
