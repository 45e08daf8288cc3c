#include "designer/experts/BrowseFieldValues.h"

#include "database/browser/DBDataBrowser.h"
#include "database/interface/DBDataInterface.h"
#include "designer/experts/ListDialog.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "formatting/values/DefaultValueTexts.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"

#include <memory>
#include <new>

namespace {

// The items of one browse, deleted with it.
struct BrowsedValueItems : CSObArray {
    ~BrowsedValueItems() override { deleteAll(); }
};

// The value's text as the list shows it: a string as it is, up to its
// terminator or the end of its slot, else the value's default text (a
// value is shown, never evaluated).
CString browsedValueText(int32_t valueType, const void* value, size_t size)
{
    if (valueType == RDFieldDefinition::StringType) {
        const auto* units = static_cast<const char16_t*>(value);
        size_t length = 0;
        while (length < size / sizeof(char16_t) && units[length] != u'\0')
            ++length;
        return CString(units, static_cast<int>(length));
    }
    CString text;
    FormatValueText(valueType, value, text, 0);
    return text;
}

} // namespace

bool CanBrowseFieldValues(const RDFieldDefinition& field)
{
    const int32_t valueType = field.getValueType();
    if (valueType >= RDFieldDefinition::TransientMemoType && valueType != RDFieldDefinition::DateTimeType)
        return false;
    return field.isDatabaseField() || field.isFormulaField() || field.isSQLExpressionField();
}

uint32_t CollectFieldValues(DBDataInterface& data, const RDFieldDefinition& field, CSObArray& items, size_t maxValues)
{
    DBDataBrowser browser(&data, true, false);
    if (const uint32_t status = browser.addField(&field))
        return status;
    if (const uint32_t status = browser.open())
        return status;
    const DBBrowserRecordBuffer::Item& slot = browser.getBuffer().getItem(0);
    for (size_t added = 0; added < maxValues;) {
        bool gotRow = false;
        if (const uint32_t status = browser.fetchNext(gotRow))
            return status;
        if (!gotRow)
            break;
        if (!browser.hasValue(0))
            continue;
        std::unique_ptr<DataValueItem> item;
        try {
            item = std::make_unique<DataValueItem>(CString(), slot.valueType, browser.getValueAddress(0),
                slot.slotSize);
        } catch (const std::bad_alloc&) {
            return Status::MemoryFull;
        }
        item->setText(browsedValueText(slot.valueType, item->getDataValue(), item->getValueSize()));
        if (!items.add(item.get()))
            return Status::MemoryFull;
        item.release();
        ++added;
    }
    return Status::Ok;
}

int BrowseFieldValues(FieldValueBrowseRequest& request)
{
    request.status = 0;
    RDFieldDefinition* field = request.field;
    if (!field || !CanBrowseFieldValues(*field)) {
        request.status = Status::NotSupported;
        return 0;
    }
    RDDataInterfaceBase* data = request.definition ? request.definition->getDataInterface() : nullptr;
    if (!data || !data->IsKindOf(RUNTIME_CLASS(DBDataInterface))) {
        request.status = Status::NotSupported;
        return 0;
    }
    BrowsedValueItems items;
    if (const uint32_t status = CollectFieldValues(*static_cast<DBDataInterface*>(data), *field, items)) {
        request.status = status;
        return 0;
    }
    if (request.valuesOnly) {
        request.values.clear();
        for (int32_t i = 0; i < items.getSize(); ++i) {
            const auto* item = static_cast<const DataValueItem*>(items.getAt(i));
            const auto* bytes = static_cast<const uint8_t*>(item->getDataValue());
            request.values.push_back(BrowsedFieldValue{
                item->getValueType(), std::vector<uint8_t>(bytes, bytes + item->getValueSize()),
                ListDialogModel::cutEntryText(item->getText())});
        }
        return 0;
    }
    int16_t selected = -1;
    const UINT templateId = request.wantValue ? ListDialogModel::PasteTemplateId : ListDialogModel::ViewTemplateId;
    ListDialog dialog(request.owner, *field, items, &selected, templateId);
    if (dialog.DoModal() != IDOK || !request.wantValue || selected < 0 || selected >= items.getSize())
        return 0;
    const auto* chosen = static_cast<const DataValueItem*>(items.getAt(selected));
    const auto* bytes = static_cast<const uint8_t*>(chosen->getDataValue());
    request.chosenValueType = chosen->getValueType();
    request.chosenValue.assign(bytes, bytes + chosen->getValueSize());
    request.chosenText = chosen->getText();
    return 1;
}
