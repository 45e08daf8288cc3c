// The labels of a formatted OLAP section heading: the text each shows for
// the record, its text search, and the heading's page records, shared
// instances and find entities.
#include "formatting/grid/PFFormattedOlapSectHeadObject.h"

#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "database/olap/OlapDimensionTexts.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/text/RDTextObject.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/formulas/FormulaDataSource.h"

namespace {

// A value as a label shows it: a string's text, another kind's literal;
// nothing for no value.
CString valueTextOf(const FLEvalValue* value)
{
    // No value and a Free value both give empty text, which the callers test to try the next field
    // or to keep the label's own text.
    if (!value || value->kind == FLEvalKind::Free)
        return CString();
    return value->kind == FLEvalKind::String ? value->text : valueToLiteral(value);
}

// Keeps the list sorted by y, then by absolute left edge (grid left plus x). The comparison is
// strict, so a row at the same place as an entry goes after it.
void insertRowInReadingOrder(PFFormattedGridEntityList& list, PFFormattedGridEntity* row)
{
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const PFFormattedGridEntity* other = list.at(i);
        if (row->y < other->y || (row->y == other->y && row->getGridLeft() + row->x < other->getGridLeft() + other->x)) {
            static_cast<void>(list.insertAt(row, i));
            return;
        }
    }
    static_cast<void>(list.add(row));
}

} // namespace

// ---- labels ----

PFFormattedTextObjectInSectHead::PFFormattedTextObjectInSectHead(RDReportObject* object)
    : PFFormattedTextObject(object, nullptr)
{
}

// Chooses between the two sources of a label's value: the member fields when the condition has
// some, else the parameter. A label without element or condition answers false.
bool PFFormattedTextObjectInSectHead::takesMemberFromFields() const
{
    return element && element->condition && element->condition->getMemberFields().getSize() != 0;
}

// Writes into the report object, which is the definition and not this label's own copy, so a text
// shown for one record has to be put back with restoreOwnText.
void PFFormattedTextObjectInSectHead::showText(const CString& text)
{
    if (auto* textObject = dynamic_cast<RDTextObject*>(reportObject))
        static_cast<void>(textObject->setPlainText(text));
}

// The first field that gives text wins: for "", "East", "West" the value is "East" and the third
// field is not read. A field that cannot be read is skipped, and without a context the value stays
// empty.
uint32_t PFFormattedTextObjectInSectHead::valueFromFields(FormulaDataSource* context, CString& value)
{
    value.Empty();
    for (int32_t i = 0; context && value.IsEmpty() && i < element->fields.getSize(); ++i) {
        RDFieldDefinition* field = element->fields.field(i);
        FLEvalValue* read = nullptr;
        if (field && context->getFieldValue(field, read) == Status::Ok)
            value = valueTextOf(read);
    }
    return Status::Ok;
}

