/*
 * Turns the text of a wizard state into a WizardStateFile and back. Reading runs in two passes:
 * StateParser builds a tree of StateValue from the JSON text, then readMembers walks each object
 * of that tree with a map from member names to readers, which check values and store them in the
 * target structs. Syntax faults are therefore reported with a byte offset, and faults of meaning
 * with a path of member names. Writing needs no tree: the append functions add JSON text straight
 * to one string. The reader refuses names it does not know, so a member added to the writer needs
 * its reader here too.
 */
#include "tools/lumora/report/WizardStateFile.h"

#include <functional>
#include <map>
#include <utility>

namespace {

// A JSON value as the state needs it: numbers are whole.
struct StateValue {
    enum class Kind { Null, Boolean, Number, Text, List, Object };
    // Stays Null for the literal null, which parseValue accepts without touching the value. No
    // reader here takes that kind, so a member written as null is refused rather than treated as
    // left out.
    Kind kind = Kind::Null;
    // Also holds a Boolean as 1 or 0. The readers look at the kind first, so a flag such as
    // "showDetails" is given as 0 or 1, and true is refused there.
    int64_t number = 0;
    std::string text;
    // A list's items; an object's member values, named by `names`.
    std::vector<StateValue> items;
    // Filled for objects alone and kept parallel to `items`: names[i] belongs to items[i], in the
    // order of the text.
    std::vector<std::string> names;
};

// Recursive descent over the text with one position, m_at. The parse functions are entered with
// m_at on the first character of their value and leave it just behind the last one; after a
// failure the position serves the message and parsing stops.
class StateParser {
public:
    explicit StateParser(const std::string& text) : m_text(text) {}

    // `value` should come in fresh, because lists and objects append to its items without clearing
    // them. After a failure it may hold part of the tree.
    bool parse(StateValue& value, std::string& error)
    {
        if (!parseValue(value, 0, error))
            return false;
        // Blanks after the value are allowed, such as the newline that WriteWizardStateFile ends
        // with; anything else left over is an error.
        skipBlanks();
        if (m_at != m_text.size())
            return fail("text after the state", error);
        return true;
    }

private:
    // Returns false in every case, so that callers can write `return fail(...)` or `take(']') ||
    // fail(...)`. The offset is where reading stood, which can be one past the character at fault,
    // since some callers step over it first.
    bool fail(const std::string& what, std::string& error) const
    {
        error = "offset " + std::to_string(m_at) + ": " + what;
        return false;
    }
    void skipBlanks()
    {
        while (m_at < m_text.size()
            && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    // Leading blanks are consumed even when the wanted character is not there, so a caller can try
    // one character and then another.
    bool take(char wanted)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == wanted) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Does not look at what follows the word: "nullx" matches here, and the x then fails in the
    // caller, which expects a comma, a closing bracket or the end of the text.
    bool word(const char* spelled)
    {
        const std::string expected(spelled);
        // compare() cuts its range at the end of the text, so a rest shorter than the word is
        // simply unequal. It would throw for a position beyond the end, which m_at does not reach.
        if (m_text.compare(m_at, expected.size(), expected) != 0)
            return false;
        m_at += expected.size();
        return true;
    }

    bool parseValue(StateValue& value, size_t depth, std::string& error)
    {
        // The state itself is at depth 0 and each list or object around a value adds one. The
        // check bounds the recursion, and with it the stack that a text of many opening brackets
        // could use.
        if (depth > MaximumWizardStateDepth)
            return fail("nested too deeply", error);
        skipBlanks();
        if (m_at >= m_text.size())
            return fail("a value is missing", error);
        const char first = m_text[m_at];
        if (first == '{')
            return parseObject(value, depth, error);
        if (first == '[')
            return parseList(value, depth, error);
        if (first == '"') {
            value.kind = StateValue::Kind::Text;
            return parseText(value.text, error);
        }
        if (first == '-' || (first >= '0' && first <= '9'))
            return parseNumber(value, error);
        if (word("true") || word("false")) {
            value.kind = StateValue::Kind::Boolean;
            // The position is now behind the word, so the letters are looked up backwards. Four
            // back from the end is 't' in "true" but 'a' in "false", which gives 1 and 0; both
            // words have at least four letters, so the index cannot fall below the start.
            value.number = m_text[m_at - 1] == 'e' && m_text[m_at - 4] == 't' ? 1 : 0;
            return true;
        }
        if (word("null"))
            return true;
        return fail("not a value", error);
    }

    // Reads an optional minus and one to nine digits. Leading zeros are accepted but count as
    // digits: "007" gives 7, while ten zeros are out of range.
    bool parseNumber(StateValue& value, std::string& error)
    {
        const bool negative = m_text[m_at] == '-';
        if (negative)
            ++m_at;
        size_t digits = 0;
        int64_t number = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            // Nine digits give at most 999999999, so the sum below cannot overflow, and the value
            // also fits the int32_t that whole() later casts it to.
            if (++digits > 9)
                return fail("a number out of range", error);
            number = number * 10 + (m_text[m_at++] - '0');
        }
        if (digits == 0)
            return fail("a number without digits", error);
        // Without this check "1.5" would stop after the 1 and be reported by the caller as a list
        // or object without its end, which says less about the mistake.
        if (m_at < m_text.size() && (m_text[m_at] == '.' || m_text[m_at] == 'e' || m_text[m_at] == 'E'))
            return fail("a number that is not whole", error);
        value.kind = StateValue::Kind::Number;
        value.number = negative ? -number : number;
        return true;
    }

