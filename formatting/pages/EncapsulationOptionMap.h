#pragma once
// The option words of an encapsulated page, by key: 1 the image options, 2
// the value format options, 3 the place-holder options. A new map holds
// only the image options 0x101.
#include <cstdint>
#include <map>

class EncapsulationOptionMap {
public:
    static constexpr uint32_t ImageOptionsKey = 1;
    static constexpr uint32_t ValueFormatOptionsKey = 2;
    static constexpr uint32_t PlaceHolderOptionsKey = 3;
    static constexpr uint32_t DefaultImageOptions = 0x101;

    EncapsulationOptionMap() { m_options[ImageOptionsKey] = DefaultImageOptions; }

    // The value of `key` in `value`; 0 and false when the key is absent.
    bool lookupOrZero(uint32_t key, uint32_t& value) const
    {
        const auto found = m_options.find(key);
        value = found == m_options.end() ? 0 : found->second;
        return found != m_options.end();
    }
    // Adds or replaces the entry of `key`.
    void set(uint32_t key, uint32_t value) { m_options[key] = value; }
    // Every entry, by key.
    const std::map<uint32_t, uint32_t>& entries() const { return m_options; }

private:
    std::map<uint32_t, uint32_t> m_options;
};
