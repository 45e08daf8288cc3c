/*
 * Keeps the tables, the links between their fields and the selected link, and works out where
 * everything lies on screen. Links refer to tables and fields by index; addLink checks the indices
 * once, and later code relies on them because tables are only appended. m_selected is an index
 * into m_links or -1, so code that removes or reorders links must also correct it. Drawing and hit
 * tests share one chain: a table's place gives boxRect, that gives fieldRect, and that gives
 * linkEnds. Positions go out as text through layoutText and come back through setLayout.
 */
#include "engines/linkingcontrol/VLEDiagram.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// Folds the 26 ASCII letters only; accented and other letters must match exactly.
char16_t foldCase(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool sameName(std::u16string_view one, std::u16string_view other)
{
    // The sizes are compared first because std::equal reads as many units from `other` as `one`
    // has.
    return one.size() == other.size()
        && std::equal(one.begin(), one.end(), other.begin(),
            [](char16_t a, char16_t b) { return foldCase(a) == foldCase(b); });
}

// The distance from the point to the segment, in pixels.
double distanceToSegment(POINT point, POINT from, POINT to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // This is the squared length, which the projection divides by. When both ends coincide it is
    // 0, and the distance is then measured to that single point.
    const double length = dx * dx + dy * dy;
    double along = length > 0 ? ((point.x - from.x) * dx + (point.y - from.y) * dy) / length : 0;
    // Limits the nearest point to the segment itself. From (0,0) to (10,0) with the point (13,4),
    // `along` is 130 / 100 = 1.3, cut to 1, and the distance is that to the end, hypot(3, 4) = 5.
    along = std::clamp(along, 0.0, 1.0);
    return std::hypot(point.x - (from.x + along * dx), point.y - (from.y + along * dy));
}

bool inside(const RECT& rect, POINT point)
{
    // The right and bottom edges lie outside, so rectangles that touch do not both claim a point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Accepts a decimal integer that fills the whole text. Empty text, blanks, a leading plus,
// trailing characters and values too large for an int all give false.
bool readNumber(std::u16string_view text, int& number)
{
    std::string narrow;
    for (char16_t unit : text) {
        // Refused before narrowing, because the cast drops the high byte: U+0131 would turn into
        // 0x31, the digit 1.
        if (unit > 0x7F)
            return false;
        narrow.push_back(static_cast<char>(unit));
    }
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), number);
    return error == std::errc() && end == narrow.data() + narrow.size() && !narrow.empty();
}

} // namespace

int32_t VLEDiagram::addTable(VLETable table)
{
    m_tables.push_back(std::move(table));
    // The index stays good for later calls, as nothing here removes or reorders tables.
    return static_cast<int32_t>(m_tables.size()) - 1;
}

bool VLEDiagram::setTableKeys(int32_t index, const VLETable& keys)
{
    if (index < 0 || static_cast<size_t>(index) >= m_tables.size())
        return false;
    VLETable& table = m_tables[static_cast<size_t>(index)];
    for (VLEField& field : table.fields) {
        const int32_t given = findField(keys, field.name);
        // A field that `keys` does not mention loses the mark it had, so each call replaces the
        // earlier key information instead of adding to it.
        field.keyMark = given >= 0 ? keys.fields[static_cast<size_t>(given)].keyMark : VLENoKey;
    }
    table.foreignKeys = keys.foreignKeys;
    table.source = keys.source;
    table.group = keys.group;
    return true;
}

bool VLEDiagram::linked(int32_t firstTable, int32_t firstField, int32_t secondTable, int32_t secondField) const
{
    // A link counts in either direction, so A to B and B to A between the same two fields are one
    // pair.
    return std::any_of(m_links.begin(), m_links.end(), [&](const VLELink& link) {
        return (link.fromTable == firstTable && link.fromField == firstField && link.toTable == secondTable
                   && link.toField == secondField)
            || (link.fromTable == secondTable && link.fromField == secondField && link.toTable == firstTable
                && link.toField == firstField);
    });
}

