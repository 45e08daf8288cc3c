#include "engines/queryengine/common/QELogonDescription.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEPropertyBag.h"
#include "engines/queryengine/common/QEPropertyValue.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <new>

namespace {

constexpr const char16_t* AdvancedTabName = u"Advanced";

// An item of the description: the engine's own answer, secret only when
// made so.
class QELogonItem final : public QEPropertyValue {
public:
    static ComPtr<QELogonItem> make(const std::u16string& name, const VARIANT& value, LONG type, LONG attributes)
    {
        auto item = ComPtr<QELogonItem>::adopt(new (std::nothrow) QELogonItem);
        if (!item || !item->initialise(name, value, attributes))
            return {};
        item->setConnectionKeyed(false);
        item->setType(type);
        return item;
    }

private:
    QELogonItem() = default;
    ~QELogonItem() override = default;
};

VARIANT emptyValue()
{
    VARIANT value;
    VariantInit(&value);
    return value;
}

VARIANT numberValue(ULONG number)
{
    VARIANT value = emptyValue();
    value.vt = VT_UI4;
    value.ulVal = number;
    return value;
}

VARIANT flagValue(bool on)
{
    VARIANT value = emptyValue();
    value.vt = VT_BOOL;
    value.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

// Holds a VARIANT for the block it is made in.
class HeldValue {
public:
    HeldValue() { VariantInit(&value); }
    ~HeldValue() { VariantClear(&value); }
    HeldValue(const HeldValue&) = delete;
    HeldValue& operator=(const HeldValue&) = delete;
    VARIANT value;
};

HRESULT addChild(IQEProperty* parent, QELogonItem* child)
{
    if (!child)
        return E_OUTOFMEMORY;
    ComPtr<IQECollection> children;
    if (const HRESULT result = parent->getChildProperties(children.out()); FAILED(result))
        return result;
    return children->add(static_cast<IQEProperty*>(child));
}

HRESULT addTextChild(IQEProperty* parent, const char16_t* name, const std::u16string& text)
{
    HeldValue value;
    value.value.vt = VT_BSTR;
    value.value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!value.value.bstrVal)
        return E_OUTOFMEMORY;
    return addChild(parent, QELogonItem::make(name, value.value, QELogonTypeText, 0).get());
}

// The property of `properties` named `name`; empty when there is none.
ComPtr<IQEProperty> findProperty(IQECollection* properties, const std::u16string& name)
{
    HeldValue key;
    key.value.vt = VT_BSTR;
    key.value.bstrVal = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    ComPtr<IDispatch> item;
    if (!key.value.bstrVal || FAILED(properties->getItem(key.value, item.out())))
        return {};
    return ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
}

// The item that shows `source` (none: the property is not set) as `field`
// says: its value when it may be read, none and secret otherwise.
ComPtr<QELogonItem> shownProperty(const QELogonField& field, IQEProperty* source)
{
    HeldValue value;
    bool secret = field.secret;
    LONG attributes = 0;
    if (source) {
        if (FAILED(source->getAttributes(&attributes)) || (attributes & QEPropertySecret))
            secret = true;
        if (!secret && FAILED(source->getValue(&value.value)))
            secret = true;
    }
    if (secret) {
        VariantClear(&value.value);
        attributes |= QEPropertySecret;
    } else if (field.flag) {
        VariantClear(&value.value);
        value.value = flagValue(*field.flag);
    } else if (field.type == QELogonTypeBoolean && value.value.vt != VT_EMPTY) {
        HeldValue flag;
        const bool converted = SUCCEEDED(VariantChangeType(&flag.value, &value.value, 0, VT_BOOL));
        VariantClear(&value.value);
        if (converted)
            value.value = flagValue(flag.value.boolVal != VARIANT_FALSE);
    }
    ComPtr<QELogonItem> item = QELogonItem::make(field.name, value.value, field.type, attributes);
    if (!item)
        return {};
    (void)item->setDisplayName(field.displayName.c_str());
    (void)item->setDescription(field.description.c_str());
    if (field.controlType != 0
        && FAILED(addChild(item.get(),
            QELogonItem::make(u"PropInfo_UiControlType", numberValue(static_cast<ULONG>(field.controlType)),
                QELogonTypeNumber, 0)
                .get())))
        return {};
    if (!field.fileBrowseFilter.empty() && FAILED(addTextChild(item.get(), u"PropInfo_FileBrowseFilter",
                                                   field.fileBrowseFilter)))
        return {};
    return item;
}

// A tab named `name` whose properties are `shown`; `ordinary` a tab of its
// own page, else the advanced one.
HRESULT addTab(IQECollection* description, const std::u16string& name, bool ordinary,
    const std::vector<ComPtr<QELogonItem>>& shown)
{
    ComPtr<QELogonItem> tab = QELogonItem::make(name, emptyValue(), QELogonTypeText, 0);
    ComPtr<QELogonItem> holder = QELogonItem::make(u"PropInfo_TabProperties", emptyValue(), QELogonTypeText, 0);
    if (!tab || !holder)
        return E_OUTOFMEMORY;
    (void)tab->setDisplayName(name.c_str());
    for (const ComPtr<QELogonItem>& property : shown) {
        if (const HRESULT result = addChild(holder.get(), property.get()); FAILED(result))
            return result;
    }
    ComPtr<QELogonItem> kind = ordinary
        ? QELogonItem::make(u"PropInfo_Tab", flagValue(true), QELogonTypeBoolean, 0)
        : QELogonItem::make(u"PropInfo_AdvanceTab", emptyValue(), QELogonTypeText, 0);
    if (const HRESULT result = addChild(tab.get(), kind.get()); FAILED(result))
        return result;
    if (const HRESULT result = addChild(tab.get(), holder.get()); FAILED(result))
        return result;
    return description->add(static_cast<IQEProperty*>(tab.get()));
}

// Every logon property of `properties`, as the advanced tab lists them; one
// that a secret field of `fields` names is secret here too. A property that
// a field names is the very item of that field (`fieldItems`, in the order
// of `fields`), so that an edit on either tab is the edit of both.
HRESULT everyProperty(IQECollection* properties, const std::vector<QELogonField>& fields,
    const std::vector<ComPtr<QELogonItem>>& fieldItems, std::vector<ComPtr<QELogonItem>>& shown)
{
    LONG count = 0;
    if (const HRESULT result = properties->getCount(&count); FAILED(result))
        return result;
    for (LONG i = 0; i < count; ++i) {
        HeldValue key;
        key.value.vt = VT_I4;
        key.value.lVal = i;
        ComPtr<IDispatch> item;
        if (FAILED(properties->getItem(key.value, item.out())))
            continue;
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        BSTR name = nullptr;
        if (!property || FAILED(property->getName(&name)))
            continue;
        QELogonField field;
        field.name = TakeText(name);
        field.displayName = field.name;
        ComPtr<QELogonItem> made;
        for (size_t f = 0; f < fields.size() && !made; ++f) {
            if (SameNameIgnoringCase(fields[f].name, field.name))
                made = fieldItems[f];
        }
        if (!made)
            made = shownProperty(field, property.get());
        if (!made)
            return E_OUTOFMEMORY;
        shown.push_back(made);
    }
    return S_OK;
}

} // namespace