    // Entered on the opening quote. Used for member names as well as values, so escapes and the
    // length limit apply to both.
    bool parseText(std::string& text, std::string& error)
    {
        ++m_at;
        text.clear();
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would
            // otherwise be negative and be taken for control characters. They are copied as they
            // stand.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a control character in a text", error);
            if (c == '\\') {
                // Leaves the while loop, not a switch; the check behind the loop then reports the
                // text as having no end.
                if (m_at >= m_text.size())
                    break;
                const char escaped = m_text[m_at++];
                switch (escaped) {
                case '"': case '\\': case '/': c = escaped; break;
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'r': c = '\r'; break;
                default: return fail("an escape the state does not use", error);
                }
            }
            // Counts bytes after unescaping, so \n counts as one. A text of exactly the maximum
            // length is still accepted.
            if (text.size() >= MaximumWizardStateText)
                return fail("a text too long", error);
            text.push_back(c);
        }
        if (m_at >= m_text.size())
            return fail("a text without its end", error);
        ++m_at;
        return true;
    }

    bool parseList(StateValue& value, size_t depth, std::string& error)
    {
        ++m_at;
        value.kind = StateValue::Kind::List;
        // Only an empty list may close here. After a comma a value must follow, so "[1,]" fails in
        // parseValue, which finds the bracket where a value should start.
        if (take(']'))
            return true;
        do {
            if (value.items.size() >= MaximumWizardStateItems)
                return fail("a list too long", error);
            value.items.emplace_back();
            // The reference to the last item stays valid through the recursion, because nested
            // values grow their own vectors and not this one.
            if (!parseValue(value.items.back(), depth + 1, error))
                return false;
        } while (take(','));
        return take(']') || fail("a list without its end", error);
    }

    bool parseObject(StateValue& value, size_t depth, std::string& error)
    {
        ++m_at;
        value.kind = StateValue::Kind::Object;
        if (take('}'))
            return true;
        do {
            skipBlanks();
            if (m_at >= m_text.size() || m_text[m_at] != '"')
                return fail("a member without a name", error);
            if (value.names.size() >= MaximumWizardStateItems)
                return fail("an object too long", error);
            std::string name;
            if (!parseText(name, error))
                return false;
            // Names are compared after unescaping. A repeated member is refused instead of letting
            // the later one win; the search is linear, but the limit above bounds it.
            for (const std::string& known : value.names) {
                if (known == name)
                    return fail("member \"" + name + "\" twice", error);
            }
            if (!take(':'))
                return fail("a member without a value", error);
            // Name and item are added together, before the value is parsed, which keeps both
            // vectors the same length for readMembers.
            value.names.push_back(std::move(name));
            value.items.emplace_back();
            if (!parseValue(value.items.back(), depth + 1, error))
                return false;
        } while (take(','));
        return take('}') || fail("an object without its end", error);
    }

    // Borrowed, not copied: the text must outlive the parser.
    const std::string& m_text;
    // Offset of the next unread byte, at most the size of the text.
    size_t m_at = 0;
};

// Reads the members of an object by name: each reader takes its value,
// and a member no reader knows is refused.
using MemberReader = std::function<bool(const StateValue&, std::string&)>;

