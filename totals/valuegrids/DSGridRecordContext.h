#pragma once
// What the records and labels of grids and the records of instance keys
// ask of the document and its analysis objects: where a report object
// stands in the report definition, the data sources of the document's
// data-source manager by index, fields by name, and what the objects'
// value-grid definitions and the default formatting say of group values.
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <vector>

class CSObject;
class DSDataSourceBase;
class DSFieldDataValue;
class RDFieldDefinition;

// The position of a report object in the report definition: its section,
// its number there and four positions inside a containing object (0xFFFF
// where there is none).
using DSObjectLocator = std::array<uint16_t, 6>;

class DSGridRecordContext {
public:
    virtual ~DSGridRecordContext() = default;
    virtual bool locateObject(const CSObject& object, DSObjectLocator& locator) const = 0;
    virtual const CSObject* findObject(const DSObjectLocator& locator) const = 0;
    // 0xFFFF when the data source is not the document's.
    virtual uint16_t getDataSourceIndex(const DSDataSourceBase* dataSource) const = 0;
    virtual int32_t getDataSourceCount() const = 0;
    virtual DSDataSourceBase* getDataSourceAt(int32_t index) const = 0;
    // Saved data of the older 8-bit form, whose grid values count bytes.
    virtual bool hasEightBitSavedData() const { return false; }
    // The report's field of that name; none.
    virtual RDFieldDefinition* findField(const CString& name) const { (void)name; return nullptr; }
    // The object's value-grid definition charts no values of `field` (an
    // OLAP-kind definition; a group-kind one whose kind-3 condition is on
    // the field).
    virtual bool refusesChartedField(const CSObject& object, const RDFieldDefinition& field) const
    {
        (void)object;
        (void)field;
        return false;
    }
    // The default formatting of the value's field type; false when it
    // gives no text.
    virtual bool formatValue(DSFieldDataValue& value, CString& text) const
    {
        (void)value;
        (void)text;
        return false;
    }
    // The texts of the named groups of the object's first condition, when
    // its definition is of the group kind and that condition of kind 3;
    // false otherwise.
    virtual bool getInListGroupTexts(const CSObject& object, std::vector<CString>& texts) const
    {
        (void)object;
        (void)texts;
        return false;
    }
};
