// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture of the program (map, button glyphs, parchment, icons) from fixed seeds, so
// the committed files can be made again byte for byte: make_pictures <resources folder>. The map
// is an uncompressed bitmap: it is read at every start, and that is ten times faster than PNG.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Paints the pictures with QPainter and writes them as files under the folder given on the command
// line. The map starts as hashed lattice values, which are smoothed into noise and summed in
// octaves to give heights, moisture and clouds, and these become colours pixel by pixel. The noise
// repeats every MapSize pixels, so whatever is added to the map must repeat too or a seam appears
// at its edges. main builds the map once and lends it to both icon makers, whose porthole shows a
// part of it. The glyphs and the parchment are drawn directly at fixed pixel positions.
constexpr int MapSize = 400;
constexpr double Pi = 3.14159265358979323846;

// Integer hash giving a repeatable pseudo-random value in [0, 1) for a lattice point.
double latticeValue(int i, int j, std::uint32_t seed)
{
    // Unsigned arithmetic wraps modulo 2^32, so the products may overflow and still give the same
    // value on every platform; signed integers would not guarantee that.
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(i) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(j) * 0xC2B2AE3Du;
    h *= 0x27D4EB2Fu;
    // A product carries bits only upwards, so these shifts fold the high bits back into the low
    // ones, which are the bits returned.
    h ^= h >> 15;
    h *= 0x165667B1u;
    h ^= h >> 13;
    // Keeps 24 bits and divides by 2^24: the largest result is 16777215/16777216, so 1 is never
    // reached.
    return (h & 0xFFFFFFu) / double(0x1000000);
}

