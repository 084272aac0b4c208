#pragma once
// Clips what its object's children draw to its own rectangle (a minimap's window onto a larger
// map, a list that scrolls): a child's picture or text drawn partly outside is cut at the edge,
// one wholly outside is not drawn. The object's own picture is drawn as usual. Masks inside
// masks clip to what both let through. A child drawn turned (see UiLayout::drawAngle) is not
// cut: it is drawn whole when any of it is inside, else not at all.
#include "engine/Component.h"

namespace citydrive {

class RectMask : public Component {
public:
    CITYDRIVE_COMPONENT(RectMask);
    static void describe(TypeBuilder<RectMask>&) {}
};

} // namespace citydrive
