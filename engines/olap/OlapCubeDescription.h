#pragma once
// The description of a cube: a fact table with the tables joined to it,
// dimensions whose levels are columns of those tables (a date column may
// give its year, quarter or month), and measures summed over an expression
// of the fact table's columns. A description is a small XML file:
//
//   <cube name="Sales">
//     <fact table="order_lines">
//       <join table="orders" column="order_id" key="order_id"/>
//       <join table="customers" from="orders" column="customer_id" key="customer_id"/>
//     </fact>
//     <dimension name="Time">
//       <level name="Year" table="orders" column="order_date" part="year"/>
//     </dimension>
//     <measure name="Net Sales" aggregate="sum" expression="quantity * unit_price"/>
//   </cube>
//
// A join links `from` (the fact table when absent) by its `column` to the
// joined table's `key`. Table and column names are plain identifiers, and an
// expression holds only identifiers, numbers, blanks and + - * / ( ), so a
// description can never carry other SQL into the queries made from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace olap {

// Limits of what a description may hold.
constexpr size_t MaxDescriptionBytes = 256 * 1024;
constexpr int MaxDescriptionDepth = 8;
constexpr size_t MaxDimensions = 64;
constexpr size_t MaxLevels = 16;
constexpr size_t MaxJoins = 16;
constexpr size_t MaxMeasures = 64;
constexpr size_t MaxNameLength = 128;
constexpr size_t MaxExpressionLength = 1024;

// What a level takes of its column.
enum class LevelPart { value, year, quarter, month };

struct CubeLevel {
    std::string name;
    std::string table;
    std::string column;
    LevelPart part = LevelPart::value;
};

struct CubeDimension {
    std::string name;
    std::vector<CubeLevel> levels;
};

struct CubeJoin {
    std::string table;
    std::string from;
    std::string column;
    std::string key;
};

struct CubeMeasure {
    std::string name;
    std::string expression;
};

struct CubeDescription {
    std::string name;
    std::string factTable;
    std::vector<CubeJoin> joins;
    std::vector<CubeDimension> dimensions;
    std::vector<CubeMeasure> measures;

    // The dimension of that name, exact; null when there is none.
    const CubeDimension* findDimension(std::string_view name) const;
};

// Status codes of the reader: 0, or 31777 "Loading an OLAP report failed."
// for a text that is no description. `error` then says what is wrong.
constexpr uint32_t DescriptionOk = 0;
constexpr uint32_t DescriptionInvalid = 31777;
constexpr uint32_t DescriptionMemoryFull = 14594;

// Reads a description from UTF-8 XML text. Parsed without network access,
// without loading external entities or a document type and with entities
// left unreplaced; texts beyond the limits above are refused.
[[nodiscard]] uint32_t ReadCubeDescription(std::string_view text, CubeDescription& cube, std::string& error);

// Whether `name` is a plain identifier: a letter or "_", then letters,
// digits and "_", at most MaxNameLength characters.
bool IsPlainIdentifier(std::string_view name);
// Whether `expression` is arithmetic of identifiers and numbers: + - * /
// between operands, signs, balanced parentheses and blanks, and nothing
// else (no call, no subquery, no two operands side by side).
bool IsPlainExpression(std::string_view expression);
// Why `expression` is not plain, as a clause ("\"select\" begins a
// subquery, which is not taken"); empty when it is.
std::string PlainExpressionFault(std::string_view expression);

} // namespace olap
