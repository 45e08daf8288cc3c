#pragma once
// What an opened cube holds: its description, the database file it reads
// and, per dimension, the tree of members read on first use through the
// installed row source, in the order of their level values.
#include "engines/olap/OlapCubeDescription.h"
#include "platform/base/HResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace olap {

// The most members one dimension may have.
constexpr size_t MaxDimensionMembers = 200000;

struct CubeMember {
    // The level values from the top level down to this member's own.
    std::vector<std::u16string> values;
    // Index of the parent in the dimension's members; npos for a top member.
    size_t parent = static_cast<size_t>(-1);
    size_t level() const { return values.size() - 1; }
};

class CubeData {
public:
    CubeData(CubeDescription description, std::u16string path, std::u16string database);

    const CubeDescription& description() const { return m_description; }
    const std::u16string& path() const { return m_path; }
    const std::u16string& database() const { return m_database; }

    // The members of dimension `index`, read on first use. E_FAIL without
    // a row source, the row source's failure, E_OUTOFMEMORY past
    // MaxDimensionMembers.
    HRESULT members(size_t index, const std::vector<CubeMember>*& members);
    // The member whose identifying text (its path) or value is `name`;
    // npos when none is.
    static size_t find(const std::vector<CubeMember>& members, const std::u16string& name);
    // As find, also for a name qualified by the dimension ("[Time].[2020]",
    // "[Time]2020@Q1"): the dimension's bracketed name and a "." are
    // dropped, and steps joined by "@" are read as the identifier's steps.
    static size_t findQualified(const std::vector<CubeMember>& members, const std::u16string& dimension,
        const std::u16string& name);
    // "[1997].[Q1]".
    static std::u16string identifier(const CubeMember& member);

private:
    CubeDescription m_description;
    std::u16string m_path;
    std::u16string m_database;
    std::vector<std::unique_ptr<std::vector<CubeMember>>> m_members;
};

} // namespace olap
