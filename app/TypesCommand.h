#pragma once
// ballstream types [NAME] [--markdown]: the content reference from the type registry. Without NAME,
// every component, data asset, record and scene-object type with its fields, their kinds and defaults,
// and every enumeration; with NAME, that type with the fields of its bases (or that enumeration);
// --markdown prints the whole reference as docs/content-reference.md holds it. An unknown NAME is
// reported on stderr with exit status 1.
namespace app {

struct CommandLine;

int TypesCommand(CommandLine& cl);

}  // namespace app
