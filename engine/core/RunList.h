#pragma once
// The enabled components of one engine in run order (execution priority, lower first; ties by sequence:
// hierarchy order within a build, creation order after), and for each per-frame hook the ones whose type
// overrides it, so a hook visits only those.
//
// A component enabled joins at the next merge; one disabled or destroyed leaves a null at once, closed
// at the next compaction. Nothing lays the lists out again while a hook runs: merges and compactions
// asked for meanwhile wait for the next call outside a dispatch, so a hook may enable, disable and
// destroy freely. Laying out allocates nothing once the lists have grown.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class RunList {
public:
    /// The per-frame hooks a list is kept for, in the order of their ComponentHookBits.
    enum class Hook { FixedUpdate, Update, LateUpdate };

    /// True if `a` runs before `b`: the run order of every list here and of first-frame hooks.
    static bool RunsBefore(const Component& a, const Component& b);

    /// An enabled component; it joins at the next merge.
    void Add(Component& c);
    /// A disabled or destroyed component; it leaves every list now.
    void Remove(Component& c);
    /// Puts the components added since the last merge into the lists in run order (not during a
    /// dispatch: the next merge does it).
    void Merge();
    /// Closes the holes components left (not during a dispatch).
    void Compact();
    /// Merges, then runs `hook` on every started component of its list in run order.
    void Dispatch(Hook hook);
    /// True while a hook runs.
    bool Dispatching() const { return _dispatching > 0; }
    /// Enabled components in run order as of the last merge; null where one left.
    const std::vector<Component*>& Components() const { return _running; }

private:
    void CompactRunning(bool indexHooks);  // false: the caller lays the hook lists out itself
    void IndexHooks();

    std::vector<Component*> _running;       // null = removed
    std::vector<Component*> _pending;       // enabled since the last merge
    std::vector<Component*> _mergeScratch;  // Merge's output, swapped with _running
    // Per Hook: the components of _running whose type overrides it, in the same order; null = removed.
    // Rebuilt whenever _running is laid out again.
    std::vector<Component*> _hookRuns[3];
    bool _runningHasHoles = false;
    int _dispatching = 0;
};

}  // namespace engine
