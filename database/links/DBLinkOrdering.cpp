#include "database/links/DBLinkOrdering.h"

#include "database/engine/QEFailures.h"
#include "database/links/DBLinkGroups.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <optional>

namespace {

// The link's values as the engine first gives them; each is read when an
// ordering step first needs it, and a failing read ends the ordering.
struct LinkFacts {
    bool haveEnds = false;
    bool haveJoinType = false;
    bool haveComparison = false;
    CString from;
    CString to;
    LONG joinType = 0;
    LONG comparison = 0;
};

using Positions = std::vector<uint32_t>;

class LinkOrdering {
public:
    LinkOrdering(const std::vector<ComPtr<IQELink>>& links, uint16_t innerJoinsFirst)
        : m_links(links), m_facts(links.size()), m_innerJoinsFirst(innerJoinsFirst != 0)
    {
    }

    uint32_t place(Positions& placed);
    void byJoinType(const Positions& placed, Positions& output);
    uint32_t byLevel(const Positions& placed, Positions& output);

private:
    uint32_t ends(uint32_t link, const LinkFacts*& facts);
    uint32_t joinType(uint32_t link, LONG& type);
    uint32_t comparison(uint32_t link, LONG& code);
    // A number of the link read from the engine once and then kept.
    uint32_t readOnce(uint32_t link, bool& have, LONG& kept, HRESULT (IQELink::*read)(LONG*), LONG& value);
    // Where the first of the four placement rules that places `link` puts
    // it in `placed`; none when no rule does.
    uint32_t placement(uint32_t link, const Positions& placed, std::optional<size_t>& where);
    // Where the level sort puts `link` in `result`.
    uint32_t levelPlace(uint32_t link, const Positions& result, size_t& where);

