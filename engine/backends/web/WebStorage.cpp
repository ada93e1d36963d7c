/*
 * Keeps one folder of the in-memory file system in step with IndexedDB through IDBFS. The C++
 * methods are thin calls into JavaScript functions that share a single state object,
 * Module.webStorage, which each Mount creates anew. Mount starts an asynchronous load, and Persist
 * does nothing until that load has ended. A stamp computed from the folder's files tells whether
 * there is anything to write.
 */
#include "engine/backends/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace engine {

namespace {

// The state lives on the JavaScript side (Module.webStorage) so the asynchronous callbacks reach it.
// clang-format off
EM_JS(void, web_storage_mount, (const char* folder), {
    var dir = UTF8ToString(folder);
    var s = Module.webStorage = {dir: dir, loaded: false, busy: false, again: false, writes: 0, error: "",
                                 stamp: 0};
    // Newest change of any file in the folder (time, and size for changes within one millisecond).
    Module.webStorageStamp = function(d) {
        // An empty folder gives 0, the same as the stamp a fresh mount starts with.
        var newest = 0;
        FS.readdir(d).forEach(function(name) {
            if (name === "." || name === "..") return;
            var st = FS.stat(d + "/" + name);
            var t = st.mtime.getTime() + st.size / 1e9;
            if (t > newest) newest = t;
        });
        return newest;
    };
    try {
        FS.mkdir(dir);
    } catch (e) {
        // the folder exists already
    }
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        s.error = "IndexedDB storage: " + e;
        // Counts as loaded even though mounting failed, so a caller waiting for Loaded() goes on,
        // with the folder in memory only.
        s.loaded = true;
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) s.error = "IndexedDB storage: cannot load " + dir + ": " + err;
        // Taken after the load, so the files just brought in do not count as changes to write
        // back.
        s.stamp = Module.webStorageStamp(dir);
        s.loaded = true;
    });
});

EM_JS(int, web_storage_loaded, (), { return Module.webStorage && Module.webStorage.loaded ? 1 : 0; });

EM_JS(void, web_storage_persist, (), {
    var s = Module.webStorage;
    if (!s || !s.loaded) return;
    var write = function() {
        s.busy = true;
        s.again = false;
        // Taken before the write starts: a file changed while it runs then differs from the stamp
        // and is not mistaken for a stored one.
        s.stamp = Module.webStorageStamp(s.dir);
        FS.syncfs(false, function(err) {
            if (err) s.error = "IndexedDB storage: cannot write " + s.dir + ": " + err;
            s.writes++;
            s.busy = false;
            // Requests made during a write collapse into one further write, begun only after this
            // one ended.
            if (s.again) write();
        });
    };
    if (Module.webStorageStamp(s.dir) === s.stamp) return;
    if (s.busy) s.again = true;
    else write();
});

EM_JS(int, web_storage_writes, (), { return Module.webStorage ? Module.webStorage.writes : 0; });

EM_JS(int, web_storage_settled, (), {
    var s = Module.webStorage;
    if (!s || !s.loaded) return 0;
    return !s.busy && Module.webStorageStamp(s.dir) === s.stamp ? 1 : 0;
});

EM_JS(char*, web_storage_error, (), {
    var e = Module.webStorage ? Module.webStorage.error : "";
    var n = lengthBytesUTF8(e) + 1;
    var p = _malloc(n);
    stringToUTF8(e, p, n);
    return p;
});
// clang-format on

}  // namespace

void WebStorage::Mount(const std::string& folder) {
    _folder = folder;
    web_storage_mount(folder.c_str());
}

bool WebStorage::Loaded() const {
    return web_storage_loaded() != 0;
}

void WebStorage::Persist() {
    web_storage_persist();
}

int WebStorage::CompletedWrites() const {
    return web_storage_writes();
}

bool WebStorage::Settled() const {
    return web_storage_settled() != 0;
}

std::string WebStorage::LastError() const {
    char* p = web_storage_error();
    std::string e(p);
    free(p);
    return e;
}

}  // namespace engine
