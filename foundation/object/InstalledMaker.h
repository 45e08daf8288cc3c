#pragma once
// The maker a higher subsystem installs for an object that a lower one
// creates, so that the lower one never includes the higher: null until one
// is installed, and the creator then makes its own least form.
template <typename Maker> class InstalledMaker {
public:
    Maker get() const { return m_maker; }
    // Installs `maker` (null: none); returns the previous one.
    Maker exchange(Maker maker)
    {
        Maker previous = m_maker;
        m_maker = maker;
        return previous;
    }

private:
    Maker m_maker = nullptr;
};
