#pragma once
// What the default values dialogs edit: a parameter's offered values in
// their order, each with its description, how the prompt shows them
// (value and description, or description only), how they are sorted, and
// the pick list the caller hands in and reads back after OK. The values
// live here until writeBackPickList copies them into the pick list, so
// that Cancel leaves the caller's list as it was.
#include "data/parameters/CPickList.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class RVSetDefaultValueModel {
public:
    static constexpr int32_t CreateMode = 1;
    static constexpr int32_t EditMode = 2;
    static constexpr uint32_t LockedParameterType = 3;

    // Display combo box entries, then order and order-based-on.
    static constexpr UINT ValueAndDescriptionText = 22720;
    static constexpr UINT DescriptionOnlyText = 22721;
    static constexpr UINT FirstOrderText = 22722;
    static constexpr UINT OrderOnValueText = 22733;
    static constexpr UINT OrderOnDescriptionText = 22734;

    // The value type, the calling dialog's mode, the parameter type, and a
    // copy of `pickList` whose options set the three combo boxes; the
    // values are listed, the first selected.
    void setup(uint32_t valueType, int32_t mode, uint32_t parameterType, const CPickList& pickList);

    uint32_t getValueType() const { return m_valueType; }
    bool isDateType() const;
    bool isEditable() const { return m_mode != 0 && m_parameterType != LockedParameterType; }

    // The string ids of the order entries the value type offers.
    std::vector<UINT> orderEntryIds() const;
    // The pick list's sort method of an order entry and back; the date
    // types' entries 3 and 4 are the methods 5 and 6.
    uint32_t sortMethodOfEntry(int32_t entry) const;
    int32_t entryOfSortMethod(uint32_t method) const;

    int32_t m_display = 0;
    int32_t m_order = 0;
    int32_t m_orderBasedOn = 0;

    int32_t getCount() const { return static_cast<int32_t>(m_values.size()); }
    const CPromptValueData& getAt(int32_t index) const { return *m_values[static_cast<size_t>(index)]; }
    int32_t getSelection() const { return m_selection; }
    void select(int32_t index) { m_selection = index >= 0 && index < getCount() ? index : -1; }
    int32_t findValueText(const CString& valueText) const;

    // The value in place of a listed one with the same value text, else
    // appended; selected. Its index, -1 for none.
    int32_t insertValue(std::unique_ptr<CPromptValueData> value);
    // The value `index` taken out of the list; the selection moves to the
    // same index or the last.
    std::unique_ptr<CPromptValueData> removeAt(int32_t index);
    void removeAll();
    // The selected value one place up or down; false when it cannot move.
    bool moveUp();
    bool moveDown();
    // The description of the value with this value text; its index, -1 for none.
    int32_t setDescription(const CString& valueText, const CString& description);

    // The button rules: up, down and set description.
    bool canMoveUp() const { return isEditable() && m_selection >= 1; }
    bool canMoveDown() const { return isEditable() && m_selection >= 0 && m_selection + 1 < getCount(); }
    bool canSetDescription() const { return isEditable() && m_selection >= 0; }

    // The pick list rebuilt from the state: its options from the combo
    // boxes, then every value in list order.
    void writeBackPickList();
    CPickList& pickList() { return m_pickList; }
    const CPickList& pickList() const { return m_pickList; }

    // Reads the pick-list file into the list (values listed replaced in
    // place, the combo boxes set from the file's options); the pick list
    // itself stays as it was until OK. False when the file cannot be read.
    bool importFile(const CString& path);
    // Writes the current state to the file; false when it cannot be written.
    bool exportFile(const CString& path);

    // The list item text of a value: the value text and the description
    // each cut to fit the tab position (dialog units, four to a character
    // width), with "..." where cut, joined by a tab; without a value text
    // the description alone.
    static CString displayText(const CString& valueText, const CString& description, int32_t tabPosition);

private:
    void fillFromPickList();
    void optionsFromPickList();

    uint32_t m_valueType = 11;
    int32_t m_mode = CreateMode;
    uint32_t m_parameterType = 0;
    int32_t m_selection = -1;
    CPickList m_pickList;
    std::vector<std::unique_ptr<CPromptValueData>> m_values;
};
