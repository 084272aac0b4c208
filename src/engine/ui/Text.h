#pragma once
// A text label.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    CITYDRIVE_COMPONENT(Text);
    std::string text;
    float fontSize = 28;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;

    static void describe(TypeBuilder<Text>& t);
};

// A label whose text may carry <b>, <color=#RRGGBB> and <size=N> tags.
class RichText : public Component {
public:
    CITYDRIVE_COMPONENT(RichText);
    std::string text;
    float fontSize = 28;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::MiddleCenter;

    // The text without its tags (what a reader sees).
    std::string plainText() const;

    static void describe(TypeBuilder<RichText>& t);
};

} // namespace citydrive
