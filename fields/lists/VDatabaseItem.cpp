/*
 * Puts the field rows of tables into a flat list and takes them out again; a table's rows are the
 * items directly after it. Both ways of opening run through open and differ only in the label
 * callback, which names or rejects each field. Closing works by position and by the number open
 * stored, so the index must be the table's own, and its rows must stay together while it is open.
 * A field row asks the owner for its definition only on request.
 */
#include "fields/lists/VDatabaseItem.h"

#include "fields/lists/VDBOlapFieldListing.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(VDatabaseItem, VFieldListItem)
IMPLEMENT_DYNAMIC(VDBSourceItem, VDatabaseItem)
IMPLEMENT_DYNAMIC(VDBTableItem, VDatabaseItem)
IMPLEMENT_DYNAMIC(VDBOlapTableItem, VDBTableItem)
IMPLEMENT_DYNAMIC(VDBFieldItem, VDatabaseItem)

namespace {

constexpr int32_t UnknownValueType = 255;
// Bitmap, icon, picture and OLE object: the graphic value types.
constexpr int32_t OleObjectValueType = 23;

// Deletes the `count` items after `index`.
void deleteAfter(CSObArray& list, int32_t index, int32_t count)
{
    // The position stays fixed because each deletion moves the next item up: with index 2 and
    // count 3, position 3 is deleted three times. The size test ends the loop when fewer items
    // follow.
    for (int32_t i = 0; i < count && index + 1 < list.getSize(); ++i)
        list.deleteAt(index + 1);
}

} // namespace

VDBTableItem::VDBTableItem(RDFieldManager* owner, const CString& text, const FieldListTable* table,
    bool includeMemoAndBlob, int32_t flag)
    : VDatabaseItem(owner, text, flag, 1), m_table(table), m_includeMemoAndBlob(includeMemoAndBlob)
{
}

bool VDBTableItem::isListedValueType(int32_t valueType, bool includeMemoAndBlob)
{
    if (valueType == UnknownValueType)
        return false;
    // Both ranges include their ends. Type 13 is listed only when memos are admitted, while 15
    // lies between the ranges and is listed either way.
    const bool memoOrBlob =
        (valueType >= RDFieldDefinition::TransientMemoType && valueType <= RDFieldDefinition::BlobType)
        || (valueType >= RDFieldDefinition::BitmapType && valueType <= OleObjectValueType);
    return includeMemoAndBlob || !memoOrBlob;
}

uint32_t VDBTableItem::expandAllTables(CSObArray& list)
{
    // The size is read on each pass because the list grows while it is walked.
    for (int32_t index = 0; index < list.getSize(); ++index) {
        auto* item = dynamic_cast<VDBTableItem*>(list.getAt(index));
        // An open table must be passed over, as expand would close it.
        if (!item || item->isExpanded())
            continue;
        int32_t count = 0;
        // Tables opened before the failure stay open.
        if (const uint32_t status = item->expand(list, count, index, 0))
            return status;
        // Table at 0 with 4 fields: index becomes 4, the loop's step makes it 5, the first item
        // after the rows.
        index += count;
    }
    return 0;
}

uint32_t VDBTableItem::expand(CSObArray& list, int32_t& count, int32_t index, uint32_t)
{
    if (m_expanded) {
        close(list, count, index);
        return 0;
    }
    // The lambda captures nothing, so that it converts to the plain function pointer open takes;
    // the memo setting travels through the context instead.
    const FieldLabel byName = [](const FieldListTable::Field& field, const void* context, CString& label) {
        if (!isListedValueType(field.valueType, *static_cast<const bool*>(context)))
            return false;
        label = field.name;
        return true;
    };
    return open(list, count, index, byName, &m_includeMemoAndBlob);
}

