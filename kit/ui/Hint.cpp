#include "kit/ui/Hint.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "kit/core/TarvelManager.h"
#include "kit/modules/savevalue/SaveValues.h"

namespace kit {

namespace {
// A bound on chains of waiting hints, for loops made after start (OnStart breaks those in content).
constexpr int kMaxWaitDepth = 16;
}  // namespace

bool Hint::IsToTeach() const {
    return !_followed && (!toTeach || toTeach->CurrentValue());
}

bool Hint::ShowingWithin(int depth) const {
    if (!_wanted || !IsToTeach() || depth > kMaxWaitDepth) return false;
    for (const Hint* earlier : waitFor)
        if (earlier && earlier != this && earlier->ShowingWithin(depth + 1)) return false;
    return true;
}

void Hint::Follow() {
    if (_followed) return;
    _followed = true;
    if (toTeach && toTeach->CurrentValue()) {
        toTeach->SetValue(false);
        // Written now rather than at the next focus loss: a lesson learnt is not taught again after a
        // crash either.
        toTeach->Save();
        engine::SaveStore::Commit();
    }
    if (TarvelManager::UseDebug())
        engine::Log::Info("Hint => followed <color=White>" + gameObject().Name() + "</color>");
    ShowView(false);
}

bool Hint::WaitsFor(const Hint& other) const {
    // Walked by index over one list that grows, so each hint reached is looked at once.
    std::vector<const Hint*> reached;
    for (const Hint* w : waitFor) reached.push_back(w);
    for (size_t i = 0; i < reached.size(); ++i) {
        const Hint* h = reached[i];
        if (!h) continue;
        if (h == &other) return true;
        for (const Hint* w : h->waitFor)
            if (std::find(reached.begin(), reached.end(), w) == reached.end()) reached.push_back(w);
    }
    return false;
}

void Hint::OnStart() {
    // A hint that ends up waiting for itself would never show, or show with the one it waits for; it
    // stops waiting, so the others of the loop wait for it.
    if (WaitsFor(*this)) {
        engine::Log::Error("Hint on '" + gameObject().Path() +
                           "': its waitFor leads back to itself; it no longer waits for any hint");
        waitFor.clear();
    }
    // The view starts hidden whatever the content left it as; it appears on the first frame it is wanted.
    _shown = true;
    ShowView(false);
}

void Hint::OnLateUpdate() {
    if (!IsToTeach()) {
        ShowView(false);
        return;
    }
    UpdateWanted();
    const bool showing = IsShowing();
    ShowView(showing);
    if (!showing) return;
    _showingSeconds += engine().time().DeltaTime();
    Animate(_showingSeconds);
}

void Hint::OnDisable() {
    // A hidden menu takes its hints with it; they start their gesture afresh when it is back.
    _showingSeconds = 0.0f;
}

void Hint::ShowView(bool show) {
    if (!show) _showingSeconds = 0.0f;
    if (show == _shown) return;
    _shown = show;
    if (view && view != &gameObject()) view->SetActive(show);
    OnShowingChanged.Invoke(show);
}

void Hint::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Hint>(
         "Hint",
         "A lesson shown until the player has done what it shows once, remembered in a saved "
         "value.")
        .BS_FIELD(toTeach,
                  "Saved on/off value: on while the lesson is still to be given, switched off for good "
                  "when it is followed.")
        .BS_FIELD(view, "Object shown while the hint shows (not the hint's own object).")
        .BS_FIELD(waitFor, "Lessons given first: this one waits while any of them shows.");
}

}  // namespace kit
