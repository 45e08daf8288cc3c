/*
 * Parses the XML text of a cube description and checks it while filling a CubeDescription.
 * ReadCubeDescription limits size and nesting before Reader walks the elements, and the caller's
 * cube is replaced only when the whole text has passed. Reader stops at the first fault and leaves
 * its text in the caller's error string. Table and column names must pass IsPlainIdentifier and
 * measure expressions PlainExpressionFault, because both end up in the queries made from the
 * description.
 */
#include "engines/olap/OlapCubeDescription.h"

#include "engines/olap/OlapXml.h"
#include "foundation/utilities/XmlLibrary.h"
#include "platform/base/AsciiText.h"

#include <memory>
#include <new>

namespace olap {

using xml::attribute;
using xml::DocumentPtr;
using xml::isNamed;

namespace {

// Gives the deepest element nesting below node, which itself counts as depth. With the root at 1,
// a cube whose fact holds a join has depth 3. Text and comment nodes do not count.
int depthOf(const xmlNode* node, int depth)
{
    // Stops the recursion one step past the limit, at 9 for a limit of 8, so a deeply nested text
    // cannot use up the stack here. The caller needs to know only that the limit was passed.
    if (depth > MaxDescriptionDepth)
        return depth;
    int deepest = depth;
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const int childDepth = depthOf(child, depth + 1);
        if (childDepth > deepest)
            deepest = childDepth;
        if (deepest > MaxDescriptionDepth)
            break;
    }
    return deepest;
}

// Checks the elements in document order, in a single pass. Each check that fails goes through
// fail(), and the false it returns is handed up unchanged to cube(). The object keeps a reference
// to the error string, which must outlive it.
class Reader {
public:
    explicit Reader(std::string& error) : m_error(error) {}

    // A <fact> has to come before the dimensions, since their levels are checked against the
    // tables known so far. Measures may stand anywhere, as their expressions are checked for form
    // and not against a table.
    bool cube(const xmlNode* root, CubeDescription& cube)
    {
        if (!isNamed(root, "cube"))
            return fail("the top element is not <cube>");
        cube.name = attribute(root, "name");
        if (!displayName(cube.name, "cube"))
            return false;
        for (const xmlNode* node = root->children; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            if (isNamed(node, "fact")) {
                // fact() refuses an empty table name, so a filled factTable proves that a <fact>
                // was already read.
                if (!cube.factTable.empty())
                    return fail("more than one <fact>");
                if (!fact(node, cube))
                    return false;
            } else if (isNamed(node, "dimension")) {
                if (cube.dimensions.size() == MaxDimensions)
                    return fail("too many dimensions");
                // The dimension is added before it is read and filled in place. The reference from
                // back() stays valid because nothing is added to the vector during the call.
                cube.dimensions.emplace_back();
                if (!dimension(node, cube, cube.dimensions.back()))
                    return false;
            } else if (isNamed(node, "measure")) {
                if (cube.measures.size() == MaxMeasures)
                    return fail("too many measures");
                CubeMeasure measure{attribute(node, "name"), attribute(node, "expression")};
                if (!displayName(measure.name, "measure"))
                    return false;
                // A missing aggregate counts as "sum". The value is not stored, so a further kind
                // of aggregate would also need a field in CubeMeasure.
                const std::string aggregate = attribute(node, "aggregate");
                if (!aggregate.empty() && aggregate != "sum")
                    return fail("measure \"" + measure.name + "\": only sums are known");
                // The expression is stored exactly as written, so this check is what keeps other
                // SQL out of it.
                if (const std::string fault = PlainExpressionFault(measure.expression); !fault.empty())
                    return fail("measure \"" + measure.name + "\": the expression \"" + measure.expression
                        + "\" is not plain arithmetic of the fact table's columns: " + fault);
                for (const CubeMeasure& other : cube.measures) {
                    if (other.name == measure.name)
                        return fail("two measures are named \"" + measure.name + "\"");
                }
                cube.measures.push_back(std::move(measure));
            } else {
                return fail("unknown element <" + std::string(reinterpret_cast<const char*>(node->name)) + ">");
            }
        }
        // Both checks wait for the end of the loop, when it is certain that no further element can
        // supply what is absent.
        if (cube.factTable.empty())
            return fail("no <fact> table");
        if (cube.dimensions.empty())
            return fail("no dimension");
        return true;
    }

private:
    // Returns false in every case, so that callers can record the text and leave in one statement.
    bool fail(std::string text)
    {
        m_error = std::move(text);
        return false;
    }

