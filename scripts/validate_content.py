#!/usr/bin/env python3
"""Checks content files against the content's JSON Schema as an editor does: each file takes the schema
its folder maps it to in CONTENT/.vscode/settings.json ("json.schemas"), and a file no mapping names is
reported too. Prints one line per problem, "FILE: /json/pointer: reason", and ends with status 1 when
there is one.

usage: validate_content.py [CONTENT_DIR] [FILE...]   (the files relative to CONTENT_DIR; default: all)
Needs python3-jsonschema (Debian), a validator this project did not write.
"""
import json
import os
import pathlib
import re
import sys

import jsonschema


def glob_regex(pattern):
    # The editors' globs: "*" within one folder, "**/" any number of folders (none too).
    out, i = "", 0
    while i < len(pattern):
        if pattern.startswith("**/", i):
            out, i = out + "(?:[^/]+/)*", i + 3
        elif pattern[i] == "*":
            out, i = out + "[^/]*", i + 1
        else:
            out, i = out + re.escape(pattern[i]), i + 1
    return re.compile(out + r"\Z")


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def main(argv):
    content = pathlib.Path(argv[1] if len(argv) > 1 else "content").resolve()
    settings_path = content / ".vscode" / "settings.json"
    mappings = []
    for entry in load(settings_path)["json.schemas"]:
        schema_path = (content / entry["url"]).resolve()
        mappings.append(([glob_regex(p.lstrip("/")) for p in entry["fileMatch"]], schema_path))

    validators = {}

    def validator_for(schema_path):
        if schema_path not in validators:
            schema = load(schema_path)
            # Every schema beside it, so relative references resolve without fetching anything.
            store = {p.resolve().as_uri(): load(p) for p in schema_path.parent.glob("*.json")}
            resolver = jsonschema.RefResolver(schema_path.as_uri(), schema, store=store)
            validators[schema_path] = jsonschema.Draft7Validator(schema, resolver=resolver)
        return validators[schema_path]

    if len(argv) > 2:
        files = argv[2:]
    else:
        files = sorted(str(p.relative_to(content)) for p in content.rglob("*.json")
                       if ".vscode" not in p.relative_to(content).parts)
    problems = 0
    for rel in files:
        rel = rel.replace(os.sep, "/")
        schema_path = next((s for globs, s in mappings if any(g.match(rel) for g in globs)), None)
        if schema_path is None:
            print(f"{rel}: /: no schema maps this file (.vscode/settings.json)")
            problems += 1
            continue
        if not schema_path.is_file():
            print(f"{rel}: /: its schema {schema_path} is missing (.vscode/settings.json)")
            problems += 1
            continue
        try:
            doc = load(content / rel)
        except (OSError, ValueError) as e:
            print(f"{rel}: /: {e}")
            problems += 1
            continue
        errors = sorted(validator_for(schema_path).iter_errors(doc), key=lambda e: list(e.absolute_path))
        for e in errors:
            pointer = "/" + "/".join(str(p) for p in e.absolute_path)
            print(f"{rel}: {pointer}: {e.message}")
            problems += 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
