#pragma once
// A module string table made from ids and texts, for tests that register
// an image with strings of their own (RegisterModuleImage); it must live as
// long as the image is looked up.
#include "platform/kernel/Module.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MadeStringTable {
public:
    // The strings in rising order of id.
    MadeStringTable(std::initializer_list<std::pair<uint16_t, std::u16string_view>> strings)
    {
        for (const auto& [id, text] : strings) {
            m_strings.push_back({id, static_cast<uint32_t>(m_texts.size())});
            m_texts.append(text);
            m_texts.push_back(u'\0');
        }
        m_table = {m_strings.data(), m_strings.size(), m_texts.data()};
    }
    MadeStringTable(const MadeStringTable&) = delete;
    MadeStringTable& operator=(const MadeStringTable&) = delete;

    const ResourceTable* get() const { return &m_table; }

private:
    std::u16string m_texts;
    std::vector<StringResource> m_strings;
    ResourceTable m_table{};
};