// Goes through the members in the order of the text, not of the map. A member that is left out is
// no error: its reader is not called and the target keeps the value it had, so defaults come from
// the state structs.
bool readMembers(const StateValue& value, const char* what, const std::map<std::string, MemberReader>& readers,
    std::string& error)
{
    if (value.kind != StateValue::Kind::Object) {
        error = std::string(what) + " is not an object";
        return false;
    }
    for (size_t i = 0; i < value.names.size(); ++i) {
        const std::string& name = value.names[i];
        const StateValue& member = value.items[i];
        const auto reader = readers.find(name);
        if (reader == readers.end()) {
            error = std::string(what) + ": unknown member \"" + name + "\"";
            return false;
        }
        if (!reader->second(member, error)) {
            // Each level puts its own name in front, so the message grows from the inside out. A
            // bad direction in the first group ends as "state.groups: item 0: group.direction: a
            // whole number from 0 to 3 is expected".
            error = std::string(what) + "." + name + ": " + error;
            return false;
        }
    }
    return true;
}

// Builds a reader for a number, both bounds included. Like the other reader makers it keeps a
// reference to the target, so the reader must not outlive the struct it fills; here the maps live
// just for one readMembers call.
MemberReader whole(int32_t& target, int32_t low, int32_t high)
{
    return [&target, low, high](const StateValue& value, std::string& error) {
        // The range is compared in 64 bits before the cast, so the cast cannot change the number.
        if (value.kind != StateValue::Kind::Number || value.number < low || value.number > high) {
            error = "a whole number from " + std::to_string(low) + " to " + std::to_string(high) + " is expected";
            return false;
        }
        target = static_cast<int32_t>(value.number);
        return true;
    };
}

MemberReader text(std::string& target)
{
    return [&target](const StateValue& value, std::string& error) {
        if (value.kind != StateValue::Kind::Text) {
            error = "a text is expected";
            return false;
        }
        target = value.text;
        return true;
    };
}

