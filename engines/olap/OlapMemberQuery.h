#pragma once
// The query that lists the members of one level of a cube's dimension: the
// distinct values of the level's column (or of the date part it takes),
// each with the values of the levels above it, in their order. The text is
// SQL in the dialect of the SQLite engine; its names come from a checked
// description, so only plain identifiers reach it.
#include "engines/olap/OlapCubeDescription.h"

#include <string>
#include <vector>

namespace olap {

// The column expression of a level.
std::string LevelExpression(const CubeLevel& level);
// The query over levels 0 to `level` of `dimension`; its columns are those
// levels' values, top level first, named "level0", "level1" and so on. Empty for a level the dimension lacks.
std::string BuildMemberQuery(const CubeDescription& cube, const CubeDimension& dimension, size_t level);
// The query that sums `measure` over the facts, grouped by every level of
// each of `dimensions` (indexes into the cube's, in order): its columns are
// those levels' values, the first dimension's top level first, then the
// sum, named "level0" on as the member queries' are. Empty without a dimension or for an index the cube lacks.
std::string BuildCellQuery(const CubeDescription& cube, const std::vector<size_t>& dimensions,
    const CubeMeasure& measure);
// The member path of a member's level values, "[1997].[Q1]".
std::string MemberPath(const std::vector<std::string>& values);

} // namespace olap
