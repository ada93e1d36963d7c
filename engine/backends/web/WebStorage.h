#pragma once
// Saves that survive a reload (web build): a folder of the in-memory file system kept in the
// browser's IndexedDB. Mount it and wait for it to load before opening files in it; after that,
// Persist() writes the folder back whenever a file in it changed (the save database commits there).
// Writes are asynchronous and never overlap: a change made while one runs is written after it.
#include <string>

namespace engine {

class WebStorage {
public:
    /// Mounts `folder` ("/save") backed by IndexedDB and starts loading it; Loaded() turns true when
    /// the stored files are in place (or the browser has no IndexedDB, with LastError() set).
    void Mount(const std::string& folder);
    bool Loaded() const;
    /// Starts writing the folder to IndexedDB when one of its files changed since the last write.
    void Persist();
    /// Writes that have finished since Mount (each may carry several changes).
    int CompletedWrites() const;
    /// No write is running and no file changed since the last one began: what the folder holds now
    /// is in IndexedDB. (A write that finishes may have begun before the latest change.)
    bool Settled() const;
    /// The browser's message for the last failed load or write, "" when none failed.
    std::string LastError() const;

private:
    std::string _folder;
};

}  // namespace engine
