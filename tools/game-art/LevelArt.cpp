// Paints the pictures of the hidden-object test levels as PNG files into one
// folder:
//   cz_level_art <folder>
// A sandy scene, a ring-shaped shell (transparent in its middle, so its centre
// has to be found on the ring), a starfish, a flat stone, a pearl and the
// panel drawn over the bottom of the field. Every pixel is either fully
// opaque or fully transparent, so which pixels count as opaque is plain.
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgba {
    unsigned char r, g, b, a;
};

// Rows top first, as PNG stores them; the shapes below are given with y
// counted from the bottom, as the game counts texture pixels.
class Picture {
public:
    Picture(int width, int height)
        : _width(width), _height(height), _pixels(std::size_t(width * height), Rgba{0, 0, 0, 0})
    {
    }

    void Fill(const std::function<bool(float x, float y, Rgba& colour)>& shape)
    {
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                Rgba colour{0, 0, 0, 0};
                if (shape(float(x), float(y), colour))
                    _pixels[std::size_t((_height - 1 - y) * _width + x)] = Rgba{colour.r, colour.g, colour.b, 255};
            }
    }

    bool Write(const std::string& file) const
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(_width);
        image.height = png_uint_32(_height);
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&image, file.c_str(), 0, _pixels.data(), 0, nullptr)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), image.message);
            return false;
        }
        return true;
    }

private:
    int _width;
    int _height;
    std::vector<Rgba> _pixels;
};

unsigned char Shade(float base, float light) { return (unsigned char)(std::fmin(255.f, std::fmax(0.f, base * light))); }

Picture Scene()
{
    Picture p(200, 150);
    p.Fill([](float x, float y, Rgba& c) {
        float ripple = 0.85f + 0.15f * std::sin(x * 0.21f + std::sin(y * 0.13f) * 2.f);
        float depth = 0.6f + 0.4f * y / 150.f;
        c = {Shade(200, ripple * depth), Shade(180, ripple * depth), Shade(120, ripple * depth), 255};
        return true;
    });
    return p;
}

// A ring: opaque between the radii, transparent in its middle.
Picture Shell()
{
    Picture p(40, 40);
    p.Fill([](float x, float y, Rgba& c) {
        float dx = x - 19.5f, dy = y - 19.5f;
        float r = std::sqrt(dx * dx + dy * dy);
        if (r > 18.f || r < 10.f)
            return false;
        float band = 0.75f + 0.25f * std::cos(std::atan2(dy, dx) * 9.f);
        c = {Shade(240, band), Shade(170, band), Shade(150, band), 255};
        return true;
    });
    return p;
}

// Five arms round a solid middle.
Picture Star()
{
    Picture p(32, 32);
    p.Fill([](float x, float y, Rgba& c) {
        float dx = x - 15.5f, dy = y - 15.5f;
        float r = std::sqrt(dx * dx + dy * dy);
        float arm = 9.f + 6.f * std::cos(std::atan2(dy, dx) * 5.f);
        if (r > arm)
            return false;
        c = {Shade(250, 1.f - r / 30.f), Shade(120, 1.f), Shade(60, 1.f), 255};
        return true;
    });
    return p;
}

// A flat oval, twice as wide as high.
Picture Stone()
{
    Picture p(48, 24);
    p.Fill([](float x, float y, Rgba& c) {
        float dx = (x - 23.5f) / 23.f, dy = (y - 11.5f) / 11.f;
        if (dx * dx + dy * dy > 1.f)
            return false;
        float light = 0.7f + 0.3f * dy;
        c = {Shade(130, light), Shade(130, light), Shade(140, light), 255};
        return true;
    });
    return p;
}

Picture Pearl()
{
    Picture p(16, 16);
    p.Fill([](float x, float y, Rgba& c) {
        float dx = x - 7.5f, dy = y - 7.5f;
        float r = std::sqrt(dx * dx + dy * dy);
        if (r > 7.f)
            return false;
        float light = 1.f - r / 20.f;
        c = {Shade(245, light), Shade(240, light), Shade(250, light), 255};
        return true;
    });
    return p;
}

// The panel over the bottom of the field: a solid band with a wavy top edge.
Picture Panel()
{
    Picture p(800, 80);
    p.Fill([](float x, float y, Rgba& c) {
        if (y > 60.f + 8.f * std::sin(x * 0.03f))
            return false;
        c = {40, 60, Shade(110, 0.8f + 0.2f * y / 80.f), 255};
        return true;
    });
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cz_level_art <folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    std::filesystem::create_directories(folder);
    struct Named {
        const char* name;
        Picture picture;
    };
    const Named pictures[] = {{"scene", Scene()}, {"shell", Shell()}, {"star", Star()},
                              {"stone", Stone()}, {"pearl", Pearl()}, {"panel", Panel()}};
    for (const Named& named : pictures)
        if (!named.picture.Write(folder + "/" + named.name + ".png"))
            return 1;
    return 0;
}