// Builds a reader for a list from a function that reads one item. Callers name Item explicitly, as
// it cannot be deduced from a plain function passed for a std::function.
template <typename Item>
MemberReader list(std::vector<Item>& target, std::function<bool(const StateValue&, Item&, std::string&)> readItem)
{
    return [&target, readItem](const StateValue& value, std::string& error) {
        if (value.kind != StateValue::Kind::List) {
            error = "a list is expected";
            return false;
        }
        // The list in the text replaces what the target held. On a failure the items before the
        // bad one remain in the target, which does no harm as ReadWizardStateFile then drops the
        // whole state.
        target.clear();
        for (size_t i = 0; i < value.items.size(); ++i) {
            // Value-initialised, so members the text leaves out have defined values.
            Item item{};
            if (!readItem(value.items[i], item, error)) {
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
            target.push_back(std::move(item));
        }
        return true;
    };
}

// Upper bound of the label measures, 16777216. It has eight digits and so stays within the nine
// that parseNumber accepts.
constexpr int32_t Twips = 1 << 24;

bool readSummary(const StateValue& value, WizardStateSummary& summary, std::string& error)
{
    return readMembers(value, "summary",
        {{"field", text(summary.field)}, {"operation", whole(summary.operation, 0, 19)},
            {"secondField", text(summary.secondField)}, {"parameter", whole(summary.parameter, 0, 32767)},
            {"sort", whole(summary.sort, 0, 2)}, {"grandTotal", whole(summary.grandTotal, 0, 1)}},
        error);
}

bool readGroup(const StateValue& value, WizardStateGroup& group, std::string& error)
{
    return readMembers(value, "group",
        {{"field", text(group.field)}, {"direction", whole(group.direction, 0, 3)},
            {"showSections", whole(group.showSections, 0, 1)},
            {"summaries", list<WizardStateSummary>(group.summaries, readSummary)}, {"picture", text(group.picture)},
            {"text", text(group.text)}},
        error);
}

// The short form used by cross-tab rows and columns: "showSections" or "summaries", which a group
// may have, are unknown members here.
bool readGrouping(const StateValue& value, WizardStateGrouping& grouping, std::string& error)
{
    return readMembers(value, "grouping",
        {{"field", text(grouping.field)}, {"direction", whole(grouping.direction, 0, 3)}}, error);
}

bool readCrossTab(const StateValue& value, WizardStateCrossTab& crossTab, std::string& error)
{
    return readMembers(value, "crossTab",
        {{"rows", list<WizardStateGrouping>(crossTab.rows, readGrouping)},
            {"columns", list<WizardStateGrouping>(crossTab.columns, readGrouping)},
            {"summaries", list<WizardStateSummary>(crossTab.summaries, readSummary)}},
        error);
}

// A text that must be one of `words`.
template <size_t Count>
MemberReader oneOf(std::string& target, const std::array<const char*, Count>& words)
{
    // `words` is captured by reference too, so the array has to outlive the reader. The arrays
    // passed here have to be lasting constants such as ChartData, not temporaries.
    return [&target, &words](const StateValue& value, std::string& error) {
        for (const char* word : words) {
            if (value.kind == StateValue::Kind::Text && value.text == word) {
                target = value.text;
                return true;
            }
        }
        error.clear();
        // Joins the choices for the message: the last one is preceded by " or ", those between by
        // a comma. ChartData gives "group" or "crossTab", both in quotes, followed by " is
        // expected".
        for (size_t i = 0; i < Count; ++i)
            error += std::string(i == 0 ? "" : i + 1 == Count ? " or " : ", ") + "\"" + words[i] + "\"";
        error += " is expected";
        return false;
    };
}

constexpr std::array<const char*, 2> ChartData = {"group", "crossTab"};

bool readChart(const StateValue& value, WizardStateChart& chart, std::string& error)
{
    // Group numbers and summary positions are 16-bit words of the wizard.
    constexpr int32_t Word = 32767;
    return readMembers(value, "chart",
        {{"data", oneOf(chart.data, ChartData)}, {"type", whole(chart.type, 1, 3)}, {"title", text(chart.title)},
            {"placementGroup", whole(chart.placementGroup, 0, Word)}, {"inHeader", whole(chart.inHeader, 0, 1)},
            {"onChangeOfGroup", whole(chart.onChangeOfGroup, 0, Word)},
            {"secondGroup", whole(chart.secondGroup, 0, Word)}, {"summaryIndex", whole(chart.summaryIndex, 0, Word)},
            {"layout", whole(chart.layout, 0, 3)}, {"subdivide", whole(chart.subdivide, 0, 1)}},
        error);
}

bool readTable(const StateValue& value, WizardStateTable& table, std::string& error)
{
    return readMembers(value, "table",
        {{"file", text(table.file)}, {"table", text(table.table)}, {"alias", text(table.alias)}}, error);
}

bool readLink(const StateValue& value, WizardStateLink& link, std::string& error)
{
    return readMembers(value, "link",
        {{"from", text(link.from)}, {"to", text(link.to)}, {"comparison", oneOf(link.comparison, WizardStateComparisons)},
            {"join", oneOf(link.join, WizardStateJoins)}},
        error);
}

// Gives text() the signature that list() wants for its items, so that a plain list of strings can
// be read. Nothing checks here that the name belongs to a field.
bool readFieldName(const StateValue& value, std::string& name, std::string& error)
{
    return text(name)(value, error);
}

// Accepts "member", "parameter" and "fields" side by side; appendOlap writes just one of them, by
// the precedence set there.
bool readOlapCondition(const StateValue& value, WizardStateOlapCondition& condition, std::string& error)
{
    return readMembers(value, "OLAP condition",
        {{"dimension", text(condition.dimension)}, {"member", text(condition.member)},
            {"parameter", text(condition.parameter)},
            {"fields", list<std::string>(condition.fields, readFieldName)}},
        error);
}

bool readOlap(const StateValue& value, WizardStateOlap& olap, std::string& error)
{
    return readMembers(value, "olap",
        {{"cube", text(olap.cube)}, {"database", text(olap.database)}, {"name", text(olap.name)},
            {"rows", list<std::string>(olap.rows, readFieldName)},
            {"columns", list<std::string>(olap.columns, readFieldName)},
            {"conditions", list<WizardStateOlapCondition>(olap.conditions, readOlapCondition)}},
        error);
}

// Writes a quoted text with escapes that parseText turns back. A slash needs none and goes out as
// it is, though parseText also accepts it escaped.
void appendText(std::string& out, const std::string& value)
{
    out += '"';
    for (const char c : value) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c; break;
        }
    }
    out += '"';
}

