#pragma once
// The first pass's progress as --progress shows it: a status sink the run
// hands the data source's pass, which the pass tells at most once the
// data source's status interval. The status is the pass's ("Reading
// Records", "Reading Saved Records" for a pass over the records kept), the
// count the records read so far, and of how many when the query said.
#include "data/status/DSStatusSink.h"

#include <string>

class DSDataSource;
class ProgressLines;

class ReadingProgressSink final : public DSStatusSink {
public:
    // `lines` and `dataSource` must outlive the sink's use.
    ReadingProgressSink(ProgressLines& lines, const DSDataSource& dataSource) : m_lines(lines), m_dataSource(dataSource)
    {
    }

    void readingRecords(uint32_t current, uint32_t total, uint16_t converting, uint16_t fromSavedData) override;

    // The count's text: "records read N", or "records read N of T" while
    // the query expects more than were read (it keeps what it expects at
    // least the records read, so it tells nothing when it does not know).
    static std::string countText(uint32_t read, uint32_t expected);

private:
    ~ReadingProgressSink() override = default;

    ProgressLines& m_lines;
    const DSDataSource& m_dataSource;
};
