/*
 * Draws shapes into a grid of samples finer than the picture, _scale by _scale for each pixel, and
 * turns it into 8-bit RGBA. The fill methods take picture coordinates, ask a shader for the colour
 * at each sample's centre and pass it to Blend, so later shapes lie over earlier ones. Resolve
 * averages the samples, which smooths the edges, and then spreads colour into the clear pixels.
 * WritePngFile stores such bytes.
 */
#include "Canvas.h"

#include <png.h>

#include <cstdio>

// Takes sample coordinates, not picture ones, and ignores those outside the grid, so callers may
// overshoot.
void Canvas::Blend(int sx, int sy, const Rgba& c)
{
    int w = _width * _scale, h = _height * _scale;
    if (sx < 0 || sy < 0 || sx >= w || sy >= h || c.a <= 0)
        return;
    Rgba& d = _pixels[std::size_t(sy) * w + sx];
    float a = Clamp01(c.a);
    // The stored colour is already multiplied by its alpha, while the incoming one is not. White
    // at alpha 0.5 over an empty sample is stored as 0.5 with alpha 0.5; Resolve divides the alpha
    // out again.
    d.r = c.r * a + d.r * (1 - a);
    d.g = c.g * a + d.g * (1 - a);
    d.b = c.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
}

// Fills row by row between pairs of edge crossings, so where the outline overlaps itself an area
// enclosed twice stays empty.
void Canvas::FillPolygon(const std::vector<Point>& polygon, const Shader& shader)
{
    if (polygon.size() < 3)
        return;
    float top = polygon[0].y, bottom = polygon[0].y;
    for (const Point& p : polygon) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    int h = _height * _scale;
    int first = std::max(0, int(std::floor(top * _scale)));
    int last = std::min(h - 1, int(std::ceil(bottom * _scale)));
    std::vector<float> crossings;
    for (int sy = first; sy <= last; ++sy) {
        float y = (sy + 0.5f) / _scale;
        crossings.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point& p = polygon[i];
            const Point& q = polygon[(i + 1) % polygon.size()];
            // Counting one end as inside and the other not makes a corner lying on the row count
            // once for edges that pass through it. It also skips level edges, for which the
            // division below would be by zero.
            if ((p.y <= y) != (q.y <= y))
                crossings.push_back(p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Only samples whose centres lie between the crossings are taken. At scale 4,
            // crossings at 1 and 2 give samples 4 to 7, with centres from 1.125 to 1.875.
            int from = std::max(0, int(std::ceil(crossings[i] * _scale - 0.5f)));
            int to = std::min(_width * _scale - 1, int(std::floor(crossings[i + 1] * _scale - 0.5f)));
            for (int sx = from; sx <= to; ++sx)
                Blend(sx, sy, shader((sx + 0.5f) / _scale, y));
        }
    }
}

void Canvas::FillBox(float left, float top, float right, float bottom, const Shader& shader)
{
    int w = _width * _scale, h = _height * _scale;
    // The range is rounded outwards: at scale 4 a right edge of 2 reaches sample 9, centre 2.375.
    // The shader is asked there too, and an alpha of 0 leaves the sample as it was.
    int x0 = std::max(0, int(left * _scale)), x1 = std::min(w - 1, int(right * _scale) + 1);
    int y0 = std::max(0, int(top * _scale)), y1 = std::min(h - 1, int(bottom * _scale) + 1);
    for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx)
            Blend(sx, sy, shader((sx + 0.5f) / _scale, (sy + 0.5f) / _scale));
}

void Canvas::FillEllipse(Point centre, float rx, float ry, const Shader& shader)
{
    if (rx <= 0 || ry <= 0)
        return;
    int w = _width * _scale, h = _height * _scale;
    int x0 = std::max(0, int((centre.x - rx) * _scale)), x1 = std::min(w - 1, int((centre.x + rx) * _scale) + 1);
    int y0 = std::max(0, int((centre.y - ry) * _scale)), y1 = std::min(h - 1, int((centre.y + ry) * _scale) + 1);
    for (int sy = y0; sy <= y1; ++sy)
        for (int sx = x0; sx <= x1; ++sx) {
            float x = (sx + 0.5f) / _scale, y = (sy + 0.5f) / _scale;
            // Distances in units of the radii turn the ellipse into a unit circle; the ranges
            // above only limit the search.
            float dx = (x - centre.x) / rx, dy = (y - centre.y) / ry;
            if (dx * dx + dy * dy <= 1)
                Blend(sx, sy, shader(x, y));
        }
}

