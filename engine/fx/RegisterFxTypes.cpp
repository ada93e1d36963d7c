/*
 * Hands one registry to each effect type's own Register, the Feedback record ahead of the player
 * that holds a list of them.
 */
#include "engine/fx/RegisterFxTypes.h"

#include "engine/fx/Feedback.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/NumberPopup.h"
#include "engine/fx/OutlineHighlight.h"

namespace engine {

void RegisterFxTypes(TypeRegistry& r) {
    Feedback::Register(r);
    FeedbackPlayer::Register(r);
    NumberPopup::Register(r);
    OutlineHighlight::Register(r);
}

}  // namespace engine