bool VLEDiagram::addLink(const VLELink& link)
{
    const auto count = static_cast<int32_t>(m_tables.size());
    // The table indices have to pass before they are used to fetch the tables, and the field
    // indices before the types are read. A table cannot be linked to itself.
    if (link.fromTable < 0 || link.fromTable >= count || link.toTable < 0 || link.toTable >= count
        || link.fromTable == link.toTable)
        return false;
    const VLETable& from = m_tables[static_cast<size_t>(link.fromTable)];
    const VLETable& to = m_tables[static_cast<size_t>(link.toTable)];
    if (link.fromField < 0 || static_cast<size_t>(link.fromField) >= from.fields.size() || link.toField < 0
        || static_cast<size_t>(link.toField) >= to.fields.size())
        return false;
    // Both fields need a linkable type, and the pair must be new. The callers that make links in
    // bulk rely on this refusal to skip duplicates.
    if (!isLinkableType(from.fields[static_cast<size_t>(link.fromField)].valueType)
        || !isLinkableType(to.fields[static_cast<size_t>(link.toField)].valueType)
        || linked(link.fromTable, link.fromField, link.toTable, link.toField))
        return false;
    m_links.push_back(link);
    return true;
}

int32_t VLEDiagram::findTable(std::u16string_view alias) const
{
    // Aliases compare without regard to ASCII case, and the first match wins when two are alike.
    for (size_t index = 0; index < m_tables.size(); ++index)
        if (sameName(m_tables[index].alias, alias))
            return static_cast<int32_t>(index);
    return -1;
}

int32_t VLEDiagram::findField(int32_t table, std::u16string_view name) const
{
    if (table < 0 || static_cast<size_t>(table) >= m_tables.size())
        return -1;
    return findField(m_tables[static_cast<size_t>(table)], name);
}

int32_t VLEDiagram::findField(const VLETable& table, std::u16string_view name)
{
    for (size_t index = 0; index < table.fields.size(); ++index)
        if (sameName(table.fields[index].name, name))
            return static_cast<int32_t>(index);
    return -1;
}

void VLEDiagram::selectLink(int32_t index)
{
    // An index out of range clears the selection, so the -1 from linkAt can be passed straight in.
    m_selected = index >= 0 && static_cast<size_t>(index) < m_links.size() ? index : -1;
}

bool VLEDiagram::deleteSelectedLink()
{
    if (m_selected < 0)
        return false;
    m_links.erase(m_links.begin() + m_selected);
    // The link after the erased one has moved into its index, so keeping m_selected would silently
    // select a neighbour.
    m_selected = -1;
    return true;
}

void VLEDiagram::clearLinks()
{
    m_links.clear();
    m_selected = -1;
}

int32_t VLEDiagram::linkByName(int32_t comparison, int32_t joinType)
{
    int32_t made = 0;
    for (size_t first = 0; first < m_tables.size(); ++first) {
        const std::vector<VLEField>& fields = m_tables[first].fields;
        // Starting after `first` visits each pair of tables once. With a matching field in tables
        // 0, 1 and 2, the links made are 1 to 0, 2 to 0 and 2 to 1.
        for (size_t second = first + 1; second < m_tables.size(); ++second) {
            for (size_t field = 0; field < fields.size(); ++field) {
                const int32_t other = findField(static_cast<int32_t>(second), fields[field].name);
                // A shared name is not enough: the value types must be equal too, which is
                // stricter than the check in addLink.
                if (other < 0
                    || m_tables[second].fields[static_cast<size_t>(other)].valueType != fields[field].valueType)
                    continue;
                // The later table is the "from" end, so the link points back to the table that was
                // added first.
                const VLELink link{static_cast<int32_t>(second), other, static_cast<int32_t>(first),
                    static_cast<int32_t>(field), comparison, joinType};
                made += addLink(link) ? 1 : 0;
            }
        }
    }
    return made;
}

