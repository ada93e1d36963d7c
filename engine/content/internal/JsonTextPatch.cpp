#include "engine/content/internal/JsonTextPatch.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/JsonReader.h"

namespace engine {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// How the file lays out what it holds: machine-written files put every value of an array on a line of
// its own, indented by a fixed unit; hand-written ones keep short lists on one line.
struct Layout {
    bool expanded = false;
    std::string unit = " ";
};

Layout LayoutOf(const std::string& t) {
    Layout layout;
    bool unitFound = false;
    size_t line = 0;
    while (line < t.size()) {
        size_t end = t.find('\n', line);
        if (end == std::string::npos) end = t.size();
        size_t first = line;
        while (first < end && (t[first] == ' ' || t[first] == '\t')) ++first;
        if (!unitFound && first > line && first < end) {
            layout.unit = t.substr(line, first - line);
            unitFound = true;
        }
        // A line holding one number alone: a vector written one component a line.
        size_t last = end;
        while (last > first && (IsSpace(t[last - 1]) || t[last - 1] == ',')) --last;
        if (first > line && last > first) {
            bool number = true;
            for (size_t i = first; i < last && number; ++i)
                number = (t[i] >= '0' && t[i] <= '9') || t[i] == '-' || t[i] == '.' || t[i] == 'e' ||
                         t[i] == 'E' || t[i] == '+';
            if (number && (t[first] == '-' || (t[first] >= '0' && t[first] <= '9'))) layout.expanded = true;
        }
        line = end + 1;
    }
    return layout;
}

// A value written as hand-written content writes it on one line: {"a": 1, "b": [1, 2]}.
void WriteCompact(const Json& v, std::string& out) {
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += Json(it.key()).dump();
            out += ": ";
            WriteCompact(it.value(), out);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            WriteCompact(v[i], out);
        }
        out += ']';
    } else {
        out += v.dump();
    }
}

// A value laid out one member a line, its lines after the first indented from `indent`.
void WriteExpanded(const Json& v, const std::string& indent, const std::string& unit, std::string& out) {
    if ((!v.is_object() && !v.is_array()) || v.empty()) {
        WriteCompact(v, out);
        return;
    }
    const std::string inner = indent + unit;
    out += v.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        if (v.is_object()) {
            out += Json(it.key()).dump();
            out += ": ";
        }
        WriteExpanded(it.value(), inner, unit, out);
    }
    out += '\n';
    out += indent;
    out += v.is_object() ? '}' : ']';
}

class Patcher {
public:
    explicit Patcher(const std::string& text) : _t(text), _layout(LayoutOf(text)) {}

    // Patches the value starting at `p` (parsed as `old`) so it reads as `now`.
    void Patch(size_t p, const Json& old, const Json& now) {
        if (old == now) return;
        if (old.is_object() && now.is_object()) return PatchObject(p, old, now);
        if (old.is_array() && now.is_array()) return PatchArray(p, old, now);
        Replace(p, SkipValue(p), now);
    }

    // The original text with every change made.
    std::string Result() const {
        std::vector<Change> changes = _changes;
        std::stable_sort(changes.begin(), changes.end(),
                         [](const Change& a, const Change& b) { return a.begin < b.begin; });
        std::string out;
        size_t at = 0;
        for (const Change& c : changes) {
            out.append(_t, at, c.begin - at);
            out += c.text;
            at = c.end;
        }
        out.append(_t, at, std::string::npos);
        return out;
    }

    size_t SkipSpace(size_t p) const {
        while (p < _t.size() && IsSpace(_t[p])) ++p;
        return p;
    }

private:
    struct Change {
        size_t begin, end;
        std::string text;
    };
    struct Item {
        size_t begin;       // the key of a member, the value of an element
        size_t valueBegin;  // the value
        size_t valueEnd;
        std::string key;
    };

    size_t SkipString(size_t p) const {
        ++p;
        while (p < _t.size() && _t[p] != '"') p += _t[p] == '\\' ? 2 : 1;
        return p + 1;
    }

    // The end of the value starting at `p`; the text is known to parse.
    size_t SkipValue(size_t p) const {
        if (_t[p] == '"') return SkipString(p);
        if (_t[p] == '{' || _t[p] == '[') {
            int depth = 0;
            while (p < _t.size()) {
                char c = _t[p];
                if (c == '"') {
                    p = SkipString(p);
                    continue;
                }
                if (c == '{' || c == '[') ++depth;
                if ((c == '}' || c == ']') && --depth == 0) return p + 1;
                ++p;
            }
            return p;
        }
        while (p < _t.size() && !IsSpace(_t[p]) && _t[p] != ',' && _t[p] != '}' && _t[p] != ']') ++p;
        return p;
    }

