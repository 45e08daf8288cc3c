#pragma once
// The field picker of the group dialogs: a combo box showing a list of
// field items as a two-level outline, database fields under their tables
// and report fields under "Report Fields", each entry with the picture of
// its kind (numbers into bitmap 22754) and an indentation. Headings (tables
// and "Report Fields") are never left selected: the selection moves on to
// the next entry the way it was travelling. The items stay the caller's.
//
// The entries are kept here whatever the window: the control, once
// attached, shows them in the same order. An owner-drawn control
// (CBS_OWNERDRAWFIXED with CBS_HASSTRINGS) draws each entry's picture and
// text, 2 pixels from the left and indented 10 pixels a level in the
// dropped list, not indented in the field; a plain one shows the texts
// indented by spaces.
#include "platform/mfc/controls/CComboBox.h"
#include "platform/mfc/controls/CImageList.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/OwnerDraw.h"

#include <cstdint>
#include <vector>

class CSObArray;
class VFieldListItem;

class RVGroupFieldCombo : public CComboBox {
    DECLARE_DYNAMIC(RVGroupFieldCombo)
public:
    static constexpr UINT PicturesBitmapId = 22754;
    static constexpr UINT ReportFieldsHeadingId = 16840;
    // The pictures' size; green is their transparent colour.
    static constexpr int PictureSize = 16;
    static constexpr COLORREF PictureMask = 0x0000FF00;
    // The dropped list's indentation of one level, in pixels, after a
    // margin that keeps the pictures clear of the list's frame.
    static constexpr int IndentWidth = 10;
    static constexpr int EntryMargin = 2;
    // The text stands this far right of the picture's left edge.
    static constexpr int TextOffset = PictureSize + 4;

    // The pictures of bitmap 22754 the entries show.
    enum Picture : int16_t {
        NoPicture = -1,
        TablePicture = 1,
        DatabaseFieldPicture = 2,
        FormulaPicture = 3,
        SQLExpressionPicture = 4,
        ParameterPicture = 5,
        RunningTotalPicture = 6,
        LeadingPicture = 7,
        OtherPicture = 9,
        SummaryPicture = 11,
    };
    // Which fields `fill` lists.
    enum FillMode : int32_t {
        AllFields = 0,
        // Database and report fields of the numeric types (below 8).
        NumericFields = 1,
        // All but the report fields that are formulas.
        NoFormulaFields = 2,
    };

    struct Entry {
        CString text;
        // None for an entry inserted without one.
        VFieldListItem* item = nullptr;
        int16_t picture = NoPicture;
        int16_t indentation = 0;
    };

    RVGroupFieldCombo() = default;

    // Empties the box, adds the leading list (may be none) as a staircase,
    // the field list in `mode`, and removes the headings left empty.
    void fill(int32_t mode, const CSObArray& fieldList, const CSObArray* leadingList);
    // The first entry whose field's formula name is `name`; for an empty
    // name or none matching, the first entry that is no heading.
    void selectByFormulaName(const CString& name);
    // The first entry whose text is `text`, or -1.
    int32_t findByText(const CString& text) const;
    // An entry at `position` carrying `item` (picture 7), or with neither
    // item nor picture without one; its position, -1 when out of range.
    int32_t insertEntry(int32_t position, const CString& text, VFieldListItem* item);
    // An entry without item, with picture 7 and `indentation`, at the end.
    int32_t appendEntry(const CString& text, int16_t indentation);

    int32_t getEntryCount() const { return static_cast<int32_t>(m_entries.size()); }
    // The position must be below getEntryCount.
    const Entry& getEntry(int32_t position) const { return m_entries[static_cast<size_t>(position)]; }
    // The selected position (-1: none) and the item there.
    int32_t getSelection() const { return m_lastSelected; }
    VFieldListItem* getSelectedItem() const;
    // Selects the position (-1: none), moving off a heading the way the
    // selection travelled from the one before.
    void select(int32_t position);
    // Whether the entry is a table or the "Report Fields" heading.
    bool isHeading(int32_t position) const;
    // The pictures of bitmap 22754, once the box has been filled; null before.
    HIMAGELIST getPictures() const { return m_pictures.GetSafeHandle(); }

    // The answers to the owner-draw requests of an owner-drawn control.
    void measureItem(MEASUREITEMSTRUCT& measure) const;
    void drawItem(const DRAWITEMSTRUCT& draw) const;

protected:
    // The box's own selection change moves off a heading; the parent hears
    // of the change as well. The owner-draw requests are answered here.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void addLeadingList(const CSObArray& leadingList);
    void addFieldList(int32_t mode, const CSObArray& fieldList);
    void removeEmptyHeadings();
    bool isReportFieldsHeading(const VFieldListItem* item) const;
    // The control's strings again from the entries, when it has a window.
    void showEntries();
    void showSelection();
    bool isOwnerDrawn() const;

    CImageList m_pictures;
    std::vector<Entry> m_entries;
    CString m_reportFieldsText;
    int32_t m_lastSelected = -1;
};
