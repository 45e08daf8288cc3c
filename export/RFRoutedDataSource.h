#pragma once
// The data source of a routed report instance as routers drive it: its
// cancel, prompt and halt flags, how far its reading has come, its record
// counts, the page layout its report definition gives, and the formatting
// pieces a page formatter is made from (the data source as formatting sees
// it, the page loop, the document's formula interface and the value with
// which the document makes the instance's format info). The engine's data
// sources are bound through RFEngineDataSource; tests bind doubles.
#include "platform/base/WinTypes.h"

#include <array>
#include <cstdint>

class CSPort;
struct DSGroupPath;
class PFInstanceDataSource;
class PFPageLoop;
class PFReportInstanceFormatInfo;

class RFRoutedDataSource {
public:
    virtual ~RFRoutedDataSource() = default;

    // ---- cancellation ----
    // `children`: the flag reaches every child data source too.
    virtual void setCancelled(bool cancelled, bool children) = 0;
    virtual bool isCancelled() const = 0;
    // Whether a cancel asks the user before it stops the data source.
    virtual void setPromptOnCancel(bool prompt) = 0;
    virtual bool getPromptOnCancel() const = 0;
    // Polls for a cancel, asking the user when `prompt` and prompting is on.
    virtual bool checkCancel(bool prompt) = 0;
    virtual void setHalted(bool halted) = 0;
    virtual bool isHalted() const = 0;

    // ---- reading ----
    virtual bool areReadStagesDone() const = 0;
    virtual bool areAllStagesDone() const = 0;
    virtual uint32_t getRecordsRead() const = 0;
    virtual uint32_t getRecordsSelected() const = 0;

    // ---- groups and records ----
    // The group the path names: its first record (counted from 0) and its
    // level (1 the outermost group); false when there is none.
    virtual bool findGroup(const DSGroupPath& path, uint32_t& firstRecord, uint16_t& level) = 0;
    // What group record numbers count above the data source's own.
    virtual uint32_t getGroupRecordOffset() const = 0;
    virtual uint32_t getRecordsSaved() const = 0;
    // Whether record `index` (from 0) passes the report's search formula;
    // a status.
    [[nodiscard]] virtual uint32_t testSearchFormula(uint32_t index, bool& passes) = 0;

    // ---- the report definition's page ----
    // Left, right, top, bottom in twips; an entry left at 0x80000000 is not
    // set.
    virtual void getPageMargins(std::array<int32_t, 4>& margins) const = 0;
    virtual SIZE getPageSize() const = 0;
    // The special field "Total Page Count" is shown, or a subreport needs it.
    virtual bool needsTotalPageCount() const = 0;

    // ---- formatting ----
    // Made ready on first use; a status (14594 without memory).
    [[nodiscard]] virtual uint32_t prepareFormatting() = 0;
    virtual PFInstanceDataSource* getFormattingSource() = 0;
    // The page loop formatting into `formatInfo`, measuring on `port`;
    // none when it cannot be made.
    virtual PFPageLoop* getPageLoop(PFReportInstanceFormatInfo* formatInfo, CSPort* port) = 0;
    virtual void* getDocumentContext() = 0;
    // The extra value RDReportDocument::createFormatInfo takes.
    virtual uintptr_t getFormatInfoExtra() = 0;
};