// Builds the value in layers: the label's own text, replaced by the parameter's value if that has
// text, then by the member's display text from the cube where the grid's fetch option asks for it.
// The result is also stored in the condition.
uint32_t PFFormattedTextObjectInSectHead::valueFromParameter(FormulaDataSource* context, CString& value)
{
    value = ownText;
    RDOlapGridQualifyDimCondition* condition = element->condition;
    if (!condition || condition->getParameterName().IsEmpty())
        return Status::Ok;
    RDReportDefinition* report = reportObject ? reportObject->getReportDefinition() : nullptr;
    if (!report)
        return ReportError(Status::NotSupported);
    const auto* fields = dynamic_cast<const RDFieldManager*>(report->getFieldManager());
    RDPromptingVarFieldDefinition* parameter =
        fields ? fields->findPromptingVarFieldByName(condition->getParameterName()) : nullptr;
    if (parameter && context) {
        FLEvalValue* read = nullptr;
        // Unlike a failed read in valueFromFields, a failed parameter read ends the label with its
        // status.
        if (const uint32_t status = context->getFieldValue(parameter, read))
            return status;
        if (const CString text = valueTextOf(read); !text.IsEmpty())
            value = text;
    }
    const RDOlapGridObject* gridObject = heading ? heading->getHeadingObject()->getGrid() : nullptr;
    RDOlapGridDefinition* definition = gridObject ? gridObject->getOlapGridDefinition() : nullptr;
    if (definition && definition->getFetchOption() != 0) {
        // The pointer adopts the reference the getter returns, so it is released when the scope
        // ends and needs no release by hand.
        ComPtr<IUnknown> dimension = ComPtr<IUnknown>::adopt(condition->getServerDimension());
        if (!dimension && definition->getColumnDimensionCount() == 0) {
            // A grid without column dimension binds its conditions only
            // when it is built from its cube.
            if (const uint32_t status =
                    RefreshOlapGrid(definition->getCubeInfo(), const_cast<RDOlapGridObject*>(gridObject)))
                return status;
            dimension = ComPtr<IUnknown>::adopt(condition->getServerDimension());
        }
        ComPtr<IOlapDimension> server;
        if (dimension)
            static_cast<void>(
                dimension->QueryInterface(IID_IOlapDimension, reinterpret_cast<void**>(server.out())));
        if (!server) {
            // Without a server dimension the value worked out above gives way to the one the
            // condition already holds.
            value = condition->getParameterValue();
        } else {
            CString name;
            if (const uint32_t status = GetMemberDisplayTextByName(server.get(), value, name, true))
                return status;
            value = name;
        }
    }
    condition->setParameterValue(value);
    return Status::Ok;
}

// The dimension's text comes from the server object if it can be asked; a server that gives none
// leaves the condition's first name. With no condition or no bound dimension the element's caption
// serves.
CString PFFormattedTextObjectInSectHead::dimensionText() const
{
    const RDOlapGridQualifyDimCondition* condition = element->condition;
    if (!condition)
        return element->memberCaption;
    const ComPtr<IUnknown> dimension = ComPtr<IUnknown>::adopt(condition->getServerDimension());
    if (!dimension)
        return element->memberCaption;
    ComPtr<IOlapDimension> server;
    CString text;
    if (SUCCEEDED(dimension->QueryInterface(IID_IOlapDimension, reinterpret_cast<void**>(server.out()))) &&
        GetOlapObjectText3(server.get(), text) == 0)
        return text;
    return condition->getDimensionFirstName();
}

// Gathers both texts the label needs later: ownText as designed and pageText for this record. With
// the value "East" and the dimension text "Region" the page text is "Region = East" when the
// dimension name is shown, else "East".
uint32_t PFFormattedTextObjectInSectHead::computeLabelText(FormulaDataSource* context, uint16_t showDimensionName)
{
    if (!element)
        return ReportError(Status::NotSupported);
    // The own text must be read before showText overwrites it in the report object. If an earlier
    // page text were still there, it would be taken for the design's text and restored as such
    // from then on.
    ownText.Empty();
    if (const auto* textObject = dynamic_cast<const RDTextObject*>(reportObject))
        textObject->getText(ownText, false);
    CString value;
    // A failure returns before the report object is touched, so the caller has nothing to restore.
    if (const uint32_t status =
            takesMemberFromFields() ? valueFromFields(context, value) : valueFromParameter(context, value))
        return status;
    pageText = showDimensionName ? dimensionText() + CString(u" = ") + value : value;
    showText(pageText);
    return Status::Ok;
}

// Puts the page text back into the report object for drawing or writing. The write is skipped when
// no option applies and both texts are equal, as it would change nothing.
void PFFormattedTextObjectInSectHead::applyPageText(uint16_t showDimensionName)
{
    if (takesMemberFromFields() || showDimensionName || pageText != ownText)
        showText(pageText);
}

void PFFormattedTextObjectInSectHead::restoreOwnText(uint16_t showDimensionName)
{
    // The same test as in applyPageText, so that the two calls pair up: whatever the one replaced,
    // the other puts back. Both need the same option value and unchanged texts in between.
    if (takesMemberFromFields() || showDimensionName || pageText != ownText)
        showText(ownText);
}

