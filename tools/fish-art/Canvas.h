#pragma once
// A small floating-point painter for the fish pictures: straight-alpha colours
// composited "over" into a premultiplied buffer, drawn at a multiple of the
// final size and box-filtered down so that edges come out soft.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba Mix(const Rgba& p, const Rgba& q, float t)
{
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

inline Rgba Shade(const Rgba& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

inline Rgba WithAlpha(const Rgba& c, float a) { return {c.r, c.g, c.b, a}; }

// Colours are given as 0..255 and kept as 0..1.
inline Rgba Rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

inline float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

inline float SmoothStep(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct Point {
    float x = 0, y = 0;
};

using Shader = std::function<Rgba(float x, float y)>;

class Canvas {
public:
    // width and height are the final size; everything is drawn `scale` times larger.
    Canvas(int width, int height, int scale)
        : _width(width), _height(height), _scale(scale), _pixels(std::size_t(width) * scale * height * scale)
    {
    }

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Coordinates are in final pixels; the shader is asked at each covered sample.
    void FillPolygon(const std::vector<Point>& polygon, const Shader& shader);
    void FillEllipse(Point centre, float rx, float ry, const Shader& shader);
    // A line of the given width whose colour fades from one end to the other.
    void StrokeLine(Point from, Point to, float width, Rgba fromColour, Rgba toColour);
    // Asks the shader at every sample of the box; it answers alpha 0 outside its shape.
    void FillBox(float left, float top, float right, float bottom, const Shader& shader);
    void Blend(int sx, int sy, const Rgba& c);

    // The final picture as 8-bit straight-alpha RGBA rows.
    std::vector<unsigned char> Resolve() const;

private:
    void BleedColour(std::vector<unsigned char>& rgba) const;

    int _width, _height, _scale;
    std::vector<Rgba> _pixels; // premultiplied samples
};

// Writes 8-bit RGBA rows as a PNG file; false (with a message) when it cannot.
bool WritePngFile(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba);
