#include "automation/export/CMExportJobOptions.h"

uint32_t CMExportJobTexts::add(const CString& text)
{
    m_texts.emplace_back(text.view());
    return static_cast<uint32_t>(m_texts.size());
}

const char16_t* CMExportJobTexts::find(uint32_t handle) const
{
    if (handle == 0 || handle > m_texts.size())
        return nullptr;
    return m_texts[handle - 1].c_str();
}

void CMExportJobTexts::wipe()
{
    for (std::u16string& text : m_texts) {
        // Through a volatile pointer, so that the stores are not dropped
        // as dead before the storage goes.
        volatile char16_t* units = text.data();
        for (size_t i = 0; i < text.size(); ++i)
            units[i] = 0;
    }
    m_texts.clear();
}
