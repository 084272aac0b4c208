/*
 * Runs a smooth curve through the anchors and answers queries by distance travelled. The
 * constructor cuts each cubic segment into short steps and fills four arrays of equal length:
 * position, unit direction, bank and distance from the start. A query folds its distance into the
 * path with wrap, finds the two neighbouring points with sampleAt and blends between them. The
 * arrays must stay in step, since one index serves them all.
 */
#include "packages/path/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace citydrive {
namespace {
// Measuring steps per segment: the points lie well under a metre apart on the paths of a city.
constexpr int kStepsPerSegment = 48;
// With handles a third of the span long, a straight segment is travelled at even speed in t.
constexpr float kHandleShare = 1.0f / 3.0f;

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
Vec3 bezier(const Vec3 c[4], float t) {
    const float u = 1 - t;
    return c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) + c[3] * (t * t * t);
}

// The derivative of bezier; its length varies, so the constructor normalizes it.
Vec3 bezierTangent(const Vec3 c[4], float t) {
    const float u = 1 - t;
    return (c[1] - c[0]) * (3 * u * u) + (c[2] - c[1]) * (6 * u * t) + (c[3] - c[2]) * (3 * t * t);
}

// Flat at both ends, so the bank eases in and out at anchors: 0.25 gives about 0.16 and 0.5 gives
// 0.5.
float smoothstep(float t) { return t * t * (3 - 2 * t); }
} // namespace

BezierPath::BezierPath(std::vector<Vec3> anchors, bool closed, std::vector<float> bankDegrees)
    : anchors_(std::move(anchors)), bank_(std::move(bankDegrees)), closed_(closed && anchors_.size() >= 3) {
    // Missing bank angles count as level and surplus ones are cut off, so every anchor has one.
    bank_.resize(anchors_.size(), 0.0f);
    const std::size_t segments = segmentCount();
    for (std::size_t s = 0; s < segments; ++s) {
        Vec3 c[4];
        segment(s, c);
        // The remainder matters for the last segment of a closed path, which leads back to anchor
        // 0.
        const float b0 = bank_[s], b1 = bank_[(s + 1) % anchors_.size()];
        // Later segments skip their first point, which is the end of the one before; two segments
        // give 49 + 48 = 97 points.
        for (int k = (s == 0 ? 0 : 1); k <= kStepsPerSegment; ++k) {
            const float t = static_cast<float>(k) / kStepsPerSegment;
            const Vec3 p = bezier(c, t);
            Vec3 d = bezierTangent(c, t);
            // The tangent vanishes where a handle has no length, as when an anchor's two
            // neighbours coincide. The chord stands in, then +Z, so normalize never gets a zero
            // vector.
            if (glm::length(d) < 1e-6f) d = c[3] - c[0];
            if (glm::length(d) < 1e-6f) d = Vec3(0, 0, 1);
            along_.push_back(points_.empty() ? 0.0f : along_.back() + glm::length(p - points_.back()));
            points_.push_back(p);
            tangents_.push_back(glm::normalize(d));
            banks_.push_back(b0 + (b1 - b0) * smoothstep(t));
        }
    }
}

// Four anchors make four segments when closed and three when open.
std::size_t BezierPath::segmentCount() const {
    if (anchors_.size() < 2) return 0;
    return closed_ ? anchors_.size() : anchors_.size() - 1;
}

