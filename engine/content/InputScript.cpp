/*
 * Turns a JSON list of timed events into input and plays it back step by step. Load reads the text
 * and passes it to Parse, which checks each event, collects errors, sorts the good ones by time
 * and sets the playback position to the start. Advance is then called with a rising time: it fires
 * the entries that have come due, sending keys and fingers to the sink and focus and quit to the
 * engine. Between calls it remembers the keys to release and the fingers still down, which it
 * moves smoothly toward their next point.
 */
#include "engine/content/InputScript.h"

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

bool InputScript::IsKeyName(const std::string& name) {
    static const char* const kNamed[] = {
        "Space",      "Return",      "Escape",       "Tab",     "Backspace", "LeftShift",
        "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",  "UpArrow",
        "DownArrow",  "LeftArrow",   "RightArrow",   "Mouse0",  "Mouse1",    "Mouse2"};
    // Case matters: "A" is a key name, "a" is not.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return true;
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        // atoi stops at the first character that is no digit and ignores leading zeros, so "F1x"
        // gives 1 and "F07" gives 7. Turning the number back into text and comparing refuses both,
        // while "F12" passes.
        int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12 && std::to_string(n) == name.substr(1)) return true;
    }
    for (const char* k : kNamed)
        if (name == k) return true;
    return false;
}

bool InputScript::Load(const std::string& path, std::vector<ContentError>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back({path, "/", "input file not found"});
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, errors);
}

// Errors are added to the list without clearing it, so one list can serve several files. The
// result is true only if this call added none.
bool InputScript::Parse(const std::string& text, const std::string& file, std::vector<ContentError>& errors) {
    size_t before = errors.size();
    // Emptied before anything can fail, so text that is not valid JSON leaves no entries from an
    // earlier script.
    _entries.clear();
    _next = 0;
    Json doc;
    std::string error;
    if (!JsonReader::Parse(text, doc, error)) {
        errors.push_back({file, "/", error});
        return false;
    }
    if (!doc.is_array()) {
        errors.push_back({file, "/", "expected a list of timed events [{\"at\": seconds, ...}]"});
        return false;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json& e = doc[i];
        std::string where = "/" + std::to_string(i);
        // Builds the place of the fault from the event's index and the key: "x" in the third event
        // becomes "/2/x", and an empty key names the event itself.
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
        // Counting first makes the chain below unambiguous: an event with both "keys" and "quit"
        // is refused here instead of being taken as keys.
        int kinds = int(e.contains("keys")) + int(e.contains("finger")) + int(e.contains("focus")) +
                    int(e.contains("quit"));
        if (kinds != 1) {
            fail("", "expected exactly one of \"keys\", \"finger\", \"focus\", \"quit\"");
            continue;
        }
        bool ok = true;
        // Each kind adds the fields it understands. Anything else is reported further down, so an
        // "x" in a keys event is an error, not silently ignored.
        std::vector<std::string> allowed{"at"};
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
                    fail("keys/" + std::to_string(j),
                         "unknown key name " + name.dump() +
                             " (expected A-Z, 0-9, F1-F12, Space, LeftShift, UpArrow, ...)");
                    // The flag drops the event at the end, but checking goes on so that one run
                    // reports its other mistakes too.
                    ok = false;
                } else {
                    entry.keys.push_back(name.get<std::string>());
                }
            }
        } else if (auto f = e.find("finger"); f != e.end()) {
            allowed.insert(allowed.end(), {"finger", "phase", "x", "y"});
            entry.kind = Entry::Kind::Finger;
            // Compared as 64-bit numbers: read as an int, 4294967296 would wrap to finger 0.
            bool inRange = f->is_number_unsigned()
                               ? f->get<uint64_t>() <= 9
                               : f->is_number_integer() && f->get<int64_t>() >= 0 && f->get<int64_t>() <= 9;
            // Numbers stored as floating point fail both tests, so 2.0 is refused although its
            // value is whole.
            if (!inRange) {
                fail("finger", "expected a finger number 0..9");
                ok = false;
            } else {
                entry.finger = f->get<int>();
            }
            auto phase = e.find("phase");
            // Comparing a JSON value of another type with a string is simply false, so a number
            // here ends in the error branch.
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
            for (const char* axis : {"x", "y"}) {
                auto v = e.find(axis);
                // Written as a negated "within the limit" so that a value that compares false with
                // everything, such as NaN, is refused too. Negative positions are allowed, and
                // exactly 1000000 still passes.
                if (v == e.end() || !v->is_number() || !(std::fabs(v->get<double>()) <= kMaxPixels)) {
                    fail(axis, std::string("expected \"") + axis +
                                   "\": screen pixels from the bottom-left corner (within a million of it)");
                    ok = false;
                } else {
                    (axis[0] == 'x' ? entry.position.x : entry.position.y) = v->get<float>();
                }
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
            // Only the literal true is accepted; false, 1 and "yes" are not.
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
        if (ok) _entries.push_back(std::move(entry));
    }
    // Events may stand in any order in the file. The sort is stable, so those with the same time
    // keep their file order, which matters for a finger going down and up at the same moment.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.at < b.at; });

    // Each finger must go down before it moves or lifts, and lift before it goes down again.
    std::vector<int> down(10, 0);
    // Walks the sorted events with one slot per finger; the range check above keeps the index
    // within the ten slots. Refused events are absent here, so a faulty "down" can also cause a
    // message about the later "up".
    for (const Entry& e : _entries) {
        if (e.kind != Entry::Kind::Finger) continue;
        bool isDown = down[static_cast<size_t>(e.finger)] != 0;
        if (e.phase == FingerPhase::Down && isDown)
            errors.push_back({file, "/",
                              "finger " + std::to_string(e.finger) + " goes down at " + std::to_string(e.at) +
                                  " s while already down"});
        if (e.phase != FingerPhase::Down && !isDown)
            errors.push_back({file, "/",
                              "finger " + std::to_string(e.finger) + " moves or lifts at " +
                                  std::to_string(e.at) + " s without being down"});
        // A move counts as down from here on, so a finger that moves twice without going down is
        // reported once, not twice.
        down[static_cast<size_t>(e.finger)] = e.phase != FingerPhase::Up;
    }
    return errors.size() == before;
}

