/*
 * Tells a reading loop when to stop, from the time spent and the database records read, and turns
 * the same figures into progress percentages. start sets the tick that elapsed time is measured
 * from, so it comes before the first check. After each record checkAfterRecord refreshes the time
 * and the counts of the source being read, which the percentages then use.
 */
#include "data/sources/reading/DSReadingLimits.h"

#include "data/sources/source/DSReadingTicks.h"

#include <algorithm>
#include <initializer_list>

namespace {

// count × 100 / divisor in 64 bits, remainder dropped; 0 for a zero divisor.
uint64_t percentRatio(uint32_t count, uint32_t divisor)
{
    // Widened before multiplying: 50,000,000 records times 100 no longer fits 32 bits.
    return divisor == 0 ? 0 : static_cast<uint64_t>(count) * 100 / divisor;
}

uint8_t cappedPercent(std::initializer_list<uint64_t> ratios)
{
    const uint64_t largest = std::max(ratios);
    // Capped before narrowing, since 300 percent would otherwise become 44 in eight bits.
    return static_cast<uint8_t>(std::min<uint64_t>(largest, 100));
}

} // namespace

DSReadingLimits::DSReadingLimits(TickSource ticks) : m_ticks(ticks) {}

uint32_t DSReadingLimits::now() const
{
    return m_ticks ? m_ticks() : ReadingTickCount();
}

void DSReadingLimits::start()
{
    m_startTick = now();
    m_elapsedTime = 0;
}

void DSReadingLimits::updateElapsedTime()
{
    // Unsigned subtraction stays right when the tick count wraps once: from 0xFFFFFFF0 to 0x10
    // gives 32.
    m_elapsedTime = now() - m_startTick;
}

void DSReadingLimits::setDatabaseProgress(uint32_t recordsRead, uint32_t recordsSaved)
{
    m_databaseRecordsRead = recordsRead;
    m_databaseRecordsSaved = recordsSaved;
}

void DSReadingLimits::setSavedDataProgress(uint32_t position, uint32_t recordsSaved)
{
    m_savedDataPosition = position;
    m_savedDataRecordsSaved = recordsSaved;
}

bool DSReadingLimits::isLimitReached() const
{
    if (isTimeLimitReached())
        return true;
    // A limit of 100 is reached by record 101, not by record 100; zero means no limit.
    return m_recordLimit != 0 && m_databaseRecordsRead > m_recordLimit;
}

uint8_t DSReadingLimits::getDatabaseProgressPercent() const
{
    return cappedPercent({percentRatio(m_elapsedTime, m_timeLimit), percentRatio(m_databaseRecordsRead, m_recordLimit),
        percentRatio(m_databaseRecordsRead, m_databaseRecordsSaved)});
}

uint8_t DSReadingLimits::getSavedDataProgressPercent() const
{
    return cappedPercent(
        {percentRatio(m_elapsedTime, m_timeLimit), percentRatio(m_savedDataPosition, m_savedDataRecordsSaved)});
}

bool DSReadingLimits::checkAfterRecord(uint32_t count, uint32_t recordsSaved, bool atEnd, bool fromDatabase)
{
    updateElapsedTime();
    if (fromDatabase)
        setDatabaseProgress(count, recordsSaved);
    else
        setSavedDataProgress(count, recordsSaved);
    // A source that has just ended was read in full, so no limit is reported or noted, even if one
    // was passed.
    if (atEnd)
        return false;
    // Saved data is bounded by time alone: the record limit counts
    // database records.
    const bool reached = fromDatabase ? isLimitReached() : isTimeLimitReached();
    if (reached)
        m_limitReached = 1;
    return reached;
}

bool CheckReadingLimits(DSReadingLimits* limits, uint32_t count, uint32_t recordsSaved, bool atEnd,
    bool fromDatabase)
{
    // Without limits reading is never stopped here.
    return limits && limits->checkAfterRecord(count, recordsSaved, atEnd, fromDatabase);
}
