/*
 * Declares which label fields content can set, under the type name "Text" with Graphic as base.
 */
#include "engine/ui/Text.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void Text::Register(TypeRegistry& r) {
    r.RegisterComponent<Text, Graphic>("Text")
        .BS_FIELD(text)
        .BS_FIELD(fontSize)
        .BS_FIELD(alignment)
        .BS_FIELD(font)
        .BS_FIELD(wordWrap);
}

}  // namespace engine