std::string summaryText(const WizardStateSummary& summary)
{
    std::string out = "{\"field\": ";
    appendText(out, summary.field);
    out += ", \"operation\": " + std::to_string(summary.operation);
    // An empty second field is left out, so readSummary does not touch that target when the text
    // is read again.
    if (!summary.secondField.empty()) {
        out += ", \"secondField\": ";
        appendText(out, summary.secondField);
    }
    out += ", \"parameter\": " + std::to_string(summary.parameter) + ", \"sort\": " + std::to_string(summary.sort)
        + ", \"grandTotal\": " + std::to_string(summary.grandTotal) + "}";
    return out;
}

// `indent` is the indentation of the closing bracket; the summaries stand two spaces deeper, one
// to a line. An empty list stays on one line as "[]".
void appendSummaries(std::string& out, const std::vector<WizardStateSummary>& summaries, const char* indent)
{
    out += "[";
    for (size_t i = 0; i < summaries.size(); ++i)
        out += std::string(i ? "," : "") + "\n" + indent + "  " + summaryText(summaries[i]);
    out += summaries.empty() ? "]" : std::string("\n") + indent + "]";
}

void appendTexts(std::string& out, const std::vector<std::string>& texts)
{
    out += "[";
    for (size_t i = 0; i < texts.size(); ++i) {
        out += i ? ", " : "";
        appendText(out, texts[i]);
    }
    out += "]";
}

// Starts with a comma, as do the functions below that append a whole member of the state. They can
// therefore be called only after a first member has been written, which "kind" is.
void appendOlap(std::string& out, const WizardStateOlap& olap)
{
    out += ",\n  \"olap\": {\"cube\": ";
    appendText(out, olap.cube);
    out += ", \"database\": ";
    appendText(out, olap.database);
    out += ", \"name\": ";
    appendText(out, olap.name);
    out += ",\n    \"rows\": ";
    appendTexts(out, olap.rows);
    out += ", \"columns\": ";
    appendTexts(out, olap.columns);
    out += ",\n    \"conditions\": [";
    for (size_t i = 0; i < olap.conditions.size(); ++i) {
        const WizardStateOlapCondition& condition = olap.conditions[i];
        out += std::string(i ? "," : "") + "\n      {\"dimension\": ";
        appendText(out, condition.dimension);
        // Writes one form per condition: the fields if there are some, else the parameter, else
        // the member. The member is the fallback and is written even when empty, so a condition
        // never consists of its dimension alone.
        if (!condition.fields.empty()) {
            out += ", \"fields\": ";
            appendTexts(out, condition.fields);
        } else if (!condition.parameter.empty()) {
            out += ", \"parameter\": ";
            appendText(out, condition.parameter);
        } else {
            out += ", \"member\": ";
            appendText(out, condition.member);
        }
        out += "}";
    }
    // Closes the list and the "olap" object together; without conditions the bracket follows its
    // opening one directly.
    out += olap.conditions.empty() ? "]}" : "\n    ]}";
}

void appendGroupings(std::string& out, const std::vector<WizardStateGrouping>& groupings)
{
    out += "[";
    for (size_t i = 0; i < groupings.size(); ++i) {
        out += std::string(i ? ", " : "") + "{\"field\": ";
        appendText(out, groupings[i].field);
        out += ", \"direction\": " + std::to_string(groupings[i].direction) + "}";
    }
    out += "]";
}

void appendCrossTab(std::string& out, const WizardStateCrossTab& crossTab)
{
    out += ",\n  \"crossTab\": {\"rows\": ";
    appendGroupings(out, crossTab.rows);
    out += ", \"columns\": ";
    appendGroupings(out, crossTab.columns);
    out += ",\n    \"summaries\": ";
    appendSummaries(out, crossTab.summaries, "    ");
    out += "}";
}

void appendChart(std::string& out, const WizardStateChart& chart)
{
    out += ",\n  \"chart\": {\"data\": ";
    appendText(out, chart.data);
    out += ", \"type\": " + std::to_string(chart.type);
    if (!chart.title.empty()) {
        out += ", \"title\": ";
        appendText(out, chart.title);
    }
    out += ",\n    \"placementGroup\": " + std::to_string(chart.placementGroup) + ", \"inHeader\": "
        + std::to_string(chart.inHeader) + ", \"onChangeOfGroup\": " + std::to_string(chart.onChangeOfGroup)
        + ", \"secondGroup\": " + std::to_string(chart.secondGroup) + ", \"summaryIndex\": "
        + std::to_string(chart.summaryIndex) + ", \"layout\": " + std::to_string(chart.layout) + ", \"subdivide\": "
        + std::to_string(chart.subdivide) + "}";
}

