#pragma once
// A small editable grid: a fixed number of columns, one row per entry,
// every cell a DrawItemInfo (a text and maybe an image). The grid never
// edits itself: it keeps a current cell, draws it, and asks its parent to
// start editing (GridNotification BeginEdit); the parent places an
// in-place editor (InPlaceEdit, ImageComboBox) over getCellRect, and the
// editor reports the result (EndEdit). Columns whose editable flag is 0
// never become current, are skipped by Left and Right and ignore clicks.
//
// The grid owns its rows and cells; deleteAllRows frees them, as the
// destructor does. The column headers are drawn as the first line.
#include "platform/controls/ImageLists.h"
#include "platform/controls/Notifications.h"
#include "platform/mfc/windows/CWnd.h"
#include "widgets/editgrid/DrawItemInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

// What the grid and its editors send their parent, as WM_NOTIFY with the
// sender's control id.
struct GridNotification {
    // ItemActivate: a row became the current, activated row.
    static constexpr UINT ItemActivate = 0xA601;
    // BeginEdit: the cell is to be edited, starting from `text`.
    static constexpr UINT BeginEdit = 0xA602;
    // EndEdit: an editor lost the focus with `text` (and `parameter`).
    static constexpr UINT EndEdit = 0xA603;

    // BeginEdit's parameters.
    static constexpr int32_t FromCellText = 0;
    static constexpr int32_t FromTypedCharacter = 1;

    NMHDR header;
    int32_t row = 0;
    int32_t column = 0;
    CString text;
    int32_t parameter = 0;
};

class TovrinGridCtrl : public CWnd {
    DECLARE_DYNAMIC(TovrinGridCtrl)
public:
    using RowCells = std::vector<std::unique_ptr<DrawItemInfo>>;

    explicit TovrinGridCtrl(uint16_t columnCount);
    ~TovrinGridCtrl() override;

    // Takes over the parent's control `controlId`: a window of the grid's
    // own takes its place, id and rectangle, and the control goes.
    BOOL attach(CWnd* parent, UINT controlId);

    // The caller keeps the image list alive while the grid uses it.
    void setImageList(HIMAGELIST list) { m_imageList = list; }
    // Arrays of getColumnCount() values.
    void setColumnEditable(const uint16_t* flags);
    void setColumnColours(const COLORREF* colours);
    // The headers of every column; the widths split the window's width.
    void insertColumns(const CString* headers);

    // A row of empty cells at `position` (clamped to the rows); its index.
    int32_t insertRow(int32_t position);
    // insertRow, then every column's text; -1 with fewer texts than
    // columns or without columns (the row inserted stays).
    int32_t addRow(int32_t position, const std::vector<CString>& texts);
    // None for a row out of range.
    RowCells* getRowCells(int32_t row);
    bool setRowCells(int32_t row, RowCells cells);
    // The cell's previous object is deleted; false out of range.
    bool setCell(int32_t row, int32_t column, std::unique_ptr<DrawItemInfo> cell);
    DrawItemInfo* getCell(int32_t row, int32_t column) const;
    bool setCellText(int32_t row, int32_t column, const CString& text);
    // Empty for a missing cell.
    CString getCellText(int32_t row, int32_t column) const;
    void deleteAllRows();

    // A row in range becomes current; the column only when in range and
    // editable.
    void setCurrentCell(int32_t row, int32_t column);
    // Takes the focus, repaints and tells the parent (ItemActivate).
    void activateCurrentRow();
    // The cell's rectangle in client coordinates, the row scrolled into
    // view and the rectangle clipped to the client area; false for a cell
    // out of range.
    bool getCellRect(int32_t row, int32_t column, RECT& rect);
    // 0: the grid's own height from its font.
    void setRowHeight(int32_t height);
    // The columns' widths from their widest texts; all of them fitted to
    // the client area when the range is every column.
    void autoSizeColumns(int32_t first, int32_t last);
    void autoSizeAllColumns() { autoSizeColumns(0, getColumnCount() - 1); }
    void autoSizeColumn(int32_t column) { autoSizeColumns(column, column); }

    int32_t getColumnCount() const { return m_columnCount; }
    int32_t getRowCount() const { return static_cast<int32_t>(m_rows.size()); }
    int32_t getCurrentRow() const { return m_currentRow; }
    int32_t getCurrentColumn() const { return m_currentColumn; }
    bool isColumnEditable(int32_t column) const;
    int32_t getColumnWidth(int32_t column) const;
    const CString& getColumnHeader(int32_t column) const { return m_headers[static_cast<size_t>(column)]; }
    // The height of a row and of the header line.
    int32_t getRowHeight() const;
    // The button face colour XOR 0x14353D: non-editable columns' background.
    static COLORREF gridBackgroundColour();

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    bool inColumns(int32_t column) const { return column >= 0 && column < m_columnCount; }
    bool inRows(int32_t row) const { return row >= 0 && row < getRowCount(); }
    int32_t textWidth(const CString& text) const;
    int32_t columnLeft(int32_t column) const;
    void keyDown(int key);
    void typed(char16_t character);
    void pressed(POINT point);
    // The column whose header divider is at `x`, or -1.
    int32_t dividerAt(int32_t x) const;
    void stepColumn(int32_t step);
    void sendBeginEdit(int32_t parameter, const CString& text);
    void notifyParent(GridNotification& notification, UINT code);
    void sizeChanged();
    void paint();
    void drawCell(HDC dc, const RECT& rect, const DrawItemInfo* cell, COLORREF colour, bool frame, bool focus);

    int32_t m_columnCount;
    std::vector<COLORREF> m_columnColours;
    std::vector<uint16_t> m_columnEditable;
    std::vector<int32_t> m_columnWidths;
    std::vector<CString> m_headers;
    std::vector<RowCells> m_rows;
    int32_t m_currentRow = 0;
    int32_t m_currentColumn = 0;
    int32_t m_topRow = 0;
    int32_t m_lastWidth = -1;
    int32_t m_rowHeight = 0;
    HIMAGELIST m_imageList = nullptr;
    bool m_inResize = false;
};
