#!/usr/bin/env python3
"""Checks the shipped content schema with a standard JSON Schema validator (draft 2020-12).

usage: check_schema.py SCHEMA PACK BROKEN

Every JSON file of PACK must pass both the definition of its folder and the root schema, which
guesses the kind from the members. Every file of BROKEN (laid out like a pack) must fail both, with
the error listed for it below, so that a schema that accepts anything cannot pass.
"""
import json
import pathlib
import sys

try:
    import jsonschema
except ImportError:
    sys.exit("python3-jsonschema is missing (bash tools/deps.sh installs it)")

# file of BROKEN -> (JSON path of the error, a text of its message)
BROKEN = {
    "records/questions/egg.json": ("$.answer", "is not of type 'string'"),
    "records/unknown.json": ("$.type", "ScriptableNothing"),
    "scenes/Field.json": ("$.objects[0].components[0]", "'colour' was unexpected"),
    "resources/Panel.json": ("$.name", "does not match"),
    "build.json": ("$.scenes[0]", "'file' is a required property"),
}


def definition_of(rel):
    """The $defs entry an editor maps this pack file to, by its folder."""
    first = rel.parts[0]
    if rel.as_posix() == "build.json":
        return "buildList"
    if rel.as_posix() == "settings.json":
        return "settings"
    return {"scenes": "scene", "resources": "resource", "records": "record"}.get(first)


class Checker:
    """Validates documents against the root schema (definition None) or one of its $defs."""

    def __init__(self, schema):
        jsonschema.Draft202012Validator.check_schema(schema)
        self.schema = schema
        self.validators = {}

    def errors(self, document, definition):
        if definition not in self.validators:
            target = dict(self.schema)
            if definition:
                if definition not in self.schema.get("$defs", {}):
                    return [f"$: the schema has no $defs/{definition}"]
                target["$ref"] = "#/$defs/" + definition
            self.validators[definition] = jsonschema.Draft202012Validator(target)
        return [f"{e.json_path}: {e.message}" for e in self.validators[definition].iter_errors(document)]


def json_files(folder):
    return sorted(p for p in folder.rglob("*.json") if p.is_file())


def read(path, failures):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
        failures.append(f"{path}: {e}")
        return None


def main():
    schema_path, pack, broken = (pathlib.Path(a) for a in sys.argv[1:4])
    checker = Checker(json.loads(schema_path.read_text(encoding="utf-8")))
    failures = []

    files = json_files(pack)
    if not files:
        failures.append(f"{pack}: no JSON files")
    for path in files:
        rel = path.relative_to(pack)
        definition = definition_of(rel)
        if definition is None:
            failures.append(f"{path}: no definition for a file in this folder")
            continue
        document = read(path, failures)
        if document is None:
            continue
        for name in (definition, None):
            for e in checker.errors(document, name):
                failures.append(f"{path} ({name or 'root'}): {e}")

    found = {p.relative_to(broken).as_posix() for p in json_files(broken)}
    if found != set(BROKEN):
        failures.append(f"{broken}: the files {sorted(found)} differ from the table {sorted(BROKEN)}")
    for rel, (where, text) in sorted(BROKEN.items()):
        path = broken / rel
        document = read(path, failures) if path.is_file() else None
        if document is None:
            continue
        for name in (definition_of(pathlib.PurePosixPath(rel)), None):
            errors = checker.errors(document, name)
            if not any(e.startswith(where + ": ") and text in e for e in errors):
                seen = "; ".join(errors) or "no error"
                failures.append(f"{path} ({name or 'root'}): expected {where}: ...{text}..., got {seen}")

    for f in failures:
        print(f)
    if failures:
        return 1
    print(f"{len(files)} files of {pack} pass; {len(BROKEN)} broken files fail as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