// Eases t from 0 to 1 with zero first and second derivatives at both ends, so neighbouring noise
// cells join without a visible crease. For example 0.25 gives about 0.10 and 0.5 gives 0.5.
double smootherStep(double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Value noise whose lattice wraps every `cells` cells across the map, so the map tiles without
// seam.
double periodicNoise(double x, double y, int cells, std::uint32_t seed)
{
    // With 4 cells a cell is 100 pixels wide, so x = 250 lies at 2.5: lattice column 2, halfway to
    // column 3.
    const double cell = double(MapSize) / cells;
    const double gx = x / cell;
    const double gy = y / cell;
    // The warped coordinates can be negative, hence floor rather than a plain cast: x = -10 with
    // cells of 100 pixels gives column -1 and fraction 0.9, where a cast would give column 0 and
    // fraction -0.1.
    const int ix = int(std::floor(gx));
    const int iy = int(std::floor(gy));
    const double fx = smootherStep(gx - ix);
    const double fy = smootherStep(gy - iy);
    auto at = [&](int i, int j) {
        // The % operator keeps the sign of its left side, so cells is added before a second %.
        // With 4 cells, column -1 becomes 3 and column 4 becomes 0, which is what closes the
        // pattern on itself.
        return latticeValue(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    // Blends along x on the lattice rows above and below the point, then along y between the two
    // results.
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Fractal sum of octaves, normalised to [0, 1].
double fractalNoise(double x, double y, int baseCells, int octaves, std::uint32_t seed)
{
    double sum = 0;
    double amplitude = 1;
    double total = 0;
    int cells = baseCells;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave gets its own seed, so the finer layers do not reuse the lattice values of
        // the coarser ones.
        sum += amplitude * periodicNoise(x, y, cells, seed + std::uint32_t(octave) * 101u);
        total += amplitude;
        amplitude *= 0.5;
        // Doubling keeps the cell count whole, so each octave still wraps at the map's edge.
        cells *= 2;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that brings the sum back to the
    // range of a single octave. At least one octave is needed, or this is 0/0.
    return sum / total;
}

// Blends from a at t = 0 to b at t = 1. Callers rely on the clamp and pass ratios that run past
// either end. Alpha is not blended: the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

struct Terrain
{
    std::array<double, std::size_t(MapSize) * MapSize> height{};
    // Wraps both coordinates, so the neighbours of an edge pixel come from the opposite edge: x =
    // -1 reads column 399 and x = 400 reads column 0. The single added MapSize allows for
    // coordinates down to -MapSize.
    double at(int x, int y) const
    {
        return height[std::size_t((y + MapSize) % MapSize) * MapSize +
                      std::size_t((x + MapSize) % MapSize)];
    }
};

Terrain makeTerrain()
{
    Terrain terrain;
    for (int y = 0; y < MapSize; ++y)
        for (int x = 0; x < MapSize; ++x) {
            // Warping the coordinates gives ragged coasts and bays instead of round blobs.
            const double wx = 45 * (fractalNoise(x, y, 4, 3, 11) - 0.5);
            // A second seed makes the vertical shift independent of the horizontal one. Taking off
            // 0.5 centres the noise, so each shift stays within 22.5 pixels either way.
            const double wy = 45 * (fractalNoise(x, y, 4, 3, 23) - 0.5);
            // Six octaves from 4 cells go up to 128 cells, about 3 pixels each. The shifts come
            // from periodic noise as well, so the warped heights still wrap.
            terrain.height[std::size_t(y) * MapSize + std::size_t(x)] =
                fractalNoise(x + wx, y + wy, 4, 6, 7);
        }
    return terrain;
}

// Heights below this are sea. Both colour functions measure from it, so moving it shifts the coast
// and every depth and rise along with it.
constexpr double SeaLevel = 0.52;

QColor seaColour(double height)
{
    const QColor abyss(8, 24, 86);
    const QColor open(22, 62, 150);
    const QColor shallow(58, 138, 196);
    // 0 at the shore, 1 at height 0. Height 0.50 gives 0.02 / 0.52, about 0.038, nearly halfway
    // from shallow to open.
    const double depth = (SeaLevel - height) / SeaLevel;
    if (depth < 0.08)
        return mix(shallow, open, depth / 0.08);
    // Starts at the open colour on which the shallow band ends, so no step shows between them. The
    // abyss colour is reached at depth 0.43, a height of about 0.30.
    return mix(open, abyss, (depth - 0.08) / 0.35);
}

QColor landColour(double height, double moisture, double light)
{
    const QColor beach(236, 218, 160);
    const QColor sand(218, 184, 110);
    const QColor dune(188, 146, 82);
    const QColor meadow(96, 156, 62);
    const QColor forest(48, 110, 48);
    // 0 at sea level, 1 at height 1. Height 0.53 gives about 0.021, halfway through the beach
    // band; the dune colour is complete at 0.44.
    const double rise = (height - SeaLevel) / (1 - SeaLevel);
    QColor ground =
        rise < 0.04 ? mix(beach, sand, rise / 0.04) : mix(sand, dune, (rise - 0.04) / 0.4);
    // Green patches where the land is moist and not too high.
    const double green = std::clamp((moisture - 0.5) / 0.08, 0.0, 1.0) * (rise < 0.3 ? 1.0 : 0.4);
    // The lowest strip, below a rise of 0.02, stays sandy however moist it is. Above it, moisture
    // 0.54 gives half strength green on low ground, and forest takes over from meadow between 0.55
    // and 0.70.
    if (green > 0 && rise >= 0.02)
        ground = mix(ground, mix(meadow, forest, (moisture - 0.55) / 0.15), green);
    return mix(ground.darker(160), ground.lighter(118), light);
}

// Cloud density, stretched along the winds; the sine keeps it periodic like the terrain.
double cloudCover(int x, int y)
{
    // Two full sine waves fit in the 400 rows, so the drift at row 400 equals that at row 0.
    // Another factor must also give whole waves.
    const double drift = 25 * std::sin(y * 4 * Pi / MapSize);
    // The weights add up to 1, which keeps the density in the range of the noise and the
    // thresholds in makePlanetMap meaningful.
    return fractalNoise(x + drift, y, 8, 5, 91) * 0.6 + fractalNoise(x, y, 4, 2, 97) * 0.4;
}

QImage makePlanetMap()
{
    const Terrain terrain = makeTerrain();
    QImage map(MapSize, MapSize, QImage::Format_RGB32);
    for (int y = 0; y < MapSize; ++y)
        for (int x = 0; x < MapSize; ++x) {
            const double h = terrain.at(x, y);
            QColor colour;
            if (h < SeaLevel) {
                colour = seaColour(h);
            } else {
                // Relief lit from the top left.
                const double slope = (terrain.at(x + 1, y + 1) - terrain.at(x - 1, y - 1)) * 22;
                const double light = std::clamp(0.55 - slope, 0.0, 1.0);
                colour = landColour(h, fractalNoise(x, y, 8, 4, 57), light);
            }
            // Thin cloud veils, stretched along the winds, with a soft shadow below them.
            const double cloud = cloudCover(x, y);
            // Reading the cover 5 pixels up and to the left makes the shadow fall to the lower
            // right of its cloud. Negative coordinates are fine here because the noise and the
            // sine both repeat.
            const double shadow = cloudCover(x - 5, y - 5);
            // The shadow goes on before the cloud, so a cloud hides the shadow under it. It begins
            // at density 0.58 and reaches its limit of 0.4 at 0.66.
            colour = mix(colour, colour.darker(135), std::clamp((shadow - 0.58) / 0.2, 0.0, 0.4));
            // Capped at 0.7, from a density of about 0.68, so the ground still shows through the
            // thickest cloud.
            colour =
                mix(colour, QColor(250, 252, 255), std::clamp((cloud - 0.58) / 0.14, 0.0, 0.7));
            map.setPixelColor(x, y, colour);
        }
    return map;
}

// The glyph grip of the program's buttons: six small squares in two columns at the left.
void drawGrip(QPainter& painter)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column) {
            // Columns start at x = 1 and 4, rows at y = 3, 6 and 9, which leaves one pixel between
            // squares and keeps the grip left of x = 6.
            const QRect square(1 + column * 3, 3 + row * 3, 2, 2);
            painter.fillRect(square, QColor(128, 128, 128));
            // Leaves a single white pixel at the top left of the grey square, which makes it look
            // raised.
            painter.fillRect(square.adjusted(0, 0, -1, -1), Qt::white);
        }
}

QImage newGlyph(int width, int height)
{
    QImage glyph(width, height, QImage::Format_ARGB32);
    // A QImage created from a size has uninitialised pixels, so the fill is needed before
    // painting.
    glyph.fill(Qt::transparent);
    return glyph;
}

QImage makeQuitGlyph()
{
    QImage glyph = newGlyph(25, 14);
    QPainter painter(&glyph);
    drawGrip(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 0, 0), 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12.5, 2.5), QPointF(21.5, 11.5));
    painter.drawLine(QPointF(21.5, 2.5), QPointF(12.5, 11.5));
    // The same cross again at half the width, leaving a dark rim of 0.8 pixel on each side of the
    // bright stroke.
    painter.setPen(QPen(QColor(230, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12.5, 2.5), QPointF(21.5, 11.5));
    painter.drawLine(QPointF(21.5, 2.5), QPointF(12.5, 11.5));
    return glyph;
}

QImage makeScoresGlyph()
{
    QImage glyph = newGlyph(25, 14);
    QPainter painter(&glyph);
    drawGrip(painter);
    const std::array<QColor, 4> colours{QColor(220, 40, 40), QColor(240, 180, 0),
                                        QColor(40, 160, 60), QColor(30, 90, 220)};
    const std::array<int, 4> heights{5, 8, 6, 11};
    for (std::size_t bar = 0; bar < colours.size(); ++bar) {
        // Subtracting the height from 13 stands every bar on the base line drawn in row 13. Bars
        // are 3 wide and 4 apart, at x = 9, 13, 17 and 21.
        const QRect rect(9 + int(bar) * 4, 13 - heights[bar], 3, heights[bar]);
        painter.fillRect(rect, colours[bar]);
        painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()),
                         colours[bar].lighter(150));
    }
    painter.fillRect(QRect(8, 13, 17, 1), QColor(40, 40, 40));
    return glyph;
}

