#pragma once
// Registers the effect components (FeedbackPlayer and its Feedback records, NumberPopup,
// OutlineHighlight) with their authored fields. Safe to call more than once.
namespace engine {

class TypeRegistry;

void RegisterFxTypes(TypeRegistry& registry);

}  // namespace engine