// The areas' pictures or texts, those that are set, under `name`.
void appendAreas(std::string& out, const char* name, const WizardStateAreas& areas)
{
    // Collected apart from `out`, so that the enclosing object can be left out altogether when no
    // area is set.
    std::string members;
    // The pairs hold references to the strings in `areas`, so the texts are not copied for the
    // loop.
    for (const auto& [area, value] : {std::pair<const char*, const std::string&>{"reportHeader", areas.reportHeader},
             {"pageHeader", areas.pageHeader}, {"details", areas.details}}) {
        if (value.empty())
            continue;
        members += std::string(members.empty() ? "" : ", ") + "\"" + area + "\": ";
        appendText(members, value);
    }
    if (!members.empty())
        out += std::string(",\n  \"") + name + "\": {" + members + "}";
}

void appendTables(std::string& out, const std::vector<WizardStateTable>& tables)
{
    out += ",\n  \"tables\": [";
    for (size_t i = 0; i < tables.size(); ++i) {
        out += std::string(i ? "," : "") + "\n    {\"file\": ";
        appendText(out, tables[i].file);
        out += ", \"table\": ";
        appendText(out, tables[i].table);
        // An alias equal to the table's name says nothing new and is left out: table "Orders" with
        // alias "Orders" is written with "file" and "table" only.
        if (!tables[i].alias.empty() && tables[i].alias != tables[i].table) {
            out += ", \"alias\": ";
            appendText(out, tables[i].alias);
        }
        out += "}";
    }
    out += "\n  ]";
}

void appendLinks(std::string& out, const std::vector<WizardStateLink>& links)
{
    out += ",\n  \"links\": [";
    for (size_t i = 0; i < links.size(); ++i) {
        out += std::string(i ? "," : "") + "\n    {\"from\": ";
        appendText(out, links[i].from);
        out += ", \"to\": ";
        appendText(out, links[i].to);
        out += ", \"comparison\": ";
        appendText(out, links[i].comparison);
        out += ", \"join\": ";
        appendText(out, links[i].join);
        out += "}";
    }
    out += "\n  ]";
}

} // namespace

// `state` changes only on success; after a failure it is as the caller passed it and `error` tells
// why. All members are optional, so "{}" is a valid state, and whether the members fit each other
// or the kind is not checked here.
bool ReadWizardStateFile(const std::string& input, WizardStateFile& state, std::string& error)
{
    // Checked before parsing, so that an oversized input costs no tree.
    if (input.size() > MaximumWizardStateBytes) {
        error = "the state is larger than " + std::to_string(MaximumWizardStateBytes) + " bytes";
        return false;
    }
    StateValue root;
    if (!StateParser(input).parse(root, error))
        return false;
    // Filled in place of `state`, so that a fault halfway leaves the caller's state whole.
    WizardStateFile read;
    auto label = [&read](const StateValue& value, std::string& fault) {
        // The mere presence of the member sets the flag: "label": {} counts as a label with
        // default measures. The cross-tab, chart and OLAP readers below work the same way.
        read.hasLabel = true;
        WizardStateLabel& layout = read.label;
        return readMembers(value, "label",
            {{"width", whole(layout.width, 0, Twips)}, {"height", whole(layout.height, 0, Twips)},
                {"horizontalGap", whole(layout.horizontalGap, 0, Twips)},
                {"verticalGap", whole(layout.verticalGap, 0, Twips)}, {"direction", whole(layout.direction, 0, 1)}},
            fault);
    };
    auto olap = [&read](const StateValue& value, std::string& fault) {
        read.hasOlap = true;
        return readOlap(value, read.olap, fault);
    };
    // Makes a reader for one set of areas, so "pictures" and "texts" share the code and differ in
    // target and in the name used in messages. The inner capture refers to the areas inside
    // `read`, not to the parameter, and so stays valid after this returns.
    auto areas = [](WizardStateAreas& areas, const char* what) {
        return [&areas, what](const StateValue& value, std::string& fault) {
            return readMembers(value, what,
                {{"reportHeader", text(areas.reportHeader)}, {"pageHeader", text(areas.pageHeader)},
                    {"details", text(areas.details)}},
                fault);
        };
    };
    auto crossTab = [&read](const StateValue& value, std::string& fault) {
        read.hasCrossTab = true;
        return readCrossTab(value, read.crossTab, fault);
    };
    auto chart = [&read](const StateValue& value, std::string& fault) {
        read.hasChart = true;
        return readChart(value, read.chart, fault);
    };
    if (!readMembers(root, "state",
            {{"kind", whole(read.kind, 0, 16)}, {"style", whole(read.style, 0, 9)},
                {"showDetails", whole(read.showDetails, 0, 1)},
                {"tables", list<WizardStateTable>(read.tables, readTable)},
                {"links", list<WizardStateLink>(read.links, readLink)},
                {"fields", list<std::string>(read.fields, readFieldName)},
                {"groups", list<WizardStateGroup>(read.groups, readGroup)},
                {"summaries", list<WizardStateSummary>(read.summaries, readSummary)}, {"label", label},
                {"olap", olap}, {"pictures", areas(read.pictures, "pictures")},
                {"pageHeaderPicture", text(read.pageHeaderPicture)}, {"texts", areas(read.texts, "texts")},
                {"crossTab", crossTab}, {"chart", chart}},
            error))
        return false;
    // Replaces the state as a whole; nothing the caller had in it is merged.
    state = std::move(read);
    return true;
}

