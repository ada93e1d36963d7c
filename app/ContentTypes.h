#pragma once
// Registers the content types of every layer (engine, kit, game) with the shared registry.
namespace app {

void RegisterAllTypes();

}  // namespace app
