#pragma once
// The advanced logon page's list of every property of its tab: a row of
// name and value each, the rows in the order of the properties in the
// collection. A secret value shows as a mask of fixed length, which tells
// nothing of the value, not even its length.
#include "engines/queryengine/IQECollection.h"
#include "platform/com/ComPtr.h"
#include "widgets/lists/CSHSLBox.h"

#include <vector>

class LogonPropertyListCtrl : public CSHSLBox {
public:
    static constexpr const char16_t* SecretMask = u"********";

    // Keeps the collection and lists its properties.
    void fill(IQECollection* collection);
    void clear();
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    IQEProperty* rowProperty(int row) const;
    IQECollection* collection() const { return m_collection.get(); }
    // Appends a row for `property`.
    void appendRow(IQEProperty* property);
    // Shows the property's value again in its row.
    void refreshRow(int row);
    void deleteRow(int row);
    // The value as its row shows it.
    static CString valueText(IQEProperty* property);

private:
    CString rowText(IQEProperty* property) const;

    ComPtr<IQECollection> m_collection;
    std::vector<ComPtr<IQEProperty>> m_rows;
};