int32_t VLEDiagram::linkByKey(int32_t comparison, int32_t joinType, int32_t& pairs)
{
    int32_t made = 0;
    pairs = 0;
    for (size_t from = 0; from < m_tables.size(); ++from) {
        for (const VLEForeignKey& key : m_tables[from].foreignKeys) {
            // Looked up once per key; a key whose field is not in the table gives -1 and is
            // dropped inside the loop.
            const int32_t fromField = findField(static_cast<int32_t>(from), key.field);
            for (size_t to = 0; to < m_tables.size(); ++to) {
                const VLETable& target = m_tables[to];
                // The target is matched by its source, not its alias, and has to be in the same
                // group. A source placed twice under two aliases therefore gets a link to each
                // copy.
                if (to == from || target.group != m_tables[from].group || !sameName(target.source, key.toSource))
                    continue;
                const int32_t toField = findField(static_cast<int32_t>(to), key.toField);
                // The types are tested before counting, although addLink tests them again, so that
                // `pairs` holds only pairs that can be linked.
                if (fromField < 0 || toField < 0
                    || !isLinkableType(m_tables[from].fields[static_cast<size_t>(fromField)].valueType)
                    || !isLinkableType(target.fields[static_cast<size_t>(toField)].valueType))
                    continue;
                // Counted before addLink, which refuses a pair linked already. The caller can then
                // tell "all linked before" from "no key fits".
                ++pairs;
                made += addLink({static_cast<int32_t>(from), fromField, static_cast<int32_t>(to), toField, comparison,
                            joinType})
                    ? 1
                    : 0;
            }
        }
    }
    return made;
}

bool VLEDiagram::setLinkKind(int32_t index, int32_t comparison, int32_t joinType)
{
    if (index < 0 || index >= static_cast<int32_t>(m_links.size()))
        return false;
    m_links[static_cast<size_t>(index)].comparison = comparison;
    m_links[static_cast<size_t>(index)].joinType = joinType;
    return true;
}

std::u16string VLEDiagram::linkText(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_links.size()))
        return {};
    const VLELink& link = m_links[static_cast<size_t>(index)];
    // Indexes without checks, relying on addLink having verified both ends. The result reads like
    // "Orders.CustomerId --> Customers.Id".
    const auto end = [this](int32_t table, int32_t field) {
        const VLETable& box = m_tables[static_cast<size_t>(table)];
        return box.alias + u"." + box.fields[static_cast<size_t>(field)].name;
    };
    return end(link.fromTable, link.fromField) + u" --> " + end(link.toTable, link.toField);
}

bool VLEDiagram::reorderLinks(const std::vector<int32_t>& order)
{
    std::vector<bool> taken(m_links.size(), false);
    // Equal length together with no repeated and no invalid index means that each link appears
    // exactly once.
    if (order.size() != m_links.size())
        return false;
    std::vector<VLELink> reordered;
    int32_t selected = -1;
    for (const int32_t index : order) {
        if (index < 0 || index >= static_cast<int32_t>(m_links.size()) || taken[static_cast<size_t>(index)])
            return false;
        taken[static_cast<size_t>(index)] = true;
        // The selection follows its link to the new position. For the order 2, 0, 1 with link 0
        // selected, link 0 is placed second and the selection becomes 1.
        if (index == m_selected)
            selected = static_cast<int32_t>(reordered.size());
        reordered.push_back(m_links[static_cast<size_t>(index)]);
    }
    // The members change only after the whole order has been checked, so a refusal leaves links
    // and selection as they were.
    m_links = std::move(reordered);
    m_selected = selected;
    return true;
}

bool VLEDiagram::moveLink(int32_t index, int32_t position)
{
    const auto count = static_cast<int32_t>(m_links.size());
    if (index < 0 || index >= count || position < 0 || position >= count)
        return false;
    // Copied because the erase below destroys the original.
    const VLELink moved = m_links[static_cast<size_t>(index)];
    m_links.erase(m_links.begin() + index);
    // `position` is the final index, counted after the removal. Moving link 0 of A, B, C, D to 2
    // leaves B, C, D and then gives B, C, A, D.
    m_links.insert(m_links.begin() + position, moved);
    // The moved link becomes the selected one, whichever was selected before.
    m_selected = position;
    return true;
}

