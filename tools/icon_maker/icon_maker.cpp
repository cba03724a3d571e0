// Draws Wayledger's icon and writes it as a .ico file with 16 to 256 pixel images at 32 bits
// per pixel: a plum tile with a copper route and cream markers at both ends, the same picture
// as the window's route preview, bold enough to read at 16 pixels.
//
// Usage: icon_maker OUTPUT.ico
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct Colour {
    double r, g, b;
};
constexpr Colour PLUM = {66, 44, 70};
constexpr Colour COPPER = {191, 122, 74};
constexpr Colour CREAM = {245, 236, 218};

constexpr int SIZES[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};

struct Point {
    double x, y;
};
// The route in the unit square, y downwards.
constexpr Point ROUTE[] = {{0.22, 0.76}, {0.40, 0.46}, {0.60, 0.60}, {0.78, 0.25}};
constexpr double ROUTE_WIDTH = 0.14;
constexpr double MARKER_RADIUS = 0.125;
constexpr double TILE_INSET = 0.02;
constexpr double TILE_RADIUS = 0.2;

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

bool insideTile(Point p) {
    const double lo = TILE_INSET + TILE_RADIUS, hi = 1 - TILE_INSET - TILE_RADIUS;
    const double cx = p.x < lo ? lo : (p.x > hi ? hi : p.x);
    const double cy = p.y < lo ? lo : (p.y > hi ? hi : p.y);
    const double dx = p.x - cx, dy = p.y - cy;
    return p.x >= TILE_INSET && p.x <= 1 - TILE_INSET && p.y >= TILE_INSET &&
           p.y <= 1 - TILE_INSET && dx * dx + dy * dy <= TILE_RADIUS * TILE_RADIUS;
}

// The colour at a point, or null outside the tile.
const Colour* colourAt(Point p) {
    if (!insideTile(p))
        return nullptr;
    const Point first = ROUTE[0], last = ROUTE[sizeof ROUTE / sizeof ROUTE[0] - 1];
    for (Point m : {first, last}) {
        const double dx = p.x - m.x, dy = p.y - m.y;
        if (dx * dx + dy * dy <= MARKER_RADIUS * MARKER_RADIUS)
            return &CREAM;
    }
    for (size_t i = 1; i < sizeof ROUTE / sizeof ROUTE[0]; ++i)
        if (distanceToSegment(p, ROUTE[i - 1], ROUTE[i]) <= ROUTE_WIDTH / 2)
            return &COPPER;
    return &PLUM;
}

// Bottom-up BGRA rows, straight alpha, each pixel averaged over a grid of samples.
std::vector<uint8_t> render(int size) {
    const int grid = size <= 64 ? 8 : 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < grid; ++sy) {
                for (int sx = 0; sx < grid; ++sx) {
                    const Point p = {(x + (sx + 0.5) / grid) / size,
                                     (y + (sy + 0.5) / grid) / size};
                    if (const Colour* c = colourAt(p)) {
                        r += c->r;
                        g += c->g;
                        b += c->b;
                        covered += 1;
                    }
                }
            }
            uint8_t* out = &pixels[(static_cast<size_t>(size - 1 - y) * size + x) * 4];
            if (covered > 0) {
                out[0] = static_cast<uint8_t>(std::lround(b / covered));
                out[1] = static_cast<uint8_t>(std::lround(g / covered));
                out[2] = static_cast<uint8_t>(std::lround(r / covered));
            }
            out[3] = static_cast<uint8_t>(std::lround(255.0 * covered / (grid * grid)));
        }
    }
    return pixels;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One icon image: BITMAPINFOHEADER (height doubled for the mask), colour rows, AND mask.
std::vector<uint8_t> iconImage(int size) {
    const std::vector<uint8_t> pixels = render(size);
    const uint32_t maskStride = ((size + 31) / 32) * 4;
    std::vector<uint8_t> image;
    put32(image, 40);
    put32(image, size);
    put32(image, size * 2);
    put16(image, 1);
    put16(image, 32);
    put32(image, 0);
    put32(image, static_cast<uint32_t>(pixels.size() + maskStride * size));
    for (int i = 0; i < 4; ++i) put32(image, 0);
    image.insert(image.end(), pixels.begin(), pixels.end());
    for (int y = 0; y < size; ++y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < size; ++x)
            if (pixels[(static_cast<size_t>(y) * size + x) * 4 + 3] == 0)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        image.insert(image.end(), row.begin(), row.end());
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_maker OUTPUT.ico\n");
        return 2;
    }
    const uint32_t count = sizeof SIZES / sizeof SIZES[0];
    std::vector<std::vector<uint8_t>> images;
    for (int size : SIZES) images.push_back(iconImage(size));

    std::vector<uint8_t> file;
    put16(file, 0);
    put16(file, 1);  // icon
    put16(file, count);
    uint32_t offset = 6 + 16 * count;
    for (uint32_t i = 0; i < count; ++i) {
        const int size = SIZES[i];
        file.push_back(size >= 256 ? 0 : static_cast<uint8_t>(size));  // 0 means 256
        file.push_back(size >= 256 ? 0 : static_cast<uint8_t>(size));
        file.push_back(0);  // no palette
        file.push_back(0);
        put16(file, 1);   // planes
        put16(file, 32);  // bits per pixel
        put32(file, static_cast<uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "icon_maker: could not write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
