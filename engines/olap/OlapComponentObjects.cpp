// The stand-in's smaller objects: totals, undo units and the undo manager,
// the connection-text parser; the hand-out helpers.
#include "engines/olap/OlapStandInObjects.h"

#include "platform/com/Bstr.h"
#include "platform/com/IDispatch.h"

#include <algorithm>
#include <new>
#include <utility>

namespace olap {

// The caller owns the BSTR and frees it. An empty text still gets an allocated string of length 0,
// so a null result means that allocation failed.
HRESULT HandOutText(const std::u16string& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// A null pointer counts as empty text, so callers need no null check of their own.
std::u16string TextOf(LPCOLESTR text) { return text ? std::u16string(text) : std::u16string(); }

// The pointer is borrowed: no reference is added, and it is good only while the VARIANT's own
// reference lasts. Any other type gives null.
IUnknown* ObjectOf(const VARIANT& value)
{
    if (value.vt == VT_DISPATCH)
        return value.pdispVal;
    if (value.vt == VT_UNKNOWN)
        return value.punkVal;
    return nullptr;
}

// Accepts exactly VT_I2 and VT_I4, with no conversion from text, floating point or by-reference
// values. On false, number is left untouched.
bool NumberOf(const VARIANT& value, LONG& number)
{
    if (value.vt == VT_I2)
        number = value.iVal;
    else if (value.vt == VT_I4)
        number = value.lVal;
    else
        return false;
    return true;
}

// Turns a 1-based item index into a 0-based one. With size 3, index 3 gives 2, while 0 and 4 are
// refused; an empty collection refuses every index. On false, at keeps its old value.
bool ItemIndexOf(const VARIANT& index, size_t size, size_t& at)
{
    LONG number = 0;
    if (!NumberOf(index, number) || number < 1 || static_cast<size_t>(number) > size)
        return false;
    at = static_cast<size_t>(number - 1);
    return true;
}

HRESULT HandOutNumber(LONG value, LONG* out)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

namespace {

class Totals;

// A total outlives its collection if a caller still holds it. Its link to the owner is therefore a
// plain pointer, which the owner clears through orphan() on removal or on its own destruction.
class Total final : public ComObject<ComInterface<IOlapTotal, IID_IOlapTotal>,
                        ComInterface<IOlapTotalDescription, IID_IOlapTotalDescription>> {
public:
    Total(Totals* owner, std::u16string name, LONG type, LONG kind)
        : m_owner(owner), m_name(std::move(name)), m_type(type), m_kind(kind)
    {
    }
    HRESULT getKind(LONG* kind) override
    {
        if (!kind)
            return E_POINTER;
        *kind = m_kind;
        return S_OK;
    }
    HRESULT remove() override;
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }
    HRESULT getType(LONG* type) override
    {
        if (!type)
            return E_POINTER;
        *type = m_type;
        return S_OK;
    }
    void orphan() { m_owner = nullptr; }

private:
    // Not counted: the collection already holds the total, and a counted pointer back would keep
    // both alive for ever. Null means the total is in no collection.
    Totals* m_owner;
    std::u16string m_name;
    LONG m_type;
    LONG m_kind;
};

class Totals final : public ComObject<ComInterface<IOlapTotals, IID_IOlapTotals>> {
public:
    // Callers may still hold totals at this point; once orphaned, their remove() fails instead of
    // reaching a collection that is gone.
    ~Totals() override
    {
        for (ComPtr<Total>& total : m_totals)
            total->orphan();
    }
    HRESULT getCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<LONG>(m_totals.size());
        return S_OK;
    }
    // The new total ends with two references, the collection's and the caller's; the one held by
    // made goes when the method returns. The unnamed arguments are ignored.
    HRESULT add(LPCOLESTR name, LONG type, LONG kind, LPCOLESTR, LONG, IOlapTotal** total) override
    {
        if (!total)
            return E_POINTER;
        *total = nullptr;
        auto made = ComPtr<Total>::adopt(new (std::nothrow) Total(this, TextOf(name), type, kind));
        if (!made)
            return E_OUTOFMEMORY;
        try {
            m_totals.push_back(made);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // Added only after push_back has succeeded, so the failure path has no caller's reference
        // to take back.
        made->AddRef();
        *total = made.get();
        return S_OK;
    }
    // The caller gets a reference of its own, so the total stays usable after it is removed from
    // the collection.
    HRESULT getItem(const VARIANT& index, IOlapTotal** total) override
    {
        LONG number = 0;
        if (!total)
            return E_POINTER;
        *total = nullptr;
        if (!NumberOf(index, number) || number < 1 || static_cast<size_t>(number) > m_totals.size())
            return E_INVALIDARG;
        *total = m_totals[static_cast<size_t>(number - 1)].get();
        (*total)->AddRef();
        return S_OK;
    }
    void remove(Total* total)
    {
        // The collection's reference goes last, once the total is off it.
        ComPtr<Total> kept(total);
        // Matches by address, so another total with the same name stays. Later totals move down
        // one: after item 1 of three goes, the former item 2 answers to index 1.
        m_totals.erase(std::remove_if(m_totals.begin(), m_totals.end(),
                           [total](const ComPtr<Total>& held) { return held.get() == total; }),
            m_totals.end());
        total->orphan();
    }

private:
    std::vector<ComPtr<Total>> m_totals;
};

// Works once: the owner clears m_owner while removing, so a second call gives E_FAIL.
HRESULT Total::remove()
{
    if (!m_owner)
        return E_FAIL;
    m_owner->remove(this);
    return S_OK;
}

class UndoUnit final : public ComObject<ComInterface<IOlapUndoUnit, IID_IOlapUndoUnit>> {
public:
    HRESULT getDepth(LONG* depth) override
    {
        if (!depth)
            return E_POINTER;
        *depth = m_depth;
        return S_OK;
    }
    // 0 while the unit is not open, otherwise its 1-based nesting level. UndoManager writes it in
    // open() and close().
    LONG m_depth = 0;
};

// Keeps the open units as a stack, the innermost last, and holds a reference to each until it is
// closed.
class UndoManager final : public ComObject<ComInterface<IOlapUndoManager, IID_IOlapUndoManager>> {
public:
    HRESULT open(IOlapUndoUnit* unit) override
    {
        // Only units of this file's own class are taken, since the manager writes m_depth
        // directly. A null or foreign unit fails the cast, and a non-zero depth means the unit is
        // already open.
        auto* opened = dynamic_cast<UndoUnit*>(unit);
        if (!opened || opened->m_depth != 0)
            return E_INVALIDARG;
        try {
            m_open.emplace_back(opened);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // Taken after the push, so the first unit gets depth 1 and one opened inside it gets 2.
        opened->m_depth = static_cast<LONG>(m_open.size());
        // A high mark that close() does not lower: opening two nested units and closing both
        // leaves it at 2.
        m_deepest = std::max(m_deepest, opened->m_depth);
        return S_OK;
    }
    HRESULT close(IOlapUndoUnit* unit, BOOL) override
    {
        // Units close in reverse order of opening: with A open and B inside it, closing A is
        // refused until B is closed.
        if (m_open.empty() || m_open.back().get() != unit)
            return E_INVALIDARG;
        // Reset before the pop, because the pop may release the last reference to the unit. The
        // depth of 0 lets it be opened again.
        m_open.back()->m_depth = 0;
        m_open.pop_back();
        ++m_closed;
        return S_OK;
    }
    HRESULT getOpenCount(LONG* count) override { return number(static_cast<LONG>(m_open.size()), count); }
    HRESULT getDeepestNesting(LONG* depth) override { return number(m_deepest, depth); }
    HRESULT getClosedCount(LONG* count) override { return number(m_closed, count); }

private:
    static HRESULT number(LONG value, LONG* out)
    {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }
    std::vector<ComPtr<UndoUnit>> m_open;
    LONG m_deepest = 0;
    LONG m_closed = 0;
};

class ConnectionPart final : public ComObject<ComInterface<IOlapConnectionPart, IID_IOlapConnectionPart>> {
public:
    explicit ConnectionPart(std::u16string value) : m_value(std::move(value)) {}
    HRESULT getValue(BSTR* value) override { return HandOutText(m_value, value); }

private:
    std::u16string m_value;
};

using Parts = std::vector<std::pair<std::u16string, std::u16string>>;

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

std::u16string trimmed(const std::u16string& text)
{
    // Without the check for blank text, substr would get npos as its start and throw. For "  ab "
    // the first kept index is 2 and the last 3, so the length is 3 - 2 + 1 = 2.
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

class ConnectionParts final : public ComObject<ComInterface<IOlapConnectionParts, IID_IOlapConnectionParts>> {
public:
    explicit ConnectionParts(Parts parts) : m_parts(std::move(parts)) {}
    HRESULT getPart(const VARIANT& key, IOlapConnectionPart** part) override
    {
        if (!part)
            return E_POINTER;
        *part = nullptr;
        if (key.vt != VT_BSTR)
            return E_INVALIDARG;
        // The length comes from the BSTR itself, so the key need not end at its first null
        // character.
        std::u16string wanted(key.bstrVal, SysStringLen(key.bstrVal));
        std::transform(wanted.begin(), wanted.end(), wanted.begin(), upper);
        // The stored keys were put in upper case by the parser, so the folded key can be compared
        // exactly. The first match wins: "a=1;A=2" answers 1 for "a".
        for (const auto& [name, value] : m_parts) {
            if (name == wanted) {
                *part = new (std::nothrow) ConnectionPart(value);
                return *part ? S_OK : E_OUTOFMEMORY;
            }
        }
        return E_INVALIDARG;
    }

private:
    Parts m_parts;
};

// Connection texts are "KEY=value" parts joined by ";"; a value in double
// quotes may hold ";" and doubles a quote it holds. Keys ignore case.
class ConnectionParser final : public ComObject<ComInterface<IOlapConnectionParser, IID_IOlapConnectionParser>> {
public:
    // Parses into a local list and stores it only on success, so a refused text leaves the earlier
    // parts in place. For a=1; b="x;""y" it stores A with 1 and B with x;"y.
    HRESULT setText(LPCOLESTR text) override
    {
        const std::u16string source = TextOf(text);
        Parts parts;
        try {
            size_t at = 0;
            while (at < source.size()) {
                const size_t equals = source.find(u'=', at);
                // With no "=" left, only blanks may remain: "a=1; " is accepted and "a=1;b" is
                // refused.
                if (equals == std::u16string::npos)
                    return trimmed(source.substr(at)).empty() ? keep(std::move(parts)) : E_INVALIDARG;
                std::u16string key = trimmed(source.substr(at, equals - at));
                std::transform(key.begin(), key.end(), key.begin(), upper);
                std::u16string value;
                at = equals + 1;
                // Skips spaces so that an opening quote after them is recognised.
                while (at < source.size() && source[at] == u' ')
                    ++at;
                if (at < source.size() && source[at] == u'"') {
                    for (++at;; ++at) {
                        // The text ended before the closing quote.
                        if (at >= source.size())
                            return E_INVALIDARG;
                        if (source[at] == u'"') {
                            // Two quotes in a row stand for one. The extra step here and the
                            // loop's own step pass over both; a single quote ends the value.
                            if (at + 1 < source.size() && source[at + 1] == u'"') {
                                value += u'"';
                                ++at;
                                continue;
                            }
                            ++at;
                            break;
                        }
                        value += source[at];
                    }
                    // Only blanks may stand between the closing quote and the next ";". With no
                    // ";" left, the count is npos - at, which substr cuts to the end of the text.
                    if (!trimmed(source.substr(at, source.find(u';', at) - at)).empty())
                        return E_INVALIDARG;
                } else {
                    value = trimmed(source.substr(at, source.find(u';', at) - at));
                }
                if (key.empty())
                    return E_INVALIDARG;
                parts.emplace_back(std::move(key), std::move(value));
                const size_t end = source.find(u';', at);
                at = end == std::u16string::npos ? source.size() : end + 1;
            }
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return keep(std::move(parts));
    }
    // Hands out a copy, so a later setText() does not change parts a caller already holds.
    HRESULT getParts(IOlapConnectionParts** parts) override
    {
        if (!parts)
            return E_POINTER;
        *parts = new (std::nothrow) ConnectionParts(m_parts);
        return *parts ? S_OK : E_OUTOFMEMORY;
    }

private:
    HRESULT keep(Parts parts)
    {
        m_parts = std::move(parts);
        return S_OK;
    }
    Parts m_parts;
};

} // namespace

// These return an object with one reference for the caller, or null when memory runs out.
IOlapTotals* CreateTotals() { return new (std::nothrow) Totals(); }
IOlapUndoUnit* CreateUndoUnit() { return new (std::nothrow) UndoUnit(); }
IOlapUndoManager* CreateUndoManager() { return new (std::nothrow) UndoManager(); }
IOlapConnectionParser* CreateConnectionParser() { return new (std::nothrow) ConnectionParser(); }

} // namespace olap
