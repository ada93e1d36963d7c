#pragma once
// Registers the effect components (FeedbackPlayer and its Feedback records, NumberPopup,
// OutlineHighlight) with their authored fields. Needs the tween types registered first.
namespace engine {

class TypeRegistry;

void RegisterFxTypes(TypeRegistry& registry);

}  // namespace engine
