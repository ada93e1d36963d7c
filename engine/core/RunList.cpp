#include "engine/core/RunList.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentHooks.h"

namespace engine {

namespace {

constexpr size_t kAbsent = SIZE_MAX;       // _runIndex of a component on no list
constexpr size_t kPending = SIZE_MAX - 1;  // _runIndex of a component waiting in _pending
constexpr size_t kMerging = SIZE_MAX - 2;  // _runIndex of a component taken by the merge under way

// One hook over a per-hook list. Nothing lays the list out again while a hook runs (components enabled
// meanwhile wait for the next merge), so its length and storage are read once; removed ones leave a null.
template <class Call>
void RunHook(Component* const* runs, size_t count, Call call) {
    for (size_t i = 0; i < count; ++i) {
        Component* c = runs[i];
        if (c && c->IsStarted()) call(c);
    }
}

}  // namespace

bool RunList::RunsBefore(const Component& a, const Component& b) {
    return a._order != b._order ? a._order < b._order : a._sequence < b._sequence;
}

void RunList::Add(Component& c) {
    c._runIndex = kPending;
    _pending.push_back(&c);
}

void RunList::Remove(Component& c) {
    if (c._runIndex == kPending) {
        // Dropped at the next merge: the entry no longer matches its index.
    } else if (c._runIndex < _running.size() && _running[c._runIndex] == &c) {
        _running[c._runIndex] = nullptr;
        for (int h = 0; h < 3; ++h)
            if (c._hooks & (1u << h)) _hookRuns[h][c._hookIndex[h]] = nullptr;
        _runningHasHoles = true;
    }
    c._runIndex = kAbsent;
}

void RunList::Merge() {
    if (_pending.empty()) return;
    if (_dispatching > 0) return;  // merged before the next dispatch
    CompactRunning(false);
    const size_t start = _running.size();
    for (Component* c : _pending) {
        if (c->_runIndex != kPending) continue;  // disabled again, or listed twice
        c->_runIndex = kMerging;
        _running.push_back(c);
    }
    _pending.clear();
    auto cmp = [](const Component* a, const Component* b) { return RunsBefore(*a, *b); };
    const auto mid = _running.begin() + static_cast<std::ptrdiff_t>(start);
    std::sort(mid, _running.end(), cmp);
    // Merged through a kept list rather than in place: the in-place merge takes a fresh buffer each
    // time, and pooled objects coming back enable components every frame.
    _mergeScratch.resize(_running.size());
    std::merge(_running.begin(), mid, mid, _running.end(), _mergeScratch.begin(), cmp);
    _running.swap(_mergeScratch);
    for (size_t i = 0; i < _running.size(); ++i) _running[i]->_runIndex = i;
    IndexHooks();
}

void RunList::Compact() {
    CompactRunning(true);
}

void RunList::CompactRunning(bool indexHooks) {
    if (!_runningHasHoles || _dispatching > 0) return;
    size_t out = 0;
    for (Component* c : _running) {
        if (!c) continue;
        c->_runIndex = out;
        _running[out++] = c;
    }
    _running.resize(out);
    _runningHasHoles = false;
    if (indexHooks) IndexHooks();
}

void RunList::IndexHooks() {
    static_assert(kHookFixedUpdate == 1u << static_cast<int>(Hook::FixedUpdate) &&
                  kHookUpdate == 1u << static_cast<int>(Hook::Update) &&
                  kHookLateUpdate == 1u << static_cast<int>(Hook::LateUpdate));
    for (auto& runs : _hookRuns) runs.clear();
    for (Component* c : _running) {
        for (int h = 0; h < 3; ++h) {
            if (!(c->_hooks & (1u << h))) continue;
            c->_hookIndex[h] = static_cast<uint32_t>(_hookRuns[h].size());
            _hookRuns[h].push_back(c);
        }
    }
}

void RunList::Dispatch(Hook hook) {
    Merge();
    ++_dispatching;
    const std::vector<Component*>& runs = _hookRuns[static_cast<int>(hook)];
    switch (hook) {
        case Hook::FixedUpdate:
            RunHook(runs.data(), runs.size(), [](Component* c) { c->OnFixedUpdate(); });
            break;
        case Hook::Update:
            RunHook(runs.data(), runs.size(), [](Component* c) { c->OnUpdate(); });
            break;
        case Hook::LateUpdate:
            RunHook(runs.data(), runs.size(), [](Component* c) { c->OnLateUpdate(); });
            break;
    }
    --_dispatching;
}

}  // namespace engine
