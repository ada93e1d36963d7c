#pragma once
// Registers the animation content types: Animator with its states, tracks, keys and events. Safe to
// call more than once.
namespace engine {

class TypeRegistry;

void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