    // Only the length is checked: display names may hold blanks and other characters that
    // identifier() refuses.
    bool displayName(const std::string& name, const char* what)
    {
        if (name.empty() || name.size() > MaxNameLength)
            return fail(std::string("a ") + what + " needs a name of 1 to 128 characters");
        return true;
    }

    bool identifier(const std::string& name, const char* what)
    {
        if (!IsPlainIdentifier(name))
            return fail(std::string(what) + " \"" + name + "\" is not a plain identifier");
        return true;
    }

    // Knows the fact table and the joins accepted so far, so its answer depends on how far the
    // reading has come. Names are compared exactly, including their case.
    bool knownTable(const CubeDescription& cube, const std::string& table) const
    {
        if (table == cube.factTable)
            return true;
        for (const CubeJoin& join : cube.joins) {
            if (join.table == table)
                return true;
        }
        return false;
    }

    // Each join must start from the fact table or from a table joined before it. A join of
    // customers from orders therefore has to follow the join of orders, and code that walks
    // cube.joins in order meets each starting table before it is used.
    bool fact(const xmlNode* node, CubeDescription& cube)
    {
        cube.factTable = attribute(node, "table");
        if (!identifier(cube.factTable, "the fact table"))
            return false;
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            if (!isNamed(child, "join"))
                return fail("<fact> holds only <join>");
            if (cube.joins.size() == MaxJoins)
                return fail("too many joins");
            CubeJoin join{attribute(child, "table"), attribute(child, "from"), attribute(child, "column"),
                attribute(child, "key")};
            if (join.from.empty())
                join.from = cube.factTable;
            // join.from is not checked here, because the next test accepts it only if it equals a
            // table name that has already passed.
            if (!identifier(join.table, "a joined table") || !identifier(join.column, "a join column") ||
                !identifier(join.key, "a join key"))
                return false;
            if (!knownTable(cube, join.from))
                return fail("the join of \"" + join.table + "\" starts from an unknown table");
            // A table may appear once in the cube, the fact table included, so a table name alone
            // identifies it.
            if (knownTable(cube, join.table))
                return fail("the table \"" + join.table + "\" is joined twice");
            cube.joins.push_back(std::move(join));
        }
        return true;
    }

    bool dimension(const xmlNode* node, const CubeDescription& cube, CubeDimension& dimension)
    {
        dimension.name = attribute(node, "name");
        if (!displayName(dimension.name, "dimension"))
            return false;
        for (const CubeDimension& other : cube.dimensions) {
            // The dimension being read is already in cube.dimensions, so it is left out by
            // address; otherwise it would clash with its own name.
            if (&other != &dimension && other.name == dimension.name)
                return fail("two dimensions are named \"" + dimension.name + "\"");
        }
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            if (!isNamed(child, "level"))
                return fail("<dimension> holds only <level>");
            if (dimension.levels.size() == MaxLevels)
                return fail("dimension \"" + dimension.name + "\" has too many levels");
            CubeLevel level{attribute(child, "name"), attribute(child, "table"), attribute(child, "column")};
            // The default is set before the checks below, so it passes through them like a name
            // that was written out.
            if (level.table.empty())
                level.table = cube.factTable;
            if (!displayName(level.name, "level") || !identifier(level.table, "a level's table") ||
                !identifier(level.column, "a level's column"))
                return false;
            if (!knownTable(cube, level.table))
                return fail("level \"" + level.name + "\" names a table the cube does not join");
            const std::string part = attribute(child, "part");
            // The words are matched exactly: "Year" is refused, while a missing part takes the
            // column's value as it is.
            if (part.empty() || part == "value")
                level.part = LevelPart::value;
            else if (part == "year")
                level.part = LevelPart::year;
            else if (part == "quarter")
                level.part = LevelPart::quarter;
            else if (part == "month")
                level.part = LevelPart::month;
            else
                return fail("level \"" + level.name + "\": unknown part \"" + part + "\"");
            dimension.levels.push_back(std::move(level));
        }
        if (dimension.levels.empty())
            return fail("dimension \"" + dimension.name + "\" has no level");
        return true;
    }

    std::string& m_error;
};

