// The commands the component runs on its views and the cube's list of
// them, through which a host's own undo takes a view's change back.
#include "engines/olap/OlapStandInObjects.h"

#include <algorithm>
#include <new>

namespace olap {

namespace {

constexpr LONG ColumnsAxis = 1;
constexpr LONG RowsAxis = 2;

// Appends the axis's dimensions to the vector in list order, going from the view to its
// orientations, to the one for this axis, to its dimension list. The vector holds references, so
// the dimensions stay alive after the list is released. Growing it may throw bad_alloc, which
// exchange() catches.
HRESULT axisDimensions(IOlapView* view, LONG axis, std::vector<ComPtr<IOlapDimension>>& dimensions)
{
    ComPtr<IOlapOrientations> orientations;
    if (HRESULT result = view->getOrientations(orientations.out()); FAILED(result))
        return result;
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = axis;
    ComPtr<IOlapOrientation> orientation;
    ComPtr<IOlapDimensionList> list;
    LONG count = 0;
    if (HRESULT result = orientations->getItem(index, orientation.out()); FAILED(result))
        return result;
    if (HRESULT result = orientation->getDimensions(list.out()); FAILED(result))
        return result;
    if (HRESULT result = list->getCount(&count); FAILED(result))
        return result;
    // Positions start at 1: a count of 3 reads items 1, 2 and 3, and an empty axis reads none.
    for (LONG position = 1; position <= count; ++position) {
        index.lVal = position;
        ComPtr<IOlapDimension> dimension;
        if (HRESULT result = list->getItem(index, dimension.out()); FAILED(result))
            return result;
        dimensions.push_back(dimension);
    }
    return S_OK;
}

class AxesExchange final : public ComObject<ComInterface<IOlapCommand, IID_IOlapCommand>> {
public:
    static AxesExchange* create() { return new (std::nothrow) AxesExchange(); }

    // A null view drops the target and succeeds. An object without IOlapView leaves the target
    // empty too, and exchange() then fails until another view is set.
    HRESULT setTarget(IUnknown* view) override
    {
        m_view = view ? ComPtr<IOlapView>::query(view, IID_IOlapView) : ComPtr<IOlapView>();
        return m_view || !view ? S_OK : E_NOINTERFACE;
    }
    // Swapping twice gives the view back: undo and redo are the same swap.
    HRESULT execute() override { return exchange(); }
    HRESULT undo() override { return exchange(); }
    HRESULT redo() override { return exchange(); }

private:
    AxesExchange() = default;

    // Reads both axes in full before the first move, because the moves change the lists being
    // read. With A and B on rows and C on columns, the first pass sends A to columns position 1
    // and B to 2, and the second sends C to rows position 1.
    HRESULT exchange()
    {
        if (!m_view)
            return E_FAIL;
        std::vector<ComPtr<IOlapDimension>> axes[2];
        const LONG orientations[2] = {RowsAxis, ColumnsAxis};
        try {
            for (int a = 0; a < 2; ++a) {
                if (HRESULT result = axisDimensions(m_view.get(), orientations[a], axes[a]); FAILED(result))
                    return result;
            }
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        for (int a = 0; a < 2; ++a) {
            for (size_t i = 0; i < axes[a].size(); ++i) {
                VARIANT dimension;
                VariantInit(&dimension);
                dimension.vt = VT_UNKNOWN;
                // The VARIANT borrows the pointer that axes holds, without an AddRef, so it must
                // not be cleared afterwards.
                dimension.punkVal = axes[a][i].get();
                VARIANT orientation;
                VariantInit(&orientation);
                orientation.vt = VT_I2;
                // 1 - a picks the other axis: for a = 0, the former rows, it gives ColumnsAxis.
                orientation.iVal = static_cast<SHORT>(orientations[1 - a]);
                if (HRESULT result = m_view->moveDimension(dimension, orientation, static_cast<LONG>(i + 1));
                    FAILED(result))
                    return result;
            }
        }
        return S_OK;
    }

    ComPtr<IOlapView> m_view;
};

} // namespace

IOlapCommand* CreateAxesExchange()
{
    return AxesExchange::create();
}

// Undone commands are counted too, as they stay in the list until a new command drops them.
HRESULT CubeObject::getCount(LONG* count)
{
    return HandOutNumber(static_cast<LONG>(m_commands.size()), count);
}

// Entries below m_done are done; those from m_done on are undone and can be redone. With three
// commands and one undone, m_done is 2: a new command replaces the third, and m_done becomes 3.
HRESULT CubeObject::addCommand(IOlapCommand* command, LONG executed)
{
    if (!command)
        return E_POINTER;
    // A non-zero value means the caller has already run the command, so it is only recorded. A
    // command that fails here leaves the list as it was.
    if (!executed) {
        if (HRESULT result = command->execute(); FAILED(result))
            return result;
    }
    try {
        m_commands.resize(m_done);
        m_commands.push_back(ComPtr<IOlapCommand>(command));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    m_done = m_commands.size();
    return S_OK;
}

HRESULT CubeObject::removeCommand(IOlapCommand* command)
{
    auto found = std::find_if(m_commands.begin(), m_commands.end(),
        [command](const ComPtr<IOlapCommand>& held) { return held.get() == command; });
    if (found == m_commands.end())
        return E_INVALIDARG;
    const size_t at = static_cast<size_t>(found - m_commands.begin());
    m_commands.erase(found);
    // Removing a done command moves the boundary down with it: with m_done at 2, removing index 0
    // makes it 1, while removing index 2 leaves it at 2.
    if (at < m_done)
        --m_done;
    return S_OK;
}

HRESULT CubeObject::clear()
{
    m_commands.clear();
    m_done = 0;
    return S_OK;
}

// Whatever the argument, done and undone commands are both dropped, so nothing recorded before the
// change can be undone or redone after it.
HRESULT CubeObject::markChanged(LONG)
{
    return clear();
}

HRESULT CubeObject::undoCommand(IOlapCommand* command)
{
    // Only the latest done command can be undone. Zero is tested first because m_done - 1 would
    // wrap around.
    if (m_done == 0 || m_commands[m_done - 1].get() != command)
        return E_INVALIDARG;
    if (HRESULT result = command->undo(); FAILED(result))
        return result;
    // The entry stays in the list, where redoCommand() finds it at index m_done.
    --m_done;
    return S_OK;
}

HRESULT CubeObject::redoCommand(IOlapCommand* command)
{
    if (m_done >= m_commands.size() || m_commands[m_done].get() != command)
        return E_INVALIDARG;
    if (HRESULT result = command->redo(); FAILED(result))
        return result;
    ++m_done;
    return S_OK;
}

} // namespace olap
