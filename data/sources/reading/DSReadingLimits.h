#pragma once
// The reading limits of a document's data sources: how many database
// records a read may handle and how long it may take, checked by the data
// source after every record it reads, with the latest counts and the
// elapsed time from which progress percentages are computed.
//
// Times come from a tick source (milliseconds, 32 bits, wrapping like the
// system's tick count); a test hands in its own. Every comparison is
// unsigned and strict: a limit of N records is passed by record N + 1, a
// limit of T ms once more than T ms have gone by.
#include <cstdint>

class DSReadingLimits {
public:
    using TickSource = uint32_t (*)();

    // All counts, limits and times 0; ticks from `ticks` (none: the
    // engine's monotonic clock, ReadingTickCount).
    explicit DSReadingLimits(TickSource ticks = nullptr);

    // Starts the clock of a read: the start tick is now, the elapsed time 0.
    void start();
    // 0: no record limit.
    void setRecordLimit(uint32_t limit) { m_recordLimit = limit; }
    // 0: no time limit.
    void setTimeLimit(uint32_t milliseconds) { m_timeLimit = milliseconds; }
    // The time since start, in unsigned 32-bit arithmetic (right across a
    // wrap of the tick count).
    void updateElapsedTime();
    void setDatabaseProgress(uint32_t recordsRead, uint32_t recordsSaved);
    void setSavedDataProgress(uint32_t position, uint32_t recordsSaved);

    bool isTimeLimitReached() const { return m_timeLimit != 0 && m_elapsedTime > m_timeLimit; }
    // The time limit, else the record limit against the database records
    // read.
    bool isLimitReached() const;
    // 0 to 100: the largest of the elapsed time against the time limit, the
    // records read against the record limit and against the records saved
    // (a ratio whose divisor is 0 counts as 0).
    uint8_t getDatabaseProgressPercent() const;
    // 0 to 100: the larger of the elapsed time against the time limit and
    // the saved record's position against the records saved.
    uint8_t getSavedDataProgressPercent() const;

    // The data source's check after each record: refreshes the time and the
    // counts (`count` the database records read with `fromDatabase`, else
    // the saved record's position), then, unless `atEnd` (no record was
    // fetched), tests every limit of a database read or only the time of a
    // saved-data read. True, with the limit marked as reached, when the read
    // must end as if the data ran out.
    bool checkAfterRecord(uint32_t count, uint32_t recordsSaved, bool atEnd, bool fromDatabase);
    // Once a limit ended a read; it stays set.
    bool wasLimitReached() const { return m_limitReached != 0; }

    uint32_t getDatabaseRecordsRead() const { return m_databaseRecordsRead; }
    uint32_t getDatabaseRecordsSaved() const { return m_databaseRecordsSaved; }
    uint32_t getRecordLimit() const { return m_recordLimit; }
    uint32_t getSavedDataPosition() const { return m_savedDataPosition; }
    uint32_t getSavedDataRecordsSaved() const { return m_savedDataRecordsSaved; }
    uint32_t getStartTick() const { return m_startTick; }
    uint32_t getElapsedTime() const { return m_elapsedTime; }
    uint32_t getTimeLimit() const { return m_timeLimit; }

private:
    uint32_t now() const;

    TickSource m_ticks;
    uint32_t m_databaseRecordsRead = 0;
    uint32_t m_databaseRecordsSaved = 0;
    uint32_t m_recordLimit = 0;
    uint32_t m_savedDataPosition = 0;
    uint32_t m_savedDataRecordsSaved = 0;
    uint32_t m_startTick = 0;
    uint32_t m_elapsedTime = 0;
    uint32_t m_timeLimit = 0;
    uint16_t m_limitReached = 0;
};

// A data source's check through the document's limits: none means no limit
// (false, nothing changes).
bool CheckReadingLimits(DSReadingLimits* limits, uint32_t count, uint32_t recordsSaved, bool atEnd,
    bool fromDatabase);
