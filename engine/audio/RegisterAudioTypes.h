#pragma once
namespace engine {
class TypeRegistry;
/// Registers the audio components with the content registry.
void RegisterAudioTypes(TypeRegistry& registry);
}  // namespace engine