    const std::vector<ComPtr<IQELink>>& m_links;
    std::vector<LinkFacts> m_facts;
    bool m_innerJoinsFirst;
};

uint32_t LinkOrdering::ends(uint32_t link, const LinkFacts*& facts)
{
    LinkFacts& known = m_facts[link];
    if (!known.haveEnds) {
        if (const uint32_t status = getLinkTableAliases(m_links[link].get(), known.from, known.to))
            return status;
        known.haveEnds = true;
    }
    facts = &known;
    return Status::Ok;
}

uint32_t LinkOrdering::joinType(uint32_t link, LONG& type)
{
    LinkFacts& known = m_facts[link];
    return readOnce(link, known.haveJoinType, known.joinType, &IQELink::getLinkType, type);
}

uint32_t LinkOrdering::comparison(uint32_t link, LONG& code)
{
    LinkFacts& known = m_facts[link];
    return readOnce(link, known.haveComparison, known.comparison, &IQELink::getOperator, code);
}

uint32_t LinkOrdering::readOnce(uint32_t link, bool& have, LONG& kept, HRESULT (IQELink::*read)(LONG*), LONG& value)
{
    if (!have) {
        if (const HRESULT result = (m_links[link].get()->*read)(&kept); FAILED(result))
            return GetErrorInfoText(result);
        have = true;
    }
    value = kept;
    return Status::Ok;
}

uint32_t LinkOrdering::placement(uint32_t link, const Positions& placed, std::optional<size_t>& where)
{
    where.reset();
    const LinkFacts* own = nullptr;
    LONG ownType = 0;
    if (const uint32_t status = ends(link, own))
        return status;
    if (const uint32_t status = joinType(link, ownType))
        return status;
    const LinkFacts* other = nullptr;
    const size_t count = placed.size();

    // 1. A link between the same pair goes after the run of that pair.
    for (size_t at = 0; at < count; ++at) {
        if (const uint32_t status = ends(placed[at], other))
            return status;
        if (other->from == own->from && other->to == own->to) {
            size_t end = at + 1;
            for (; end < count; ++end) {
                if (const uint32_t status = ends(placed[end], other))
                    return status;
                if (other->from != own->from || other->to != own->to)
                    break;
            }
            where = end;
            return Status::Ok;
        }
    }
    // 2. A link from a table others leave goes at the end of their run, or
    // with inner joins first before the run's first outer join.
    const bool innerFirst = m_innerJoinsFirst && ownType == QELinkInner;
    for (size_t at = 0; at < count; ++at) {
        if (const uint32_t status = ends(placed[at], other))
            return status;
        if (other->from != own->from)
            continue;
        size_t end = at;
        for (; end < count; ++end) {
            LONG type = 0;
            if (const uint32_t status = ends(placed[end], other))
                return status;
            if (const uint32_t status = joinType(placed[end], type))
                return status;
            if (other->from != own->from || (innerFirst && type != QELinkInner))
                break;
        }
        where = end;
        return Status::Ok;
    }
    // 3. A link that goes on from where another arrives goes after the run
    // of links from that other's from-table.
    for (size_t at = 0; at < count; ++at) {
        if (const uint32_t status = ends(placed[at], other))
            return status;
        if (other->to != own->from)
            continue;
        const CString start = other->from;
        size_t end = at + 1;
        for (; end < count; ++end) {
            if (const uint32_t status = ends(placed[end], other))
                return status;
            if (other->from != start)
                break;
        }
        where = end;
        return Status::Ok;
    }
    // 4. A link that arrives where another starts goes just before it.
    for (size_t at = 0; at < count; ++at) {
        if (const uint32_t status = ends(placed[at], other))
            return status;
        if (other->from == own->to) {
            where = at;
            return Status::Ok;
        }
    }
    return Status::Ok;
}

uint32_t LinkOrdering::place(Positions& placed)
{
    Positions remaining;
    for (size_t index = 0; index < m_links.size(); ++index)
        remaining.push_back(static_cast<uint32_t>(index));
    bool moved = false;
    while (!remaining.empty()) {
        // A sweep that placed nothing leaves a link unrelated to every
        // placed one: it starts a new run at the front.
        if (!moved) {
            placed.insert(placed.begin(), remaining.front());
            remaining.erase(remaining.begin());
        }
        moved = false;
        for (size_t at = 0; at < remaining.size();) {
            std::optional<size_t> where;
            if (const uint32_t status = placement(remaining[at], placed, where))
                return status;
            if (!where) {
                ++at;
                continue;
            }
            placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(*where), remaining[at]);
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at));
            moved = true;
        }
    }
    return Status::Ok;
}

void LinkOrdering::byJoinType(const Positions& placed, Positions& output)
{
    // Inner joins keep the caller's order, the others the placed order; a
    // link whose join type cannot be read is left out.
    const auto isInner = [&](uint32_t link, bool& inner) {
        LONG type = 0;
        if (joinType(link, type) != Status::Ok) {
            ClearCurrentError();
            return false;
        }
        inner = type == QELinkInner;
        return true;
    };
    Positions inner;
    Positions others;
    for (size_t index = 0; index < m_links.size(); ++index) {
        bool isInnerJoin = false;
        if (isInner(static_cast<uint32_t>(index), isInnerJoin) && isInnerJoin)
            inner.push_back(static_cast<uint32_t>(index));
    }
    for (const uint32_t link : placed) {
        bool isInnerJoin = false;
        if (isInner(link, isInnerJoin) && !isInnerJoin)
            others.push_back(link);
    }
    const Positions& first = m_innerJoinsFirst ? inner : others;
    const Positions& second = m_innerJoinsFirst ? others : inner;
    output = first;
    output.insert(output.end(), second.begin(), second.end());
}

