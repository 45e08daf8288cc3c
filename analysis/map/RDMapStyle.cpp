/*
 * Holds the settings of a map's style and moves them to and from two forms: tagged records for the
 * report file and a plain sequence for copying. In both, the common settings come first and `kind`
 * then decides which further items follow, so `kind` has to be read before them. The style is
 * shared by counted references and also serves as the COM object behind IMapStyle. A new setting
 * has to be added to assign, sameValues and the store and load pair of each form that carries it.
 */
#include "analysis/map/RDMapStyle.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDMapStyle, CSObject)

void RDMapStyle::release()
{
    // With a count of 2 the style stays at 1; with a count of 1 it deletes itself, so the caller
    // must not touch it after its last release. The style therefore has to come from new. The
    // guard keeps the count from going below zero.
    if (useCount > 0)
        --useCount;
    if (useCount == 0)
        delete this;
}

void RDMapStyle::assign(const RDMapStyle& other)
{
    // Copies the settings of each kind, not just the current one, and leaves useCount alone: the
    // references belong to this object, not to its values.
    styleText = other.styleText;
    kind = other.kind;
    rangeMethod = other.rangeMethod;
    rangeCount = other.rangeCount;
    rangeOption = other.rangeOption;
    endColour = other.endColour;
    startColour = other.startColour;
    kindOneFlag = other.kindOneFlag;
    symbolStyle.assign(other.symbolStyle);
    kindThreeSize = other.kindThreeSize;
    kindThreeOption = other.kindThreeOption;
    kindFourSize = other.kindFourSize;
    panelShown = other.panelShown;
    panelStyle = other.panelStyle;
    panelText1 = other.panelText1;
    panelText2 = other.panelText2;
    panelTextsUsed = other.panelTextsUsed;
    extraValue = other.extraValue;
}

bool RDMapStyle::sameValues(const RDMapStyle& other) const
{
    // Settings of kinds not in use count as well: two styles of kind 1 that differ only in
    // rangeCount are not the same, although rangeCount is not stored for kind 1.
    return styleText == other.styleText && kind == other.kind && rangeMethod == other.rangeMethod
        && rangeCount == other.rangeCount && rangeOption == other.rangeOption && endColour == other.endColour
        && startColour == other.startColour && kindOneFlag == other.kindOneFlag && symbolStyle == other.symbolStyle
        && kindThreeSize == other.kindThreeSize && kindThreeOption == other.kindThreeOption
        && kindFourSize == other.kindFourSize && panelShown == other.panelShown && panelStyle == other.panelStyle
        && panelText1 == other.panelText1 && panelText2 == other.panelText2 && panelTextsUsed == other.panelTextsUsed
        && extraValue == other.extraValue;
}

// ---- records ----

uint32_t RDMapStyle::storeKindItems(CSRecordArchive& archive) const
{
    // store() calls this only for a kind below KindCount, so the default branch takes the kinds
    // left after 0 to 3. The start colour goes before the end colour, and loadKindItems relies on
    // that order.
    switch (kind) {
    case 0: {
        uint32_t status = archive.writeWord(rangeMethod);
        status = status ? status : archive.writeWord(rangeCount);
        status = status ? status : archive.writeShort(rangeOption);
        status = status ? status : archive.writeDword(startColour);
        return status ? status : archive.writeDword(endColour);
    }
    case 1:
        return archive.writeWord(kindOneFlag);
    case 2:
        return symbolStyle.storeItems(archive);
    case 3: {
        const uint32_t status = archive.writeWord(kindThreeSize);
        return status ? status : archive.writeShort(kindThreeOption);
    }
    default:
        return archive.writeWord(kindFourSize);
    }
}

uint32_t RDMapStyle::loadKindItems(CSRecordArchive& archive)
{
    // Needs `kind` already read from the style's main record. Settings of the other kinds keep the
    // values they had.
    switch (kind) {
    case 0: {
        uint32_t status = archive.readWord(rangeMethod);
        status = status ? status : archive.readWord(rangeCount);
        status = status ? status : archive.readShort(rangeOption);
        status = status ? status : archive.readDword(startColour);
        return status ? status : archive.readDword(endColour);
    }
    case 1:
        return archive.readWord(kindOneFlag);
    case 2:
        return symbolStyle.loadItems(archive);
    case 3: {
        const uint32_t status = archive.readWord(kindThreeSize);
        return status ? status : archive.readShort(kindThreeOption);
    }
    default:
        return archive.readWord(kindFourSize);
    }
}

