/*
 * Keeps one map of configurations, made on the first call of instance, which owns them and lends
 * out plain pointers.
 */
#include "widgets/editor/CSEditLangManager.h"

CSEditLangManager& CSEditLangManager::instance()
{
    static CSEditLangManager manager;
    return manager;
}

void CSEditLangManager::registerLanguage(const std::u16string& name, std::unique_ptr<CSSECEditLangConfig> config)
{
    // Replacing a name destroys its old configuration, ending pointers find gave out.
    m_languages[name] = std::move(config);
}

CSSECEditLangConfig* CSEditLangManager::find(const std::u16string& name) const
{
    const auto found = m_languages.find(name);
    return found == m_languages.end() ? nullptr : found->second.get();
}
