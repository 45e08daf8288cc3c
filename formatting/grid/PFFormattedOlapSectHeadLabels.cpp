// The labels of a formatted OLAP section heading: the text each shows for
// the record, its text search, and the heading's page records, shared
// instances and find entities.
#include "formatting/grid/PFFormattedOlapSectHeadObject.h"

#include "analysis/olap/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/RDOlapSectionHeading.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/text/RDTextObject.h"

namespace {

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

bool PFFormattedTextObjectInSectHead::takesMemberFromFields() const
{
    return element && element->condition && element->condition->getMemberFields().getSize() != 0;
}

void PFFormattedTextObjectInSectHead::showText(const CString& text)
{
    if (auto* textObject = dynamic_cast<RDTextObject*>(reportObject))
        static_cast<void>(textObject->setPlainText(text));
}

uint32_t PFFormattedTextObjectInSectHead::valueFromParameter(FormulaDataSource*, CString& value)
{
    value = ownText;
    RDOlapGridQualifyDimCondition* condition = element->condition;
    if (!condition || condition->getParameterName().IsEmpty())
        return Status::Ok;
    if (!reportObject || !reportObject->getReportDefinition())
        return ReportError(Status::NotSupported);
    // The parameter's value as the report last prompted for it.
    if (!condition->getParameterValue().IsEmpty())
        value = condition->getParameterValue();
    condition->setParameterValue(value);
    return Status::Ok;
}

uint32_t PFFormattedTextObjectInSectHead::computeLabelText(FormulaDataSource* context, uint16_t showDimensionName)
{
    if (!element)
        return ReportError(Status::NotSupported);
    ownText.Empty();
    if (const auto* textObject = dynamic_cast<const RDTextObject*>(reportObject))
        textObject->getText(ownText, false);
    CString value;
    if (takesMemberFromFields()) {
        // The member fields' values reach the label through the element's
        // caption refresh; until then the label shows its own text.
        value = ownText;
    } else if (const uint32_t status = valueFromParameter(context, value)) {
        return status;
    }
    CString text = value;
    if (showDimensionName) {
        CString prefix = element->memberCaption;
        if (prefix.IsEmpty() && element->condition)
            prefix = element->condition->getDimensionFirstName();
        text = prefix + CString(u" = ") + value;
    }
    pageText = text;
    showText(pageText);
    return Status::Ok;
}

void PFFormattedTextObjectInSectHead::applyPageText(uint16_t showDimensionName)
{
    if (takesMemberFromFields() || showDimensionName || pageText != ownText)
        showText(pageText);
}

void PFFormattedTextObjectInSectHead::restoreOwnText(uint16_t showDimensionName)
{
    if (takesMemberFromFields() || showDimensionName || pageText != ownText)
        showText(ownText);
}

bool PFFormattedTextObjectInSectHead::findText(const CString& text, uint32_t& found, uint16_t, int32_t, int32_t)
{
    if (!getTextLayout() || text.IsEmpty())
        return false;
    const auto length = static_cast<uint32_t>(pageText.GetLength());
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
    if (status)
        return status;
    const uint16_t extra = getExtraOption();
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        const PFFormattedSectHeadRow* row = rows.at(r);
        for (int32_t i = 0; i < row->getObjectCount(); ++i) {
            PFFormattedTextObjectInSectHead* label = row->objects.at(i);
            if (!label->isVisible())
                continue;
            label->applyPageText(extra);
            static_cast<void>(label->writeInGridRecord(archive, static_cast<uint32_t>(r), static_cast<uint32_t>(i),
                xOffset, yOffset));
            label->restoreOwnText(extra);
        }
    }
    status = archive.beginRecord(HeadingEndRecord, PageRecordVersion, 4);
    return status ? status : archive.endRecord();
}

void PFFormattedOlapSectHeadObject::registerSharedInstances()
{
    PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
    if (!indexes)
        return;
    indexes->addReportObject(reportObject);
    indexes->addObjectFormat(getObjectFormat());
    indexes->addAdornment(getBorder());
    for (int32_t r = 0; r < rows.getSize(); ++r) {
        const PFFormattedSectHeadRow* row = rows.at(r);
        for (int32_t i = 0; i < row->getObjectCount(); ++i) {
            PFFormattedTextObjectInSectHead* label = row->objects.at(i);
            if (!label->isVisible())
                continue;
            label->registerSharedInstances();
            indexes->addReportObject(label->reportObject);
            indexes->addObjectFormat(label->getObjectFormat());
            indexes->addAdornment(label->getBorder());
        }
    }
}

uint16_t PFFormattedOlapSectHeadObject::collectFindEntities(PFFormattedGridEntityList& list, const CString& text,
    int32_t a, int32_t b)
{
    uint16_t any = 0;
    for (int32_t r = 0; r < rows.getSize(); ++r)
        if (rows.at(r)->collectFindMatches(text, 1, a, b)) {
            insertRowInReadingOrder(list, rows.at(r));
            any = 1;
        }
    return any;
}