uint32_t VDBTableItem::open(CSObArray& list, int32_t& count, int32_t index, FieldLabel label, const void* context)
{
    // Set before the early returns, so that a failed opening reports no inserted items.
    count = 0;
    if (!m_table)
        return 0;
    std::vector<FieldListTable::Field> fields;
    uint32_t status = 0;
    // The fields are gathered before the list is touched, so a failure here needs no undoing.
    try {
        status = m_table->getFields(fields);
    } catch (const std::bad_alloc&) {
        status = Status::MemoryFull;
    }
    if (status != 0)
        return status;
    const CString alias = m_table->getAlias();
    int32_t inserted = 0;
    CString text;
    for (const FieldListTable::Field& field : fields) {
        if (!label(field, context, text))
            continue;
        auto* item = new (std::nothrow)
            VDBFieldItem(getOwner(), text, alias, field.name, field.valueType, getIndentLevel() + 1);
        // An item the list did not take is still owned here and is deleted first; deleting null
        // does nothing. The rows counted in inserted are already in the list and are taken out
        // from there.
        if (!item || !list.insertAt(item, index + 1 + inserted)) {
            delete item;
            deleteAfter(list, index, inserted);
            return Status::MemoryFull;
        }
        ++inserted;
    }
    // Recorded only once every row is in, so a failed opening leaves the item closed and it can be
    // tried again.
    m_insertedCount = inserted;
    m_expanded = true;
    count = inserted;
    return 0;
}

void VDBTableItem::close(CSObArray& list, int32_t& count, int32_t index)
{
    deleteAfter(list, index, m_insertedCount);
    // Handed to the caller before the stored number is cleared.
    count = m_insertedCount;
    m_insertedCount = 0;
    m_expanded = false;
}

namespace {

// Holds references only, so it is valid just for the duration of the open call it is passed to.
struct OlapLabelContext {
    const VDBOlapTableItem& item;
    const VDBOlapFieldListing& listing;
    int32_t displayMode;
};

} // namespace

uint32_t VDBOlapTableItem::olapExpand(CSObArray& list, int32_t& count, int32_t index,
    const VDBOlapFieldListing& listing)
{
    count = 0;
    // Unlike expand, a second call does not close the item.
    if (isExpanded())
        return 0;
    const FieldLabel olapLabel = [](const FieldListTable::Field& field, const void* context, CString& label) {
        const auto& olap = *static_cast<const OlapLabelContext*>(context);
        if (field.name.IsEmpty() || !isListedValueType(field.valueType, olap.item.getIncludeMemoAndBlob()))
            return false;
        if (olap.item.isMarked() && olap.listing.isFieldLeftOut(field.name))
            return false;
        label = olapFieldLabel(field, olap.displayMode);
        return true;
    };
    // The display mode is read once per opening, so all rows of the table are labelled alike.
    const OlapLabelContext context{*this, listing, listing.getDisplayMode()};
    return open(list, count, index, olapLabel, &context);
}

void VDBOlapTableItem::olapCollapse(CSObArray& list, int32_t& count, int32_t index)
{
    count = 0;
    if (isExpanded())
        close(list, count, index);
}

CString VDBOlapTableItem::olapFieldLabel(const FieldListTable::Field& field, int32_t displayMode)
{
    // Tested before the mode, as mode 1 would otherwise give an empty label. With name Qty and
    // description Amount, mode 1 gives "Amount", mode 2 "Qty - Amount" and mode 0 "Qty (Amount)".
    if (field.description.IsEmpty())
        return field.name;
    if (displayMode == 1)
        return field.description;
    if (displayMode == 2)
        return field.name + u" - " + field.description;
    return field.name + u" (" + field.description + u")";
}

VDBFieldItem::VDBFieldItem(RDFieldManager* owner, const CString& label, const CString& tableAlias,
    const CString& fieldName, int32_t valueType, int32_t indentLevel)
    : VDatabaseItem(owner, label, 0, indentLevel, true), m_tableAlias(tableAlias), m_fieldName(fieldName),
      m_valueType(valueType)
{
}

VDBFieldItem::~VDBFieldItem()
{
    if (m_definition)
        m_definition->releaseHold();
}

RDFieldDefinition* VDBFieldItem::getFieldDefinition(bool create)
{
    // Without an owner this answers null even when asked to create.
    if (m_definition || !create || !getOwner())
        return m_definition;
    RDFieldDefinition* found = nullptr;
    // A failure is not remembered, so the next call with create asks the owner again.
    if (getOwner()->findOrCreateDatabaseField(m_tableAlias, m_fieldName, m_valueType, found) != 0 || !found)
        return nullptr;
    // Taken once, when the definition is first stored, and matched by the single release in the
    // destructor.
    found->addHold();
    m_definition = found;
    return m_definition;
}
