#pragma once
// What the "Report Part Drilldown" child dialog edits apart from its
// window: the fields a viewer shows when the user drills into the object,
// chosen from the fields of the next level's nodes. The display holds the
// fields of one node only, each once; its list text is the field names
// joined with ";".
#include "designer/format/ReportPartDrillDownNode.h"
#include "designer/formula/ReportPartHyperlinkRecord.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class VHyperLinkReportPartDrillDownModel {
public:
    using Nodes = std::vector<std::unique_ptr<ReportPartDrillDownNode>>;
    // An item of the available tree: a node (field -1) or one of its fields.
    struct AvailableItem {
        int32_t node = -1;
        int32_t field = -1;
        bool isField() const { return field >= 0; }
        bool operator==(const AvailableItem&) const = default;
    };
    // An insert position: the end, else the index among the shown fields.
    static constexpr int32_t AtEnd = -1;

    // The nodes of the next level; those without fields are not offered.
    explicit VHyperLinkReportPartDrillDownModel(const Nodes& nodes);

    // The list of a drill-down record (kind 7 with a bookmark) is its
    // bookmark's object name; the display is filled from it.
    void setUp(const ReportPartHyperlinkRecord& record);
    void setPasteAllowed(bool on) { m_pasteAllowed = on; }
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

    // The available tree in order: each node with fields, then its fields.
    std::vector<AvailableItem> availableItems() const;
    const CString& itemText(const AvailableItem& item) const;
    // The available item after `item`; `item` when it is the last.
    AvailableItem nextAvailableItem(const AvailableItem& item) const;

    // The node shown as the display's header (-1 for none) and its fields.
    int32_t shownNode() const { return m_shownNode; }
    const std::vector<CString>& shownFields() const { return m_fields; }

    // A field of the available tree added at `position`: nothing for a node
    // or a name the display holds already (ignoring case); a field of
    // another node first empties the display.
    void addField(const AvailableItem& item, int32_t position = AtEnd);
    // ">": each selected field added at the end; also the double-click.
    void addSelected(const std::vector<AvailableItem>& selected);
    // ">>": every field of the selected item's node.
    void addAllOfNode(const AvailableItem& selected);
    // "<": the fields at `indices` removed; a display left without fields,
    // or one that held a single field, is emptied.
    void removeFields(std::vector<int32_t> indices);
    // "<<".
    void removeAll();
    // Up (-1) and down (+1): the field's new index, or `index` when it
    // cannot move.
    int32_t moveField(int32_t index, int32_t delta);
    // A field of the display dropped on another's place.
    void moveFieldTo(int32_t from, int32_t to);
    // Ctrl+V: the copied link's object name replaces the display, when a
    // paste is allowed.
    bool pasteList(const CString& objectName);
    // The fields shown, joined with ";".
    CString listText() const;

    // Enables for a selection of available items and of display fields
    // (the header selected counts as no field).
    bool canAdd(const std::vector<AvailableItem>& selected) const;
    bool canAddAll() const;
    bool canRemoveAll() const { return !m_readOnly && m_shownNode >= 0; }
    bool canRemove(const std::vector<int32_t>& selectedFields) const;
    bool canMoveUp(const std::vector<int32_t>& selectedFields) const;
    bool canMoveDown(const std::vector<int32_t>& selectedFields) const;

    // The display's list written to the record's bookmark, with an empty URI
    // and data context: 1 when that changed it (the record is marked).
    int32_t applyToBookmark(ReportPartHyperlinkRecord& record) const;

private:
    void parseList(const CString& list);
    bool findAvailable(const CString& name, AvailableItem& item) const;
    bool isShown(const CString& name) const;

    const Nodes& m_nodes;
    std::vector<CString> m_fields;
    CString m_list;
    int32_t m_shownNode = -1;
    bool m_pasteAllowed = false;
    bool m_readOnly = false;
};
