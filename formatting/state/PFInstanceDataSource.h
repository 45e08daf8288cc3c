#pragma once
// What formatting asks of the data source of a report instance: its
// drill-down level, cancel and stop checks, the formatting passes, the
// end-of-report notification and its parameters. The data layer adapts
// its data source to it; tests drive formatting with doubles.
#include <cstdint>

class PFInstanceDataSource {
public:
    virtual ~PFInstanceDataSource() = default;

    // The group level drilled down to; 0 for none.
    virtual int32_t getDrillDownLevel() const = 0;
    // Polls for a cancel by the user (`reset` first forgets an earlier
    // one); true when cancelled.
    virtual bool checkCancel(bool reset) = 0;
    // A cancel was seen by an earlier check.
    virtual bool isCancelled() const = 0;
    // The stop flag: formatting leaves off at the next page.
    virtual bool isHalted() const = 0;
    virtual void setHalted(bool halted) = 0;
    // The number of the formatting pass the data source is in; a new pass
    // takes the root document's counter one further.
    virtual uint16_t getPassNumber() const = 0;
    virtual void startNewPass() = 0;
    // The report footer has been placed (or the data ended).
    virtual void onReportFinished(int32_t code) = 0;
    // The data is fully read and grouped.
    virtual bool areAllStagesDone() const = 0;
    // The total page count is never counted up front.
    virtual bool skipsPageCount() const = 0;
    // Whether the data source is formatting (its own flag, cleared while
    // pages are only counted).
    virtual bool isFormatting() const = 0;
    virtual void setFormatting(bool formatting) = 0;
    // Whether it has active parameters, or its own parameter test says so.
    virtual bool hasParameters() const = 0;
};