QImage makeHelpGlyph()
{
    QImage glyph = newGlyph(25, 14);
    QPainter painter(&glyph);
    drawGrip(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 90, 220));
    painter.setPen(QPen(QColor(10, 40, 130), 1));
    // With the half-pixel offsets the one-pixel outline reaches from 0 to 14, the full height of
    // the glyph.
    painter.drawEllipse(QRectF(10.5, 0.5, 13, 13));
    // The question mark depends on the installed fonts: without DejaVu Sans, Qt picks a substitute
    // and the pixels change.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(10.5, 0.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
    return glyph;
}

QPainterPath pointingHand()
{
    // A hand pointing to the right: palm at the left, index finger stretched out.
    QPainterPath hand;
    hand.moveTo(1.5, 6.5);
    hand.lineTo(6.5, 4.5);
    hand.lineTo(14.0, 4.5);
    hand.quadTo(15.5, 5.75, 14.0, 7.0);
    hand.lineTo(9.0, 7.0);
    hand.lineTo(9.0, 8.5);
    hand.quadTo(10.5, 9.5, 9.0, 10.5);
    hand.quadTo(10.5, 11.5, 8.5, 12.5);
    hand.quadTo(9.5, 13.5, 7.5, 14.0);
    hand.lineTo(4.0, 14.0);
    hand.lineTo(1.5, 12.5);
    // Closes the wrist edge from (1.5, 12.5) to (1.5, 6.5), the line makeSendGlyph paints over in
    // its own colour.
    hand.closeSubpath();
    return hand;
}