    // The members or elements of the container opening at `p`; `close` gets its closing bracket.
    std::vector<Item> Items(size_t p, bool object, size_t& close) const {
        std::vector<Item> items;
        size_t q = SkipSpace(p + 1);
        const char end = object ? '}' : ']';
        while (q < _t.size() && _t[q] != end) {
            Item item{q, q, q, {}};
            if (object) {
                size_t keyEnd = SkipString(q);
                item.key = Json::parse(_t.begin() + static_cast<std::ptrdiff_t>(q),
                                       _t.begin() + static_cast<std::ptrdiff_t>(keyEnd))
                               .get<std::string>();
                q = SkipSpace(keyEnd);
                q = SkipSpace(q + 1);  // past ':'
                item.valueBegin = q;
            }
            item.valueEnd = SkipValue(q);
            items.push_back(std::move(item));
            q = SkipSpace(items.back().valueEnd);
            if (q < _t.size() && _t[q] == ',') q = SkipSpace(q + 1);
        }
        close = q;
        return items;
    }

    // The whitespace from the start of the line holding `p` up to the line's first other character.
    std::string IndentOfLine(size_t p) const {
        size_t start = _t.rfind('\n', p == 0 ? 0 : p - 1);
        start = start == std::string::npos ? 0 : start + 1;
        size_t first = start;
        while (first < p && (_t[first] == ' ' || _t[first] == '\t')) ++first;
        return _t.substr(start, first - start);
    }

    // True when the item starts a line of its own.
    bool OnOwnLine(size_t p) const {
        while (p > 0 && (_t[p - 1] == ' ' || _t[p - 1] == '\t')) --p;
        return p > 0 && (_t[p - 1] == '\n' || _t[p - 1] == '\r');
    }

    std::string Format(const Json& v, const std::string& indent) const {
        std::string out;
        if (_layout.expanded)
            WriteExpanded(v, indent, _layout.unit, out);
        else
            WriteCompact(v, out);
        return out;
    }

    void Replace(size_t begin, size_t end, const Json& now) {
        _changes.push_back({begin, end, Format(now, IndentOfLine(begin))});
    }

    // New members or elements go after the last one, laid out as it is.
    // `added` counts the ones appended before this one to the same container.
    void Append(const std::vector<Item>& items, size_t open, const std::string& entry, const Json& value,
                bool object, int added) {
        std::string text;
        size_t at = open + 1;
        std::string indent;
        if (items.empty()) {
            indent = IndentOfLine(open) + _layout.unit;
            if (added > 0) text += ", ";
        } else {
            const Item& last = items.back();
            at = last.valueEnd;
            text += ',';
            if (OnOwnLine(last.begin)) {
                indent = IndentOfLine(last.begin);
                text += '\n';
                text += indent;
            } else {
                indent = IndentOfLine(last.begin);
                text += ' ';
            }
        }
        if (object) {
            text += Json(entry).dump();
            text += ": ";
        }
        text += Format(value, indent);
        _changes.push_back({at, at, std::move(text)});
    }

    void PatchObject(size_t p, const Json& old, const Json& now) {
        size_t close = 0;
        std::vector<Item> items = Items(p, true, close);
        for (auto it = old.begin(); it != old.end(); ++it)
            if (!now.contains(it.key())) return Replace(p, close + 1, now);  // a member went: rewrite it all
        for (const Item& item : items) {
            auto o = old.find(item.key);
            auto n = now.find(item.key);
            if (o != old.end() && n != now.end()) Patch(item.valueBegin, *o, *n);
        }
        int added = 0;
        for (auto it = now.begin(); it != now.end(); ++it)
            if (!old.contains(it.key())) Append(items, p, it.key(), it.value(), true, added++);
    }

    void PatchArray(size_t p, const Json& old, const Json& now) {
        if (now.size() < old.size()) return Replace(p, SkipValue(p), now);
        size_t close = 0;
        std::vector<Item> items = Items(p, false, close);
        for (size_t i = 0; i < items.size() && i < old.size(); ++i)
            Patch(items[i].valueBegin, old[i], now[i]);
        int added = 0;
        for (size_t i = old.size(); i < now.size(); ++i) Append(items, p, "", now[i], false, added++);
    }

    const std::string& _t;
    Layout _layout;
    std::vector<Change> _changes;
};

}  // namespace

bool JsonTextPatch::Apply(const std::string& text, const Json& edited, std::string& out, std::string& error) {
    Json original;
    if (!JsonReader::Parse(text, original, error)) return false;
    Patcher patcher(text);
    patcher.Patch(patcher.SkipSpace(0), original, edited);
    std::string result = patcher.Result();
    Json check;
    std::string parseError;
    if (!JsonReader::Parse(result, check, parseError) || check != edited) {
        error = "the edited text would not read back as the edited document";
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace engine
