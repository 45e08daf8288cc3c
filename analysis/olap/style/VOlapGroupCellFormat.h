#pragma once
// The formats of one field object of an OLAP grid kept while its group or
// cell is away during a rebuild: the object format and border of any
// report object and, for a field object, its field format, font and colour
// and highlighting. They are kept by the group's generation key or by the
// cell's key (row key, "+", column key) and given back when a group or cell
// of the same key comes again.
#include "analysis/crosstab/VSumLabelFormat.h"
#include "fields/objects/HighlightingItemList.h"
#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class RDFieldFontColourInterface;
class RDFieldFormatInterface;
class RDReportObject;

class VOlapGroupCellFormat : public VGridLabelFormatBase {
public:
    VOlapGroupCellFormat() = default;
    ~VOlapGroupCellFormat() override;

    // Copies of the object's object format and border, then for a field
    // object its field format, font and colour and a clone of each
    // highlighting item; 14594 when a copy cannot be made.
    [[nodiscard]] uint32_t copyFrom(const RDReportObject& object);
    // The kept condition formulas are bound to `object`, which then takes
    // the border, object format, field format, font and colour, and the
    // highlighting items when there are any (the kept list is emptied).
    [[nodiscard]] uint32_t giveTo(RDReportObject& object);
    // Appends a clone of each of `items` to the kept highlighting; when a
    // clone or an append fails the kept list is emptied and 14594 returned.
    [[nodiscard]] uint32_t setHighlightingItems(const HighlightingItemList& items);

    // Whether the object had an object format and a border to keep.
    bool keptObjectFormat = false;
    bool keptBorder = false;
    RDFieldFormatInterface* fieldFormat = nullptr;
    RDFieldFontColourInterface* fontColour = nullptr;
    HighlightingItemList highlighting;
};

// Key -> kept formats; the map owns them.
class VOlapGroupCellFormatMap : public CSMapStringToOb {
public:
    VOlapGroupCellFormatMap() : CSMapStringToOb(10) {}
    ~VOlapGroupCellFormatMap() override { deleteAll(); }
    VOlapGroupCellFormatMap(const VOlapGroupCellFormatMap&) = delete;
    VOlapGroupCellFormatMap& operator=(const VOlapGroupCellFormatMap&) = delete;

    bool removeKey(const CString& key) override { return CSMapStringToOb::removeKey(key); }
    bool removeKeyAndDelete(const CString& key) override { return CSMapStringToOb::removeKeyAndDelete(key); }

    VOlapGroupCellFormat* find(const CString& key) const;
};
