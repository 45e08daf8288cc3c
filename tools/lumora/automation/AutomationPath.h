#pragma once
// The paths and values of `lumora automation`: a path is dotted steps, each
// `Name` (a property get) or `Name(arg, ...)` (a call), such as
// `ParameterFields.Item(1).Name`; an argument or a value is an integer, a
// decimal number, true or false, or a double-quoted string in which a
// backslash escapes a quote or a backslash. A put's value may also be a
// bare word, taken as a string.
#include "platform/com/Variant.h"

#include <string>
#include <string_view>
#include <vector>

// A VARIANT that owns what it holds; copies copy the value (std::bad_alloc
// when memory runs out).
class AutomationValue {
public:
    AutomationValue() { VariantInit(&m_value); }
    ~AutomationValue() { VariantClear(&m_value); }
    AutomationValue(const AutomationValue& other);
    AutomationValue(AutomationValue&& other) noexcept;
    AutomationValue& operator=(const AutomationValue& other);
    AutomationValue& operator=(AutomationValue&& other) noexcept;

    static AutomationValue fromLong(LONG number);
    static AutomationValue fromDouble(double number);
    static AutomationValue fromBool(bool flag);
    // Throws std::bad_alloc when memory for the string runs out.
    static AutomationValue fromText(const std::u16string& text);

    VARIANT& get() { return m_value; }
    const VARIANT& get() const { return m_value; }

private:
    VARIANT m_value;
};

struct AutomationStep {
    std::u16string name;
    // A call, `Name(...)`, even without arguments.
    bool call = false;
    std::vector<AutomationValue> arguments;
};

// The steps of `path`; false with `problem` saying what is wrong.
bool ParseAutomationPath(std::string_view path, std::vector<AutomationStep>& steps, std::string& problem);

// A put's "PATH=VALUE": split at the first '=' outside parentheses and
// strings; false when there is none.
bool SplitAutomationPut(std::string_view put, std::string& path, std::string& value);

// The value a put sets: a number, a boolean, a quoted string or else the
// bare text as a string. False (with `problem`) for a quoted string that
// is not closed or has text after it.
bool ParseAutomationValue(std::string_view text, AutomationValue& value, std::string& problem);
