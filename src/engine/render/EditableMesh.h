#pragma once
// An object's own copy of a mesh that is changed vertex by vertex (a dented car body). It is
// made from the shared model the first time the object's mesh is bent (MeshRenderer::ownMesh)
// and belongs to that object alone: other objects drawn from the same model never see it.
//
// Changing it:
//   setPosition(i, p)  moves a vertex (object space); nothing else is brought up to date yet
//   commit()           after a batch of moves: the normals of every vertex of a triangle that
//                      touches a moved vertex are recomputed (area-weighted face normals), the
//                      bounds are recomputed, the revision goes up and the changed vertex range
//                      grows; a commit with no move since the last one changes nothing
// The renderer uploads the mesh again only when the revision it drew differs, and then only
// the changed vertex range (takeChangedRange).
//
// Finding vertices near a point does not walk the whole mesh: forEachVertexIn visits the
// vertices of the grid cells a box overlaps (every vertex in the box, and a few around it).
// moveVerticesIn moves the vertices such a box finds; when the box holds the whole mesh it
// runs in blocks of a fixed size over the positions in memory order, so that the compiler
// turns the move into vector code, and it brings the bounds up to date on the way.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// Asks the compiler to inline a small function into the loop that calls it (a vertex move
// into moveVerticesIn), which is what lets that loop become vector code.
#if defined(__GNUC__) || defined(__clang__)
#define CITYDRIVE_INLINE_IN_LOOP __attribute__((always_inline))
#else
#define CITYDRIVE_INLINE_IN_LOOP
#endif

namespace citydrive {

class EditableMesh {
public:
    explicit EditableMesh(const MeshData& model);

    const MeshData& data() const { return *data_; }
    // The current vertices as the renderer takes a mesh (the same data, not a copy).
    MeshPtr shared() const { return data_; }
    std::size_t vertexCount() const { return data_->positions.size(); }
    const Vec3& position(std::size_t i) const { return data_->positions[i]; }
    const Vec3& normal(std::size_t i) const { return data_->normals[i]; }

    void setPosition(std::size_t i, const Vec3& p) {
        Vec3& v = data_->positions[i];
        if (v == p) return;
        moved(i, v, p);
        v = p;
    }
    // True when a commit would change something.
    bool pending() const { return !moved_.empty(); }
    // Returns whether anything changed (see above).
    bool commit();

    // Raised by every commit that changed the mesh; 1 for a copy never changed.
    std::uint64_t revision() const { return revision_; }

    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0; // one past the last
        bool empty() const { return begin >= end; }
    };
    // The vertices changed since the last call (the renderer's upload), and forgets them.
    Range takeChangedRange();

    // Calls visit(index) for every vertex whose position lies in the box [lo, hi] (object space),
    // and possibly for some just outside it: the caller tests the exact distance.
    template <class F> void forEachVertexIn(const Vec3& lo, const Vec3& hi, F&& visit);
    // Moves each vertex found as forEachVertexIn finds them to move(position) (which gives the
    // position itself for a vertex that stays). move must not depend on the vertex order.
    template <class F> void moveVerticesIn(const Vec3& lo, const Vec3& hi, F&& move);

    // What the edits since the last resetStats cost, in vertices and triangles touched.
    struct Stats {
        std::size_t visited = 0; // vertices looked at by forEachVertexIn
        std::size_t moved = 0;   // setPosition calls that changed a vertex
        std::size_t trianglesRenormalised = 0;
        std::size_t normalsWritten = 0;
        std::size_t fullBoundsPasses = 0; // commits whose bounds needed a walk over every vertex
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = Stats{}; }

private:
    void moved(std::size_t i, const Vec3& from, const Vec3& to);
    void remember(std::size_t i);
    bool holdsAll(const Vec3& lo, const Vec3& hi) const {
        return glm::all(glm::lessThanEqual(lo, data_->boundsMin)) &&
               glm::all(glm::greaterThanEqual(hi, data_->boundsMax));
    }
    // Every vertex through move, in blocks (see moveVerticesIn).
    template <class F> void moveAll(F& move);
    void buildGrid();
    void buildAdjacency();
    void recomputeAllNormals();
    std::size_t cellOf(const Vec3& p) const;

