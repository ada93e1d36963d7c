/*
 * Moves, ends and queries a subscription through its type-erased ops table; a null `_ops` marks
 * one that holds nothing.
 */
#include "engine/core/Subscription.h"

namespace engine {

Subscription::Subscription(Subscription&& other) noexcept
    : _state(std::move(other._state)), _ops(other._ops), _id(other._id) {
    other._ops = nullptr;
    other._id = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    // Without this check, self-assignment would end the very subscription it should keep.
    if (this == &other) return *this;
    End();
    _state = std::move(other._state);
    _ops = other._ops;
    _id = other._id;
    other._ops = nullptr;
    other._id = 0;
    return *this;
}

void Subscription::End() {
    if (!_ops) return;
    // The locked pointer keeps the state alive until `remove` returns.
    if (std::shared_ptr<void> state = _state.lock()) _ops->remove(state.get(), _id);
    _state.reset();
    _ops = nullptr;
    _id = 0;
}

bool Subscription::Active() const {
    if (!_ops) return false;
    std::shared_ptr<void> state = _state.lock();
    // An expired state gives false without calling `contains`.
    return state && _ops->contains(state.get(), _id);
}

}  // namespace engine
