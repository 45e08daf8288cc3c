#include "totals/tree/DSGroupStarts.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/tree/DSTotaller.h"

#include <algorithm>
#include <new>

void DSGroupStarts::noteBefore(const DSTotaller& totaller)
{
    m_before.resize(DSTotaller::LevelCount);
    for (uint16_t level = 0; level < DSTotaller::LevelCount; ++level)
        m_before[level] = totaller.getGroupCount(level);
}

uint32_t DSGroupStarts::noteFed(const DSTotaller& totaller)
{
    try {
        m_starts.resize(DSTotaller::LevelCount);
        for (uint16_t level = 0; level < DSTotaller::LevelCount && level < m_before.size(); ++level) {
            if (totaller.getGroupCount(level) != m_before[level])
                m_starts[level].push_back(m_fed);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    ++m_fed;
    return Status::Ok;
}

void DSGroupStarts::clear()
{
    m_before.clear();
    m_starts.clear();
    m_fed = 0;
}

bool DSGroupStarts::isGroupComplete(uint16_t level, uint32_t position) const
{
    if (level >= m_starts.size())
        return false;
    const std::vector<uint32_t>& starts = m_starts[level];
    return std::upper_bound(starts.begin(), starts.end(), position) != starts.end();
}

uint16_t DSGroupStarts::getGroupStartLevel(uint32_t position) const
{
    for (uint16_t level = 1; level < m_starts.size(); ++level) {
        const std::vector<uint32_t>& starts = m_starts[level];
        if (std::binary_search(starts.begin(), starts.end(), position))
            return level;
    }
    return 0;
}

uint16_t DSGroupStarts::getGroupLevelCount() const
{
    uint16_t levels = 0;
    for (uint16_t level = 1; level < m_starts.size(); ++level) {
        if (!m_starts[level].empty())
            levels = level;
    }
    return levels;
}

std::vector<uint32_t> DSGroupStarts::getGroupStarts(uint16_t level) const
{
    if (level >= m_starts.size())
        return {};
    return m_starts[level];
}
