#pragma once
// The kinds of report object: the record codes that createObjectFromRecord
// names, each with the maker of its class (installed by the subsystem that
// builds the kind; none until then), and the per-kind values of the kind
// table (type code, kind order, base name of generated names, name key).
//
// A pasted object is made only through this list: an archived class that
// is not the class of an installed kind is refused before anything is made.
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSRecordArchive;
class RDReportObject;
class RDSection;

namespace RDReportObjectKinds {

// The record codes of the kinds.
constexpr uint16_t FieldRecord = 159;
constexpr uint16_t SubreportRecord = 163;
constexpr uint16_t TextRecord = 165;
constexpr uint16_t LineRecord = 170;
constexpr uint16_t BoxRecord = 172;
constexpr uint16_t OleRecord = 175;
constexpr uint16_t BlobFieldRecord = 177;
constexpr uint16_t ChartRecord = 180;
constexpr uint16_t MapRecord = 182;
constexpr uint16_t CrossTabRecord = 185;
constexpr uint16_t OlapGridRecord = 187;
constexpr uint16_t OlapGridRecord2 = 351;
constexpr uint16_t OlapGridRecord3 = 353;

// A new default-constructed object of the kind; none when memory is short.
using Maker = RDReportObject* (*)();
// Reads a whole object of the kind, placement and trailing records
// included, once the header of its record has been read; for kinds whose
// objects are more than their record and placement, or become another
// object as they are read. A status; the object only on success.
using RecordReader = uint32_t (*)(CSRecordArchive& archive, RDSection* section, RDReportObject*& object);

// Whether createObjectFromRecord names the code.
bool isObjectRecord(uint16_t tag);
// Installs the maker of the kind read from record `tag`, whose objects are
// of `runtimeClass` (none uninstalls); false for a code that is not in the
// list.
bool installMaker(uint16_t tag, Maker maker, const CRuntimeClass* runtimeClass);
// The maker installed for the code; none.
Maker makerForRecord(uint16_t tag);
// Installs the reader of the kind read from record `tag` (none: the
// maker's object reads its record and placement); false for a code that
// is not in the list.
bool installRecordReader(uint16_t tag, RecordReader reader);
RecordReader readerForRecord(uint16_t tag);
// Installs the maker of a class that is read from the record of another
// kind but pasted as itself (a field heading, read from the text record);
// none uninstalls.
void installPasteMaker(const CRuntimeClass* runtimeClass, Maker maker);
// The maker of the installed kind (or pasted class) whose class is
// `runtimeClass`; none for any other class.
Maker makerForClass(const CRuntimeClass* runtimeClass);

// One row of the kind table.
struct KindValues {
    uint16_t typeCode;
    // -1: as text (27, or 28 when the text holds field elements).
    int32_t kindOrder;
    const char16_t* baseName;
    uint16_t nameKey;
};
// The row of a type code; the base object's row for an unknown code, with
// the kind order of the other graphic and analysis objects (39).
KindValues valuesOf(uint16_t typeCode);

} // namespace RDReportObjectKinds
