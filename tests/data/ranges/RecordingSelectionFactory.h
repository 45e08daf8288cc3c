/*
 * Builds each term as a reference-counted string object in place of a driver's selection, so that
 * a test can compare the text a tree gives. The factory hands its tokens out as IDispatch pointers
 * and casts them back when a later call names them, so no other kind of object may be passed in.
 * Text is copied from child to parent and from field to comparison, so an inner term must be
 * finished before it is added. The caller owns one reference to each token it gets, and
 * takeTermText gives that reference up once it has the text.
 */
#pragma once
// A selection factory double that writes the terms a tree makes as text:
// "and(...)", "or(...)", "none", "{field} #op values", with values "4",
// "'text'", "array:0x200C[a, b]" and "range[start..end)".
#include "data/ranges/FieldRangeTree.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/CString.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <cstdio>
#include <string>

namespace rangetest {

// A dispatch object that stands for one term, field or range.
class Token : public IDispatch {
public:
    explicit Token(std::string name) : text(std::move(name)) {}
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    std::string text;
    ULONG references = 1;

private:
    // Private, so a token can live only on the heap and goes away only through Release.
    virtual ~Token() = default;
};

inline std::string variantText(const VARIANT& value);

// Writes the terms as they are made: "and(...)", "or(...)", "none",
// "{field} #op values" with values "num", "'text'", "[a, b]" for an array
// (with its type), "range(start..end)" with "[" or "(" for the ends.
class RecordingFactory : public DSSelectionFactory {
public:
    uint32_t newSelection(int32_t type, IDispatch*& selection) override
    {
        static const char* const names[] = {"?", "and", "or", "field", "none"};
        selection = new Token(names[type >= 1 && type <= 4 ? type : 0]);
        return 0;
    }
    uint32_t addChild(IDispatch* parent, IDispatch* child) override
    {
        auto& term = static_cast<Token*>(parent)->text;
        // A fresh term is a bare word with no closing bracket: "and" takes a child as "and(x)",
        // and the next child replaces the bracket to give "and(x, y)".
        const bool first = term.back() != ')';
        term = first ? term + "(" + static_cast<Token*>(child)->text + ")"
                     : term.substr(0, term.size() - 1) + ", " + static_cast<Token*>(child)->text + ")";
        return 0;
    }
    uint32_t engineField(RDFieldDefinitionInterface* field, IDispatch*& engineField, int32_t& type) override
    {
        const std::string name = field->getName().ToUtf8();
        // Without a dot rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept;
        // "orders.a" becomes "{a}".
        engineField = new Token("{" + name.substr(name.rfind('.') + 1) + "}");
        type = dateTimeField == field ? 15 : field->getValueType();
        // The token and the type are already set when the error for failingField is returned.
        return failingField == field ? 31811u : 0u;
    }
    uint32_t setComparison(IDispatch* selection, IDispatch* field, int32_t op, const VARIANT& values) override
    {
        static_cast<Token*>(selection)->text =
            static_cast<Token*>(field)->text + " #" + std::to_string(op) + " " + variantText(values);
        return 0;
    }
    uint32_t newRange(const VARIANT& start, const VARIANT& end, bool startIncluded, bool endIncluded,
        VARIANT& range) override
    {
        range.vt = VT_DISPATCH;
        // The variant holds the token's first reference, so clearing the variant releases it.
        range.pdispVal = new Token(std::string("range") + (startIncluded ? "[" : "(") + variantText(start) + ".."
            + variantText(end) + (endIncluded ? "]" : ")"));
        ++ranges;
        return 0;
    }

    RDFieldDefinitionInterface* dateTimeField = nullptr;
    RDFieldDefinitionInterface* failingField = nullptr;
    int ranges = 0;
};

inline std::string variantText(const VARIANT& value)
{
    char buffer[64];
    switch (value.vt) {
    case VT_EMPTY:
        return "";
    case VT_R8:
        std::snprintf(buffer, sizeof buffer, "%g", value.dblVal);
        return buffer;
    case VT_DATE:
        std::snprintf(buffer, sizeof buffer, "date:%g", value.date);
        return buffer;
    case VT_BSTR:
        return "'" + CString(value.bstrVal).ToUtf8() + "'";
    case VT_DISPATCH:
        return static_cast<Token*>(value.pdispVal)->text;
    case VT_ARRAY | VT_VARIANT: {
        std::string text = "array:0x200C[";
        // Both bounds start at -1: a failed lower-bound call shows up as "array with lower bound
        // -1", and an upper bound of -1 writes an empty list.
        LONG lower = -1;
        LONG upper = -1;
        SafeArrayGetLBound(value.parray, 1, &lower);
        SafeArrayGetUBound(value.parray, 1, &upper);
        if (lower != 0)
            return "array with lower bound " + std::to_string(lower);
        for (LONG at = lower; at <= upper; ++at) {
            VARIANT item;
            VariantInit(&item);
            // The element comes back as a copy, with its own reference to a dispatch value, so it
            // is cleared once its text is taken.
            SafeArrayGetElement(value.parray, &at, &item);
            text += (at ? ", " : "") + variantText(item);
            VariantClear(&item);
        }
        return text + "]";
    }
    default:
        return "vt" + std::to_string(value.vt);
    }
}

// The text of a term the factory made, which is then released.
inline std::string takeTermText(IDispatch* term)
{
    if (!term)
        return "-";
    // Copied before Release, which deletes the token when this was the last reference.
    std::string text = static_cast<Token*>(term)->text;
    term->Release();
    return text;
}

} // namespace rangetest
