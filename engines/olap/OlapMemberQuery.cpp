/*
 * Builds the SQL text of two queries over a cube's fact table and the tables joined to it: one
 * lists members, the other sums a measure for each combination of members. Both take a level's
 * value from LevelExpression and the FROM clause from joinedFacts, so members and cells agree on
 * how a date part is written. Arguments out of range give an empty string. Nothing here runs a
 * query or keeps state.
 */
#include "engines/olap/OlapMemberQuery.h"

#include <cctype>

namespace olap {

namespace {

// Quotes inside the name are not doubled, so the name must be a plain identifier.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::string column(const CubeLevel& level) { return quoted(level.table) + "." + quoted(level.column); }

// The expression with every identifier taken from the fact table (a joined
// table may have a column of the same name); the expression is checked
// plain arithmetic, so its identifiers are column names.
std::string factExpression(const CubeDescription& cube, const std::string& expression)
{
    // With the fact table "sales", price * 2 becomes "sales"."price" * 2.
    std::string out;
    for (size_t i = 0; i < expression.size();) {
        const char c = expression[i];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t end = i;
            while (end < expression.size()
                && (std::isalnum(static_cast<unsigned char>(expression[end])) || expression[end] == '_'))
                ++end;
            out += quoted(cube.factTable) + "." + quoted(expression.substr(i, end - i));
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Letters after the digits belong to the number: in 1e5 the e5 would otherwise be
            // taken for a column.
            while (i < expression.size()
                && (std::isalnum(static_cast<unsigned char>(expression[i])) || expression[i] == '.'))
                out += expression[i++];
        } else {
            out += expression[i++];
        }
    }
    return out;
}

std::string joinedFacts(const CubeDescription& cube)
{
    // These are inner joins starting from the facts, so a member that no fact refers to does not
    // appear in either query.
    std::string from = " FROM " + quoted(cube.factTable);
    for (const CubeJoin& join : cube.joins) {
        from += " JOIN " + quoted(join.table) + " ON " + quoted(join.from) + "." + quoted(join.column) + " = " +
            quoted(join.table) + "." + quoted(join.key);
    }
    return from;
}

} // namespace

std::string LevelExpression(const CubeLevel& level)
{
    const std::string value = column(level);
    switch (level.part) {
    case LevelPart::year:
        return "strftime('%Y', " + value + ")";
    case LevelPart::quarter:
        // Integer division maps months to quarters: 3 gives 5 / 3 = 1 and 4 gives 6 / 3 = 2. The
        // outer parentheses are needed because || binds tighter than / in SQLite.
        return "'Q' || ((CAST(strftime('%m', " + value + ") AS INTEGER) + 2) / 3)";
    case LevelPart::month:
        return "strftime('%m', " + value + ")";
    case LevelPart::value:
        break;
    }
    return value;
}

std::string BuildMemberQuery(const CubeDescription& cube, const CubeDimension& dimension, size_t level)
{
    if (level >= dimension.levels.size())
        return {};
    std::string columns;
    std::string order;
    for (size_t i = 0; i <= level; ++i) {
        const std::string expression = LevelExpression(dimension.levels[i]);
        // Named, so that the query engine can take the query as a table.
        columns += (i ? ", " : "") + expression + " AS " + quoted("level" + std::to_string(i));
        // Sorting by column position, top level first, keeps the members below one parent
        // together; level 1 gives ORDER BY 1, 2.
        order += (i ? ", " : "") + std::to_string(i + 1);
    }
    return "SELECT DISTINCT " + columns + joinedFacts(cube) + " ORDER BY " + order;
}

std::string BuildCellQuery(const CubeDescription& cube, const std::vector<size_t>& dimensions,
    const CubeMeasure& measure)
{
    if (dimensions.empty())
        return {};
    std::string columns;
    std::string groups;
    // Counts columns across all the dimensions: two levels and then one give level0 to level2, the
    // sum as level3 and GROUP BY 1, 2, 3.
    size_t count = 0;
    for (size_t index : dimensions) {
        if (index >= cube.dimensions.size())
            return {};
        for (const CubeLevel& level : cube.dimensions[index].levels) {
            columns += LevelExpression(level) + " AS " + quoted("level" + std::to_string(count)) + ", ";
            groups += (count ? ", " : "") + std::to_string(count + 1);
            ++count;
        }
    }
    // The expression is checked plain arithmetic over the facts' columns.
    const std::string sum = "SUM(" + factExpression(cube, measure.expression) + ")";
    return "SELECT " + columns + sum + " AS " + quoted("level" + std::to_string(count)) + joinedFacts(cube) +
        " GROUP BY " + groups;
}

std::string MemberPath(const std::vector<std::string>& values)
{
    // Each value adds at least its brackets, so an empty path marks the first value even when that
    // value is empty.
    std::string path;
    for (const std::string& value : values)
        path += (path.empty() ? "[" : ".[") + value + "]";
    return path;
}

} // namespace olap