QImage makeSendGlyph(bool enabled)
{
    QImage glyph = newGlyph(16, 16);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor skin = enabled ? QColor(250, 214, 170) : QColor(192, 192, 192);
    const QColor outline = enabled ? QColor(120, 60, 20) : QColor(128, 128, 128);
    painter.setBrush(skin);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(pointingHand());
    painter.setPen(QPen(enabled ? QColor(0, 0, 160) : QColor(160, 160, 160), 1));
    // Must follow drawPath, whose outline would otherwise cover this line.
    painter.drawLine(QPointF(1.5, 12.5), QPointF(1.5, 6.5));
    if (!enabled) {
        // The embossed look of a disabled glyph: a white copy one pixel lower right.
        QImage embossed = glyph;
        QPainter under(&embossed);
        // SourceIn keeps the alpha already in the image and replaces only the colour, so the fill
        // turns the hand white and leaves the surroundings transparent.
        under.setCompositionMode(QPainter::CompositionMode_SourceIn);
        under.fillRect(embossed.rect(), Qt::white);
        under.end();
        QImage result = newGlyph(16, 16);
        QPainter stack(&result);
        // White first, glyph on top: only the white edge that sticks out to the lower right stays
        // visible.
        stack.drawImage(1, 1, embossed);
        stack.drawImage(0, 0, glyph);
        return result;
    }
    return glyph;
}

