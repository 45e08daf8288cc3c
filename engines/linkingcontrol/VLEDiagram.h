#pragma once
// The visual linking control's diagram: the tables as boxes (a title row
// with the alias over one row per field), the links between their fields,
// the selected link, and where each box sits. It knows nothing of the
// query engine: the host hands it names and value types and reads the links
// back. Memo and blob fields are never joined.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// What a field is to its table's indexes, the strongest when it is in
// several: the values of the query engine's column keys.
enum VLEKeyMark : int32_t {
    VLENoKey = 0,
    VLEIndexedKey = 1,
    VLEUniqueKey = 2,
    VLEPrimaryKey = 3,
};

struct VLEField {
    std::u16string name;
    int32_t valueType = 0;
    int32_t keyMark = VLENoKey;
};

// A field of the table pointing at a field of a table of its database.
struct VLEForeignKey {
    std::u16string field;
    std::u16string toSource;
    std::u16string toField;
};

struct VLETable {
    std::u16string alias;
    std::vector<VLEField> fields;
    POINT place{0, 0};
    // The table's name in its database, and which connection it is on:
    // a foreign key joins tables of one group only.
    std::u16string source;
    int32_t group = 0;
    std::vector<VLEForeignKey> foreignKeys;
};

struct VLELink {
    int32_t fromTable = 0;
    int32_t fromField = 0;
    int32_t toTable = 0;
    int32_t toField = 0;
    // The host's numbers for the comparison and the join; the control keeps them.
    int32_t comparison = 0;
    int32_t joinType = 0;
};

// A field of a table, as a hit test finds it.
struct VLEFieldPlace {
    int32_t table = -1;
    int32_t field = -1;
};

class VLEDiagram {
public:
    static constexpr int BoxWidth = 112;
    static constexpr int TitleHeight = 18;
    static constexpr int RowHeight = 15;
    static constexpr int Gap = 20;
    static constexpr int Margin = 10;
    // A click this near a link's line selects it.
    static constexpr int LinkSlop = 4;
    // Where a layout may put a box.
    static constexpr int MaxCoordinate = 32000;

    // The report's value types of a transient memo and of a persistent memo (a blob).
    static constexpr int32_t TransientMemoType = 13;
    static constexpr int32_t PersistentMemoType = 14;

    static bool isLinkableType(int32_t valueType)
    {
        return valueType != TransientMemoType && valueType != PersistentMemoType;
    }

    int32_t addTable(VLETable table);
    // The key marks (field by field by name), foreign keys, source and
    // group of `keys` given to table `index`; false for no such table.
    bool setTableKeys(int32_t index, const VLETable& keys);
    // False for a link the diagram does not take: a field out of range, the
    // same table at both ends, a memo or blob field, or two fields linked
    // already either way round.
    bool addLink(const VLELink& link);
    const std::vector<VLETable>& tables() const { return m_tables; }
    const std::vector<VLELink>& links() const { return m_links; }
    int32_t findTable(std::u16string_view alias) const;
    int32_t findField(int32_t table, std::u16string_view name) const;
    // By name, ignoring ASCII case; -1 for none.
    static int32_t findField(const VLETable& table, std::u16string_view name);

    int32_t selectedLink() const { return m_selected; }
    void selectLink(int32_t index);
    // False when no link is selected.
    bool deleteSelectedLink();
    void clearLinks();
    // Each pair of tables joined on the fields of the same name (letter case
    // aside) and value type; the table handed later refers to the earlier
    // one. Links made take `comparison` and `joinType`. The count made.
    int32_t linkByName(int32_t comparison, int32_t joinType);
    // Each foreign key joined to every table of its group that it points
    // at, from the key's field to the field it names; links made take
    // `comparison` and `joinType`. The count made; `pairs` gets how many
    // key pairs the tables have that can be joined (no memo or blob),
    // linked before or now.
    int32_t linkByKey(int32_t comparison, int32_t joinType, int32_t& pairs);
    // Gives the link its comparison and join; false for no such link.
    bool setLinkKind(int32_t index, int32_t comparison, int32_t joinType);
    // "from.field --> to.field" of the link; empty for no such link.
    std::u16string linkText(int32_t index) const;
    // The links put in the order `order` gives, place by place, by their
    // index now; false, and nothing moved, when it is not a reordering of them.
    bool reorderLinks(const std::vector<int32_t>& order);
    // Moves the link to `position` in the order the links are joined.
    bool moveLink(int32_t index, int32_t position);

    // The boxes in rows from the top left, as many to a row as `width`
    // holds (at least one).
    void autoArrange(int width);
    void moveTable(int32_t table, int dx, int dy);
    // "alias<TAB>x<TAB>y" a line, for every table.
    std::u16string layoutText() const;
    // Places the tables the text names; false, and nothing moved, for a
    // line that is not of that form, names no table of the diagram or puts a
    // box past MaxCoordinate.
    bool setLayout(std::u16string_view text);

    RECT boxRect(int32_t table) const;
    RECT fieldRect(int32_t table, int32_t field) const;
    // The two ends of a link's line: each field row's side facing the other box.
    void linkEnds(const VLELink& link, POINT& from, POINT& to) const;
    VLEFieldPlace fieldAt(POINT point) const;
    // The table whose title row holds the point, or -1.
    int32_t titleAt(POINT point) const;
    // The link whose line passes within LinkSlop of the point, or -1.
    int32_t linkAt(POINT point) const;

private:
    bool linked(int32_t firstTable, int32_t firstField, int32_t secondTable, int32_t secondField) const;

    std::vector<VLETable> m_tables;
    std::vector<VLELink> m_links;
    int32_t m_selected = -1;
};
