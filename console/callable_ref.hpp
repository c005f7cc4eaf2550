#pragma once
// A callable handed to a function for the length of one call: a pointer to
// it and to a function that calls it. Unlike a std::function it copies
// nothing, allocates nothing and brings no classes of its own, which the
// web edition's module pays for in bytes.

namespace console {

template <typename Signature>
class CallableRef;

template <typename... Args>
class CallableRef<void(Args...)> {
public:
    // Not explicit: a lambda, a std::function or a variable holding a
    // function pointer is given at the call, and must outlive it.
    template <typename Callable>
    CallableRef(const Callable& callable)
        : callable_(&callable), call_([](const void* target, Args... args) {
              (*static_cast<const Callable*>(target))(args...);
          }) {}

    void operator()(Args... args) const { call_(callable_, args...); }

private:
    const void* callable_;
    void (*call_)(const void*, Args...);
};

}  // namespace console