// "fields", "groups" and "summaries" are written even when empty, as "[]"; tables, links and the
// texts and pictures appear only if there are some, and the label, OLAP, cross-tab and chart parts
// go by their flags, not by their content.
std::string WriteWizardStateFile(const WizardStateFile& state)
{
    std::string out = "{\n  \"kind\": " + std::to_string(state.kind) + ",\n  \"style\": " + std::to_string(state.style)
        + ",\n  \"showDetails\": " + std::to_string(state.showDetails);
    if (!state.tables.empty())
        appendTables(out, state.tables);
    if (!state.links.empty())
        appendLinks(out, state.links);
    out += ",\n  \"fields\": [";
    for (size_t i = 0; i < state.fields.size(); ++i) {
        out += i ? ", " : "";
        appendText(out, state.fields[i]);
    }
    out += "],\n  \"groups\": [";
    for (size_t i = 0; i < state.groups.size(); ++i) {
        const WizardStateGroup& group = state.groups[i];
        out += std::string(i ? "," : "") + "\n    {\"field\": ";
        appendText(out, group.field);
        out += ", \"direction\": " + std::to_string(group.direction) + ", \"showSections\": "
            + std::to_string(group.showSections) + ",\n     \"summaries\": ";
        appendSummaries(out, group.summaries, "     ");
        if (!group.picture.empty()) {
            out += ", \"picture\": ";
            appendText(out, group.picture);
        }
        if (!group.text.empty()) {
            out += ", \"text\": ";
            appendText(out, group.text);
        }
        out += "}";
    }
    // The opening bracket is already written, so no groups give "[]" on one line; otherwise the
    // closing bracket goes on a line of its own.
    out += state.groups.empty() ? "]" : "\n  ]";
    out += ",\n  \"summaries\": ";
    appendSummaries(out, state.summaries, "  ");
    if (state.hasLabel) {
        const WizardStateLabel& label = state.label;
        out += ",\n  \"label\": {\"width\": " + std::to_string(label.width) + ", \"height\": "
            + std::to_string(label.height) + ", \"horizontalGap\": " + std::to_string(label.horizontalGap)
            + ", \"verticalGap\": " + std::to_string(label.verticalGap) + ", \"direction\": "
            + std::to_string(label.direction) + "}";
    }
    if (state.hasOlap)
        appendOlap(out, state.olap);
    if (state.hasCrossTab)
        appendCrossTab(out, state.crossTab);
    if (state.hasChart)
        appendChart(out, state.chart);
    appendAreas(out, "pictures", state.pictures);
    if (!state.pageHeaderPicture.empty()) {
        out += ",\n  \"pageHeaderPicture\": ";
        appendText(out, state.pageHeaderPicture);
    }
    appendAreas(out, "texts", state.texts);
    out += "\n}\n";
    return out;
}
