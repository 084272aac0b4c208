#include "engine/render/EditableMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace citydrive {
namespace {
// Vertices per grid cell aimed at, and the most cells the grid may have.
constexpr float kVerticesPerCell = 8;
constexpr std::size_t kMaxCells = std::size_t(1) << 20;
constexpr int kMaxCellsPerAxis = 256;
} // namespace

EditableMesh::EditableMesh(const MeshData& model) : data_(std::make_shared<MeshData>(model)) {
    movedFlag_.assign(data_->positions.size(), 0);
    // A model without normals still gets them where it is bent.
    if (data_->normals.size() != data_->positions.size()) data_->normals.resize(data_->positions.size(), Vec3(0, 1, 0));
    // The triangles never change: whether they all name vertices of the mesh is asked once.
    const std::size_t n = data_->positions.size();
    indicesInRange_ = std::all_of(data_->indices.begin(), data_->indices.end(), [n](std::uint32_t i) { return i < n; });
}

void EditableMesh::buildAdjacency() {
    const std::size_t n = data_->positions.size();
    const auto& idx = data_->indices;
    triStart_.assign(n + 1, 0);
    for (std::uint32_t v : idx)
        if (v < n) ++triStart_[v + 1];
    for (std::size_t i = 0; i < n; ++i) triStart_[i + 1] += triStart_[i];
    triOf_.assign(triStart_[n], 0);
    std::vector<std::uint32_t> fill(triStart_.begin(), triStart_.end() - 1);
    for (std::size_t k = 0; k < idx.size(); ++k)
        if (idx[k] < n) triOf_[fill[idx[k]]++] = static_cast<std::uint32_t>(k / 3);
    triFlag_.assign(idx.size() / 3, 0);
    normalFlag_.assign(n, 0);
}

namespace {
// A vertex's normal from the sum of its faces' cross products (0, 1, 0 where they cancel).
inline Vec3 unitNormal(const Vec3& sum, float& lengthSquared) {
    lengthSquared = glm::dot(sum, sum);
    return sum * (1 / std::sqrt(std::max(lengthSquared, 1e-24f)));
}
// The bounds of a non-empty array of points: kept per place in a block of fixed length and
// joined at the end, which the compiler vectorises (a running minimum of floats it may not).
void boundsOf(const std::vector<Vec3>& points, Vec3& outLo, Vec3& outHi) {
    constexpr std::size_t kLanes = 16;
    const std::size_t n = points.size();
    const Vec3* p = points.data();
    Vec3 lo[kLanes], hi[kLanes];
    std::fill(lo, lo + kLanes, p[0]);
    std::fill(hi, hi + kLanes, p[0]);
    std::size_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (std::size_t j = 0; j < kLanes; ++j) {
            const Vec3& q = p[i + j];
            lo[j].x = q.x < lo[j].x ? q.x : lo[j].x, hi[j].x = q.x > hi[j].x ? q.x : hi[j].x;
            lo[j].y = q.y < lo[j].y ? q.y : lo[j].y, hi[j].y = q.y > hi[j].y ? q.y : hi[j].y;
            lo[j].z = q.z < lo[j].z ? q.z : lo[j].z, hi[j].z = q.z > hi[j].z ? q.z : hi[j].z;
        }
    for (; i < n; ++i) lo[0] = glm::min(lo[0], p[i]), hi[0] = glm::max(hi[0], p[i]);
    outLo = lo[0], outHi = hi[0];
    for (std::size_t j = 1; j < kLanes; ++j) outLo = glm::min(outLo, lo[j]), outHi = glm::max(outHi, hi[j]);
}

inline Vec3 unitOrUp(const Vec3& sum) {
    float len2;
    const Vec3 u = unitNormal(sum, len2);
    return len2 > 1e-24f ? u : Vec3(0, 1, 0);
}
} // namespace

