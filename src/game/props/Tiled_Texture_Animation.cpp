/*
 * Steps a material's texture offset through the cells of a sheet. The start method fixes the grid,
 * the cell size and the frame count; update then waits out the delay, turns scene time into a tick
 * and moves on when the tick changes. The tick decides only when to move, while mFrameCntr holds
 * which cell comes next, so skipped ticks skip no cells.
 */
#include "game/props/Tiled_Texture_Animation.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"

namespace citydrive {

void Tiled_Texture_Animation::start() {
    mStartWait = mWaitBeforeStart;
    if (_uvTieX < 1) _uvTieX = 1;
    if (_uvTieY < 1) _uvTieY = 1;
    _size = Vec2(1.0f / static_cast<float>(_uvTieX), 1.0f / static_cast<float>(_uvTieY));
    _myRenderer = getComponent<MeshRenderer>();
    MeshRenderer* r = _myRenderer.get();
    if (!r) {
        Log::warning("Tiled_Texture_Animation on " + gameObject().path() + ": no renderer; switched off");
        setEnabled(false);
        return;
    }
    r->material().setTextureScale("_MainTex", _size);
    r->material().setTextureOffset("_MainTex", Vec2(0, 1 - _size.y));
    mMaxFrames = _uvTieX * _uvTieY;
    if (mLoopStartFrame >= mMaxFrames) mLoopStartFrame = 0;
    mFrameCntr = 0;
}

void Tiled_Texture_Animation::cellPlace(int cell, int& column, int& row) const {
    column = cell % _uvTieX;
    // With 4 by 4 cells, cell 5 gives column 1 and row 2, so offset (0.25, 0.5). The last line of
    // cells wraps to row 0: cell 12 gets a y offset of 1, not 0.
    row = (cell / _uvTieX + 1) % _uvTieY;
}

void Tiled_Texture_Animation::update() {
    MeshRenderer* r = _myRenderer.get();
    if (!r || mMaxFrames <= 0) return;
    if (mStartWait > 0) {
        mStartWait -= Time::deltaTime();
        if (mStartWait >= 0) return;
        mStartWait = 0;
    }
    const double ticks = std::trunc(Time::timeSinceLevelLoad() * static_cast<double>(_fps));
    // The remainder is taken before the cast so that a long-running scene cannot overflow the int.
    // At 10 fps with 16 cells, 2.35 s gives tick 23, which becomes 7.
    const int tick = std::isfinite(ticks) ? static_cast<int>(std::fmod(ticks, static_cast<double>(mMaxFrames))) : 0;
    if (tick == mLastCntr) return;
    int column = 0, row = 0;
    cellPlace(mFrameCntr, column, row);
    iX = static_cast<float>(column);
    iY = static_cast<float>(row);
    r->material().setTextureOffset("_MainTex",
                                   Vec2(_size.x * static_cast<float>(column), 1 - _size.y * static_cast<float>(row)));
    // On the wrap iX and iY already describe the coming cell, while the material keeps showing the
    // last one until the tick changes again.
    if (++mFrameCntr == mMaxFrames) {
        mFrameCntr = mLoopStartFrame;
        cellPlace(mFrameCntr, column, row);
        iX = static_cast<float>(column);
        iY = static_cast<float>(row);
    }
    mLastCntr = tick;
}

void Tiled_Texture_Animation::describe(TypeBuilder<Tiled_Texture_Animation>& t) {
    t.field("_uvTieX", &Tiled_Texture_Animation::_uvTieX)
        .field("_uvTieY", &Tiled_Texture_Animation::_uvTieY)
        .field("_fps", &Tiled_Texture_Animation::_fps)
        .field("mWaitBeforeStart", &Tiled_Texture_Animation::mWaitBeforeStart)
        .field("mLoopStartFrame", &Tiled_Texture_Animation::mLoopStartFrame)
        .field("mStartWait", &Tiled_Texture_Animation::mStartWait)
        .field("iX", &Tiled_Texture_Animation::iX)
        .field("iY", &Tiled_Texture_Animation::iY)
        .field("mMaxFrames", &Tiled_Texture_Animation::mMaxFrames)
        .field("mFrameCntr", &Tiled_Texture_Animation::mFrameCntr)
        .field("_size", &Tiled_Texture_Animation::_size)
        .field("_myRenderer", &Tiled_Texture_Animation::_myRenderer)
        .field("mLastCntr", &Tiled_Texture_Animation::mLastCntr);
}

} // namespace citydrive
