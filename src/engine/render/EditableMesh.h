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
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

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
    void buildGrid();
    void buildAdjacency();
    std::size_t cellOf(const Vec3& p) const;

    std::shared_ptr<MeshData> data_;
    std::uint64_t revision_ = 1;
    Range changed_;
    std::vector<std::uint32_t> moved_; // vertices moved since the last commit
    std::vector<std::uint8_t> movedFlag_;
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
    if (!movedFlag_[i]) {
        movedFlag_[i] = 1;
        moved_.push_back(static_cast<std::uint32_t>(i));
    }
}

template <class F> void EditableMesh::forEachVertexIn(const Vec3& lo, const Vec3& hi, F&& visit) {
    const MeshData& m = *data_;
    if (glm::all(glm::lessThanEqual(lo, m.boundsMin)) && glm::all(glm::greaterThanEqual(hi, m.boundsMax))) {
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

} // namespace citydrive
