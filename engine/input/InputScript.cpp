/*
 * Turns script text into a time-sorted list of entries and plays it back frame by frame. Load
 * hands a file's text to Parse, which takes a bare event list or a recording object and gives the
 * events to ParseEvents for checking, sorting and a pass over each finger's down and up order.
 * Event problems are gathered, so one parse can report several. Advance then moves the cursor
 * `_next` through the sorted entries once per frame, sending input to the sink and focus and quit
 * to the engine; its times must not run backwards, since the cursor only moves on.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/Json.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// Farther than any screen: a position beyond it is a mistake, and float pixels lose their precision.
const double kMaxPixels = 1e6;

}  // namespace

// Matches exact spelling and case: "A" and "Space" pass, "a" and "space" do not.
bool InputScript::IsKeyName(const std::string& name) {
    static const char* const kNamed[] = {
        "Space",      "Return",      "Enter",        "Escape",  "Tab",      "Backspace", "LeftShift",
        "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "UpArrow",   "DownArrow",
        "LeftArrow",  "RightArrow",  "Mouse0",       "Mouse1",  "Mouse2"};
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return true;
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = std::atoi(name.c_str() + 1);
        // atoi stops at the first non-digit and ignores leading zeros, so the number is printed
        // back and compared: "F12" passes, while "F1x" and "F01" both read as 1 but differ from
        // "1".
        if (n >= 1 && n <= 12 && std::to_string(n) == name.substr(1)) return true;
    }
    for (const char* k : kNamed)
        if (name == k) return true;
    return false;
}

// Writes just the fields ParseEvents allows for the kind, since it refuses an event with any other
// field.
Json InputScript::ToJson(const Entry& e) {
    // Indexed by the value of FingerPhase, so the order here must stay that of the enum.
    static const char* const kPhases[] = {"down", "move", "up"};
    Json out = Json::object();
    out["at"] = e.at;
    switch (e.kind) {
        case Entry::Kind::Keys:
            out["keys"] = e.keys;
            break;
        case Entry::Kind::Key:
            // An entry without a name gives an empty string rather than an out-of-range read;
            // Parse would refuse that name.
            out["key"] = e.keys.empty() ? std::string() : e.keys[0];
            out["phase"] = kPhases[static_cast<int>(e.phase)];
            break;
        case Entry::Kind::Finger:
            out["finger"] = e.finger;
            out["phase"] = kPhases[static_cast<int>(e.phase)];
            out["x"] = e.position.x;
            out["y"] = e.position.y;
            break;
        case Entry::Kind::MouseMove:
            out["mouse"] = "move";
            out["x"] = e.position.x;
            out["y"] = e.position.y;
            break;
        case Entry::Kind::MouseLeave:
            out["mouse"] = "leave";
            break;
        case Entry::Kind::Screen:
            out["screen"] = {e.position.x, e.position.y};
            break;
        case Entry::Kind::Focus:
            out["focus"] = e.focus;
            break;
        case Entry::Kind::Quit:
            out["quit"] = true;
            break;
    }
    return out;
}

bool InputScript::Load(const std::string& path, std::vector<ContentError>& errors) {
    // Binary mode keeps the bytes as they are, with no line-end translation before parsing.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path, "/", "input file not found"});
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, errors);
}

namespace {

// Reads "x" and "y" of an event as screen pixels; false (and the failure told) when either is wrong.
template <class Fail>
bool ReadPixels(const Json& e, Vector2& out, const Fail& fail) {
    // A bad axis does not end the loop, so an event with both "x" and "y" wrong gets two errors.
    // An axis that fails leaves its part of `out` unchanged.
    bool ok = true;
    for (const char* axis : {"x", "y"}) {
        auto v = e.find(axis);
        if (v == e.end() || !v->is_number() || !(std::fabs(v->get<double>()) <= kMaxPixels)) {
            fail(axis, std::string("expected \"") + axis +
                           "\": screen pixels from the bottom-left corner (within a million of it)");
            ok = false;
        } else {
            (axis[0] == 'x' ? out.x : out.y) = v->get<float>();
        }
    }
    return ok;
}

// A screen size [width, height], each at least one pixel.
bool ReadScreenSize(const Json& v, Vector2& out) {
    // `out` is written only after both numbers have passed, so a refused size leaves the caller's
    // value alone.
    if (!v.is_array() || v.size() != 2) return false;
    for (size_t i = 0; i < 2; ++i)
        if (!v[i].is_number() || !(v[i].get<double>() >= 1.0 && v[i].get<double>() <= kMaxPixels))
            return false;
    out = Vector2(v[0].get<float>(), v[1].get<float>());
    return true;
}

const char* const kScreenSizeReason = "expected [width, height] in pixels, each 1 or more";

}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& file, std::vector<ContentError>& errors) {
    // The caller's list may already hold errors from elsewhere, so success means that it did not
    // grow: with 3 errors on entry, 3 at the end is a pass.
    size_t before = errors.size();
    _entries.clear();
    _steps.clear();
    _screen.reset();
    _origin.clear();
    _recording = false;
    _next = 0;
    Json doc;
    std::string error;
    if (!JsonReader::Parse(text, doc, error)) {
        errors.push_back({file, "/", error});
        return false;
    }
    if (doc.is_array()) {
        // A bare list has sparse finger points, so Advance fills the frames between them. The
        // empty prefix makes error paths start at the index, as in "/0/at".
        _slide = true;
        ParseEvents(doc, file, "", errors);
        return errors.size() == before;
    }
    if (!doc.is_object() || !doc.contains("events")) {
        errors.push_back({file, "/",
                          "expected a list of timed events [{\"at\": seconds, ...}] or a recording "
                          "{\"steps\": [...], \"events\": [...]}"});
        return false;
    }
    _slide = false;
    _recording = true;
    // Unknown fields are reported but do not stop the parse, so mistakes in the steps and events
    // show up in the same run.
    for (auto& item : doc.items())
        if (item.key() != "screen" && item.key() != "steps" && item.key() != "events" &&
            item.key() != "origin")
            errors.push_back({file, "/" + item.key(), "unknown field \"" + item.key() + "\""});
    if (auto origin = doc.find("origin"); origin != doc.end()) {
        if (origin->is_object())
            _origin = origin->dump();
        else
            errors.push_back({file, "/origin", "expected an object saying what the run began from"});
    }
    if (auto screen = doc.find("screen"); screen != doc.end()) {
        Vector2 size;
        if (ReadScreenSize(*screen, size))
            _screen = size;
        else
            errors.push_back({file, "/screen", kScreenSizeReason});
    }
    // Steps may be left out, which leaves the list empty. A bad step is skipped while the rest are
    // still read, and its error makes the whole parse fail.
    if (auto steps = doc.find("steps"); steps != doc.end()) {
        if (!steps->is_array()) {
            errors.push_back({file, "/steps", "expected a list of frame time steps in seconds"});
        } else {
            _steps.reserve(steps->size());
            for (size_t i = 0; i < steps->size(); ++i) {
                const Json& step = (*steps)[i];
                // Above zero, so that each frame starts later than the one before and events keep
                // their frames; below a million, so that the float the engine steps by holds it.
                if (!step.is_number() || !(step.get<double>() > 0.0 && step.get<double>() <= 1e6))
                    errors.push_back({file, "/steps/" + std::to_string(i),
                                      "expected a time step in seconds, more than 0"});
                else
                    _steps.push_back(step.get<double>());
            }
        }
    }
    // The check above has made sure that "events" exists; on a mutable document, operator[] would
    // otherwise insert a null.
    const Json& events = doc["events"];
    if (!events.is_array())
        errors.push_back({file, "/events", "expected a list of timed events [{\"at\": seconds, ...}]"});
    else
        ParseEvents(events, file, "/events", errors);
    return errors.size() == before;
}

bool InputScript::ParseEvents(const Json& doc, const std::string& file, const std::string& prefix,
                              std::vector<ContentError>& errors) {
    size_t before = errors.size();
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json& e = doc[i];
        // Builds the path of the event: with prefix "/events" and index 2 it is "/events/2", and a
        // failure on "x" is reported at "/events/2/x". An empty key points at the event itself.
        std::string where = prefix + "/" + std::to_string(i);
        auto fail = [&](const std::string& key, const std::string& reason) {
            errors.push_back({file, key.empty() ? where : where + "/" + key, reason});
        };
        if (!e.is_object()) {
            fail("", "expected an event object");
            continue;
        }
        Entry entry;
        auto at = e.find("at");
        if (at == e.end() || !at->is_number() || at->get<double>() < 0.0) {
            fail("at", "expected \"at\": seconds since the run began (a number, 0 or more)");
            continue;
        }
        entry.at = at->get<double>();
        // Counting the kinds before the chain below matters, because the chain takes the first
        // match: an event with both "key" and "quit" would otherwise be read as a key. Here it
        // counts 2 and is refused.
        int kinds = 0;
        for (const char* kind : {"keys", "key", "finger", "mouse", "screen", "focus", "quit"})
            kinds += int(e.contains(kind));
        if (kinds != 1) {
            fail("",
                 "expected exactly one of \"keys\", \"key\", \"finger\", \"mouse\", \"screen\", "
                 "\"focus\", \"quit\"");
            continue;
        }
        bool ok = true;
        // Each branch adds the fields its kind may have, and the loop at the end reports what is
        // left over: {"at": 1, "focus": true, "x": 3} fails on "x".
        std::vector<std::string> allowed{"at"};
        auto badKey = [&](const std::string& key, const Json& name) {
            fail(key, "unknown key name " + name.dump() +
                          " (expected A-Z, 0-9, F1-F12, Space, LeftShift, UpArrow, ...)");
        };
        if (auto k = e.find("keys"); k != e.end()) {
            allowed.push_back("keys");
            entry.kind = Entry::Kind::Keys;
            if (!k->is_array() || k->empty()) {
                fail("keys", "expected a list of key names");
                continue;
            }
            for (size_t j = 0; j < k->size(); ++j) {
                const Json& name = (*k)[j];
                if (!name.is_string() || !IsKeyName(name.get<std::string>())) {
                    badKey("keys/" + std::to_string(j), name);
                    // Clearing `ok` instead of leaving the loop lets each bad name in the list be
                    // reported under its own index.
                    ok = false;
                } else {
                    entry.keys.push_back(name.get<std::string>());
                }
            }
        } else if (auto key = e.find("key"); key != e.end()) {
            allowed.insert(allowed.end(), {"key", "phase"});
            entry.kind = Entry::Kind::Key;
            if (!key->is_string() || !IsKeyName(key->get<std::string>())) {
                badKey("key", *key);
                ok = false;
            } else {
                entry.keys.push_back(key->get<std::string>());
            }
            auto phase = e.find("phase");
            // Comparing the JSON value itself with a string is false for a number or an object, so
            // no type check is needed first. "move" is refused for keys.
            if (phase != e.end() && (*phase == "down" || *phase == "up")) {
                entry.phase = *phase == "down" ? FingerPhase::Down : FingerPhase::Up;
            } else {
                fail("phase", "expected \"phase\": \"down\" or \"up\"");
                ok = false;
            }
        } else if (auto f = e.find("finger"); f != e.end()) {
            allowed.insert(allowed.end(), {"finger", "phase", "x", "y"});
            entry.kind = Entry::Kind::Finger;
            // Compared as 64-bit numbers: read as an int, 4294967296 would wrap to finger 0.
            bool inRange = f->is_number_unsigned() ? f->get<uint64_t>() <= kMaxFinger
                                                   : f->is_number_integer() && f->get<int64_t>() >= 0 &&
                                                         f->get<int64_t>() <= kMaxFinger;
            if (!inRange) {
                fail("finger", "expected a finger number 0.." + std::to_string(kMaxFinger));
                ok = false;
            } else {
                entry.finger = f->get<int>();
            }
            auto phase = e.find("phase");
            if (phase != e.end() && *phase == "down")
                entry.phase = FingerPhase::Down;
            else if (phase != e.end() && *phase == "move")
                entry.phase = FingerPhase::Move;
            else if (phase != e.end() && *phase == "up")
                entry.phase = FingerPhase::Up;
            else {
                fail("phase", "expected \"phase\": \"down\", \"move\" or \"up\"");
                ok = false;
            }
            // ReadPixels stands left of && so that it runs even when the finger or phase was
            // wrong; the other way round, its errors would be skipped.
            ok = ReadPixels(e, entry.position, fail) && ok;
        } else if (auto m = e.find("mouse"); m != e.end()) {
            allowed.push_back("mouse");
            if (*m == "move") {
                allowed.insert(allowed.end(), {"x", "y"});
                entry.kind = Entry::Kind::MouseMove;
                ok = ReadPixels(e, entry.position, fail);
            } else if (*m == "leave") {
                entry.kind = Entry::Kind::MouseLeave;
            } else {
                // "x" and "y" have not been allowed on this path, so if present they are reported
                // as unknown fields too.
                fail("mouse", "expected \"move\" or \"leave\"");
                ok = false;
            }
        } else if (auto sc = e.find("screen"); sc != e.end()) {
            allowed.push_back("screen");
            entry.kind = Entry::Kind::Screen;
            if (!ReadScreenSize(*sc, entry.position)) {
                fail("screen", kScreenSizeReason);
                ok = false;
            }
        } else if (auto fo = e.find("focus"); fo != e.end()) {
            allowed.push_back("focus");
            entry.kind = Entry::Kind::Focus;
            if (!fo->is_boolean()) {
                fail("focus", "expected true or false");
                ok = false;
            } else {
                entry.focus = fo->get<bool>();
            }
        } else if (auto q = e.find("quit"); q != e.end()) {
            allowed.push_back("quit");
            entry.kind = Entry::Kind::Quit;
            // {"quit": false} is refused as well, since a quit entry has no off state.
            if (*q != true) {
                fail("quit", "expected true");
                ok = false;
            }
        }
        for (auto& item : e.items())
            if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
                fail(item.key(), "unknown field \"" + item.key() + "\"");
                ok = false;
            }
        // Entries with an error are dropped, so the kept ones have what Advance relies on: a Key
        // entry has exactly one name and a finger number lies within 0..kMaxFinger.
        if (ok) _entries.push_back(std::move(entry));
    }
    // Events may be listed in any order. The stable sort keeps the listed order at equal times, so
    // a down and an up both at 2.0 stay in that order.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.at < b.at; });

    // Each finger must go down before it moves or lifts, and lift before it goes down again.
    std::vector<int> down(kMaxFinger + 1, 0);
    // Checked after sorting, as playback follows time rather than list order. A "down" dropped for
    // an error above can therefore also cause an error here for the finger's later points.
    for (const Entry& e : _entries) {
        if (e.kind != Entry::Kind::Finger) continue;
        bool isDown = down[static_cast<size_t>(e.finger)] != 0;
        if (e.phase == FingerPhase::Down && isDown)
            errors.push_back({file, prefix.empty() ? "/" : prefix,
                              "finger " + std::to_string(e.finger) + " goes down at " + std::to_string(e.at) +
                                  " s while already down"});
        if (e.phase != FingerPhase::Down && !isDown)
            errors.push_back({file, prefix.empty() ? "/" : prefix,
                              "finger " + std::to_string(e.finger) + " moves or lifts at " +
                                  std::to_string(e.at) + " s without being down"});
        // The state follows the event even after an error, so one slip is not reported repeatedly:
        // move, move, up without a down gives one error, at the first move.
        down[static_cast<size_t>(e.finger)] = e.phase != FingerPhase::Up;
    }
    return errors.size() == before;
}

void InputScript::Advance(Engine& engine, double time, Sink* sink) {
    // Releases come before new entries, so a key listed for two frames running gets its up before
    // its second down. The list holds names from "keys" entries alone.
    for (const std::string& k : _keysDown)
        if (sink) sink->KeyUp(k);
    _keysDown.clear();

    std::vector<int> firedFingers;
    // The small tolerance absorbs rounding in summed times: ten steps of 0.1 add up to slightly
    // under 1.0, and an entry at 1.0 must still fire in that frame. Several entries can fire in
    // one frame if it passes them all.
    while (_next < _entries.size() && _entries[_next].at <= time + 1e-9) {
        const Entry& e = _entries[_next++];
        switch (e.kind) {
            case Entry::Kind::Keys:
                for (const std::string& k : e.keys) {
                    if (sink) sink->KeyDown(k);
                    _keysDown.push_back(k);
                }
                break;
            case Entry::Kind::Key:
                // Not added to `_keysDown`, so the key stays down until its own "up" entry fires.
                if (sink && e.phase == FingerPhase::Down) sink->KeyDown(e.keys[0]);
                if (sink && e.phase == FingerPhase::Up) sink->KeyUp(e.keys[0]);
                break;
            case Entry::Kind::MouseMove:
                if (sink) sink->MouseMove(e.position);
                break;
            case Entry::Kind::MouseLeave:
                if (sink) sink->MouseLeave();
                break;
            case Entry::Kind::Screen:
                if (sink) sink->ScreenSize(e.position);
                break;
            case Entry::Kind::Finger: {
                if (sink) sink->Finger(e.finger, e.phase, e.position);
                firedFingers.push_back(e.finger);
                // Remembers the finger's latest scripted point as the start of its next line. The
                // entry's own time is stored, not the frame's, so the slide keeps the script's
                // timing whatever the frame rate.
                auto held = std::find_if(_held.begin(), _held.end(),
                                         [&](const Held& h) { return h.finger == e.finger; });
                if (e.phase == FingerPhase::Up) {
                    if (held != _held.end()) _held.erase(held);
                } else if (held != _held.end()) {
                    *held = {e.finger, e.at, e.position};
                } else {
                    _held.push_back({e.finger, e.at, e.position});
                }
                break;
            }
            case Entry::Kind::Focus:
                // Focus and quit go straight to the engine, so they fire even without a sink.
                engine.NotifyFocusChanged(e.focus);
                break;
            case Entry::Kind::Quit:
                // Set before the notification, so a handler that asks QuitRequested already gets
                // true. The loop goes on, and later entries due this frame still fire.
                _quit = true;
                engine.NotifyQuit();
                break;
        }
    }
    // Held fingers that got no point this frame slide toward their next point.
    if (!_slide) return;
    for (const Held& h : _held) {
        // A finger that had an entry this frame is already at its scripted point; sliding it as
        // well would send a second position in the same frame.
        if (std::find(firedFingers.begin(), firedFingers.end(), h.finger) != firedFingers.end()) continue;
        // Looks ahead for this finger's next entry of any phase, so it also slides toward the
        // point where it lifts. With no entry left it gets no move and stays put.
        for (size_t i = _next; i < _entries.size(); ++i) {
            const Entry& e = _entries[i];
            if (e.kind != Entry::Kind::Finger || e.finger != h.finger) continue;
            double span = e.at - h.at;
            // Fraction of the way by time: from x 270 at 2.0 to x 330 at 2.4, a frame at 2.1 gives
            // 0.1 / 0.4 = 0.25 and so x 285. The other branch avoids dividing by zero.
            float t = span > 0.0 ? static_cast<float>((time - h.at) / span) : 1.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            // `_held` is left as it was, so the following frames measure from the same start point
            // and time, which keeps the speed even along the line.
            if (sink) sink->Finger(h.finger, FingerPhase::Move, h.position + (e.position - h.position) * t);
            break;
        }
    }
}

}  // namespace engine
