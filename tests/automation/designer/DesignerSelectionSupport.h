#pragma once
// What the tests of the designer interface's selection members share: the
// opened sample report (DesignerReportFixture.h), its objects found by
// kind, the array arguments a host passes (objects, sections, rows of
// integers), and a view that hears the report's changes.
#include "automation/sections/SectionsAutomation.h"
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/documents/CView.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "tests/automation/designer/DesignerReportFixture.h"
#include "typelib/Lumora/ISection.h"

#include <functional>
#include <string>
#include <initializer_list>
#include <vector>

namespace designerselectiontest {

// A VARIANT holding a new array, freed with the holder.
class ArrayVariant {
public:
    ArrayVariant() { VariantInit(&value); }
    ~ArrayVariant() { (void)VariantClear(&value); }
    ArrayVariant(const ArrayVariant&) = delete;
    ArrayVariant& operator=(const ArrayVariant&) = delete;
    VARIANT value;
};

// The hints the report's views heard.
class HeardHints final : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

class DesignerMembersTest : public DesignerReportFixture {
protected:
    void SetUp() override
    {
        DesignerReportFixture::SetUp();
        RDReportObjectProxy::install();
        InstallSectionAutomation();
        document->AddView(&heard);
    }
    void TearDown() override
    {
        if (document && heard.GetDocument())
            document->RemoveView(&heard);
        DesignerReportFixture::TearDown();
    }

    RDSection* detail() { return definition().getDetailArea()->getHeaderArea()->getSection(0); }
    RDSection* reportHeader() { return definition().getSection(RDAreaPairCode::ReportKind, 0, 0, true); }
    RDSection* pageHeader() { return definition().getSection(RDAreaPairCode::PageKind, 0, 0, true); }
    // The first object of the report that `match` takes.
    RDReportObject* find(const std::function<bool(const RDReportObject&)>& match)
    {
        const RDSectionList& sections = definition().getSections();
        for (int32_t s = 0; s < sections.getSize(); ++s) {
            for (int32_t i = 0; i < sections.section(s)->getObjectCount(); ++i) {
                RDReportObject* object = sections.section(s)->getObject(i);
                if (match(*object))
                    return object;
            }
        }
        ADD_FAILURE() << "no such object";
        return nullptr;
    }
    // The detail section's field object of the column `column` of its
    // table (the sample shows order_id, order_date, product_name, quantity
    // and the formula Amount there).
    RDReportObject* detailField(int32_t index) { return detail()->getObject(index); }
    RDReportObject* addBox(RDSection* section, const RECT& bounds)
    {
        auto* box = new RDBoxObject(section, bounds.left, bounds.top, section, bounds.right, bounds.bottom, 1, 20, 0,
            false, 0xFFFFFFFF, false, false);
        EXPECT_GE(section->addObject(box), 0);
        return box;
    }
    RDReportObject* addLine(RDSection* section, const RECT& bounds)
    {
        auto* line = new RDLineObject(section, bounds.left, bounds.top, section, bounds.right, bounds.bottom, 1, 20, 0,
            false);
        EXPECT_GE(section->addObject(line), 0);
        return line;
    }

    // The objects' automation objects for an ObjectListArgument (the array
    // takes its own references); a null entry stays null.
    static std::vector<IDispatch*> dispatchesOf(const std::vector<RDReportObject*>& objects)
    {
        std::vector<IDispatch*> dispatches;
        for (RDReportObject* object : objects)
            dispatches.push_back(object ? object->getProxyDispatch(FALSE) : nullptr);
        return dispatches;
    }
    // VT_ARRAY | VT_UNKNOWN of the sections' automation objects.
    static void sectionArray(ArrayVariant& list, const std::vector<RDSection*>& sections)
    {
        list.value.vt = VT_ARRAY | VT_UNKNOWN;
        list.value.parray = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(sections.size()));
        for (LONG i = 0; i < static_cast<LONG>(sections.size()); ++i) {
            IUnknown* proxy = static_cast<IUnknown*>(sections[static_cast<size_t>(i)]->getProxyInterface(IID_ISection,
                FALSE));
            EXPECT_NE(proxy, nullptr);
            EXPECT_EQ(SafeArrayPutElement(list.value.parray, &i, proxy), S_OK);
        }
    }
    // VT_ARRAY | VT_I4 with one row of `columns` values per entry.
    static void rowArray(ArrayVariant& list, const std::vector<std::vector<LONG>>& rows, ULONG columns)
    {
        const SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(rows.size()), 0}, {columns, 0}};
        list.value.vt = VT_ARRAY | VT_I4;
        list.value.parray = SafeArrayCreate(VT_I4, 2, bounds);
        for (LONG r = 0; r < static_cast<LONG>(rows.size()); ++r) {
            for (LONG c = 0; c < static_cast<LONG>(columns); ++c) {
                const LONG indexes[2] = {r, c};
                LONG value = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                EXPECT_EQ(SafeArrayPutElement(list.value.parray, indexes, &value), S_OK);
            }
        }
    }
    // VT_ARRAY | VT_I4, one dimension.
    static void valueArray(ArrayVariant& list, const std::vector<LONG>& values)
    {
        list.value.vt = VT_ARRAY | VT_I4;
        list.value.parray = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
        for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
            EXPECT_EQ(SafeArrayPutElement(list.value.parray, &i, &values[static_cast<size_t>(i)]), S_OK);
    }
    std::u16string undoName()
    {
        CString name;
        return document->getUndoCommandName(name) ? std::u16string(name.GetString()) : std::u16string();
    }

    HeardHints heard;
};

} // namespace designerselectiontest