void BezierPath::segment(std::size_t index, Vec3 out[4]) const {
    const auto n = static_cast<std::ptrdiff_t>(anchors_.size());
    auto anchor = [&](std::ptrdiff_t i) {
        // C++ remainders keep the sign, hence the added n: with four anchors, index -1 gives 3.
        if (closed_) return anchors_[static_cast<std::size_t>((i % n + n) % n)];
        return anchors_[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
    };
    // An anchor's tangent runs from its previous neighbour to its next (at an open end, to the
    // one neighbour it has).
    auto tangent = [&](std::ptrdiff_t i) {
        const Vec3 d = anchor(i + 1) - anchor(i - 1);
        return glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3(0);
    };
    const auto i = static_cast<std::ptrdiff_t>(index);
    const Vec3 a = anchor(i), b = anchor(i + 1);
    const float span = glm::length(b - a) * kHandleShare;
    out[0] = a;
    // Both segments at an anchor use the same tangent there, so the direction runs on without a
    // kink.
    out[1] = a + tangent(i) * span;
    out[2] = b - tangent(i + 1) * span;
    out[3] = b;
}

float BezierPath::wrap(float d, EndOfPathInstruction end) const {
    const float len = length();
    // Written so that a NaN length also returns here, and fmod never divides by zero.
    if (!(len > 0) || !std::isfinite(d)) return 0;
    switch (end) {
    case EndOfPathInstruction::Loop: {
        // fmod keeps the sign of d: on a length of 10, -3 becomes 7, while 10 itself becomes 0,
        // the start.
        float r = std::fmod(d, len);
        if (r < 0) r += len;
        return r;
    }
    case EndOfPathInstruction::Reverse: {
        // One period is the way there and back: on a length of 10, 13 becomes 7, and -3 becomes 17
        // and then 3.
        float r = std::fmod(d, 2 * len);
        if (r < 0) r += 2 * len;
        return r <= len ? r : 2 * len - r;
    }
    case EndOfPathInstruction::Stop: return std::clamp(d, 0.0f, len);
    }
    return 0;
}

BezierPath::Sample BezierPath::sampleAt(float d) const {
    // The first measured point beyond d, and how far d lies between it and the one before.
    const auto it = std::upper_bound(along_.begin(), along_.end(), d);
    // Also covers an empty array, where begin and end are equal.
    if (it == along_.begin()) return {0, 0};
    if (it == along_.end()) return {along_.size() - 1, 0};
    const std::size_t i = static_cast<std::size_t>(it - along_.begin());
    const float span = along_[i] - along_[i - 1];
    // With distances 0, 2 and 5, d = 3 gives index 1 and a share of 1/3.
    return {i - 1, span > 0 ? (d - along_[i - 1]) / span : 0.0f};
}

Vec3 BezierPath::pointAtDistance(float distance, EndOfPathInstruction end) const {
    // With fewer than two anchors nothing was measured: the single anchor answers, or the origin.
    if (points_.empty()) return anchors_.empty() ? Vec3(0) : anchors_.front();
    const Sample s = sampleAt(wrap(distance, end));
    if (s.at + 1 >= points_.size()) return points_[s.at];
    return points_[s.at] + (points_[s.at + 1] - points_[s.at]) * s.t;
}

// Points towards the end of the path even on the way back under Reverse.
Vec3 BezierPath::directionAtDistance(float distance, EndOfPathInstruction end) const {
    if (tangents_.empty()) return Vec3(0, 0, 1);
    const Sample s = sampleAt(wrap(distance, end));
    if (s.at + 1 >= tangents_.size()) return tangents_[s.at];
    const Vec3 d = tangents_[s.at] + (tangents_[s.at + 1] - tangents_[s.at]) * s.t;
    // A blend of two unit vectors is shorter than 1, and opposite ones can cancel out, in which
    // case the earlier one is used.
    return glm::length(d) > 1e-6f ? glm::normalize(d) : tangents_[s.at];
}

Quat BezierPath::rotationAtDistance(float distance, EndOfPathInstruction end) const {
    const Vec3 forward = directionAtDistance(distance, end);
    float bank = 0;
    if (!banks_.empty()) {
        const Sample s = sampleAt(wrap(distance, end));
        bank = s.at + 1 < banks_.size() ? banks_[s.at] + (banks_[s.at + 1] - banks_[s.at]) * s.t : banks_[s.at];
    }
    // Rolling right about the direction of travel is a negative turn about +Z.
    return math::lookRotation(forward, Vec3(0, 1, 0)) * math::angleAxis(-bank, Vec3(0, 0, 1));
}

} // namespace citydrive
