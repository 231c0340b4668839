#pragma once

#include <memory>

namespace Oru {

/// A plain object made on first use, living to the end of the process.
///
/// T derives from Singleton<T> and may keep its constructor private (befriend
/// Singleton<T>). `Init` runs once, right after construction and before the
/// instance is stored, so it must not use `Instance` of its own class. Main
/// thread only.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!m_s_instance) {
            std::unique_ptr<T> made(new T());
            made->Init();
            m_s_instance = std::move(made);
        }
        return *m_s_instance;
    }

    virtual ~Singleton() = default;

protected:
    Singleton() = default;
    virtual void Init() {}

private:
    static inline std::unique_ptr<T> m_s_instance;
};

}  // namespace Oru