    std::shared_ptr<MeshData> data_;
    std::uint64_t revision_ = 1;
    Range changed_;
    std::vector<std::uint32_t> moved_; // vertices moved since the last commit
    std::vector<std::uint8_t> movedFlag_;
    // So many moved since the last commit that every normal is recomputed: moveAll stops
    // listing the ones it moves (the list is only needed for a partial recompute).
    bool manyMoved_ = false;
    bool indicesInRange_ = true; // every triangle names vertices of the mesh
    float largestMove_ = 0;      // of the moves since the last commit
    bool boundsTouched_ = false; // a moved vertex was on the bounds before it moved

    // Vertex -> triangles, built with the first commit (compressed rows).
    std::vector<std::uint32_t> triStart_, triOf_;
    std::vector<std::uint8_t> triFlag_, normalFlag_;

    // Grid of vertex indices over the bounds the grid was built on (compressed rows). Moved
    // vertices stay in the cell they were filed in: queries widen by how far they have moved,
    // and the grid is built again once that is more than half a cell.
    bool gridBuilt_ = false;
    Vec3 gridMin_{0, 0, 0};
    float cell_ = 1;
    int dims_[3] = {1, 1, 1};
    std::vector<std::uint32_t> cellStart_, cellItems_;
    float drift_ = 0;

    Stats stats_;
};

inline void EditableMesh::moved(std::size_t i, const Vec3& v, const Vec3& p) {
    const Vec3& lo = data_->boundsMin;
    const Vec3& hi = data_->boundsMax;
    if (v.x == lo.x || v.y == lo.y || v.z == lo.z || v.x == hi.x || v.y == hi.y || v.z == hi.z) boundsTouched_ = true;
    const Vec3 step = p - v;
    largestMove_ = std::max(largestMove_, glm::dot(step, step));
    ++stats_.moved;
    remember(i);
}

inline void EditableMesh::remember(std::size_t i) {
    if (movedFlag_[i]) return;
    movedFlag_[i] = 1;
    moved_.push_back(static_cast<std::uint32_t>(i));
    if (moved_.size() * 4 >= movedFlag_.size()) manyMoved_ = true;
}

template <class F> void EditableMesh::forEachVertexIn(const Vec3& lo, const Vec3& hi, F&& visit) {
    const MeshData& m = *data_;
    if (holdsAll(lo, hi)) {
        // The box holds the whole mesh: every vertex, in the order they lie in memory.
        const std::size_t n = m.positions.size();
        stats_.visited += n;
        for (std::size_t i = 0; i < n; ++i) visit(i);
        return;
    }
    if (!gridBuilt_ || drift_ > cell_ * 0.5f) buildGrid();
    const Vec3 a = (lo - Vec3(drift_) - gridMin_) / cell_, b = (hi + Vec3(drift_) - gridMin_) / cell_;
    int from[3], to[3];
    for (int k = 0; k < 3; ++k) {
        if (b[k] < 0 || a[k] >= static_cast<float>(dims_[k])) return;
        from[k] = a[k] <= 0 ? 0 : static_cast<int>(a[k]);
        to[k] = b[k] >= static_cast<float>(dims_[k] - 1) ? dims_[k] - 1 : static_cast<int>(b[k]);
    }
    for (int z = from[2]; z <= to[2]; ++z)
        for (int y = from[1]; y <= to[1]; ++y) {
            const std::size_t row = (static_cast<std::size_t>(z) * dims_[1] + y) * dims_[0];
            const std::uint32_t first = cellStart_[row + from[0]], last = cellStart_[row + to[0] + 1];
            stats_.visited += last - first;
            for (std::uint32_t k = first; k < last; ++k) visit(static_cast<std::size_t>(cellItems_[k]));
        }
}

template <class F> void EditableMesh::moveVerticesIn(const Vec3& lo, const Vec3& hi, F&& move) {
    if (holdsAll(lo, hi)) {
        moveAll(move);
        return;
    }
    forEachVertexIn(lo, hi, [&](std::size_t i) { setPosition(i, move(data_->positions[i])); });
}