uint32_t RDMapStyle::store(CSRecordArchive& archive)
{
    uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4);
    status = status ? status : archive.writeWord(kind);
    status = status ? status : archive.writeString(styleText.GetString());
    status = status ? status : archive.writeWord(panelStyle);
    status = status ? status : archive.writeShort(panelShown);
    status = status ? status : archive.writeString(panelText1.GetString());
    status = status ? status : archive.writeString(panelText2.GetString());
    status = status ? status : archive.writePackedWord(extraValue);
    status = status ? status : archive.writeShort(panelTextsUsed);
    status = status ? status : archive.endRecord();
    // A kind outside the known range ends here with the main record alone and success; loadRecords
    // accepts such a style without a kind record.
    if (status || kind >= KindCount)
        return status;
    // The kind is part of the tag: a style of kind 2 is followed by record KindRecordBase + 2.
    // That lets the loader check that the two records belong together.
    status = archive.beginRecord(static_cast<uint16_t>(KindRecordBase + kind), RecordVersion, 4);
    status = status ? status : storeKindItems(archive);
    return status ? status : archive.endRecord();
}

uint32_t RDMapStyle::loadRecords(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    uint32_t status = archive.findRecord(RecordTag, version, StopTag, length);
    status = status ? status : archive.readWord(kind);
    status = status ? status : archive.readString(styleText);
    status = status ? status : archive.readWord(panelStyle);
    status = status ? status : archive.readShort(panelShown);
    status = status ? status : archive.readString(panelText1);
    status = status ? status : archive.readString(panelText2);
    status = status ? status : archive.readPackedWord(extraValue);
    // Older writers ended the record before the last item.
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readShort(panelTextsUsed);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    if (kind >= KindCount) {
        // No kind record belongs to such a style; a stray one is passed over
        // rather than taken for its settings.
        for (uint16_t tag = KindRecordBase; tag < KindRecordBase + KindCount; ++tag) {
            // A peek asks about one tag at a time, hence the loop over the tags from
            // KindRecordBase to KindRecordBase + KindCount - 1. At most one record is passed over,
            // because the first one found ends the function.
            bool found = false;
            if ((status = archive.peekRecordTag(tag, found)))
                return status;
            if (found) {
                uint16_t skippedTag = 0;
                // The header is read and the record ended with none of its items taken, so the
                // style keeps its settings and the archive stands behind the record.
                status = archive.readRecordHeader(skippedTag, version, length);
                return status ? status : archive.endRecordRead();
            }
        }
        return 0;
    }
    uint16_t tag = 0;
    // The kind record has to come next; unlike the main record it is not searched for. The header
    // read replaces `version` with the record's own, which is tested below.
    if ((status = archive.readRecordHeader(tag, version, length)))
        return status;
    // A style of kind 2 followed by record KindRecordBase + 3 is refused here, before its items
    // could be read into the wrong settings.
    if (tag != KindRecordBase + kind)
        return ReportError(Status::NotSupported);
    // An older version is read as it is; only one newer than this code writes is refused.
    if (version > RecordVersion)
        return ReportError(Status::BadVersion);
    status = loadKindItems(archive);
    return status ? status : archive.endRecordRead();
}

uint32_t RDMapStyle::loadStyle(CSRecordArchive& archive, RDMapStyle*& style)
{
    style = nullptr;
    std::unique_ptr<RDMapStyle> made(new (std::nothrow) RDMapStyle());
    if (!made)
        return ReportError(Status::MemoryFull);
    // The caller's pointer is set only after a full read; on a failure it stays null and the
    // unique_ptr destroys the partly read style.
    if (uint32_t status = made->loadRecords(archive))
        return status;
    style = made.release();
    return 0;
}

// ---- the copy form ----

