#pragma once
// TextDialogue: one page of a conversation, or of a character description: four lines of text.

#include <string>

#include "engine/core/Reflect.h"

namespace game {

struct TextDialogue {
    std::string textLine1;
    std::string textLine2;
    std::string textLine3;
    std::string textLine4;

    static void Describe(engine::TypeBuilder<TextDialogue>& t) {
        t.Field("textLine1", &TextDialogue::textLine1)
            .Field("textLine2", &TextDialogue::textLine2)
            .Field("textLine3", &TextDialogue::textLine3)
            .Field("textLine4", &TextDialogue::textLine4);
    }
};

}  // namespace game