uint32_t LinkOrdering::levelPlace(uint32_t link, const Positions& result, size_t& where)
{
    where = result.size();
    LONG type = 0;
    if (!m_innerJoinsFirst)
        return Status::Ok;
    if (const uint32_t status = joinType(link, type))
        return status;
    if (type != QELinkInner)
        return Status::Ok;
    // Inner joins go before the other links leaving the same table, those
    // comparing for equality before the other inner joins.
    const LinkFacts* own = nullptr;
    LONG ownComparison = 0;
    if (const uint32_t status = ends(link, own))
        return status;
    if (const uint32_t status = comparison(link, ownComparison))
        return status;
    for (size_t at = result.size(); at-- > 0;) {
        const LinkFacts* other = nullptr;
        LONG otherType = 0;
        if (const uint32_t status = ends(result[at], other))
            return status;
        if (const uint32_t status = joinType(result[at], otherType))
            return status;
        bool stop = other->from != own->from;
        if (!stop && otherType == QELinkInner) {
            LONG otherComparison = 0;
            if (const uint32_t status = comparison(result[at], otherComparison))
                return status;
            stop = ownComparison != QELinkEqual || otherComparison == QELinkEqual;
        }
        if (stop) {
            where = at + 1;
            return Status::Ok;
        }
    }
    where = 0;
    return Status::Ok;
}

uint32_t LinkOrdering::byLevel(const Positions& placed, Positions& output)
{
    Positions work = placed;
    Positions result;
    while (!work.empty()) {
        // One walk per tree of links, level by level from the from-table of
        // the first link left.
        const LinkFacts* facts = nullptr;
        if (const uint32_t status = ends(work.front(), facts))
            return status;
        CString current = facts->from;
        size_t level = result.size(); // one past the position before this walk's first link
        for (;;) {
            for (size_t at = 0; at < work.size();) {
                if (const uint32_t status = ends(work[at], facts))
                    return status;
                if (facts->from != current) {
                    ++at;
                    continue;
                }
                size_t where = 0;
                if (const uint32_t status = levelPlace(work[at], result, where))
                    return status;
                result.insert(result.begin() + static_cast<std::ptrdiff_t>(where), work[at]);
                work.erase(work.begin() + static_cast<std::ptrdiff_t>(at));
            }
            if (level >= result.size())
                break;
            if (const uint32_t status = ends(result[level], facts))
                return status;
            current = facts->to;
            ++level;
        }
    }
    output = std::move(result);
    return Status::Ok;
}

} // namespace

uint32_t getLinkTableAliases(IQELink* link, CString& fromAlias, CString& toAlias)
{
    if (!link)
        return ReportError(Status::NotSupported);
    ComPtr<IQETable> from;
    ComPtr<IQETable> to;
    if (const uint32_t status = getLinkFromTable(link, from))
        return status;
    if (const uint32_t status = getLinkToTable(link, to))
        return status;
    fromAlias = getTableAlias(from.get());
    toAlias = getTableAlias(to.get());
    return Status::Ok;
}

uint32_t orderLinks(const std::vector<ComPtr<IQELink>>& links, std::vector<ComPtr<IQELink>>& ordered,
    uint16_t applyInnerJoinsFirst, uint16_t sortByJoinType, uint16_t sortByLevel)
{
    ordered.clear();
    if (sortByJoinType && sortByLevel)
        return ReportError(Status::NotSupported);
    try {
        for (const ComPtr<IQELink>& link : links)
            if (!link)
                return ReportError(Status::NotSupported);
        LinkOrdering ordering(links, applyInnerJoinsFirst);
        Positions placed;
        if (const uint32_t status = ordering.place(placed))
            return status;
        Positions output;
        if (sortByJoinType)
            ordering.byJoinType(placed, output);
        else if (sortByLevel) {
            if (const uint32_t status = ordering.byLevel(placed, output))
                return status;
        } else
            output = std::move(placed);
        std::vector<ComPtr<IQELink>> result;
        result.reserve(output.size());
        for (const uint32_t link : output)
            result.push_back(links[link]);
        ordered = std::move(result);
    } catch (const std::bad_alloc&) {
        ordered.clear();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