template <class F> void EditableMesh::moveAll(F& move) {
    MeshData& m = *data_;
    const std::size_t n = m.positions.size();
    if (n == 0) return;
    stats_.visited += n;
    // In blocks of a fixed length, each taken apart into one array per axis: over those the
    // compiler turns move into plain vector code (no shuffling of x, y, z within a register),
    // and a known length needs no scalar tail (the last, shorter block is padded with its last
    // vertex and only its own part is kept). The books (bounds, moves, the longest move) are
    // kept per place in the block and joined at the end, which is vector code too.
    constexpr std::size_t kBlock = 64;
    float x[kBlock], y[kBlock], z[kBlock], tx[kBlock], ty[kBlock], tz[kBlock];
    float lox[kBlock], loy[kBlock], loz[kBlock], hix[kBlock], hiy[kBlock], hiz[kBlock], longest[kBlock];
    std::uint32_t moves[kBlock];
    // The bounds start empty: every vertex's new place is in a lane (the old places are not).
    constexpr float kFar = std::numeric_limits<float>::infinity();
    std::fill(lox, lox + kBlock, kFar), std::fill(loy, loy + kBlock, kFar), std::fill(loz, loz + kBlock, kFar);
    std::fill(hix, hix + kBlock, -kFar), std::fill(hiy, hiy + kBlock, -kFar), std::fill(hiz, hiz + kBlock, -kFar);
    std::fill(longest, longest + kBlock, 0.0f);
    std::fill(moves, moves + kBlock, 0u);
    const auto keep = [&](std::size_t j) CITYDRIVE_INLINE_IN_LOOP {
        const float sx = tx[j] - x[j], sy = ty[j] - y[j], sz = tz[j] - z[j];
        moves[j] += (sx != 0) | (sy != 0) | (sz != 0);
        const float step = sx * sx + sy * sy + sz * sz;
        longest[j] = step > longest[j] ? step : longest[j];
        lox[j] = tx[j] < lox[j] ? tx[j] : lox[j], hix[j] = tx[j] > hix[j] ? tx[j] : hix[j];
        loy[j] = ty[j] < loy[j] ? ty[j] : loy[j], hiy[j] = ty[j] > hiy[j] ? ty[j] : hiy[j];
        loz[j] = tz[j] < loz[j] ? tz[j] : loz[j], hiz[j] = tz[j] > hiz[j] ? tz[j] : hiz[j];
    };
    Vec3* p = m.positions.data();
    for (std::size_t first = 0; first < n; first += kBlock) {
        const std::size_t len = std::min(kBlock, n - first);
        Vec3* at = p + first;
        if (len == kBlock) {
            for (std::size_t j = 0; j < kBlock; ++j) x[j] = at[j].x, y[j] = at[j].y, z[j] = at[j].z;
        } else {
            for (std::size_t j = 0; j < kBlock; ++j) {
                const Vec3& q = at[j < len ? j : len - 1];
                x[j] = q.x, y[j] = q.y, z[j] = q.z;
            }
        }
        for (std::size_t j = 0; j < kBlock; ++j) {
            const Vec3 t = move(Vec3(x[j], y[j], z[j]));
            tx[j] = t.x, ty[j] = t.y, tz[j] = t.z;
        }
        if (!manyMoved_)
            for (std::size_t j = 0; j < len && !manyMoved_; ++j)
                if (tx[j] != x[j] || ty[j] != y[j] || tz[j] != z[j]) remember(first + j);
        if (len == kBlock) {
            for (std::size_t j = 0; j < kBlock; ++j) keep(j);
            for (std::size_t j = 0; j < kBlock; ++j) at[j].x = tx[j], at[j].y = ty[j], at[j].z = tz[j];
        } else {
            for (std::size_t j = 0; j < len; ++j) keep(j);
            for (std::size_t j = 0; j < len; ++j) at[j].x = tx[j], at[j].y = ty[j], at[j].z = tz[j];
        }
    }
    std::size_t count = 0;
    for (std::size_t j = 0; j < kBlock; ++j) count += moves[j];
    if (count == 0) return;
    stats_.moved += count;
    Vec3 bmin(kFar), bmax(-kFar);
    for (std::size_t j = 0; j < kBlock; ++j) {
        bmin = glm::min(bmin, Vec3(lox[j], loy[j], loz[j])), bmax = glm::max(bmax, Vec3(hix[j], hiy[j], hiz[j]));
        largestMove_ = std::max(largestMove_, longest[j]);
    }
    // Every vertex was looked at: the bounds are exact now, whatever moved before.
    m.boundsMin = bmin, m.boundsMax = bmax;
    boundsTouched_ = false;
}

} // namespace citydrive
