#pragma once
// A handler's place on an Event that ends itself: destroying the subscription, assigning another one to
// it or calling End takes the handler out of its event. It holds the event weakly, so a subscription
// that outlives its event (a component listening to an object destroyed before it) ends as a no-op.
// Held as a member, it ties the handler's life to its holder's: nothing is left to remove by hand.
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

template <class... Args>
class Event;

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    /// Ends the subscription held so far, then takes over `other`'s.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { End(); }

    /// Takes the handler out of its event, if both are still there. Safe to call again, and from a
    /// handler of the same event during its broadcast (the change applies from the next broadcast).
    void End();
    /// True while the handler is on an event that still exists.
    bool Active() const;

private:
    template <class... Args>
    friend class Event;

    // Type-erased access to the Event<Args...> state the handler sits in.
    struct Ops {
        bool (*remove)(void* state, uint64_t id);
        bool (*contains)(const void* state, uint64_t id);
    };
    Subscription(std::weak_ptr<void> state, const Ops* ops, uint64_t id)
        : _state(std::move(state)), _ops(ops), _id(id) {}

    std::weak_ptr<void> _state;
    const Ops* _ops = nullptr;
    uint64_t _id = 0;
};

}  // namespace engine
