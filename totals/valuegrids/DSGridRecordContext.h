#pragma once
// What the records of grids and instance keys ask of the document: where a
// report object stands in the report definition, and the data sources of
// the document's data-source manager by index.
#include <array>
#include <cstdint>

class CSObject;
class DSDataSourceBase;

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
};
