#pragma once
// What the report objects with instances of their own (charts and maps)
// ask of the data layer's managers: the object-instance manager keeps one
// instance per object and key, the grid manager the computed grids. The
// data layer's managers answer these faces besides their saved records
// (DSGridRecordsManager); a manager that does not answers nothing and the
// callers report "Not supported.".
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;
class CSObject;

class DSObjectInstanceOperations {
public:
    virtual ~DSObjectInstanceOperations() = default;
    // Hands `value` to every instance of `object` in use.
    [[nodiscard]] virtual uint32_t passToInstances(const CSObject* object, int32_t value) = 0;
    [[nodiscard]] virtual uint32_t discardInstances(const CSObject* object, int32_t value) = 0;
    // With `keepValid`, instances that are still valid remain.
    [[nodiscard]] virtual uint32_t resetInstances(const CSObject* object, bool keepValid) = 0;
    [[nodiscard]] virtual uint32_t storeInstances(const CSObject* object, CSArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t restoreInstances(const CSObject* object, CSArchive& archive) = 0;
    // The instance of (key, object) takes the OLAP grid values `values`, as
    // a chart's (`forChart`) or a map's; 14596 when there is no instance.
    [[nodiscard]] virtual uint32_t takeOlapGridValues(const CString& key, const CSObject* object, void* values,
        bool forChart) = 0;
};

class DSObjectGridOperations {
public:
    virtual ~DSObjectGridOperations() = default;
    [[nodiscard]] virtual uint32_t discardGrids(const CSObject* object) = 0;
    // The OLAP grid values kept for (key, object); none when there are none.
    virtual void* findOlapGridValues(const CString& key, const CSObject* object) = 0;
};
