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
}

void EditableMesh::setPosition(std::size_t i, const Vec3& p) {
    Vec3& v = data_->positions[i];
    if (v == p) return;
    const Vec3& lo = data_->boundsMin;
    const Vec3& hi = data_->boundsMax;
    if (v.x == lo.x || v.y == lo.y || v.z == lo.z || v.x == hi.x || v.y == hi.y || v.z == hi.z) boundsTouched_ = true;
    largestMove_ = std::max(largestMove_, glm::length(p - v));
    v = p;
    ++stats_.moved;
    if (!movedFlag_[i]) {
        movedFlag_[i] = 1;
        moved_.push_back(static_cast<std::uint32_t>(i));
    }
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

bool EditableMesh::commit() {
    if (moved_.empty()) return false;
    if (triStart_.empty()) buildAdjacency();
    MeshData& m = *data_;
    const auto& idx = m.indices;

    // The triangles that touch a moved vertex, then every vertex of those triangles.
    std::vector<std::uint32_t> tris, renormal;
    for (std::uint32_t v : moved_)
        for (std::uint32_t k = triStart_[v]; k < triStart_[v + 1]; ++k)
            if (const std::uint32_t t = triOf_[k]; !triFlag_[t]) {
                triFlag_[t] = 1;
                tris.push_back(t);
            }
    for (std::uint32_t t : tris)
        for (int c = 0; c < 3; ++c)
            if (const std::uint32_t u = idx[3 * t + c]; u < m.positions.size() && !normalFlag_[u]) {
                normalFlag_[u] = 1;
                renormal.push_back(u);
            }
    for (std::uint32_t u : renormal) {
        Vec3 sum(0);
        for (std::uint32_t k = triStart_[u]; k < triStart_[u + 1]; ++k) {
            const std::uint32_t t = triOf_[k];
            const Vec3& a = m.positions[idx[3 * t]];
            // Unnormalised cross products weigh each face by its area.
            sum += glm::cross(m.positions[idx[3 * t + 1]] - a, m.positions[idx[3 * t + 2]] - a);
        }
        const float len = glm::length(sum);
        if (len > 1e-12f) m.normals[u] = sum / len;
    }
    stats_.trianglesRenormalised += tris.size();
    stats_.normalsWritten += renormal.size();

    // The bounds shrink only when a vertex on them moved; otherwise the moved ones widen them.
    if (boundsTouched_) {
        ++stats_.fullBoundsPasses;
        m.boundsMin = m.boundsMax = m.positions.front();
        for (const Vec3& p : m.positions) {
            m.boundsMin = glm::min(m.boundsMin, p);
            m.boundsMax = glm::max(m.boundsMax, p);
        }
    } else {
        for (std::uint32_t v : moved_) {
            m.boundsMin = glm::min(m.boundsMin, m.positions[v]);
            m.boundsMax = glm::max(m.boundsMax, m.positions[v]);
        }
    }

    std::size_t lo = m.positions.size(), hi = 0;
    for (std::uint32_t v : moved_) lo = std::min<std::size_t>(lo, v), hi = std::max<std::size_t>(hi, v + 1);
    for (std::uint32_t u : renormal) lo = std::min<std::size_t>(lo, u), hi = std::max<std::size_t>(hi, u + 1);
    if (changed_.empty()) changed_ = Range{lo, hi};
    else changed_ = Range{std::min(changed_.begin, lo), std::max(changed_.end, hi)};

    for (std::uint32_t t : tris) triFlag_[t] = 0;
    for (std::uint32_t u : renormal) normalFlag_[u] = 0;
    for (std::uint32_t v : moved_) movedFlag_[v] = 0;
    moved_.clear();
    drift_ += largestMove_;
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
    if (n > 0) {
        lo = hi = pos.front();
        for (const Vec3& p : pos) lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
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
