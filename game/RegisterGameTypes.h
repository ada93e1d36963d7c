#pragma once
// Registers every content type of the game with the shared registry (or the one given). Safe to call
// more than once.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterGameTypes();
void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
