/*
 * Builds trees of IQEProperty items in memory, so that a test can write a logon description as one
 * nested expression. The small makers each fill a VARIANT and pass it to item, which creates the
 * property; add and with hang children under a parent, and the tab makers combine these into the
 * shape of a tab. Statuses from the property calls are discarded, so a failed step shows up only
 * when the test reads the description back.
 */
#pragma once
// Logon property descriptions made by hand for the logon dialogs' tests:
// items with their type codes, options and children, tabs, and the update
// lists an engine answers a request with.
#include "designer/database/LogonPropertyAccess.h"
#include "engines/queryengine/common/QEPropertyBag.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "tests/support/memoryengine/MemoryProperty.h"

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace logontest {

// The type code is stored beside the value and is not checked against it, so a test can also build
// an item whose code and value disagree.
inline ComPtr<IQEProperty> item(const std::u16string& name, const VARIANT& value, LONG type,
    const std::u16string& display = std::u16string(), LONG options = 0)
{
    auto made = ComPtr<MemoryProperty>::adopt(MemoryProperty::create());
    made->setConnectionKeyed(false);
    (void)made->setName(name.c_str());
    (void)made->setDisplayName(display.c_str());
    (void)made->setType(type);
    (void)made->setAttributes(options);
    (void)made->setValue(value);
    return ComPtr<IQEProperty>(static_cast<IQEProperty*>(made.get()));
}

// VT_EMPTY: the value of items that exist only for their name and children, and the starting point
// for the typed makers.
inline VARIANT emptyValue()
{
    VARIANT value;
    VariantInit(&value);
    return value;
}

inline ComPtr<IQEProperty> text(const std::u16string& name, const std::u16string& value,
    const std::u16string& display = std::u16string(), LONG options = 0)
{
    VARIANT held;
    VariantInit(&held);
    held.vt = VT_BSTR;
    held.bstrVal = SysAllocString(value.c_str());
    ComPtr<IQEProperty> made = item(name, held, 10, display, options);
    // SysAllocString made a string that held owns, so it is freed here once the item has been
    // given its value.
    VariantClear(&held);
    return made;
}

// The value goes in unchanged: -1 is VARIANT_TRUE and 0 is VARIANT_FALSE, while a 1 stays 1 and is
// not turned into -1.
inline ComPtr<IQEProperty> boolean(const std::u16string& name, short value, const std::u16string& display = u"")
{
    VARIANT held = emptyValue();
    held.vt = VT_BOOL;
    held.boolVal = value;
    return item(name, held, LogonTypeBoolean, display);
}

inline ComPtr<IQEProperty> number(const std::u16string& name, ULONG value)
{
    VARIANT held = emptyValue();
    held.vt = VT_UI4;
    held.ulVal = value;
    return item(name, held, LogonTypeNumber);
}

// A list of texts (type 11) whose elements are texts or numbers.
inline ComPtr<IQEProperty> list(const std::u16string& name, const std::vector<std::variant<std::u16string, LONG>>& values)
{
    // The lower bound is 0, so the loop's index serves both the vector and the array. {u"alpha",
    // LONG(3), u"beta"} becomes three variants: VT_BSTR, VT_I4, VT_BSTR. No values give an array
    // of no elements.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.size()));
    for (LONG index = 0; index < static_cast<LONG>(values.size()); ++index) {
        VARIANT element = emptyValue();
        if (const auto* textValue = std::get_if<std::u16string>(&values[static_cast<size_t>(index)])) {
            element.vt = VT_BSTR;
            element.bstrVal = SysAllocString(textValue->c_str());
        } else {
            element.vt = VT_I4;
            element.lVal = std::get<LONG>(values[static_cast<size_t>(index)]);
        }
        (void)SafeArrayPutElement(array, &index, &element);
        // SafeArrayPutElement stores a copy, so the string allocated for this element still has to
        // be freed.
        VariantClear(&element);
    }
    VARIANT held = emptyValue();
    held.vt = VT_ARRAY | VT_VARIANT;
    held.parray = array;
    ComPtr<IQEProperty> made = item(name, held, LogonTypeTextList);
    // Clearing a VT_ARRAY variant destroys the array with its elements, so array must not be used
    // or destroyed separately after this.
    VariantClear(&held);
    return made;
}

// The pointer returned is the one passed in, with no reference added; the caller's own ComPtr must
// keep the parent alive.
inline IQEProperty* add(IQEProperty* parent, std::initializer_list<ComPtr<IQEProperty>> children)
{
    ComPtr<IQECollection> collection;
    (void)parent->getChildProperties(collection.out());
    for (const ComPtr<IQEProperty>& child : children)
        (void)collection->add(child.get());
    return parent;
}

// Takes and returns an owning pointer, unlike add, so calls can be nested: with(text(u"a", u""),
// {text(u"target", u"x")}) yields a with target beneath it.
inline ComPtr<IQEProperty> with(ComPtr<IQEProperty> parent, std::initializer_list<ComPtr<IQEProperty>> children)
{
    add(parent.get(), children);
    return parent;
}

inline ComPtr<IQEProperty> holder(const std::vector<ComPtr<IQEProperty>>& properties)
{
    ComPtr<IQEProperty> made = item(LogonPropInfo::TabProperties, emptyValue(), 10);
    // Properties are added one at a time because add takes an initializer list, which cannot be
    // made from a vector. An empty vector leaves a holder without children.
    for (const ComPtr<IQEProperty>& property : properties)
        add(made.get(), {property});
    return made;
}

// An ordinary tab, shown as `shown` says (VT_BOOL), with its properties.
inline ComPtr<IQEProperty> tab(const std::u16string& name, short shown, const std::vector<ComPtr<IQEProperty>>& properties)
{
    ComPtr<IQEProperty> made = item(name, emptyValue(), 10, name);
    // The tab gets two children in this order: the boolean marker that carries the shown value,
    // then the holder with the actual properties. The properties are thus grandchildren of the
    // tab.
    add(made.get(), {boolean(LogonPropInfo::Tab, shown), holder(properties)});
    return made;
}

inline ComPtr<IQEProperty> advancedTab(const std::u16string& name, const std::vector<ComPtr<IQEProperty>>& properties)
{
    ComPtr<IQEProperty> made = item(name, emptyValue(), 10, name);
    // Same shape as an ordinary tab, but the marker is an item with an empty value, so there is no
    // shown value to pass.
    add(made.get(), {item(LogonPropInfo::AdvanceTab, emptyValue(), 10), holder(properties)});
    return made;
}

inline ComPtr<IQECollection> collection(const std::vector<ComPtr<IQEProperty>>& items)
{
    auto made = ComPtr<IQECollection>::adopt(QEPropertyBag::create());
    for (const ComPtr<IQEProperty>& entry : items)
        (void)made->add(entry.get());
    return made;
}

// An update of `target` of `type` whose value is `value` (may be null).
inline ComPtr<IQEProperty> update(const std::u16string& target, ULONG type, ComPtr<IQEProperty> value)
{
    ComPtr<IQEProperty> made = item(target, emptyValue(), 10);
    add(made.get(), {number(LogonPropInfo::UpdateMessageType, type)});
    // The value is renamed in place, so the caller's own pointer sees the new name too, and one
    // property should not be passed here and then looked up by its former name. With a null value
    // the update has the message type as its only child.
    if (value) {
        (void)value->setName(LogonPropInfo::UpdateToValue);
        add(made.get(), {value});
    }
    return made;
}

// The status is dropped, so a test that must tell a refused read from an empty text has to call
// getStringValue itself.
inline CString valueText(IQEProperty* property)
{
    CString textValue;
    (void)LogonPropertyAccess::getStringValue(property, textValue);
    return textValue;
}

} // namespace logontest
