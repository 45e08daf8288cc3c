#pragma once
// What formatting a subreport's sub-page asks of the subreport's data
// source beyond what every report instance answers: the check for changes
// of its report, whether its data is complete, reading its records for the
// subreport, the end of its data, and throwing away what it read.
#include <cstdint>

class PFFormatterProgressSink;

class PFSubreportDataSource {
public:
    virtual ~PFSubreportDataSource() = default;

    // The document's data-source manager checks the data source and its
    // key for changes; a status.
    [[nodiscard]] virtual uint32_t checkForDataSourceChanges() = 0;
    virtual bool areReadStagesDone() const = 0;
    virtual void setPromptOnCancel(bool prompt) = 0;
    // Marks the data source as being read for a subreport.
    virtual void setReadingForSubreport(bool reading) = 0;
    // Reads the records, telling the sink; a status.
    [[nodiscard]] virtual uint32_t readAllRecords(PFFormatterProgressSink* sink) = 0;
    virtual bool isCancelled() const = 0;
    // The last page was formatted: the data source's end-of-data step.
    virtual void finishSubreportData() = 0;
    // Invalidates the data source; `deleteSaved` deletes its last saved
    // records.
    virtual void invalidate(bool deleteSaved) = 0;
};