// ASCII only and independent of the locale; "_" counts as a letter, so it may also begin a name.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// The pointer leads into the dimensions vector and is valid only as long as that vector is not
// changed.
const CubeDimension* CubeDescription::findDimension(std::string_view name) const
{
    for (const CubeDimension& dimension : dimensions) {
        if (dimension.name == name)
            return &dimension;
    }
    return nullptr;
}

bool IsPlainIdentifier(std::string_view name)
{
    // The length is tested before front() is read, which an empty name does not allow. "_a1"
    // passes, "1a" does not.
    if (name.empty() || name.size() > MaxNameLength || !isLetter(name.front()))
        return false;
    for (const char c : name) {
        if (!isLetter(c) && !isDigit(c))
            return false;
    }
    return true;
}

bool IsPlainExpression(std::string_view expression)
{
    return PlainExpressionFault(expression).empty();
}

// Reads the text token by token and keeps two facts: whether an operand must come next, and how
// many parentheses are open. In "a * (b - 1)" operandWanted goes false, true, true, false, true,
// false, false, while open rises to 1 and returns to 0, so the result is empty.
std::string PlainExpressionFault(std::string_view expression)
{
    if (expression.empty())
        return "it is empty";
    if (expression.size() > MaxExpressionLength)
        return "it is longer than " + std::to_string(MaxExpressionLength) + " characters";
    // The queries take the text with its words made column names: between
    // two operands there is always an operator, so that no word of SQL, no
    // call and no comment can get in.
    int open = 0;
    // True at the start, so an expression cannot begin with "*", "/" or ")".
    bool operandWanted = true;
    // The last token, without blanks. It is read only where operandWanted is false, which means a
    // token has already been seen and front() is valid.
    std::string_view previous;
    for (size_t at = 0; at < expression.size();) {
        const char c = expression[at];
        if (c == ' ') {
            ++at;
            continue;
        }
        // Operators and parentheses are one character long; words and numbers extend end below.
        size_t end = at + 1;
        if (isLetter(c)) {
            while (end < expression.size() && (isLetter(expression[end]) || isDigit(expression[end])))
                ++end;
        } else if (isDigit(c) || c == '.') {
            // As the queries copy a number: up to the next character that
            // is no letter, digit or point.
            size_t points = 0;
            bool letters = false;
            for (end = at; end < expression.size() && (isLetter(expression[end]) || isDigit(expression[end])
                                                         || expression[end] == '.');
                ++end) {
                points += expression[end] == '.';
                letters = letters || isLetter(expression[end]);
            }
            // "1.5" and ".5" pass. "1e5" and "2x" contain letters, "1.2.3" has two points, and "."
            // consists of points alone, so these are refused.
            if (letters || points > 1 || end - at == points)
                return "\"" + std::string(expression.substr(at, end - at)) + "\" is no number";
        }
        const std::string_view token = expression.substr(at, end - at);
        const bool word = isLetter(c);
        if (word || isDigit(c) || c == '.') {
            // Refused in any case and at any place, even where an operand is wanted, as in
            // "(select". The length test lets longer words such as "selected" through.
            if (word && token.size() == 6 && StartsWithAsciiNoCase(token, "select"))
                return "\"" + std::string(token) + "\" begins a subquery, which is not taken";
            if (!operandWanted)
                return "\"" + std::string(previous) + "\" and \"" + std::string(token)
                    + "\" have no operator between them";
            operandWanted = false;
        } else if (c == '(') {
            // In "sum(a)" the token before "(" is a word, so this is a call; "2(a)" and "(a)(b)"
            // fall to the next test.
            if (!operandWanted && isLetter(previous.front()))
                return "\"" + std::string(previous) + "\" is followed by \"(\" (a function call is not taken)";
            if (!operandWanted)
                return "\"(\" has no operator before it";
            // operandWanted stays true, so "()" is refused at the closing parenthesis.
            ++open;
        } else if (c == ')') {
            if (operandWanted)
                return "\")\" has no operand before it";
            // Testing at each ")" catches "a)(b", whose counts would balance at the end.
            // operandWanted stays false, since a closed group is an operand.
            if (--open < 0)
                return "\")\" closes no \"(\"";
        } else if (c == '+' || c == '-') {
            // A sign where an operand is wanted; never two minus signs
            // together, which would begin a comment.
            if (c == '-' && end < expression.size() && expression[end] == '-')
                return "\"--\" is not taken";
            // No operand is needed before a sign, so "-a" and "a * -b" pass. "a - -b" passes too,
            // because the blank keeps the two minus signs apart.
            operandWanted = true;
        } else if (c == '*' || c == '/') {
            if (operandWanted)
                return "\"" + std::string(token) + "\" has no operand before it";
            operandWanted = true;
        } else {
            // Quotes, commas, semicolons, tabs and line breaks end here; the blank is the only
            // white space taken.
            return "\"" + std::string(token) + "\" is not taken (only column names, numbers, blanks and + - * / ( ))";
        }
        previous = token;
        at = end;
    }
    if (open > 0)
        return "a \"(\" is not closed";
    // Catches "a +" and also a text of blanks alone, which never sets operandWanted to false.
    if (operandWanted)
        return "it ends without an operand";
    return {};
}

