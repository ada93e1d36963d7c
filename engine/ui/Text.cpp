/*
 * Registers the label component under the name "Text", as a kind of Graphic, with a description
 * for each of the five fields that content can set.
 */
#include "engine/ui/Text.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void Text::Register(TypeRegistry& r) {
    r.RegisterComponent<Text, Graphic>("Text", "Draws a string in its UI rectangle.")
        .BS_FIELD(text, "The string shown.")
        .BS_FIELD(fontSize, "Height of a line.", "canvas units")
        .BS_FIELD(alignment, "Where the text sits in its rectangle.")
        .BS_FIELD(font, "The font file drawn with; none uses the default font.")
        .BS_FIELD(wordWrap, "Break lines between words so that none is wider than the rectangle.");
}

}  // namespace engine