QImage makeParchment()
{
    QImage parchment = newGlyph(200, 115);
    QPainter painter(&parchment);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(14, 10, 172, 95);
    QLinearGradient paper(sheet.topLeft(), sheet.bottomLeft());
    paper.setColorAt(0, QColor(246, 230, 186));
    paper.setColorAt(0.5, QColor(240, 219, 166));
    paper.setColorAt(1, QColor(226, 198, 140));
    painter.fillRect(sheet, paper);
    // Aged paper: faint stains from the same noise as the map.
    for (int y = int(sheet.top()); y < int(sheet.bottom()); ++y)
        for (int x = int(sheet.left()); x < int(sheet.right()); ++x) {
            // Doubling the coordinates halves the noise's scale: the coarsest stains come from
            // cells of 25 pixels instead of 50.
            const double stain = fractalNoise(x * 2.0, y * 2.0, 8, 4, 131);
            QColor pixel = parchment.pixelColor(x, y);
            // Stains start at noise 0.5 and are held at 0.35 from about 0.79, so the paper's
            // gradient stays visible.
            pixel = mix(pixel, QColor(190, 150, 90), std::clamp((stain - 0.5) * 1.2, 0.0, 0.35));
            parchment.setPixelColor(x, y, pixel);
        }
    painter.setPen(QPen(QColor(150, 110, 60), 1));
    // Only the top and bottom edges are drawn; the rolls overlap the sheet's sides by one pixel
    // and are painted later to cover them.
    painter.drawLine(sheet.topLeft(), sheet.topRight());
    painter.drawLine(sheet.bottomLeft(), sheet.bottomRight());
    // The two rolls at the ends of the scroll.
    for (const double x : {3.0, 185.0}) {
        const QRectF roll(x, 2, 12, 111);
        QLinearGradient shade(roll.topLeft(), roll.topRight());
        shade.setColorAt(0, QColor(170, 125, 70));
        shade.setColorAt(0.45, QColor(250, 235, 195));
        shade.setColorAt(1, QColor(160, 115, 60));
        painter.setPen(QPen(QColor(110, 75, 35), 1));
        painter.setBrush(shade);
        painter.drawRoundedRect(roll, 5, 5);
        painter.setBrush(QColor(120, 80, 40));
        painter.drawEllipse(QRectF(x + 3, 0.5, 6, 4));
        painter.drawEllipse(QRectF(x + 3, 110.5, 6, 4));
    }
    // A red wax seal in the lower right corner of the sheet.
    QRadialGradient wax(QPointF(166, 90), 9);
    // The gradient is centred one pixel above the seal, so the bottom edge, 9 pixels away, gets
    // the full dark red while the top edge, 7 away, stays lighter.
    wax.setColorAt(0, QColor(220, 50, 40));
    wax.setColorAt(1, QColor(130, 10, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wax);
    painter.drawEllipse(QPointF(166, 91), 8, 8);
    painter.setPen(QPen(QColor(250, 200, 180), 1));
    painter.drawLine(QPointF(162, 91), QPointF(170, 91));
    painter.drawLine(QPointF(166, 87), QPointF(166, 95));
    return parchment;
}

// The planet seen through a round porthole crossed by red axes; `u` is the size of one unit of
// the 256-unit icon.
void drawPorthole(QPainter& painter, const QRectF& disc, const QImage& map, double u)
{
    // Saving here and restoring at the end gives the caller back its pen, brush and clip; makeIcon
    // needs its empty brush afterwards.
    painter.save();
    QPainterPath round;
    round.addEllipse(disc);
    painter.setClipPath(round);
    painter.drawImage(disc, map, QRectF(20, 60, 240, 240));
    // The light's centre lies up and to the left of the disc's, which brightens that side and
    // darkens the opposite rim, like a globe.
    QRadialGradient globe(disc.center() - QPointF(40 * u, 40 * u), 200 * u);
    globe.setColorAt(0, QColor(255, 255, 255, 40));
    globe.setColorAt(0.7, QColor(0, 0, 0, 0));
    globe.setColorAt(1, QColor(0, 0, 40, 150));
    painter.fillRect(disc, globe);
    painter.setPen(QPen(QColor(230, 30, 30), 5 * u));
    painter.drawLine(QPointF(disc.left(), disc.center().y()),
                     QPointF(disc.right(), disc.center().y()));
    painter.drawLine(QPointF(disc.center().x(), disc.top()),
                     QPointF(disc.center().x(), disc.bottom()));
    // The rim is centred on the disc's edge, so the clip would cut away its outer half.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(20, 30, 90), 10 * u));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);
    painter.restore();
}

// The application icon: the porthole with a fuchsia target.
QImage makeIcon(int size, const QImage& map)
{
    QImage icon = newGlyph(size, size);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Positions and pen widths are given on a 256-unit square and scaled: at size 64 the factor is
    // 0.25.
    const double s = size / 256.0;
    drawPorthole(painter, QRectF(16 * s, 16 * s, 224 * s, 224 * s), map, s);
    const QPointF target(170 * s, 86 * s);
    painter.setPen(QPen(QColor(255, 0, 255), 10 * s));
    painter.drawEllipse(target, 22 * s, 22 * s);
    painter.setPen(QPen(Qt::white, 4 * s));
    // White 4 units wide over fuchsia 10 wide leaves 3 units of fuchsia on each side.
    painter.drawEllipse(target, 22 * s, 22 * s);
    painter.setPen(QPen(QColor(255, 0, 255), 8 * s, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(target - QPointF(34 * s, 0), target + QPointF(34 * s, 0));
    painter.drawLine(target - QPointF(0, 34 * s), target + QPointF(0, 34 * s));
    return icon;
}

// One pupil's row of the class sheet: the name, then a result cell marked as the overview marks
// it (a tick from the pass mark, a pale red cross below it).
void drawPupilName(QPainter& painter, double top, double s)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 160, 185));
    // The bar starts 12 units down and is 12 high, centred against the 36-unit result cell. Here
    // top is in icon units, not yet scaled.
    painter.drawRoundedRect(QRectF(56 * s, (top + 12) * s, 70 * s, 12 * s), 4 * s, 4 * s);
}