void VLEDiagram::autoArrange(int width)
{
    // A row of n boxes has n - 1 gaps, so one gap is added to the width before dividing. With
    // boxes of 100, gaps of 20 and a margin of 10, a width of 360 would give 370 / 120 = 3
    // columns. At least one column is used however narrow the window is.
    const int perRow = std::max(1, (width - Margin + Gap) / (BoxWidth + Gap));
    int top = Margin;
    for (size_t start = 0; start < m_tables.size(); start += static_cast<size_t>(perRow)) {
        int tallest = 0;
        for (size_t index = start; index < std::min(m_tables.size(), start + static_cast<size_t>(perRow)); ++index) {
            const auto column = static_cast<int>(index - start);
            m_tables[index].place = POINT{Margin + column * (BoxWidth + Gap), top};
            // The place must be set first, since boxRect derives the bottom from it; subtracting
            // `top` leaves the box's height.
            tallest = std::max(tallest, static_cast<int>(boxRect(static_cast<int32_t>(index)).bottom) - top);
        }
        // The next row starts below the tallest box of this one, so boxes with many fields do not
        // overlap it.
        top += tallest + Gap;
    }
}

void VLEDiagram::moveTable(int32_t table, int dx, int dy)
{
    if (table < 0 || static_cast<size_t>(table) >= m_tables.size())
        return;
    POINT& place = m_tables[static_cast<size_t>(table)].place;
    // Keeps the box's top left corner within 0 and MaxCoordinate, the same range that setLayout
    // accepts.
    place.x = std::clamp(static_cast<int>(place.x) + dx, 0, MaxCoordinate);
    place.y = std::clamp(static_cast<int>(place.y) + dy, 0, MaxCoordinate);
}

std::u16string VLEDiagram::layoutText() const
{
    std::u16string text;
    for (const VLETable& table : m_tables) {
        // Each table becomes one line: alias, tab, x, tab, y, newline.
        text += table.alias;
        for (const LONG coordinate : {table.place.x, table.place.y}) {
            text += u'\t';
            for (char digit : std::to_string(coordinate))
                text += static_cast<char16_t>(digit);
        }
        text += u'\n';
    }
    return text;
}

bool VLEDiagram::setLayout(std::u16string_view text)
{
    // The new positions collect in a copy that starts from the present ones. A bad line can then
    // return false with no table moved, and tables the text does not mention stay where they are.
    std::vector<POINT> places;
    places.reserve(m_tables.size());
    for (const VLETable& table : m_tables)
        places.push_back(table.place);
    bool any = false;
    while (!text.empty()) {
        // A last line without a newline is accepted: find gives npos, which is cut to the
        // remaining size, and the removal below is limited in the same way.
        const size_t end = std::min(text.find(u'\n'), text.size());
        const std::u16string_view line = text.substr(0, end);
        text.remove_prefix(std::min(text.size(), end + 1));
        if (line.empty())
            continue;
        const size_t first = line.find(u'\t');
        const size_t second = first == std::u16string_view::npos ? first : line.find(u'\t', first + 1);
        int x = 0;
        int y = 0;
        // The alias ends at the first tab and x at the second. A third tab would fall into the y
        // text, which readNumber refuses.
        if (second == std::u16string_view::npos || !readNumber(line.substr(first + 1, second - first - 1), x)
            || !readNumber(line.substr(second + 1), y) || x < 0 || y < 0 || x > MaxCoordinate || y > MaxCoordinate)
            return false;
        const int32_t table = findTable(line.substr(0, first));
        if (table < 0)
            return false;
        // If an alias occurs on two lines, the later line wins.
        places[static_cast<size_t>(table)] = POINT{x, y};
        any = true;
    }
    // A text that is empty or has only blank lines counts as unreadable, not as a layout without
    // changes.
    if (!any)
        return false;
    for (size_t index = 0; index < m_tables.size(); ++index)
        m_tables[index].place = places[index];
    return true;
}

