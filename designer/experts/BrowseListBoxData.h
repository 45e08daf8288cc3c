#pragma once
// The values a browse combo box or list box offers for one field: read
// once from the database (FieldValueCollector, under the process's browse
// limits) on the first drop-down or list fill, kept until the field or the
// parameter option changes.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

class CWnd;
class RDFieldDefinition;
class RDFieldManager;

class BrowseListBoxData {
public:
    // The longest text a list shows of a value.
    static constexpr int MaxValueTextLength = 8192;

    // `manager` and `field` (either may be none) must outlive the data;
    // without a manager the values are read through the field's report's.
    BrowseListBoxData(RDFieldManager* manager, RDFieldDefinition* field, bool includeParameters,
        bool allParameterKinds);
    virtual ~BrowseListBoxData();
    BrowseListBoxData(const BrowseListBoxData&) = delete;
    BrowseListBoxData& operator=(const BrowseListBoxData&) = delete;

    // Nothing for the same field; otherwise takes it and forgets the
    // values, then reads them when `window` is given.
    virtual void setField(RDFieldDefinition* field, CWnd* window);
    // Under the wait cursor: empties the combo box's list, reads the values
    // (Escape looked for in the combo's parent) and adds one string a
    // value; with none the drop-down is closed.
    virtual void fillComboBox(CWnd& combo);
    // Empties the list box, reads the values and adds one string a value
    // with the value's index as its item data.
    virtual void fillListBox(CWnd& listBox);
    // The text of value `index`: a parameter reference as it is; a value as
    // shown (`forDisplay`; `editForm` the form that is typed back) or as
    // formula source, cut to MaxValueTextLength characters. False for an
    // index out of range, without a field, or when no text could be made.
    virtual bool getValueText(int index, bool forDisplay, bool editForm, CString& text) const;
    virtual RDFieldDefinition* getField() const { return m_field; }
    virtual const CSObArray& getValues() const { return m_values; }
    // Reads the values when there are none and a field is set.
    virtual void ensureLoaded(CWnd* window);

    // Forgets the values when the option changes: true then.
    bool setAllParameterKinds(bool allParameterKinds);

private:
    // The string a list shows for value `index`, cut to MaxValueTextLength
    // characters when `codePoints` (a surrogate pair counting once), else
    // to as many 16-bit units.
    CString listString(int index, bool codePoints) const;

    RDFieldManager* m_manager;
    RDFieldDefinition* m_field;
    struct OwnedValues : CSObArray {
        ~OwnedValues() override { deleteAll(); }
    } m_values;
    bool m_includeParameters;
    bool m_allParameterKinds;
};
