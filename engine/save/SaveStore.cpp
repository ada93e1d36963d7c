/*
 * Passes the static calls of SaveStore and PreferenceStore on to the SaveFile of the current
 * engine, which File() looks up afresh on each call, so no pointer outlives an engine change.
 * Nothing is cached or converted here. Preference calls use SaveFile's separate preference
 * methods, so the same key in both stores names two values.
 */
#include "engine/save/SaveStore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/save/PreferenceStore.h"
#include "engine/save/SaveFile.h"

namespace engine {

namespace {

// Null when there is no current engine or it has no SaveFile, so callers must test the result. The
// static flag limits the warning to one per process, whichever store asks first.
SaveFile* File() {
    Engine* e = Engine::Current();
    SaveFile* f = e ? e->GetSystem<SaveFile>() : nullptr;
    static bool warned = false;
    if (!f && !warned) {
        warned = true;
        Log::Warning("SaveStore: no save file is open; saves are dropped and loads give their defaults");
    }
    return f;
}

}  // namespace

void SaveStore::SaveBool(const std::string& key, bool value) {
    if (SaveFile* f = File()) f->SetBool(key, value);
}
void SaveStore::SaveInt(const std::string& key, int value) {
    if (SaveFile* f = File()) f->SetInt(key, value);
}
void SaveStore::SaveFloat(const std::string& key, float value) {
    if (SaveFile* f = File()) f->SetFloat(key, value);
}
bool SaveStore::LoadBool(const std::string& key, bool fallback) {
    SaveFile* f = File();
    return f ? f->GetBool(key, fallback) : fallback;
}
int SaveStore::LoadInt(const std::string& key, int fallback) {
    SaveFile* f = File();
    return f ? f->GetInt(key, fallback) : fallback;
}
float SaveStore::LoadFloat(const std::string& key, float fallback) {
    SaveFile* f = File();
    return f ? f->GetFloat(key, fallback) : fallback;
}
bool SaveStore::HasKey(const std::string& key) {
    SaveFile* f = File();
    return f && f->Has(key);
}
void SaveStore::DeleteKey(const std::string& key) {
    if (SaveFile* f = File()) f->Delete(key);
}
// False also when no save file is open, in which case nothing is pending either.
bool SaveStore::Commit() {
    SaveFile* f = File();
    return f && f->Commit();
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    if (SaveFile* f = File()) f->SetPreferenceInt(key, value);
}
int PreferenceStore::GetInt(const std::string& key, int fallback) {
    SaveFile* f = File();
    return f ? f->GetPreferenceInt(key, fallback) : fallback;
}
bool PreferenceStore::HasKey(const std::string& key) {
    SaveFile* f = File();
    return f && f->HasPreference(key);
}

}  // namespace engine