// cube is written only on success, so after a failure the caller still has its earlier content.
// error is cleared first and is empty when DescriptionOk is returned.
uint32_t ReadCubeDescription(std::string_view text, CubeDescription& cube, std::string& error)
{
    error.clear();
    // Has to come before the parse: it bounds the work, and it keeps the cast of the size to int
    // below within range. Exactly 262144 bytes are still taken.
    if (text.size() > MaxDescriptionBytes) {
        error = "the description is larger than 256 KiB";
        return DescriptionInvalid;
    }
    DocumentPtr document(Xml().xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
    if (!document) {
        error = "the description is not well-formed XML";
        return DescriptionInvalid;
    }
    // Either subset means the text has a DOCTYPE, the place where entities would be declared; it
    // is refused before any element is read.
    if (document->intSubset || document->extSubset) {
        error = "a description has no document type";
        return DescriptionInvalid;
    }
    const xmlNode* root = Xml().xmlDocGetRootElement(document.get());
    if (!root) {
        error = "the description is empty";
        return DescriptionInvalid;
    }
    // Runs before Reader, so that the elements it walks are already known to be within the limit.
    if (depthOf(root, 1) > MaxDescriptionDepth) {
        error = "the description nests too deeply";
        return DescriptionInvalid;
    }
    try {
        CubeDescription read;
        Reader reader(error);
        if (!reader.cube(root, read))
            return DescriptionInvalid;
        // Reading into a local first is what leaves the caller's cube untouched when a later
        // element fails.
        cube = std::move(read);
    } catch (const std::bad_alloc&) {
        error = "memory ran out";
        return DescriptionMemoryFull;
    }
    return DescriptionOk;
}

} // namespace olap
