#pragma once
// ballstream types [NAME] [--markdown | --json-schema] [--content DIR]: the content reference from
// the type registry. Without NAME, every component, data asset, record and scene-object type with
// what it is for, its fields, their kinds, units, defaults and descriptions, and every enumeration;
// with NAME, that type with the fields of its bases (or that enumeration); --markdown prints the whole
// reference as docs/content-reference.md holds it, with the content's layer names; --json-schema
// prints the JSON Schema editors check content files with (docs/schema/content.schema.json). An
// unknown NAME is reported on stderr with exit status 1.
namespace app {

struct CommandLine;

int TypesCommand(CommandLine& cl);

}  // namespace app
