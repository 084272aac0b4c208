#pragma once
// A flip-book played from a texture sheet of _uvTieX by _uvTieY equal cells, by moving the
// object's own "_MainTex" offset from cell to cell: at most one cell a frame and one a tick
// (a tick lasts 1 / _fps seconds of the time since the scene was loaded), so a frame that spans
// several ticks still moves one cell. The first pass runs through every cell from 0; every
// later pass starts at mLoopStartFrame (0 when that is not below the number of cells).
// mWaitBeforeStart seconds of game time pass first, with the top-left cell shown.
//
// Cell f is drawn at offset (_size.x * column, 1 - _size.y * row) with column = f mod _uvTieX
// and row = (f div _uvTieX + 1) mod _uvTieY. A sheet given 0 (or fewer) columns or rows is read
// as one of them, never a division by zero. Without a renderer the component switches itself
// off when the scene starts.
#include "engine/Component.h"
#include "engine/render/MeshRenderer.h"

namespace citydrive {

class Tiled_Texture_Animation : public Component {
public:
    CITYDRIVE_COMPONENT(Tiled_Texture_Animation);
    int _uvTieX = 1;
    int _uvTieY = 1;
    float _fps = 10;
    float mWaitBeforeStart = 0;
    int mLoopStartFrame = 3;
    float mStartWait = 0;
    float iX = 0;
    float iY = 1;
    int mMaxFrames = 0;
    int mFrameCntr = 0;
    Vec2 _size{1, 1};
    Ref<MeshRenderer> _myRenderer;
    int mLastCntr = -1;

    static void describe(TypeBuilder<Tiled_Texture_Animation>& t);

protected:
    void start() override;
    void update() override;

private:
    void cellPlace(int cell, int& column, int& row) const;
};

} // namespace citydrive
