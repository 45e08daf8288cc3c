#pragma once
// The designer's description of how an OLAP grid looks: the generation key
// of each row and column, the group description (colour and alias) of each
// key, ten option words, the row-label indent, the grid lines and the label
// and cell formats. The format page and expert fill one, the grid commands
// keep one before and after a change, and the grid definition fills one
// from a grid and applies one to it. A generation key is a dimension's
// matching name followed by a generation counted from 0, in decimal.
#include "analysis/grid/RDGridFormats.h"
#include "analysis/grid/RDGridObjectFormattingOptions.h"
#include "analysis/olap/style/VOlapGroupDesc.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <vector>

struct IOlapDimensionList;
struct IOlapView;

class VGridObjectLayoutDesc : public CSObject {
public:
    static constexpr int32_t OptionWordCount = 10;
    static constexpr uint32_t DefaultIndentWidth = 720;
    // The colour of a key read from the server before it has a description.
    static constexpr uint32_t NewKeyColour = 0xFFFFFFFF;

    VGridObjectLayoutDesc();
    VGridObjectLayoutDesc(const VGridObjectLayoutDesc&) = delete;
    VGridObjectLayoutDesc& operator=(const VGridObjectLayoutDesc&) = delete;

    // ---- keys and group descriptions ----
    int32_t getRowKeyCount() const { return static_cast<int32_t>(m_rowKeys.size()); }
    int32_t getColumnKeyCount() const { return static_cast<int32_t>(m_columnKeys.size()); }
    const std::vector<CString>& getRowKeys() const { return m_rowKeys; }
    const std::vector<CString>& getColumnKeys() const { return m_columnKeys; }
    // The key array emptied and filled with `count` empty keys; 14594 when
    // it cannot grow.
    [[nodiscard]] uint32_t setRowKeyCount(int32_t count);
    [[nodiscard]] uint32_t setColumnKeyCount(int32_t count);
    // False for an index not below the key count (or without memory); else
    // the key is stored and its description made or given the values.
    bool setRowGroup(int32_t index, const CString& key, uint32_t colour, const CString& alias);
    bool setColumnGroup(int32_t index, const CString& key, uint32_t colour, const CString& alias);
    // False for an index past the keys or a key without a description.
    bool setRowBackground(int32_t index, uint32_t colour);
    bool setColumnBackground(int32_t index, uint32_t colour);
    // False for an index past the keys; else the key and, when it has a
    // description, its colour and alias (left as given otherwise).
    bool getRowGroup(int32_t index, CString& key, uint32_t& colour, CString& alias) const;
    bool getColumnGroup(int32_t index, CString& key, uint32_t& colour, CString& alias) const;
    const VOlapGroupDescMap& getGroupDescriptions() const { return m_groupDescriptions; }
    // Every entry of `map`: copied when the key has none here, else its
    // alias and colour given to the one here. 14594 when a copy fails.
    [[nodiscard]] uint32_t mergeGroupDescriptions(const VOlapGroupDescMap& map);
    // Only the keys this description lacks.
    [[nodiscard]] uint32_t addMissingGroupDescriptions(const VOlapGroupDescMap& map);

    // The keys of every generation of every dimension of `dimensions`, the
    // last dimension first, into the row or the column keys; each new key
    // gets a description of NewKeyColour and no alias. 31779 when the
    // collection cannot count or give a dimension (the keys read so far
    // stay); a dimension whose name or generations cannot be had adds none.
    [[nodiscard]] uint32_t readKeysFromServer(IOlapDimensionList* dimensions, IOlapView* view, bool rows);

    // ---- words ----
    uint16_t getOptionWord(int32_t i) const { return m_optionWords[static_cast<size_t>(i)]; }
    void setOptionWord(int32_t i, uint16_t value) { m_optionWords[static_cast<size_t>(i)] = value; }
    uint32_t getIndentWidth() const { return m_indentWidth; }
    void setIndentWidth(uint32_t width) { m_indentWidth = width; }
    const RDGridObjectFormattingOptions& getGridLineOptions() const { return m_gridLineOptions; }
    void setGridLineOptions(const RDGridObjectFormattingOptions& options) { m_gridLineOptions = options; }

    // ---- formats ----
    const TextAndFieldLabelInGridFmtArray& getRowLabelFormats() const { return m_rowLabelFormats; }
    const TextAndFieldLabelInGridFmtArray& getColumnLabelFormats() const { return m_columnLabelFormats; }
    const ObjectInGridFmtOptionsArray& getCellFormats() const { return m_cellFormats; }
    uint16_t getRowLabelFormatCount() const { return static_cast<uint16_t>(m_rowLabelFormats.size()); }
    uint16_t getColumnLabelFormatCount() const { return static_cast<uint16_t>(m_columnLabelFormats.size()); }
    uint16_t getCellFormatCount() const { return static_cast<uint16_t>(m_cellFormats.size()); }
    // The present entries go; a copy of each given one is added in order,
    // stopping silently at the first that cannot be made.
    void setRowLabelFormats(const TextAndFieldLabelInGridFmtArray& formats);
    void setColumnLabelFormats(const TextAndFieldLabelInGridFmtArray& formats);
    void setCellFormats(const ObjectInGridFmtOptionsArray& formats);

    // Both key arrays, the other's descriptions merged, the words, the
    // indent, the grid lines and the formats; 14594 when memory runs out.
    [[nodiscard]] uint32_t assign(const VGridObjectLayoutDesc& other);

private:
    std::vector<CString> m_rowKeys;
    std::vector<CString> m_columnKeys;
    VOlapGroupDescMap m_groupDescriptions;
    std::array<uint16_t, OptionWordCount> m_optionWords{};
    uint32_t m_indentWidth = DefaultIndentWidth;
    RDGridObjectFormattingOptions m_gridLineOptions;
    TextAndFieldLabelInGridFmtArray m_rowLabelFormats;
    TextAndFieldLabelInGridFmtArray m_columnLabelFormats;
    ObjectInGridFmtOptionsArray m_cellFormats;
};

// The generation key of generation `index` (from 0) of the dimension whose
// matching name is `dimension`.
CString MakeOlapGenerationKey(const CString& dimension, int32_t index);