// Playback only goes forward, and each entry fires once. The sink may be null: keys and fingers
// are still tracked, and focus and quit still reach the engine.
void InputScript::Advance(Engine& engine, double time, Sink* sink) {
    // Keys fired by the previous call are released before new ones go down, so a key lasts from
    // one call to the next. One that fires again now gets its KeyUp first.
    for (const std::string& k : _keysDown)
        if (sink) sink->KeyUp(k);
    _keysDown.clear();

    std::vector<int> firedFingers;
    // The small margin absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly
    // less than 1.0, yet an entry at 1.0 still fires. A long step fires several entries in order.
    while (_next < _entries.size() && _entries[_next].at <= time + 1e-9) {
        const Entry& e = _entries[_next++];
        switch (e.kind) {
            case Entry::Kind::Keys:
                for (const std::string& k : e.keys) {
                    if (sink) sink->KeyDown(k);
                    _keysDown.push_back(k);
                }
                break;
            case Entry::Kind::Finger: {
                if (sink) sink->Finger(e.finger, e.phase, e.position);
                firedFingers.push_back(e.finger);
                // Remembers the last scripted point of each finger that is down, with the entry's
                // own time rather than the frame's, so the slide below follows the script whatever
                // the frame rate.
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
                engine.NotifyFocusChanged(e.focus);
                break;
            case Entry::Kind::Quit:
                // Set before the engine is told, so the flag already holds while the engine
                // reacts.
                _quit = true;
                engine.NotifyQuit();
                break;
        }
    }
    // Held fingers that got no point this frame slide toward their next point.
    for (const Held& h : _held) {
        // A finger that got a scripted point in this call is skipped, or it would receive a second
        // event on top of it.
        if (std::find(firedFingers.begin(), firedFingers.end(), h.finger) != firedFingers.end()) continue;
        // The entries are sorted, so the first later one for this finger is its next point,
        // whether a move or the lift. If there is none, the finger rests and no move is sent.
        for (size_t i = _next; i < _entries.size(); ++i) {
            const Entry& e = _entries[i];
            if (e.kind != Entry::Kind::Finger || e.finger != h.finger) continue;
            double span = e.at - h.at;
            // Share of the way covered: from x = 100 at 1.0 s to x = 300 at 2.0 s, a time of 1.25
            // gives 0.25 and x = 150. Two points at the same time would divide by zero, so they
            // count as arrived.
            float t = span > 0.0 ? static_cast<float>((time - h.at) / span) : 1.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            // Measured from the last scripted point each time, not from the last position sent, so
            // rounding does not build up over many frames.
            if (sink) sink->Finger(h.finger, FingerPhase::Move, h.position + (e.position - h.position) * t);
            break;
        }
    }
}

}  // namespace engine
