// A filled shape given by its signed distance in pixels (negative inside) and a bounding box.
// Coverage of a pixel is taken from the distance at its centre, which antialiases every edge.
#pragma once

#include <functional>
#include <vector>

struct Point {
    float x;
    float y;
};

struct Box {
    float x0;
    float y0;
    float x1;
    float y1;
};

class Shape {
public:
    using Distance = std::function<float(float, float)>;

    Shape(Distance distance, Box bounds);

    float distance(float x, float y) const { return distance_(x, y); }
    const Box& bounds() const { return bounds_; }

    static Shape rect(float x0, float y0, float x1, float y1);
    static Shape roundRect(float x0, float y0, float x1, float y1, float radius);
    static Shape circle(float cx, float cy, float radius);
    // A straight stroke with round ends, `width` across.
    static Shape segment(Point a, Point b, float width);
    // A stroke along connected points with round joins.
    static Shape polyline(const std::vector<Point>& points, float width);
    // Any simple polygon, points in order.
    static Shape polygon(const std::vector<Point>& points);

    // The shape grown (positive) or shrunk (negative) by `amount` pixels.
    Shape grown(float amount) const;
    // The ring of `width` pixels just inside the outline.
    Shape innerBand(float width) const;
    Shape intersect(const Shape& other) const;
    Shape unite(const Shape& other) const;
    Shape subtract(const Shape& other) const;
    Shape translated(float dx, float dy) const;
    // Restricted to rows above (y < limit) or below (y > limit) a horizontal line.
    Shape above(float limit) const;
    Shape below(float limit) const;

private:
    Distance distance_;
    Box bounds_;
};
