/*
 * Turns the growth of a totaller's group counters into lists of the record positions where groups
 * began, which the queries then read. noteBefore and noteFed must bracket each record: the first
 * takes the counters when they are stale, the second compares them, files the position under each
 * level that grew and moves on to the next position.
 */
#include "totals/tree/DSGroupStarts.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/tree/DSTotaller.h"

#include <algorithm>
#include <new>

void DSGroupStarts::noteBefore(const DSTotaller& totaller)
{
    // Most records start no group: the counters are taken again only when
    // one was counted since they last were.
    if (!groupsCountedSince(totaller))
        return;
    m_before.resize(DSTotaller::LevelCount);
    for (uint16_t level = 0; level < DSTotaller::LevelCount; ++level)
        m_before[level] = totaller.getGroupCount(level);
    m_beforeMade = totaller.getGroupsMadeCount();
}

uint32_t DSGroupStarts::noteFed(const DSTotaller& totaller)
{
    try {
        m_starts.resize(DSTotaller::LevelCount);
        uint8_t outermost = 0;
        if (groupsCountedSince(totaller)) {
            // Levels run from the outside in, so the first grown level other than 0 is the
            // outermost. If record 5 raises levels 2 and 3, both lists get 5 and its start level
            // is 2.
            for (uint16_t level = 0; level < DSTotaller::LevelCount && level < m_before.size(); ++level) {
                if (totaller.getGroupCount(level) != m_before[level]) {
                    m_starts[level].push_back(m_fed);
                    m_deepest = std::max(m_deepest, level);
                    if (level != 0 && outermost == 0)
                        outermost = static_cast<uint8_t>(level);
                }
            }
        }
        m_startLevels.push_back(outermost);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    ++m_fed;
    return Status::Ok;
}

void DSGroupStarts::clear()
{
    m_before.clear();
    m_beforeMade = 0;
    m_starts.clear();
    m_startLevels.clear();
    m_deepest = 0;
    m_fed = 0;
}

bool DSGroupStarts::groupsCountedSince(const DSTotaller& totaller) const
{
    return m_before.empty() || totaller.getGroupsMadeCount() != m_beforeMade;
}

bool DSGroupStarts::isGroupComplete(uint16_t level, uint32_t position) const
{
    if (level >= m_starts.size())
        return false;
    // Positions are appended in rising order, which the binary search needs. With starts 0, 4 and
    // 9, position 4 finds 9 and is complete; position 9 finds no later start.
    const std::vector<uint32_t>& starts = m_starts[level];
    return std::upper_bound(starts.begin(), starts.end(), position) != starts.end();
}

uint16_t DSGroupStarts::getGroupStartLevel(uint32_t position) const
{
    return position < m_startLevels.size() ? m_startLevels[position] : 0;
}

uint16_t DSGroupStarts::getGroupLevelCount() const
{
    return m_deepest;
}

std::vector<uint32_t> DSGroupStarts::getGroupStarts(uint16_t level) const
{
    if (level >= m_starts.size())
        return {};
    return m_starts[level];
}
