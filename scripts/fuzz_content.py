#!/usr/bin/env python3
"""Content fuzzer: mutates copies of the shipped content and feeds each broken tree to the game.

    scripts/fuzz_content.py [--trees 500] [--seed 1] [--jobs 6] [--build build-asan] [--keep DIR]

Each tree is a copy of content/ with one to four random mutations: numbers swapped for extreme values
(integer limits, the float limit and past it, numbers past the double range), values of the wrong
kind, keys deleted, lists repeated, strings swapped for other strings of the content (so references,
type names and scene names point at the wrong thing), prefabs placed inside themselves, values
wrapped in deep nesting, files cut short, sound files damaged, build-list entries turned into paths.
Every tree goes through `ballstream check-content` and a two-second headless run of one of its build
scenes, with the binaries of the sanitizer build (scripts/test.sh --sanitize makes it).

A tree fails when a command dies of a signal, does not end within its time limit, or prints a
sanitizer report (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer) or an uncaught
exception. Failing trees are kept under --keep with the list of their mutations. Exit status 1 when
any tree failed.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

EXTREME_NUMBERS = [0, -1, 1, 2, 255, 256, 65535, 2**31 - 1, 2**31, -2**31, -2**31 - 1, 2**32, 2**53, 2**63,
                   2**64, 10**30, 0.5, -0.5, 1e-320, 1e-45, 3.4e38, 3.5e38, 1e39, -1e39, 1e308, -1e308,
                   123456789, -987654321]
OVERFLOW_MARK = "@@past-the-double-range@@"
WRONG_KINDS = [None, True, False, "", "x" * 300, "#ZZZZZZ", [], {}, [1, 2], [[1], [2]], {"a": 1}, 0, -7]
PAST_DOUBLE = ["1e999", "-1e999", "1E400", "-2e308"]


sys.setrecursionlimit(20000)


def json_files(tree):
    out = []
    for base, _, files in os.walk(tree):
        for f in files:
            if f.endswith(".json"):
                out.append(os.path.join(base, f))
    return sorted(out)


def leaves(value, path=()):
    """Every (path, value) in a JSON document, containers included."""
    yield path, value
    if isinstance(value, dict):
        for k, v in value.items():
            yield from leaves(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from leaves(v, path + (i,))


def set_at(doc, path, value):
    if not path:
        return value
    target = doc
    for p in path[:-1]:
        target = target[p]
    target[path[-1]] = value
    return doc


def all_strings(tree):
    strings = set()
    for f in json_files(tree):
        try:
            doc = json.load(open(f))
        except (ValueError, OSError, RecursionError):
            continue
        for _, v in leaves(doc):
            if isinstance(v, str):
                strings.add(v)
    return sorted(strings)


class Mutator:
    def __init__(self, tree, rng):
        self.tree = tree
        self.rng = rng
        self.strings = all_strings(tree)
        self.done = []

    def pick_json(self):
        return self.rng.choice(json_files(self.tree))

    def rel(self, path):
        return os.path.relpath(path, self.tree)

    def edit(self, fn, name):
        path = self.pick_json()
        try:
            doc = json.load(open(path))
        except (ValueError, OSError, RecursionError):
            return
        items = list(leaves(doc))
        result = fn(doc, items, path)
        if result is None:
            return
        doc, what = result
        text = json.dumps(doc, indent=1)
        # Numbers past the double range cannot be written by json: they go in as marked strings.
        while '"' + OVERFLOW_MARK + '"' in text:
            text = text.replace('"' + OVERFLOW_MARK + '"', self.rng.choice(PAST_DOUBLE), 1)
        open(path, "w").write(text)
        self.done.append("%s %s: %s" % (name, self.rel(path), what))

    def extreme_number(self):
        def fn(doc, items, _):
            numbers = [(p, v) for p, v in items if isinstance(v, (int, float)) and not isinstance(v, bool)]
            if not numbers:
                return None
            p, v = self.rng.choice(numbers)
            new = self.rng.choice(EXTREME_NUMBERS)
            return set_at(doc, p, new), "%s %r -> %r" % (list(p), v, new)
        self.edit(fn, "number")

    def overflow_number(self):
        def fn(doc, items, _):
            numbers = [p for p, v in items if isinstance(v, (int, float)) and not isinstance(v, bool)]
            if not numbers:
                return None
            p = self.rng.choice(numbers)
            return set_at(doc, p, OVERFLOW_MARK), "%s -> past the double range" % list(p)
        self.edit(fn, "overflow")

    def wrong_kind(self):
        def fn(doc, items, _):
            p, v = self.rng.choice(items[1:] or items)
            new = self.rng.choice(WRONG_KINDS)
            return set_at(doc, p, new), "%s -> %r" % (list(p), new)
        self.edit(fn, "kind")

    def delete_key(self):
        def fn(doc, items, _):
            objects = [(p, v) for p, v in items if isinstance(v, dict) and v]
            if not objects:
                return None
            p, v = self.rng.choice(objects)
            key = self.rng.choice(list(v))
            del v[key]
            return doc, "%s deleted" % list(p + (key,))
        self.edit(fn, "delete")

    def repeat_list(self):
        def fn(doc, items, _):
            lists = [(p, v) for p, v in items if isinstance(v, list) and v]
            if not lists:
                return None
            p, v = self.rng.choice(lists)
            times = self.rng.choice([2, 10, 200])
            v[:] = v * times
            return doc, "%s repeated %d times" % (list(p), times)
        self.edit(fn, "repeat")

    def swap_string(self):
        def fn(doc, items, _):
            strings = [(p, v) for p, v in items if isinstance(v, str)]
            if not strings or not self.strings:
                return None
            p, v = self.rng.choice(strings)
            new = self.rng.choice(self.strings)
            return set_at(doc, p, new), "%s %r -> %r" % (list(p), v, new)
        self.edit(fn, "string")

    def prefab_loop(self):
        prefabs = [f for f in json_files(self.tree) if "/prefabs/" in f]
        if len(prefabs) < 1:
            return
        a = self.rng.choice(prefabs)
        b = self.rng.choice(prefabs)
        try:
            doc = json.load(open(a))
        except (ValueError, OSError, RecursionError):
            return
        if not isinstance(doc, dict):
            return
        target = os.path.relpath(b, os.path.join(self.tree, "prefabs"))[:-5]
        children = doc.get("children")
        if not isinstance(children, list):
            children = doc["children"] = []
        children.append({"prefab": target})
        open(a, "w").write(json.dumps(doc, indent=1))
        self.done.append("prefab %s: child copy of %s" % (self.rel(a), target))

    def deep_nesting(self):
        # Written as text: json (and this script) would recurse as deep as the nesting.
        path = self.pick_json()
        text = open(path).read()
        starts = [m.start() for m in re.finditer(r'": ', text)]
        if not starts:
            return
        depth = self.rng.choice([40, 127, 129, 300, 5000, 100000])
        lists = [m.end() for m in re.finditer(r'"(children|objects)": \[', text)]
        if lists and self.rng.random() < 0.5:
            # A chain of children as the first entry of a list of objects: the readers follow it.
            at = self.rng.choice(lists)
            chain = '{"name": "n", "children": [' * depth + "]}" * depth
            rest = text[at:].lstrip()
            open(path, "w").write(text[:at] + chain + ("" if rest.startswith("]") else ", ") + text[at:])
            self.done.append("nest %s: a chain of children %d deep" % (self.rel(path), depth))
            return
        at = self.rng.choice(starts) + 3
        if self.rng.random() < 0.5:
            opening, closing = "[" * depth, "]" * depth
        else:
            opening, closing = '{"name": "n", "children": [' * depth, "]}" * depth
        # Closes right after the value that follows: the next comma or end of its object or list.
        end = at
        while end < len(text) and text[end] not in ",}]":
            end += 1
        open(path, "w").write(text[:at] + opening + text[at:end] + closing + text[end:])
        self.done.append("nest %s: a value wrapped %d deep" % (self.rel(path), depth))

    def cut_file(self):
        path = self.pick_json()
        data = open(path, "rb").read()
        if not data:
            return
        at = self.rng.randrange(len(data))
        open(path, "wb").write(data[:at])
        self.done.append("cut %s at byte %d of %d" % (self.rel(path), at, len(data)))

    def damage_sound(self):
        sounds = os.path.join(self.tree, "sounds")
        wavs = sorted(f for f in os.listdir(sounds) if f.endswith((".ogg", ".wav"))) if os.path.isdir(sounds) else []
        if not wavs:
            return
        path = os.path.join(sounds, self.rng.choice(wavs))
        data = bytearray(open(path, "rb").read())
        how = self.rng.choice(["truncate", "header", "random"])
        if how == "truncate":
            data = data[: self.rng.randrange(max(1, min(len(data), 64)))]
        elif how == "header":
            for i in range(self.rng.randrange(4, 44)):
                data[self.rng.randrange(min(44, len(data)))] = self.rng.randrange(256)
        else:
            for _ in range(64):
                data[self.rng.randrange(len(data))] = self.rng.randrange(256)
        open(path, "wb").write(bytes(data))
        self.done.append("sound %s: %s" % (self.rel(path), how))

    def build_list(self):
        path = os.path.join(self.tree, "build.json")
        try:
            doc = json.load(open(path))
            scenes = doc["scenes"]
        except (ValueError, OSError, KeyError, TypeError, RecursionError):
            return
        if not isinstance(scenes, list) or not scenes:
            return
        i = self.rng.randrange(len(scenes))
        new = self.rng.choice(["../scenes/" + str(scenes[i]), "scenes/" + str(scenes[i]), "", "..", "Nowhere",
                               str(scenes[0])])
        scenes[i] = new
        open(path, "w").write(json.dumps(doc))
        self.done.append("build %s -> %r" % (i, new))

    def run(self, count):
        ops = [self.extreme_number, self.extreme_number, self.overflow_number, self.wrong_kind, self.wrong_kind,
               self.delete_key, self.repeat_list, self.swap_string, self.swap_string, self.prefab_loop,
               self.deep_nesting, self.cut_file, self.damage_sound, self.build_list]
        # Some mutations find nothing to change (a file without numbers): draw again.
        for _ in range(count * 20):
            if len(self.done) >= count:
                break
            try:
                self.rng.choice(ops)()
            except (RecursionError, ValueError, KeyError, IndexError, TypeError):
                pass  # a file an earlier mutation left unreadable for this one
        return self.done


REPORT = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer|"
                    r"terminate called|Segmentation fault|stack-overflow")


def run(cmd, timeout, env):
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=env, errors="replace")
    except subprocess.TimeoutExpired:
        return "hang", ""
    out = p.stdout + p.stderr
    if REPORT.search(out):
        return "sanitizer", out
    if p.returncode < 0 or p.returncode >= 128:
        return "crash", out
    return "ok", out


def scenes_of(tree):
    try:
        scenes = json.load(open(os.path.join(tree, "build.json")))["scenes"]
        names = [s for s in scenes if isinstance(s, str) and s and "/" not in s and s != ".."]
    except (ValueError, OSError, KeyError, TypeError, RecursionError):
        names = []
    return names or ["Game"]


def fuzz_one(index, args, work, env):
    rng = random.Random(args.seed * 1000003 + index)
    tree = os.path.join(work, "tree-%d" % index)
    shutil.copytree(CONTENT, tree)
    mutations = Mutator(tree, rng).run(rng.randint(1, 4))
    binary = os.path.join(ROOT, args.build, "app", "ballstream")
    results = {}
    results["check-content"] = run([binary, "check-content", "--content", tree], 120, env)
    scene = rng.choice(scenes_of(tree))
    results["run"] = run([binary, "run", "--headless", "--seconds", "2", "--scene", scene, "--content", tree,
                          "--save", os.path.join(tree, "save.db")], 240, env)
    failed = {k: v for k, v in results.items() if v[0] != "ok"}
    if failed and args.keep:
        kept = os.path.join(args.keep, "tree-%d" % index)
        shutil.rmtree(kept, ignore_errors=True)
        shutil.copytree(tree, kept)
        with open(os.path.join(kept, "FUZZ.txt"), "w") as f:
            f.write("scene: %s\nmutations:\n  %s\n" % (scene, "\n  ".join(mutations)))
            for k, (verdict, out) in failed.items():
                f.write("\n== %s: %s\n%s\n" % (k, verdict, out[-20000:]))
    shutil.rmtree(tree, ignore_errors=True)
    return index, mutations, {k: v[0] for k, v in results.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--trees", type=int, default=500)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--build", default="build-asan", help="build folder holding app/ballstream")
    parser.add_argument("--keep", default=os.path.join(ROOT, "build-asan", "fuzz-failures"))
    args = parser.parse_args()
    binary = os.path.join(ROOT, args.build, "app", "ballstream")
    if not os.access(binary, os.X_OK):
        sys.exit("fuzz_content: no %s; build it with scripts/test.sh --sanitize" % binary)

    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=1:abort_on_error=0",
               LSAN_OPTIONS="suppressions=%s:print_suppressions=0" % os.path.join(ROOT, "tests", "lsan.supp"),
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    counts = {}
    failures = 0
    with tempfile.TemporaryDirectory(prefix="bs-fuzz-") as work:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            jobs = [pool.submit(fuzz_one, i, args, work, env) for i in range(args.trees)]
            for done, job in enumerate(concurrent.futures.as_completed(jobs), 1):
                index, mutations, verdicts = job.result()
                for step, verdict in verdicts.items():
                    counts[(step, verdict)] = counts.get((step, verdict), 0) + 1
                if any(v != "ok" for v in verdicts.values()):
                    failures += 1
                    print("tree %d: %s (%s)" % (index, verdicts, "; ".join(mutations)), flush=True)
                if done % 50 == 0:
                    print("%d trees done, %d failed" % (done, failures), flush=True)
    print("trees: %d, failed: %d" % (args.trees, failures))
    for step in ("check-content", "run"):
        print("  %s: %s" % (step, ", ".join("%s %d" % (v, counts.get((step, v), 0))
                                             for v in ("ok", "crash", "hang", "sanitizer"))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
