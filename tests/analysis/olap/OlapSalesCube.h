/*
 * Builds a real cube and query view from the sample sales description, with fixed rows answering
 * for the data, and lets a test place dimensions and read the result back. The constructor
 * installs the row source before it opens the cube, and the destructor takes it out again.
 * place(), dimension() and names() all go through dimensions(), which asks the view afresh, so a
 * move shows in the next call. The free functions walk a dimension's selection with a cursor.
 * Failures are reported through gtest expectations and do not stop a helper, so it carries on with
 * whatever it got.
 */
#pragma once
// The stand-in's sales cube behind a query view, for the OLAP grid model's
// tests: the members come from fixed rows, and the dimensions are placed
// on the orientations a test asks for (1 columns, 2 rows, 3 slicer).
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/OlapRowSource.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olaptest {

class SalesRows final : public olap::RowSource {
public:
    // The column count alone picks the rows and both texts are ignored. Three columns give the
    // year, quarter and month rows, such as 2020, Q1, 01; any other count gives the country and
    // city rows.
    HRESULT readRows(const std::u16string&, const std::u16string&, size_t columns, olap::Rows& rows) override
    {
        rows = columns == 3 ? olap::Rows{{u"2020", u"Q1", u"01"}, {u"2021", u"Q2", u"04"}}
                            : olap::Rows{{u"Canada", u"Toronto"}, {u"France", u"Paris"}};
        return S_OK;
    }
};

class SalesCube {
public:
    SalesCube()
    {
        // Installed before the cube is opened, so rows asked for from then on come from m_rows.
        // Members are built before the constructor body runs, so m_rows already exists although it
        // is declared last.
        olap::InstallRowSource(&m_rows);
        // The u prefix on the first literal makes the whole joined path char16_t, as open() takes
        // it.
        open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", cube, view);
    }
    // The cube of the description at `path` and a view over it.
    static void open(const std::u16string& path, ComPtr<IOlapCube>& cube, ComPtr<IOlapView>& view)
    {
        EXPECT_EQ(CreateOlapComponentObject(CLSID_OlapCube, CLSCTX_INPROC_SERVER, IID_IOlapCube,
                      reinterpret_cast<void**>(cube.out())),
            S_OK);
        EXPECT_EQ(cube->open(path.c_str(), u"unused.sqlite"), S_OK);
        EXPECT_EQ(CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_INPROC_SERVER, IID_IOlapView,
                      reinterpret_cast<void**>(view.out())),
            S_OK);
        // The cube travels as a plain IUnknown. The VARIANT borrows the pointer without adding a
        // reference and is not cleared afterwards; the reference stays with `cube`.
        VARIANT source;
        VariantInit(&source);
        source.vt = VT_UNKNOWN;
        source.punkVal = cube.get();
        VARIANT none;
        VariantInit(&none);
        EXPECT_EQ(view->attachSource(source, 2, 2, none, nullptr), S_OK);
    }
    // The body runs before the members are destroyed, so the source is taken out while m_rows
    // still exists. The view is then released before the cube, in reverse order of declaration.
    ~SalesCube() { olap::InstallRowSource(nullptr); }
    // A copy's destructor would take out the row source that the first object still relies on.
    SalesCube(const SalesCube&) = delete;
    SalesCube& operator=(const SalesCube&) = delete;

    // The descriptor's second text, the name in brackets.
    static std::u16string matchingName(IOlapDimension* dimension)
    {
        ComPtr<IOlapDescriptor> descriptor;
        // The BSTR belongs to the caller, so it is copied first and then freed. A null text gives
        // an empty name, and SysFreeString accepts null.
        BSTR text = nullptr;
        EXPECT_EQ(dimension->getDescriptor(descriptor.out()), S_OK);
        EXPECT_EQ(descriptor->getText2(&text), S_OK);
        const std::u16string name = text ? std::u16string(text) : std::u16string();
        SysFreeString(text);
        return name;
    }

    // Goes from the view to its orientations, to the one asked for, to that one's dimension list.
    // The orientation is passed as a VT_I2 number, while items of the list are asked for with
    // VT_I4.
    ComPtr<IOlapDimensionList> dimensions(SHORT orientation)
    {
        ComPtr<IOlapOrientations> orientations;
        ComPtr<IOlapOrientation> axis;
        ComPtr<IOlapDimensionList> list;
        VARIANT at;
        VariantInit(&at);
        at.vt = VT_I2;
        at.iVal = orientation;
        EXPECT_EQ(view->getOrientations(orientations.out()), S_OK);
        EXPECT_EQ(orientations->getItem(at, axis.out()), S_OK);
        EXPECT_EQ(axis->getDimensions(list.out()), S_OK);
        return list;
    }

    // The dimension whose matching name (its descriptor's second text, the
    // name in brackets) is `name`, wherever it stands.
    ComPtr<IOlapDimension> dimension(const std::u16string& name)
    {
        for (SHORT orientation = 1; orientation <= 3; ++orientation) {
            ComPtr<IOlapDimensionList> list = dimensions(orientation);
            // Stays 0 if getCount fails, so such an orientation is passed over.
            LONG count = 0;
            list->getCount(&count);
            // Items count from 1, so the last one is `count` itself.
            for (LONG i = 1; i <= count; ++i) {
                VARIANT at;
                VariantInit(&at);
                at.vt = VT_I4;
                at.lVal = i;
                ComPtr<IOlapDimension> found;
                EXPECT_EQ(list->getItem(at, found.out()), S_OK);
                const std::u16string own = matchingName(found.get());
                // Both "Time" and "[Time]" find the dimension whose matching name is "[Time]", so
                // plain names and bracketed ones read from a condition both work.
                if (own == name || own == u"[" + name + u"]")
                    return found;
            }
        }
        // The test is marked as failed and the caller gets a null pointer, which it must not
        // dereference.
        ADD_FAILURE() << "no dimension of that name";
        return ComPtr<IOlapDimension>();
    }

    // Each orientation's dimensions, in order.
    void place(const std::vector<std::u16string>& columns, const std::vector<std::u16string>& rows,
        const std::vector<std::u16string>& slicer)
    {
        // The order follows the orientation numbers: orientation 1 reads lists[0], the columns.
        const std::vector<std::u16string>* lists[] = {&columns, &rows, &slicer};
        for (SHORT orientation = 1; orientation <= 3; ++orientation) {
            // A dimension that no list names stays where it is, so a test that needs an
            // orientation empty has to place its dimensions elsewhere.
            for (const std::u16string& name : *lists[orientation - 1]) {
                // Looked up anew for each move, because earlier moves have changed the lists.
                // `moved` also keeps the dimension alive while the VARIANT borrows it.
                ComPtr<IOlapDimension> moved = dimension(name);
                VARIANT what;
                VariantInit(&what);
                what.vt = VT_UNKNOWN;
                what.punkVal = moved.get();
                VARIANT where;
                VariantInit(&where);
                where.vt = VT_I2;
                where.iVal = orientation;
                EXPECT_EQ(view->moveDimension(what, where, -1), S_OK);
            }
        }
    }

    std::vector<std::u16string> names(SHORT orientation)
    {
        std::vector<std::u16string> out;
        ComPtr<IOlapDimensionList> list = dimensions(orientation);
        LONG count = 0;
        list->getCount(&count);
        for (LONG i = 1; i <= count; ++i) {
            VARIANT at;
            VariantInit(&at);
            at.vt = VT_I4;
            at.lVal = i;
            ComPtr<IOlapDimension> found;
            list->getItem(at, found.out());
            // Without the brackets.
            const std::u16string own = matchingName(found.get());
            // "[Time]" has six characters, so four are taken from position 1, giving "Time". A
            // text of two characters or fewer is kept whole, which also keeps size() - 2 from
            // wrapping below zero.
            out.push_back(own.size() > 2 ? own.substr(1, own.size() - 2) : own);
        }
        return out;
    }

    ComPtr<IOlapCube> cube;
    ComPtr<IOlapView> view;

private:
    SalesRows m_rows;
};

