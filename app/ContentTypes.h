#pragma once
// Registers the content types of every layer (engine, kit, game) and of the drawing demo with the
// shared registry.
namespace app {

void RegisterAllTypes();

/// The same in kTypeRegistrationParts parts (0 first), for a front end that spreads its start over
/// frames; RegisterAllTypes runs them all in order.
constexpr int kTypeRegistrationParts = 4;  // engine, kit, game, demo
void RegisterTypesPart(int part);

}  // namespace app