void EditableMesh::recomputeAllNormals() {
    MeshData& m = *data_;
    const std::size_t n = m.positions.size();
    const std::size_t triangles = m.indices.size() / 3;
    // Distinct arrays: the compiler may keep a triangle's corners in registers while it adds.
    const Vec3* __restrict pos = m.positions.data();
    Vec3* __restrict normal = m.normals.data();
    const std::uint32_t* __restrict idx = m.indices.data();
    std::fill(normal, normal + n, Vec3(0));
    // Component by component, so that the compiler keeps each sum in a register of its own.
    const auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3& pa = pos[a];
        const Vec3& pb = pos[b];
        const Vec3& pc = pos[c];
        const float ux = pb.x - pa.x, uy = pb.y - pa.y, uz = pb.z - pa.z;
        const float vx = pc.x - pa.x, vy = pc.y - pa.y, vz = pc.z - pa.z;
        // Unnormalised cross products weigh each face by its area.
        const float fx = uy * vz - uz * vy, fy = uz * vx - ux * vz, fz = ux * vy - uy * vx;
        normal[a].x += fx, normal[a].y += fy, normal[a].z += fz;
        normal[b].x += fx, normal[b].y += fy, normal[b].z += fz;
        normal[c].x += fx, normal[c].y += fy, normal[c].z += fz;
    };
    const std::uint32_t* const end = idx + 3 * triangles;
    if (indicesInRange_) {
        for (; idx != end; idx += 3) add(idx[0], idx[1], idx[2]);
    } else {
        // A broken model: triangles naming a vertex it does not have are left out.
        for (; idx != end; idx += 3)
            if (idx[0] < n && idx[1] < n && idx[2] < n) add(idx[0], idx[1], idx[2]);
    }
    // In blocks of a fixed length, which the compiler vectorises.
    constexpr std::size_t kBlock = 64;
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (std::size_t j = i; j < i + kBlock; ++j) normal[j] = unitOrUp(normal[j]);
    for (; i < n; ++i) normal[i] = unitOrUp(normal[i]);
    stats_.trianglesRenormalised += triangles;
    stats_.normalsWritten += n;
}

bool EditableMesh::commit() {
    if (moved_.empty()) return false;
    MeshData& m = *data_;
    const auto& idx = m.indices;
    const std::size_t n = m.positions.size();
    std::size_t lo = n, hi = 0;

    if (manyMoved_) {
        // A large part moved: one pass over every triangle (the index list read once, in order)
        // is cheaper than finding the ones around the moved vertices.
        recomputeAllNormals();
        lo = 0, hi = n;
    } else {
        if (triStart_.empty()) buildAdjacency();
        // The triangles that touch a moved vertex; every vertex of those gets a new normal,
        // from all of its triangles (some of which touch no moved vertex).
        std::vector<std::uint32_t> touching, renormal, around;
        for (std::uint32_t v : moved_)
            for (std::uint32_t k = triStart_[v]; k < triStart_[v + 1]; ++k)
                if (const std::uint32_t t = triOf_[k]; !triFlag_[t]) {
                    triFlag_[t] = 1;
                    touching.push_back(t);
                }
        for (std::uint32_t t : touching)
            for (int c = 0; c < 3; ++c)
                if (const std::uint32_t u = idx[3 * t + c]; u < n && !normalFlag_[u]) {
                    normalFlag_[u] = 1;
                    renormal.push_back(u);
                    m.normals[u] = Vec3(0);
                }
        around = touching;
        for (std::uint32_t u : renormal)
            for (std::uint32_t k = triStart_[u]; k < triStart_[u + 1]; ++k)
                if (const std::uint32_t t = triOf_[k]; !triFlag_[t]) {
                    triFlag_[t] = 1;
                    around.push_back(t);
                }
        for (std::uint32_t t : around) {
            const std::uint32_t a = idx[3 * t], b = idx[3 * t + 1], c = idx[3 * t + 2];
            triFlag_[t] = 0;
            // A triangle of a broken model may name a vertex past the end with its others.
            if (!indicesInRange_ && (a >= n || b >= n || c >= n)) continue;
            const Vec3& pa = m.positions[a];
            const Vec3 f = glm::cross(m.positions[b] - pa, m.positions[c] - pa);
            if (normalFlag_[a]) m.normals[a] += f;
            if (normalFlag_[b]) m.normals[b] += f;
            if (normalFlag_[c]) m.normals[c] += f;
        }
        for (std::uint32_t u : renormal) {
            m.normals[u] = unitOrUp(m.normals[u]);
            normalFlag_[u] = 0;
            lo = std::min<std::size_t>(lo, u), hi = std::max<std::size_t>(hi, u + 1);
        }
        stats_.trianglesRenormalised += around.size();
        stats_.normalsWritten += renormal.size();
    }

    // The bounds shrink only when a vertex on them moved; otherwise the moved ones widen them
    // (moveAll leaves them exact for every vertex it moved, listed or not).
    if (boundsTouched_) {
        ++stats_.fullBoundsPasses;
        boundsOf(m.positions, m.boundsMin, m.boundsMax);
    }
    Vec3 bmin = m.boundsMin, bmax = m.boundsMax;
    for (std::uint32_t v : moved_) {
        bmin = glm::min(bmin, m.positions[v]), bmax = glm::max(bmax, m.positions[v]);
        lo = std::min<std::size_t>(lo, v), hi = std::max<std::size_t>(hi, v + 1);
        movedFlag_[v] = 0;
    }
    m.boundsMin = bmin, m.boundsMax = bmax;
    if (changed_.empty())
        changed_ = Range{lo, hi};
    else
        changed_ = Range{std::min(changed_.begin, lo), std::max(changed_.end, hi)};

    moved_.clear();
    manyMoved_ = false;
    drift_ += std::sqrt(largestMove_); // it held the squared length
    largestMove_ = 0;
    boundsTouched_ = false;
    ++revision_;
    return true;
}

