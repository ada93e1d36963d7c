#pragma once
// Registers the content types of every layer (engine, kit, game) and of the drawing demo with the
// shared registry.
namespace app {

void RegisterAllTypes();

}  // namespace app