RECT VLEDiagram::boxRect(int32_t table) const
{
    if (table < 0 || static_cast<size_t>(table) >= m_tables.size())
        return RECT{0, 0, 0, 0};
    const VLETable& each = m_tables[static_cast<size_t>(table)];
    const auto rows = static_cast<int>(each.fields.size());
    // The extra pixel leaves room for the bottom border under the last row. A point on it lies in
    // the box but on no field.
    return RECT{each.place.x, each.place.y, each.place.x + BoxWidth, each.place.y + TitleHeight + rows * RowHeight + 1};
}

RECT VLEDiagram::fieldRect(int32_t table, int32_t field) const
{
    const RECT box = boxRect(table);
    // The field index is not checked here; callers pass one taken from a link or from a loop over
    // the table's fields.
    const LONG top = box.top + TitleHeight + field * RowHeight;
    return RECT{box.left, top, box.right, top + RowHeight};
}

void VLEDiagram::linkEnds(const VLELink& link, POINT& from, POINT& to) const
{
    const RECT fromRow = fieldRect(link.fromTable, link.fromField);
    const RECT toRow = fieldRect(link.toTable, link.toField);
    const LONG fromMiddle = (fromRow.top + fromRow.bottom) / 2;
    const LONG toMiddle = (toRow.top + toRow.bottom) / 2;
    // When the boxes stand apart sideways, the line joins the edges that face each other: a "from"
    // row ending at 150 and a "to" row starting at 200 are joined from x = 150 to x = 200.
    if (toRow.left >= fromRow.right) {
        from = POINT{fromRow.right, fromMiddle};
        to = POINT{toRow.left, toMiddle};
    } else if (fromRow.left >= toRow.right) {
        from = POINT{fromRow.left, fromMiddle};
        to = POINT{toRow.right, toMiddle};
    } else {
        // Boxes above one another: both lines leave on the right.
        from = POINT{fromRow.right, fromMiddle};
        to = POINT{toRow.right, toMiddle};
    }
}

VLEFieldPlace VLEDiagram::fieldAt(POINT point) const
{
    // The box drawn last lies on top.
    for (auto table = static_cast<int32_t>(m_tables.size()) - 1; table >= 0; --table) {
        const RECT box = boxRect(table);
        // The first box hit settles the answer, so fields hidden beneath another box cannot be
        // reached.
        if (!inside(box, point))
            continue;
        const LONG below = point.y - box.top - TitleHeight;
        // The title has to be ruled out before dividing, because integer division cuts a small
        // negative value to 0, which would look like the first field.
        if (below < 0)
            return VLEFieldPlace{};
        const auto field = static_cast<int32_t>(below / RowHeight);
        if (static_cast<size_t>(field) < m_tables[static_cast<size_t>(table)].fields.size())
            return VLEFieldPlace{table, field};
        return VLEFieldPlace{};
    }
    return VLEFieldPlace{};
}

int32_t VLEDiagram::titleAt(POINT point) const
{
    for (auto table = static_cast<int32_t>(m_tables.size()) - 1; table >= 0; --table) {
        const RECT box = boxRect(table);
        // Returns for the topmost box even when the point is under its title, so the title of a
        // covered box is not picked up through it.
        if (inside(box, point))
            return point.y < box.top + TitleHeight ? table : -1;
    }
    return -1;
}

int32_t VLEDiagram::linkAt(POINT point) const
{
    for (size_t index = 0; index < m_links.size(); ++index) {
        POINT from;
        POINT to;
        linkEnds(m_links[index], from, to);
        // Lines are too thin to hit exactly, so anything within LinkSlop pixels counts. Where
        // several links are that close, the one earliest in the join order is chosen, not the
        // nearest.
        if (distanceToSegment(point, from, to) <= LinkSlop)
            return static_cast<int32_t>(index);
    }
    return -1;
}