// `each` called with the cursor standing on each selected member of the
// dimension, in selection order.
template <typename Each> void ForEachSelectedMember(IOlapDimension* dimension, Each each)
{
    ComPtr<IOlapSelection> selection;
    ComPtr<IOlapSelectedMembers> selected;
    ComPtr<IOlapMemberCursor> cursor;
    EXPECT_EQ(dimension->getSelection(selection.out()), S_OK);
    EXPECT_EQ(selection->getSelectedMembers(selected.out()), S_OK);
    EXPECT_EQ(selected->getCursor(cursor.out()), S_OK);
    VARIANT_BOOL end = VARIANT_FALSE;
    // A failing isAtEnd ends the walk quietly, just as the end does.
    while (SUCCEEDED(cursor->isAtEnd(&end)) && end == VARIANT_FALSE) {
        each(*cursor);
        LONG ignored = 0;
        // Without this, a cursor that cannot move on would give the same member forever.
        if (FAILED(cursor->moveNext(&ignored)))
            break;
    }
}

// The level of each selected member of the dimension, in selection order.
inline std::vector<LONG> SelectedLevels(IOlapDimension* dimension)
{
    std::vector<LONG> levels;
    ForEachSelectedMember(dimension, [&levels](IOlapMemberCursor& cursor) {
        // The -1 stays in the list if the level cannot be read.
        LONG level = -1;
        EXPECT_EQ(cursor.getLevelNumber(&level), S_OK);
        levels.push_back(level);
    });
    return levels;
}

// The identifying text of each selected member, in selection order.
inline std::vector<std::u16string> SelectedIdentifiers(IOlapDimension* dimension)
{
    std::vector<std::u16string> identifiers;
    ForEachSelectedMember(dimension, [&identifiers](IOlapMemberCursor& cursor) {
        ComPtr<IOlapMember> member;
        BSTR text = nullptr;
        EXPECT_EQ(cursor.getMember(member.out()), S_OK);
        EXPECT_TRUE(member && SUCCEEDED(member->getIdentifier(&text)));
        // A missing text still adds an empty entry, so the positions keep matching the selection.
        identifiers.emplace_back(text ? text : u"");
        SysFreeString(text);
    });
    return identifiers;
}

} // namespace olaptest
