#pragma once
// The binding of one registry value of an option group to one member of the
// group. Each kind knows how its member is stored; `load` reads the member
// (machine default, then the user's value) and `save` writes it to the
// user's value only when it differs from what a read would give now, so
// that a machine default the user never changed is not frozen into the
// user's key.
#include "foundation/utilities/OptionValues.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"
#include "platform/registry/Registry.h"

#include <cstdint>

class OptionVariable {
public:
    virtual ~OptionVariable() = default;
    OptionVariable(const OptionVariable&) = delete;
    OptionVariable& operator=(const OptionVariable&) = delete;

    virtual void load(const char16_t* subkey, const char16_t* name) = 0;
    virtual void save(const char16_t* subkey, const char16_t* name) = 0;
    // The member as its stored text shows it (numbers in decimal).
    virtual CString text() const = 0;
    // The member as a number; false for the kinds that hold none (strings,
    // rectangles and doubles).
    virtual bool number(int64_t& value) const;
    // REG_DWORD or REG_SZ, as the kind stores its value.
    virtual DWORD storedType() const = 0;

protected:
    OptionVariable() = default;
};

class LongOption : public OptionVariable {
public:
    explicit LongOption(int32_t* member) : m_member(member), m_initial(*member) {}
    void load(const char16_t* subkey, const char16_t* name) override;
    void save(const char16_t* subkey, const char16_t* name) override;
    CString text() const override;
    bool number(int64_t& value) const override;
    DWORD storedType() const override { return REG_DWORD; }

private:
    int32_t* m_member;
    int32_t m_initial;
};

class ShortOption : public OptionVariable {
public:
    explicit ShortOption(int16_t* member) : m_member(member), m_initial(*member) {}
    void load(const char16_t* subkey, const char16_t* name) override;
    void save(const char16_t* subkey, const char16_t* name) override;
    CString text() const override;
    bool number(int64_t& value) const override;
    DWORD storedType() const override { return REG_DWORD; }

private:
    int16_t* m_member;
    int16_t m_initial;
};

// A length in twips, stored as a long.
class TwipOption : public LongOption {
public:
    using LongOption::LongOption;
};

// Stored as the value × 1000 without its fraction. A value stored in
// neither place keeps the member's own default.
class DoubleOption : public OptionVariable {
public:
    explicit DoubleOption(double* member) : m_member(member), m_initial(*member) {}
    void load(const char16_t* subkey, const char16_t* name) override;
    void save(const char16_t* subkey, const char16_t* name) override;
    CString text() const override;
    DWORD storedType() const override { return REG_DWORD; }

private:
    double* m_member;
    double m_initial;
};

class StringOption : public OptionVariable {
public:
    explicit StringOption(CString* member) : m_member(member), m_initial(*member) {}
    void load(const char16_t* subkey, const char16_t* name) override;
    void save(const char16_t* subkey, const char16_t* name) override;
    CString text() const override { return *m_member; }
    DWORD storedType() const override { return REG_SZ; }
    // Replaces the member's text.
    void setText(const CString& text) { *m_member = text; }

private:
    CString* m_member;
    CString m_initial;
};

class BooleanOption : public OptionVariable {
public:
    explicit BooleanOption(int16_t* member) : m_member(member), m_initial(*member) {}
    void load(const char16_t* subkey, const char16_t* name) override;
    void save(const char16_t* subkey, const char16_t* name) override;
    CString text() const override;
    bool number(int64_t& value) const override;
    DWORD storedType() const override { return REG_SZ; }

private:
    int16_t* m_member;
    int16_t m_initial;
};

// A colour 0x00BBGGRR, stored as the text "0x%lx".
class ColourOption : public OptionVariable {
public:
    explicit ColourOption(uint32_t* member) : m_member(member), m_initial(*member) {}
    void load(const char16_t* subkey, const char16_t* name) override;
    void save(const char16_t* subkey, const char16_t* name) override;
    CString text() const override;
    bool number(int64_t& value) const override;
    DWORD storedType() const override { return REG_SZ; }

private:
    uint32_t* m_member;
    uint32_t m_initial;
};

class RectOption : public OptionVariable {
public:
    explicit RectOption(RECT* member) : m_member(member), m_initial(*member) {}
    void load(const char16_t* subkey, const char16_t* name) override;
    void save(const char16_t* subkey, const char16_t* name) override;
    CString text() const override;
    DWORD storedType() const override { return REG_SZ; }

private:
    RECT* m_member;
    RECT m_initial;
};
