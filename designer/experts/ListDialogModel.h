#pragma once
// What the field value list shows and the rules of its buttons, apart from
// its window: the caption (the field's formula name), the label that names
// the field's value type, one entry per item of the caller's list, the
// entry selected at the start, and when OK (or "&Close", "&Paste Data")
// may be pressed. Three layouts: 16650 with OK, Cancel and Help; 16690
// with "&Close" alone, for looking only; 16691 with "&Paste Data" and
// "&Close", for picking a value.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CSObArray;
class RDFieldDefinition;
class VDialogListItem;

class ListDialogModel {
public:
    static constexpr UINT DefaultTemplateId = 16650;
    static constexpr UINT ViewTemplateId = 16690;
    static constexpr UINT PasteTemplateId = 16691;
    static constexpr UINT TypeAndLengthLabelId = 16696;
    static constexpr UINT TypeLabelId = 16697;
    // The longest entry, in characters (a surrogate pair is one).
    static constexpr int32_t MaxEntryCharacters = 8192;

    // `items` (VDialogListItem objects, in the order shown) must outlive
    // the model; a template id of 0 stands for 16650.
    ListDialogModel(const RDFieldDefinition& field, const CSObArray& items, int16_t selectedIndex, UINT templateId);

    UINT getTemplateId() const { return m_templateId; }
    const CString& getCaption() const { return m_caption; }
    const CString& getLabelText() const { return m_labelText; }
    // One text per item: a formatted number for a numeric field's values
    // in the paste layout, else the item's text; an empty one a blank.
    const std::vector<CString>& getEntries() const { return m_entries; }
    // The caller's index when it names an entry, else -1.
    int32_t getInitialSelection() const { return m_initialSelection; }
    // Whether the layout has a control 2 (Cancel, or "&Close" beside "&Paste Data").
    bool hasCancelButton() const { return m_templateId != ViewTemplateId; }
    // Whether OK may be pressed with `selection` selected (-1: none): in
    // the look-only layout always, else when the entry's item is choosable.
    bool isOkEnabled(int32_t selection) const;
    // Whether a double click on `selection` ends the dialog as OK does.
    bool endsOnDoubleClick(int32_t selection) const;

    // "Type: String" and "Length: 20" on two lines for a string field
    // (the stored byte length halved, less the terminator), "Type: Number"
    // and the like on one line for the other types.
    static CString makeLabelText(int32_t valueType, uint32_t valueLength);
    // The type's name in the label.
    static UINT typeNameId(int32_t valueType);
    // The text's first 8192 characters, a surrogate pair kept whole; a
    // shorter text whole.
    static CString cutEntryText(const CString& text);

private:
    const VDialogListItem* itemAt(int32_t index) const;
    void fill(const RDFieldDefinition& field, int16_t selectedIndex);

    const CSObArray& m_items;
    UINT m_templateId;
    CString m_caption;
    CString m_labelText;
    std::vector<CString> m_entries;
    int32_t m_initialSelection = -1;
};
