/*
 * Builds shapes as signed-distance closures: each factory captures its parameters in a lambda that
 * gives the distance from a point to the outline, negative inside, together with a bounding box.
 * Each operation wraps a copy of the existing closure, so a shape never changes once made and
 * shapes combine freely. unite and intersect take the min and max of two distances and widen or
 * narrow the box to match.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects the point onto ab with the parameter clamped to 0..1, so points beyond an end measure
// to that endpoint; a zero-length segment measures to a.
float segmentDistance(float px, float py, Point a, Point b) {
    const float bax = b.x - a.x;
    const float bay = b.y - a.y;
    const float pax = px - a.x;
    const float pay = py - a.y;
    const float len2 = bax * bax + bay * bay;
    const float t = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
    return length(pax - bax * t, pay - bay * t);
}

Box boxOf(const std::vector<Point>& points, float pad) {
    // Starts inverted so the first point sets every side; pad widens the box by a stroke's half
    // width.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Point& p : points) {
        box.x0 = std::min(box.x0, p.x - pad);
        box.y0 = std::min(box.y0, p.y - pad);
        box.x1 = std::max(box.x1, p.x + pad);
        box.y1 = std::max(box.y1, p.y + pad);
    }
    return box;
}

}  // namespace

Shape::Shape(Distance distance, Box bounds) : distance_(std::move(distance)), bounds_(bounds) {}

Shape Shape::rect(float x0, float y0, float x1, float y1) { return roundRect(x0, y0, x1, y1, 0); }

Shape Shape::roundRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2;
    const float cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2;
    const float hy = (y1 - y0) / 2;
    return Shape(
        [=](float x, float y) {
            // qx and qy say how far the point lies past the rectangle inset by radius. Past a
            // corner the length term gives the rounded distance; inside, the min term gives the
            // negative distance to the nearest side. For rect(0, 0, 10, 10), (5, 5) gives -5 and
            // (12, 5) gives 2.
            const float qx = std::fabs(x - cx) - hx + radius;
            const float qy = std::fabs(y - cy) - hy + radius;
            return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                   std::min(std::max(qx, qy), 0.0f) - radius;
        },
        Box{x0, y0, x1, y1});
}

Shape Shape::circle(float cx, float cy, float radius) {
    return Shape([=](float x, float y) { return length(x - cx, y - cy) - radius; },
                 Box{cx - radius, cy - radius, cx + radius, cy + radius});
}

Shape Shape::segment(Point a, Point b, float width) {
    const float half = width / 2;
    return Shape([=](float x, float y) { return segmentDistance(x, y, a, b) - half; },
                 boxOf({a, b}, half));
}

Shape Shape::polyline(const std::vector<Point>& points, float width) {
    const float half = width / 2;
    return Shape(
        [points, half](float x, float y) {
            // With fewer than two points no segment is measured, so the distance stays near 1e9
            // and no pixel is inside.
            float best = 1e9f;
            for (size_t i = 1; i < points.size(); ++i) {
                best = std::min(best, segmentDistance(x, y, points[i - 1], points[i]));
            }
            return best - half;
        },
        boxOf(points, half));
}

Shape Shape::polygon(const std::vector<Point>& points) {
    return Shape(
        [points](float x, float y) {
            const size_t n = points.size();
            float d2 = 1e18f;
            bool inside = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const Point& a = points[i];
                const Point& b = points[j];
                const float dist = segmentDistance(x, y, a, b);
                d2 = std::min(d2, dist * dist);
                // Even-odd crossing test: each edge that straddles row y with its crossing right
                // of x toggles inside, and the unsigned edge distance then takes that sign.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            const float d = std::sqrt(d2);
            return inside ? -d : d;
        },
        boxOf(points, 0));
}

Shape Shape::grown(float amount) const {
    // The closure is copied, so the result does not depend on this shape staying alive.
    Distance inner = distance_;
    return Shape(
        [inner, amount](float x, float y) { return inner(x, y) - amount; },
        Box{bounds_.x0 - amount, bounds_.y0 - amount, bounds_.x1 + amount, bounds_.y1 + amount});
}

Shape Shape::innerBand(float width) const {
    Distance inner = distance_;
    return Shape(
        [inner, width](float x, float y) {
            const float d = inner(x, y);
            // Negative only when -width < d < 0. With width 1, d = -0.5 gives -0.5 (in the band)
            // and d = -2 gives 1 (outside).
            return std::max(d, -(d + width));
        },
        bounds_);
}

Shape Shape::intersect(const Shape& other) const {
    Distance a = distance_;
    Distance b = other.distance_;
    const Box& o = other.bounds_;
    // max keeps only points inside both shapes; the box is the overlap of both boxes.
    return Shape([a, b](float x, float y) { return std::max(a(x, y), b(x, y)); },
                 Box{std::max(bounds_.x0, o.x0), std::max(bounds_.y0, o.y0),
                     std::min(bounds_.x1, o.x1), std::min(bounds_.y1, o.y1)});
}

Shape Shape::unite(const Shape& other) const {
    Distance a = distance_;
    Distance b = other.distance_;
    const Box& o = other.bounds_;
    return Shape([a, b](float x, float y) { return std::min(a(x, y), b(x, y)); },
                 Box{std::min(bounds_.x0, o.x0), std::min(bounds_.y0, o.y0),
                     std::max(bounds_.x1, o.x1), std::max(bounds_.y1, o.y1)});
}

Shape Shape::subtract(const Shape& other) const {
    Distance a = distance_;
    Distance b = other.distance_;
    // Inside this shape and outside other; the box stays this shape's.
    return Shape([a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); }, bounds_);
}

Shape Shape::translated(float dx, float dy) const {
    Distance inner = distance_;
    // Shifts the shape by sampling the original at the point moved back.
    return Shape([inner, dx, dy](float x, float y) { return inner(x - dx, y - dy); },
                 Box{bounds_.x0 + dx, bounds_.y0 + dy, bounds_.x1 + dx, bounds_.y1 + dy});
}

Shape Shape::above(float limit) const {
    Distance inner = distance_;
    // y - limit is negative only above the line, so the max keeps points with y < limit; the box
    // bottom is clamped to the limit.
    return Shape([inner, limit](float x, float y) { return std::max(inner(x, y), y - limit); },
                 Box{bounds_.x0, bounds_.y0, bounds_.x1, std::min(bounds_.y1, limit)});
}

Shape Shape::below(float limit) const {
    Distance inner = distance_;
    return Shape([inner, limit](float x, float y) { return std::max(inner(x, y), limit - y); },
                 Box{bounds_.x0, std::max(bounds_.y0, limit), bounds_.x1, bounds_.y1});
}
