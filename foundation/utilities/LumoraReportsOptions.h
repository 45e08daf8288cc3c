#pragma once
// The base of every designer option group: the group's values are ordinary
// members, each bound to a registry value name below the group's subkey by
// an option variable (OptionVariable.h). A group is made with its defaults,
// binds its members (after giving them their defaults: a variable keeps
// the member's value at binding as the value a missing entry stands for),
// reads them once on first use and writes them back at engine shut-down.
#include "foundation/utilities/OptionValues.h"
#include "foundation/utilities/OptionVariable.h"
#include "platform/mfc/core/CString.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One value of a group as `lumora options` and other listings show it.
struct OptionValueDescription {
    CString subkey;
    CString name;
    CString text;
    OptionSource source = OptionSource::Default;
};

class LumoraReportsOptions {
public:
    // `subkey` outlives the group (it is not copied); a non-zero `registerFlag`
    // enters the group into GetOptionGroups under it, in place of a group of
    // the same subkey.
    LumoraReportsOptions(const char16_t* subkey, int32_t registerFlag);
    virtual ~LumoraReportsOptions();
    LumoraReportsOptions(const LumoraReportsOptions&) = delete;
    LumoraReportsOptions& operator=(const LumoraReportsOptions&) = delete;

    // Reads every bound value.
    virtual void load();
    // Writes every bound value the group changed.
    virtual void save();
    // Called on every group at engine shut-down, before any is saved: what a
    // group keeps only for one run it drops here.
    virtual void prepareShutdown();
    // Every value of the group with its current text and where a read finds
    // it; groups that keep values of their own add them.
    virtual void describeValues(std::vector<OptionValueDescription>& values) const;

    const char16_t* getSubkey() const { return m_subkey; }
    // The variable bound to `name`, or none.
    OptionVariable* findOption(const char16_t* name) const;

    void addLongOption(const char16_t* name, int32_t* member);
    void addShortOption(const char16_t* name, int16_t* member);
    void addTwipOption(const char16_t* name, int32_t* member);
    void addDoubleOption(const char16_t* name, double* member);
    void addStringOption(const char16_t* name, CString* member);
    void addBooleanOption(const char16_t* name, int16_t* member);
    void addColourOption(const char16_t* name, uint32_t* member);
    void addRectOption(const char16_t* name, RECT* member);

protected:
    // Writes a value the group keeps itself, as the option variables write
    // theirs: only when a read now, starting from `unstored` (what the group
    // holds when nothing is stored), gives something else.
    template <class Value, class Reader, class Writer>
    static void saveWhenChanged(const char16_t* subkey, const char16_t* name, const Value& value, Value unstored,
                                Reader read, Writer write)
    {
        read(subkey, name, unstored);
        if (!(unstored == value))
            write(subkey, name, value);
    }
    // The description of a value the group reads and writes itself.
    void describeValue(std::vector<OptionValueDescription>& values, const char16_t* subkey, const char16_t* name,
                       const CString& text, DWORD storedType) const;

private:
    void addOption(const char16_t* name, std::unique_ptr<OptionVariable> variable);

    // A name whose variable could not be made maps to none and is neither
    // read nor written.
    std::unordered_map<std::u16string, std::unique_ptr<OptionVariable>> m_options;
    // The names in the order they were bound, for listings.
    std::vector<std::u16string> m_names;
    const char16_t* m_subkey;
    bool m_registered = false;
};