// `found` is the position to search from on entry and the match's position on success; a failed
// search leaves it alone. It searches pageText because the report object holds the own text again
// by now. "East" in "Region = East" from 0 gives 9.
bool PFFormattedTextObjectInSectHead::findText(const CString& text, uint32_t& found, uint16_t, int32_t, int32_t)
{
    if (!getTextLayout() || text.IsEmpty())
        return false;
    const auto length = static_cast<uint32_t>(pageText.GetLength());
    // Clamped to the length, because the unsigned subtraction below would wrap round for a start
    // past the end.
    const uint32_t from = std::min(found, length);
    if (static_cast<uint32_t>(text.GetLength()) > length - from)
        return false;
    const int32_t at = pageText.Find(text, static_cast<int32_t>(from));
    if (at < 0)
        return false;
    found = static_cast<uint32_t>(at);
    return true;
}

// ---- the heading's records and find ----

uint32_t PFFormattedOlapSectHeadObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    const PFObjectRecordSettings& settings = CurrentObjectRecordSettings();
    // The heading's own record comes first, then those of its visible labels, then an end record
    // that closes the group.
    uint32_t status = archive.beginRecord(HeadingRecord, PageRecordVersion, 4);
    if (!status)
        status = WriteObjectCommonRecord(archive, *this, 0, 0);
    if (!status)
        status = archive.writeString(getToolTipTextForArchive());
    if (!status)
        status = archive.writeString(resolveHyperlinkText(settings.reportPath));
    if (!status)
        status = WriteObjectReportPartRecord(archive, reportObject, settings.links);
    if (!status)
        status = archive.endRecord();
    // A failure in the heading's record stops here, before a label is written. The labels' own
    // statuses are dropped further down, so one failed label does not keep the others or the end
    // record from being written.
    if (status)
        return status;
    const uint16_t extra = getExtraOption();
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        const PFFormattedSectHeadRow* row = rows.at(r);
        for (int32_t i = 0; i < row->getObjectCount(); ++i) {
            PFFormattedTextObjectInSectHead* label = row->objects.at(i);
            if (!label->isVisible())
                continue;
            // The report object carries the page text just while the label's record is written,
            // and the own text is back before the next label.
            label->applyPageText(extra);
            static_cast<void>(label->writeInGridRecord(archive, static_cast<uint32_t>(r), static_cast<uint32_t>(i),
                xOffset, yOffset));
            label->restoreOwnText(extra);
        }
    }
    status = archive.beginRecord(HeadingEndRecord, PageRecordVersion, 4);
    return status ? status : archive.endRecord();
}

// Follows the same visibility test as writeToArchive, so the labels registered here are the ones
// that get records. Without indexes there is nothing to register with.
void PFFormattedOlapSectHeadObject::registerSharedInstances()
{
    PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
    if (!indexes)
        return;
    indexes->addDrawingObject(reportObject);
    indexes->addObjectFormat(getObjectFormat());
    indexes->addAdornment(getBorder());
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        const PFFormattedSectHeadRow* row = rows.at(r);
        for (int32_t i = 0; i < row->getObjectCount(); ++i) {
            PFFormattedTextObjectInSectHead* label = row->objects.at(i);
            if (!label->isVisible())
                continue;
            label->registerSharedInstances();
            indexes->addDrawingObject(label->reportObject);
            indexes->addObjectFormat(label->getObjectFormat());
            indexes->addAdornment(label->getBorder());
        }
    }
}

// The matching rows are merged into whatever the list already holds, at their place in reading
// order. The list gets pointers to rows this heading owns and deletes.
uint16_t PFFormattedOlapSectHeadObject::collectFindEntities(PFFormattedGridEntityList& list, const CString& text,
    int32_t a, int32_t b)
{
    uint16_t any = 0;
    for (int32_t r = 0; r < rows.getSize(); ++r)
        if (rows.at(r)->collectFindMatches(text, 1, a, b)) {
            // The row itself is the find entity; its matches were stored in it by the call in the
            // condition above.
            insertRowInReadingOrder(list, rows.at(r));
            any = 1;
        }
    return any;
}
