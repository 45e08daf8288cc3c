/*
 * Binds registry value names to a group's members through option variables and runs loading,
 * saving and listing over them. The map owns the variables and finds them by name, while the name
 * list fixes the order in which they are visited. The typed add functions differ only in the
 * variable they make and all pass through addOption, which keeps map and list in step.
 */
#include "foundation/utilities/LumoraReportsOptions.h"

#include "foundation/utilities/OptionGroupRegistry.h"

#include <new>

LumoraReportsOptions::LumoraReportsOptions(const char16_t* subkey, int32_t registerFlag)
    : m_subkey(subkey ? subkey : u"")
{
    // Leaves room for ten variables before the map has to rehash.
    m_options.reserve(10);
    if (registerFlag) {
        // Only the base part of the group exists here, so a virtual call made on it during
        // registration would not reach the derived class.
        GetOptionGroups().registerGroup(this);
        m_registered = true;
    }
}

LumoraReportsOptions::~LumoraReportsOptions()
{
    // Only a group that registered itself is taken out again; by now the derived part is already
    // destroyed.
    if (m_registered)
        GetOptionGroups().forgetGroup(this);
}

void LumoraReportsOptions::load()
{
    for (const std::u16string& name : m_names) {
        // A name whose variable could not be allocated gives null and is skipped, and the rest of
        // the group still loads.
        if (OptionVariable* variable = findOption(name.c_str()))
            variable->load(m_subkey, name.c_str());
    }
}

void LumoraReportsOptions::save()
{
    for (const std::u16string& name : m_names) {
        if (OptionVariable* variable = findOption(name.c_str()))
            variable->save(m_subkey, name.c_str());
    }
}

void LumoraReportsOptions::prepareShutdown() {}

void LumoraReportsOptions::describeValues(std::vector<OptionValueDescription>& values) const
{
    for (const std::u16string& name : m_names) {
        if (const OptionVariable* variable = findOption(name.c_str()))
            describeValue(values, m_subkey, name.c_str(), variable->text(), variable->storedType());
    }
}

void LumoraReportsOptions::describeValue(std::vector<OptionValueDescription>& values, const char16_t* subkey,
                                         const char16_t* name, const CString& text, DWORD storedType) const
{
    // The source is looked up at the time of listing, so it tells where a read would find the
    // value now, not where the current text came from.
    values.push_back({subkey, name, text, FindOptionSource(subkey, name, storedType)});
}

// The group keeps ownership of the variable returned. Binding the same name again deletes it, so
// the pointer must not be held across an add. A null name is looked up as the empty string.
OptionVariable* LumoraReportsOptions::findOption(const char16_t* name) const
{
    const auto found = m_options.find(name ? name : u"");
    return found == m_options.end() ? nullptr : found->second.get();
}

void LumoraReportsOptions::addOption(const char16_t* name, std::unique_ptr<OptionVariable> variable)
{
    const std::u16string key(name ? name : u"");
    const auto [entry, added] = m_options.insert_or_assign(key, std::move(variable));
    // Binding a name twice replaces its variable but keeps its first place in the list. Adding A,
    // B and A again leaves the order A, B, so no value is loaded or listed twice.
    if (added)
        m_names.push_back(key);
}

void LumoraReportsOptions::addLongOption(const char16_t* name, int32_t* member)
{
    // A failed allocation yields null instead of throwing, and the name is still entered, with no
    // variable. The other add functions do the same.
    addOption(name, std::unique_ptr<OptionVariable>(new (std::nothrow) LongOption(member)));
}

void LumoraReportsOptions::addShortOption(const char16_t* name, int16_t* member)
{
    addOption(name, std::unique_ptr<OptionVariable>(new (std::nothrow) ShortOption(member)));
}

void LumoraReportsOptions::addTwipOption(const char16_t* name, int32_t* member)
{
    addOption(name, std::unique_ptr<OptionVariable>(new (std::nothrow) TwipOption(member)));
}

void LumoraReportsOptions::addDoubleOption(const char16_t* name, double* member)
{
    addOption(name, std::unique_ptr<OptionVariable>(new (std::nothrow) DoubleOption(member)));
}

void LumoraReportsOptions::addStringOption(const char16_t* name, CString* member)
{
    addOption(name, std::unique_ptr<OptionVariable>(new (std::nothrow) StringOption(member)));
}

void LumoraReportsOptions::addBooleanOption(const char16_t* name, int16_t* member)
{
    addOption(name, std::unique_ptr<OptionVariable>(new (std::nothrow) BooleanOption(member)));
}

void LumoraReportsOptions::addColourOption(const char16_t* name, uint32_t* member)
{
    addOption(name, std::unique_ptr<OptionVariable>(new (std::nothrow) ColourOption(member)));
}

void LumoraReportsOptions::addRectOption(const char16_t* name, RECT* member)
{
    addOption(name, std::unique_ptr<OptionVariable>(new (std::nothrow) RectOption(member)));
}