void drawPupilRow(QPainter& painter, double top, bool passed, double s)
{
    drawPupilName(painter, top, s);
    const QRectF cell(140 * s, top * s, 64 * s, 36 * s);
    painter.setBrush(passed ? QColor(205, 238, 205) : QColor(0xf8, 0xd0, 0xd0));
    // Has no outline because drawPupilName left the painter without a pen.
    painter.drawRoundedRect(cell, 6 * s, 6 * s);
    const QPointF centre = cell.center();
    QPainterPath mark;
    if (passed) {
        mark.moveTo(centre + QPointF(-13 * s, 0));
        mark.lineTo(centre + QPointF(-4 * s, 10 * s));
        mark.lineTo(centre + QPointF(14 * s, -11 * s));
    } else {
        mark.moveTo(centre + QPointF(-10 * s, -10 * s));
        mark.lineTo(centre + QPointF(10 * s, 10 * s));
        mark.moveTo(centre + QPointF(10 * s, -10 * s));
        mark.lineTo(centre + QPointF(-10 * s, 10 * s));
    }
    // The cell's brush is still set and would fill the tick's path.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(passed ? QColor(30, 130, 40) : QColor(0x8b, 0x00, 0x00), 7 * s,
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mark);
}

// The class overview's icon: a class sheet with a header and the pupils' results, and Cartilo's
// porthole over its corner.
QImage makeBilanIcon(int size, const QImage& map)
{
    QImage icon = newGlyph(size, size);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = size / 256.0;
    const QRectF sheet(34 * s, 14 * s, 188 * s, 216 * s);
    QPainterPath paper;
    paper.addRoundedRect(sheet, 16 * s, 16 * s);
    painter.fillPath(paper, QColor(250, 250, 246));
    painter.save();
    painter.setClipPath(paper);
    painter.fillRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 42 * s), QColor(20, 30, 90));
    // Drops the clip that rounded the header's corners; otherwise the outline below would lose its
    // outer half.
    painter.restore();
    painter.setPen(QPen(QColor(20, 30, 90), 6 * s));
    painter.drawPath(paper);
    drawPupilRow(painter, 62, true, s);
    drawPupilRow(painter, 106, false, s);
    // This row has only a name, since the porthole covers the place of its result cell.
    drawPupilName(painter, 150, s);
    // The disc is 100 units wide instead of 224, so its unit shrinks in the same ratio and the rim
    // and axes keep their proportions.
    drawPorthole(painter, QRectF(140 * s, 150 * s, 100 * s, 100 * s), map, s * 100 / 224);
    return icon;
}

bool save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    // QImage::save does not create folders, and the names passed in contain subfolders. If
    // creation fails, the save below fails and reports the path.
    folder.mkpath(QFileInfo(path).path());
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must exist before any text is drawn, because Qt's fonts need the application object.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <resources folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QImage map = makePlanetMap();
    const QString icon = QStringLiteral("icons/hicolor/%1x%1/apps/org.quorvel.Cartilo.png");
    const QString bilanIcon =
        QStringLiteral("icons/hicolor/%1x%1/apps/org.quorvel.Cartilo.Bilan.png");
    // The && chain stops at the first picture that cannot be written; the later ones are then not
    // made and the exit code is 1.
    const bool written =
        save(map.convertToFormat(QImage::Format_RGB888), folder,
             QStringLiteral("images/planete.bmp")) &&
        save(makeQuitGlyph(), folder, QStringLiteral("images/quitter.png")) &&
        save(makeScoresGlyph(), folder, QStringLiteral("images/scores.png")) &&
        save(makeHelpGlyph(), folder, QStringLiteral("images/aide.png")) &&
        save(makeSendGlyph(true), folder, QStringLiteral("images/envoyer.png")) &&
        save(makeSendGlyph(false), folder, QStringLiteral("images/envoyer-grise.png")) &&
        save(makeParchment(), folder, QStringLiteral("images/parchemin.png")) &&
        save(makeIcon(256, map), folder, icon.arg(256)) &&
        save(makeIcon(64, map), folder, icon.arg(64)) &&
        save(makeBilanIcon(256, map), folder, bilanIcon.arg(256)) &&
        save(makeBilanIcon(64, map), folder, bilanIcon.arg(64));
    return written ? 0 : 1;
}
