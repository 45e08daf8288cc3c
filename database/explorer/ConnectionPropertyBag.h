#pragma once
// The ".xml" file of a saved connection: named text values in the order
// they were added, written as
//   <connection><property name="...">value</property>...</connection>
// Files are private to the user (0600) and written beside their place
// first, so that a failed write leaves the old file whole.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <utility>
#include <vector>

class ConnectionPropertyBag {
public:
    // Larger files are not saved connections and are not read.
    static constexpr uintmax_t MaximumFileBytes = 1u << 20;

    void add(const CString& name, const CString& value) { m_properties.emplace_back(name, value); }
    const std::vector<std::pair<CString, CString>>& properties() const { return m_properties; }

    // False when the file cannot be written. Characters XML cannot hold
    // are left out.
    bool save(const CString& path) const;
    // False when the file is missing, too large or not such a file. Read
    // offline: no network, no external entities.
    bool load(const CString& path);

private:
    std::vector<std::pair<CString, CString>> m_properties;
};