HRESULT BuildLogonDescription(const std::u16string& caption, const std::u16string& tabName,
    const std::vector<QELogonField>& fields, IQECollection* logonProperties, IQECollection** description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    if (!logonProperties)
        return E_INVALIDARG;
    auto made = ComPtr<QEPropertyBag>::adopt(QEPropertyBag::create());
    if (!made)
        return E_OUTOFMEMORY;
    std::vector<ComPtr<QELogonItem>> shown;
    for (const QELogonField& field : fields) {
        ComPtr<QELogonItem> item = shownProperty(field, findProperty(logonProperties, field.name).get());
        if (!item)
            return E_OUTOFMEMORY;
        shown.push_back(item);
    }
    if (const HRESULT result = addTab(made.get(), tabName, true, shown); FAILED(result))
        return result;
    std::vector<ComPtr<QELogonItem>> all;
    if (const HRESULT result = everyProperty(logonProperties, fields, shown, all); FAILED(result))
        return result;
    if (const HRESULT result = addTab(made.get(), AdvancedTabName, false, all); FAILED(result))
        return result;
    HeldValue title;
    title.value.vt = VT_BSTR;
    title.value.bstrVal = SysAllocStringLen(caption.data(), static_cast<UINT>(caption.size()));
    ComPtr<QELogonItem> captionItem;
    if (title.value.bstrVal)
        captionItem = QELogonItem::make(u"PropInfo_DialogCaption", title.value, QELogonTypeText, 0);
    ComPtr<QELogonItem> activePage = QELogonItem::make(u"PropInfo_ActivePage", numberValue(0), QELogonTypeNumber, 0);
    if (!captionItem || !activePage)
        return E_OUTOFMEMORY;
    if (const HRESULT result = made->add(static_cast<IQEProperty*>(captionItem.get())); FAILED(result))
        return result;
    if (const HRESULT result = made->add(static_cast<IQEProperty*>(activePage.get())); FAILED(result))
        return result;
    *description = made.handOut();
    return S_OK;
}

HRESULT AnswerLogonRequest(const VARIANT& code, IQECollection* description, IQECollection** updates)
{
    if (!updates)
        return E_POINTER;
    *updates = nullptr;
    if (code.vt != VT_I4 || !description)
        return E_INVALIDARG;
    *updates = QEPropertyBag::create();
    return *updates ? S_OK : E_OUTOFMEMORY;
}
