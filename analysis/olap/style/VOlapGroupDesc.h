#pragma once
// What the user set on one (dimension, generation) group of an OLAP grid
// that must outlive a rebuild: its background colour and the alias by which
// formulas refer to it, kept by the group's generation key.
#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class VOlapGroupDesc : public CSObject {
public:
    VOlapGroupDesc(uint32_t colour, const CString& alias) : colour(colour), alias(alias) {}

    CString getText() const { return alias; }

    uint32_t colour = 0;
    CString alias;
};

// Generation key -> description; the map owns its descriptions.
class VOlapGroupDescMap : public CSMapStringToOb {
public:
    VOlapGroupDescMap() : CSMapStringToOb(10) {}
    ~VOlapGroupDescMap() override { deleteAll(); }
    VOlapGroupDescMap(const VOlapGroupDescMap&) = delete;
    VOlapGroupDescMap& operator=(const VOlapGroupDescMap&) = delete;

    // Removes without deleting.
    bool removeKey(const CString& key) override { return CSMapStringToOb::removeKey(key); }
    bool removeKeyAndDelete(const CString& key) override { return CSMapStringToOb::removeKeyAndDelete(key); }

    // The description under `key`; none when absent.
    VOlapGroupDesc* find(const CString& key) const;
    // A new description under `key`, or the present one given the colour
    // and alias; 14594 when one cannot be made.
    [[nodiscard]] uint32_t setDescription(const CString& key, uint32_t colour, const CString& alias);
    // A new description under `key` only when it has none; 14594 when one
    // cannot be made.
    [[nodiscard]] uint32_t addIfMissing(const CString& key, uint32_t colour, const CString& alias);
};
