#pragma once

// Each system service is an interface with one current implementation. The program runs on the
// real one (SDL2, POSIX); a test installs a fake for as long as it needs it.
namespace sys {

template <class Interface>
class Service {
public:
    // The implementation in use: the installed one, else the real one (made on first use).
    static Interface& Get() { return installed_ ? *installed_ : Interface::Real(); }
    // Installs an implementation (not owned); nullptr goes back to the real one.
    static void Install(Interface* implementation) { installed_ = implementation; }
    static bool IsInstalled() { return installed_ != nullptr; }

private:
    static inline Interface* installed_ = nullptr;
};

// Installs a fake for the lifetime of a scope (tests).
template <class Interface>
class ScopedService {
public:
    explicit ScopedService(Interface& fake)
        : previous_(Service<Interface>::IsInstalled() ? &Service<Interface>::Get() : nullptr) {
        Service<Interface>::Install(&fake);
    }
    ~ScopedService() { Service<Interface>::Install(previous_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Interface* previous_;
};

}  // namespace sys