EditableMesh::Range EditableMesh::takeChangedRange() { return std::exchange(changed_, Range{}); }

void EditableMesh::buildGrid() {
    gridBuilt_ = true;
    drift_ = 0;
    const auto& pos = data_->positions;
    const std::size_t n = pos.size();
    Vec3 lo(0), hi(0);
    if (n > 0) boundsOf(pos, lo, hi);
    const Vec3 extent = hi - lo;
    const float longest = std::max({extent.x, extent.y, extent.z, 1e-3f});
    // Shrink the cells from one per mesh until there are about kVerticesPerCell vertices in each.
    const float wanted = std::max(1.0f, static_cast<float>(n) / kVerticesPerCell);
    float cell = longest;
    auto cellsFor = [&](float c, int k) {
        return std::clamp(static_cast<int>(std::floor(extent[k] / c)) + 1, 1, kMaxCellsPerAxis);
    };
    for (int step = 0; step < 40; ++step) {
        const float next = cell * 0.8f;
        const double count = static_cast<double>(cellsFor(next, 0)) * cellsFor(next, 1) * cellsFor(next, 2);
        if (count > wanted || count > static_cast<double>(kMaxCells)) break;
        cell = next;
    }
    cell_ = cell;
    gridMin_ = lo;
    for (int k = 0; k < 3; ++k) dims_[k] = cellsFor(cell_, k);
    const std::size_t cells = static_cast<std::size_t>(dims_[0]) * dims_[1] * dims_[2];
    cellStart_.assign(cells + 1, 0);
    std::vector<std::uint32_t> home(n);
    for (std::size_t i = 0; i < n; ++i) {
        home[i] = static_cast<std::uint32_t>(cellOf(pos[i]));
        ++cellStart_[home[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    cellItems_.assign(n, 0);
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < n; ++i) cellItems_[fill[home[i]]++] = static_cast<std::uint32_t>(i);
}

std::size_t EditableMesh::cellOf(const Vec3& p) const {
    std::size_t at[3];
    for (int k = 0; k < 3; ++k) {
        const float f = (p[k] - gridMin_[k]) / cell_;
        at[k] = f <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(f), static_cast<std::size_t>(dims_[k] - 1));
    }
    return (at[2] * dims_[1] + at[1]) * dims_[0] + at[0];
}

} // namespace citydrive
