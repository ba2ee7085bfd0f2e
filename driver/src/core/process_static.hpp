// Process-wide objects that any code may reach while the static initialisers of other files
// are still running: the null and empty objects that lookups hand out when nothing is found
// (the null data type, the null table and view, the empty host list).
//
// Two forms, both independent of the order in which files are initialised:
//
// 1. A null pointer is constant-initialised: no constructor runs, the compiler checks it.
//      QOR_CONSTINIT const SharedRefPtr<const DataType> DataType::NIL;
//
// 2. An object that needs a constructor is made on first use inside a function (thread-safe)
//    and is never destroyed, so threads that still run while the process exits never see it
//    torn down. It stays reachable, so leak checkers do not report it.
//      const CopyOnWritePtr<HostVec>& empty_host_list() {
//        static const ProcessStatic<CopyOnWritePtr<HostVec> > instance(new HostVec());
//        return instance.get();
//      }
#ifndef QOR_PROCESS_STATIC_HPP
#define QOR_PROCESS_STATIC_HPP

#include <new>
#include <utility>

#if defined(__cpp_constinit)
#define QOR_CONSTINIT constinit
#elif defined(__clang__)
#define QOR_CONSTINIT [[clang::require_constant_initialization]]
#elif defined(__GNUC__) && __GNUC__ >= 10
#define QOR_CONSTINIT __constinit
#else
#define QOR_CONSTINIT
#endif

namespace cass {

template <class T>
class ProcessStatic {
public:
  template <class... Args>
  explicit ProcessStatic(Args&&... args) {
    new (storage_) T(std::forward<Args>(args)...);
  }
  // Deliberately leaves the object alive: see above.
  ~ProcessStatic() {}
  ProcessStatic(const ProcessStatic&) = delete;
  ProcessStatic& operator=(const ProcessStatic&) = delete;

  T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
  const T& get() const { return *std::launder(reinterpret_cast<const T*>(storage_)); }

private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

} // namespace cass

#endif