uint32_t RDMapStyle::storeCopy(CSArchive& archive) const
{
    // This form has no record tags, versions or lengths. The reader can find an item only by its
    // place, so loadCopy must read the same items in the same widths and order.
    uint32_t status = archive.writeWordSafe(kind);
    status = status ? status : archive.writeStringSafe(styleText);
    status = status ? status : archive.writeWordSafe(panelStyle);
    status = status ? status : archive.writeShortSafe(panelShown);
    status = status ? status : archive.writeStringSafe(panelText1);
    status = status ? status : archive.writeStringSafe(panelText2);
    // This form has 16 bits for the value: 0x12345 would be written as 0x2345.
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(extraValue));
    status = status ? status : archive.writeShortSafe(panelTextsUsed);
    if (status)
        return status;
    // No test against KindCount comes before this switch, so kind 4 has its own case and a higher
    // kind adds nothing after the common settings. In storeKindItems the default branch writes
    // kindFourSize instead.
    switch (kind) {
    case 0:
        status = archive.writeWordSafe(rangeMethod);
        status = status ? status : archive.writeWordSafe(rangeCount);
        status = status ? status : archive.writeShortSafe(rangeOption);
        status = status ? status : archive.writeDwordSafe(startColour);
        return status ? status : archive.writeDwordSafe(endColour);
    case 1:
        return archive.writeWordSafe(kindOneFlag);
    case 2:
        return symbolStyle.storeCopy(archive);
    case 3:
        status = archive.writeWordSafe(kindThreeSize);
        return status ? status : archive.writeShortSafe(kindThreeOption);
    case 4:
        return archive.writeWordSafe(kindFourSize);
    default:
        return 0;
    }
}

uint32_t RDMapStyle::loadCopy(CSArchive& archive)
{
    // Takes the value as the signed long the read call fills in; it is converted to the unsigned
    // field once all common items have been read.
    int32_t extra = 0;
    uint32_t status = archive.readWordSafe(kind);
    status = status ? status : archive.readStringSafe(styleText);
    status = status ? status : archive.readWordSafe(panelStyle);
    status = status ? status : archive.readShortSafe(panelShown);
    status = status ? status : archive.readStringSafe(panelText1);
    status = status ? status : archive.readStringSafe(panelText2);
    status = status ? status : archive.readShortAsLongSafe(extra);
    // Expected in every copy, while the record form lets it be absent: without a record length
    // there is no way to see that it is missing.
    status = status ? status : archive.readShortSafe(panelTextsUsed);
    if (status)
        return status;
    extraValue = static_cast<uint32_t>(extra);
    // Mirrors the switch in storeCopy. For kind 3 the size and then the option are read; for kind
    // 7 nothing more is read and the result is success, so the archive stands where the writer
    // stopped.
    switch (kind) {
    case 0:
        status = archive.readWordSafe(rangeMethod);
        status = status ? status : archive.readWordSafe(rangeCount);
        status = status ? status : archive.readShortSafe(rangeOption);
        status = status ? status : archive.readDwordSafe(startColour);
        return status ? status : archive.readDwordSafe(endColour);
    case 1:
        return archive.readWordSafe(kindOneFlag);
    case 2:
        return symbolStyle.loadCopy(archive);
    case 3:
        status = archive.readWordSafe(kindThreeSize);
        return status ? status : archive.readShortSafe(kindThreeOption);
    case 4:
        return archive.readWordSafe(kindFourSize);
    default:
        return 0;
    }
}

// ---- IMapStyle ----

HRESULT RDMapStyle::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    // The cast to IMapStyle matters because the result is an untyped pointer: it has to be the
    // address of the interface part, which need not be that of the whole object. Both identifiers
    // give the same pointer.
    if (iid == IID_IUnknown || iid == IID_IMapStyle) {
        *object = static_cast<IMapStyle*>(this);
        // The pointer handed out carries its own reference, which the caller gives back with
        // Release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    // The result pointer has been cleared, so a caller that overlooks the status finds null and
    // not a stale address.
    return E_NOINTERFACE;
}

HRESULT RDMapStyle::getText(const CString& field, BSTR* text)
{
    // The text handed out is a new BSTR that the caller frees with SysFreeString; later changes to
    // the field do not reach it.
    if (!text)
        return E_POINTER;
    *text = SysAllocString(field.GetString());
    return S_OK;
}

HRESULT RDMapStyle::putText(CString& field, const char16_t* text)
{
    // A null text clears the field, in line with the COM convention that a null BSTR means an
    // empty string.
    field = text ? CString(text) : CString();
    return S_OK;
}
