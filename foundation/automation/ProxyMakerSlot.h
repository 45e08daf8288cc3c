#pragma once
// The installed maker of a model class's automation objects. A model class
// of a lower subsystem answers createProxy() through the maker a higher one
// installs, so that it never includes the proxy's class. The slot is
// constant-initialised: a maker installed while other statics are made
// finds it ready. `Maker` is the class's maker type, a function pointer
// taking the model object and returning its new proxy.

template <typename Maker>
class ProxyMakerSlot;

template <typename Proxy, typename Owner>
class ProxyMakerSlot<Proxy* (*)(Owner owner)> {
public:
    using Maker = Proxy* (*)(Owner owner);

    constexpr ProxyMakerSlot() = default;
    ProxyMakerSlot(const ProxyMakerSlot&) = delete;
    ProxyMakerSlot& operator=(const ProxyMakerSlot&) = delete;

    // Installs `maker` (null removes it) and returns the one installed before.
    Maker set(Maker maker)
    {
        const Maker previous = m_maker;
        m_maker = maker;
        return previous;
    }

    // The installed maker's proxy of `owner` (null when it makes none), or
    // null without a maker.
    Proxy* make(Owner owner) const { return m_maker ? m_maker(owner) : nullptr; }

    // The installed maker's proxy of `owner`, or what `fallback()` returns
    // without a maker.
    template <typename Fallback>
    Proxy* make(Owner owner, Fallback fallback) const
    {
        return m_maker ? m_maker(owner) : fallback();
    }

private:
    Maker m_maker = nullptr;
};
