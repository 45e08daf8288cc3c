/*
 * Turns the rows of an OLAP dimension into a tree of members held in one flat vector, and looks
 * members up in it by name. members() asks the installed row source for the rows of the deepest
 * level, sorts them and derives the upper levels from their prefixes; the result stays in
 * m_members, so later calls reuse it. The static find functions work on such a vector and match
 * names against the text identifier() builds.
 */
#include "engines/olap/OlapCubeData.h"

#include "engines/olap/OlapMemberQuery.h"
#include "engines/olap/OlapRowSource.h"
#include "platform/mfc/core/CString.h"

#include <map>
#include <set>
#include <new>

namespace olap {

CubeData::CubeData(CubeDescription description, std::u16string path, std::u16string database)
    : m_description(std::move(description)), m_path(std::move(path)), m_database(std::move(database))
{
    // One empty slot per dimension; a null slot means not read yet. The size comes from
    // m_description because the parameter has already been moved from.
    m_members.resize(m_description.dimensions.size());
}

// The slot is filled only after a complete build, so a failed read leaves it null and the next
// call tries again. The vector handed out stays owned by this object.
HRESULT CubeData::members(size_t index, const std::vector<CubeMember>*& members)
{
    members = nullptr;
    if (index >= m_members.size())
        return E_INVALIDARG;
    if (!m_members[index]) {
        RowSource* source = InstalledRowSource();
        if (!source)
            return E_FAIL;
        const CubeDimension& dimension = m_description.dimensions[index];
        if (dimension.levels.empty())
            return E_FAIL;
        const size_t deepest = dimension.levels.size() - 1;
        Rows rows;
        const std::u16string select = CString::FromUtf8(BuildMemberQuery(m_description, dimension, deepest)).str();
        if (const HRESULT result = source->readRows(m_database, select, deepest + 1, rows); FAILED(result))
            return result;
        try {
            // Sorted by their values, each member comes after its parent and
            // before its children; a member is made the first time its
            // values appear.
            std::set<std::vector<std::u16string>> ordered;
            for (std::vector<std::u16string>& row : rows) {
                // Rows with another number of values are skipped; the set also drops duplicate
                // rows.
                if (row.size() == deepest + 1)
                    ordered.insert(std::move(row));
            }
            auto made = std::make_unique<std::vector<CubeMember>>();
            std::map<std::vector<std::u16string>, size_t> known;
            for (const std::vector<std::u16string>& values : ordered) {
                size_t parent = static_cast<size_t>(-1);
                // Rows (1997, Q1) and (1997, Q2) give 1997 at index 0 without a parent, then
                // (1997, Q1) at 1 and (1997, Q2) at 2, both with parent 0.
                for (size_t level = 0; level <= deepest; ++level) {
                    std::vector<std::u16string> prefix(values.begin(),
                        values.begin() + static_cast<std::ptrdiff_t>(level + 1));
                    auto found = known.find(prefix);
                    if (found == known.end()) {
                        if (made->size() == MaxDimensionMembers)
                            return E_OUTOFMEMORY;
                        // prefix is copied here because the next line moves it into the map.
                        made->push_back({prefix, parent});
                        found = known.emplace(std::move(prefix), made->size() - 1).first;
                    }
                    parent = found->second;
                }
            }
            m_members[index] = std::move(made);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    members = m_members[index].get();
    return S_OK;
}

// Paths are tried over all members before bare values, so a path match wins. A value that occurs
// more than once, such as Q1 under 1997 and 1998, gives the first in the vector's order.
size_t CubeData::find(const std::vector<CubeMember>& members, const std::u16string& name)
{
    for (size_t i = 0; i < members.size(); ++i) {
        if (identifier(members[i]) == name)
            return i;
    }
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].values.back() == name)
            return i;
    }
    return static_cast<size_t>(-1);
}

size_t CubeData::findQualified(const std::vector<CubeMember>& members, const std::u16string& dimension,
    const std::u16string& name)
{
    if (const size_t found = find(members, name); found != static_cast<size_t>(-1))
        return found;
    std::u16string rest = name;
    const std::u16string prefix = u"[" + dimension + u"]";
    if (rest.compare(0, prefix.size(), prefix) == 0) {
        rest.erase(0, prefix.size());
        if (!rest.empty() && rest.front() == u'.')
            rest.erase(0, 1);
    }
    // "2020@Q1" becomes "[2020].[Q1]": from goes 0, 5, 8 and the loop ends once it passes the
    // length 7. Text that already has a "[" is left as it is.
    if (rest.find(u'@') != std::u16string::npos && rest.find(u'[') == std::u16string::npos) {
        std::u16string path;
        size_t from = 0;
        for (size_t at = rest.find(u'@'); from <= rest.size(); at = rest.find(u'@', from)) {
            const size_t end = at == std::u16string::npos ? rest.size() : at;
            path += (path.empty() ? u"[" : u".[") + rest.substr(from, end - from) + u"]";
            from = end + 1;
        }
        rest = path;
    }
    return find(members, rest);
}

std::u16string CubeData::identifier(const CubeMember& member)
{
    std::u16string path;
    for (const std::u16string& value : member.values)
        path += (path.empty() ? u"[" : u".[") + value + u"]";
    return path;
}

} // namespace olap
