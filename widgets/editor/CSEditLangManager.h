#pragma once
// The process's languages of the code editor by name. A configuration
// registered here lives until the process ends; every editor told a name
// shares the one configuration of that name.
#include "widgets/editor/CSSECEditLangConfig.h"

#include <memory>
#include <string>

class CSEditLangManager {
public:
    static CSEditLangManager& instance();

    // Registers `config` under `name`, replacing an earlier one of that name.
    void registerLanguage(const std::u16string& name, std::unique_ptr<CSSECEditLangConfig> config);
    // The configuration of `name`; null when none is registered.
    CSSECEditLangConfig* find(const std::u16string& name) const;

private:
    CSEditLangManager() = default;
    std::unordered_map<std::u16string, std::unique_ptr<CSSECEditLangConfig>> m_languages;
};