void Canvas::StrokeLine(Point from, Point to, float width, Rgba fromColour, Rgba toColour)
{
    float dx = to.x - from.x, dy = to.y - from.y;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0)
        return;
    // Half the width, at right angles to the line. From (0,0) to (10,0) with width 2 this is
    // (0,1), so the quad spans y from -1 to 1 and ends flat at both points.
    float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    std::vector<Point> quad = {
        {from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}};
    FillPolygon(quad, [&](float x, float y) {
        // The sample's place along the line, 0 at the start and 1 at the end: x = 5 on that line
        // gives 50 / 100 = 0.5.
        float t = Clamp01(((x - from.x) * dx + (y - from.y) * dy) / (length * length));
        return Mix(fromColour, toColour, t);
    });
}

std::vector<unsigned char> Canvas::Resolve() const
{
    std::vector<unsigned char> out(std::size_t(_width) * _height * 4);
    int w = _width * _scale;
    float samples = float(_scale * _scale);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            Rgba sum;
            for (int j = 0; j < _scale; ++j)
                for (int i = 0; i < _scale; ++i) {
                    const Rgba& s = _pixels[std::size_t(y * _scale + j) * w + x * _scale + i];
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            unsigned char* p = &out[(std::size_t(y) * _width + x) * 4];
            // With scale 2 and one opaque red sample of four, the alpha is 0.25, written as 64,
            // while red is 1 / 1 and stays 255.
            float a = sum.a / samples;
            // Straight alpha: the colour of a faint edge is the colour of what covers it.
            float k = sum.a > 0 ? 1 / sum.a : 0;
            p[0] = static_cast<unsigned char>(std::lround(Clamp01(sum.r * k) * 255));
            p[1] = static_cast<unsigned char>(std::lround(Clamp01(sum.g * k) * 255));
            p[2] = static_cast<unsigned char>(std::lround(Clamp01(sum.b * k) * 255));
            p[3] = static_cast<unsigned char>(std::lround(Clamp01(a) * 255));
        }
    // Needs the final bytes, since it judges coverage by the rounded alpha.
    BleedColour(out);
    return out;
}

void Canvas::BleedColour(std::vector<unsigned char>& rgba) const
{
    // Clear pixels take the colour of their covered neighbours, a few pixels
    // out: filtering and the compressed colour picture then blend an edge with
    // its own colour instead of black.
    constexpr int PASSES = 6;
    std::vector<bool> coloured(std::size_t(_width) * _height);
    for (std::size_t i = 0; i < coloured.size(); ++i)
        coloured[i] = rgba[i * 4 + 3] > 0;
    for (int pass = 0; pass < PASSES; ++pass) {
        // Marks go into a copy, so a pixel filled in this pass is no source until the next and
        // colour spreads one pixel a pass, evenly in all directions.
        std::vector<bool> next = coloured;
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                std::size_t i = std::size_t(y) * _width + x;
                if (coloured[i])
                    continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= _width || ny >= _height)
                            continue;
                        std::size_t n = std::size_t(ny) * _width + nx;
                        if (!coloured[n])
                            continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += rgba[n * 4 + c];
                        ++count;
                    }
                if (count == 0)
                    continue;
                // Only the colour changes; alpha stays 0, so the pixel remains invisible.
                for (int c = 0; c < 3; ++c)
                    rgba[i * 4 + c] = static_cast<unsigned char>(sum[c] / count);
                next[i] = true;
            }
        coloured = next;
    }
}

bool WritePngFile(const std::string& file, int width, int height, const std::vector<unsigned char>& rgba)
{
    // Zeroed first, as libpng's simplified API requires, before the version and format are set.
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The zeros mean no conversion to 8 bits, as the data has them already, and rows packed
    // without gaps, so rgba must hold width * height * 4 bytes.
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), image.message);
        return false;
    }
    return true;
}
