#pragma once
// The Properties dialog's two-column list of a connection's or table's
// stored properties: "Name" and "Value", one row a pair. The list box
// shows each row as name, a tab and value, the tab stop at the end of the
// name column; the columns keep their headers and pixel widths.
#include "widgets/lists/CSHSLBox.h"

#include <cstdint>
#include <vector>

class DbItem;

class DbPropertyListCtrl : public CSHSLBox {
    DECLARE_DYNAMIC(DbPropertyListCtrl)
public:
    static constexpr uint32_t NameHeaderId = 20407;
    static constexpr uint32_t ValueHeaderId = 20408;

    struct Column {
        CString header;
        int32_t width = 0;
    };
    struct Row {
        CString name;
        CString value;
    };

    // The item's pairs in their order; column 0 half the list's width,
    // column 1 as wide as the widest value but at least half. Nothing
    // happens for no item.
    void fill(const DbItem* item);
    // Inserts a row at `row`; each "\r\n" of the value shows as two spaces.
    void addRow(const CString& name, const CString& value, int row);

    const std::vector<Column>& getColumns() const { return m_columns; }
    const std::vector<Row>& getRows() const { return m_rows; }

private:
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
};
