/*
 * Draws small vector glyphs and UI icons with JUCE paths into a rectangle the caller gives, all in
 * one colour. Each shape is laid out in fractions of the area's width and height, so it scales
 * with the box. Stroke widths come from the same size, with a floor of about two pixels. The
 * wave-shaped glyphs share the wave helper, which samples a function of t across the box; every
 * other shape builds its path or lines inline. Each function sets the Graphics colour itself and
 * leaves it changed, so callers must set their own colour again before drawing anything else.
 */
#include "Glyphs.h"

#include <cmath>

namespace Glyphs
{
namespace
{
// Used for the arc angles and the wave frequencies; t * 2 * pi * n gives n full cycles across the
// box.
constexpr float pi = 3.14159265358979f;

// Curved joints and rounded caps keep thick strokes from showing spiky corners at small icon
// sizes.
juce::PathStrokeType stroke (float w)
{
    return juce::PathStrokeType (w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// A wave sampled across the area: y = f(t) with t in 0..1, f in -1..1.
template <typename F>
juce::Path wave (juce::Rectangle<float> a, F f, int steps = 96)
{
    // Builds one open polyline of steps + 1 points, so with the default 96 steps it has 97 points,
    // and both the left and right edges are hit exactly.
    juce::Path p;
    for (int i = 0; i <= steps; ++i)
    {
        const auto t = (float) i / (float) steps;
        const auto x = a.getX() + t * a.getWidth();
        // f = 1 maps to the top edge and f = -1 to the bottom edge. For example, f = 0.8 in a box
        // 40 high lands 16 above the centre line.
        const auto y = a.getCentreY() - f (t) * a.getHeight() * 0.5f;
        if (i == 0)
            p.startNewSubPath (x, y);
        else
            p.lineTo (x, y);
    }
    return p;
}
} // namespace

void draw (juce::Graphics& g, Kind kind, juce::Rectangle<float> a, juce::Colour colour)
{
    // Stroke width is 4.5% of the width with a 2 px minimum. A 40 px box gives 1.8, which is
    // raised to 2; a 100 px box gives 4.5.
    const auto w = juce::jmax (2.0f, a.getWidth() * 0.045f);
    g.setColour (colour);
    switch (kind)
    {
        case Kind::curve:
        {
            // An L of the left and bottom edges, drawn fainter and thinner than the curve itself.
            juce::Path axes;
            axes.startNewSubPath (a.getX(), a.getY());
            axes.lineTo (a.getX(), a.getBottom());
            axes.lineTo (a.getRight(), a.getBottom());
            g.setColour (colour.withAlpha (0.45f));
            g.strokePath (axes, stroke (w * 0.6f));
            // Straight from the bottom-left corner to the centre, then bending over to end 28%
            // below the top at the right edge.
            juce::Path p;
            p.startNewSubPath (a.getX(), a.getBottom());
            p.lineTo (a.getX() + a.getWidth() * 0.5f, a.getY() + a.getHeight() * 0.5f);
            p.quadraticTo (a.getX() + a.getWidth() * 0.62f,
                           a.getY() + a.getHeight() * 0.38f,
                           a.getRight(),
                           a.getY() + a.getHeight() * 0.28f);
            // Restores full opacity, because the axes left the colour at 45% alpha.
            g.setColour (colour);
            g.strokePath (p, stroke (w));
            break;
        }
        case Kind::needle:
        {
            // The pivot sits 5% above the bottom so the hub is not clipped; the scale radius is
            // half the width.
            const auto c = juce::Point<float> (a.getCentreX(), a.getBottom() - a.getHeight() * 0.05f);
            const auto r = a.getWidth() * 0.5f;
            juce::Path scale;
            // JUCE measures arc angles clockwise from 12 o'clock, so -1..1 radians is a span of
            // about 57 degrees on each side of straight up.
            scale.addCentredArc (c.x, c.y, r, r, 0.0f, -1.0f, 1.0f, true);
            g.strokePath (scale, stroke (w));
            for (int i = 0; i <= 6; ++i)
            {
                // Seven ticks evenly spaced over the same -1..1 radian span as the arc; i = 3
                // gives 0, the vertical tick.
                const auto ang = -1.0f + 2.0f * (float) i / 6.0f;
                // (sin, -cos) is the unit vector for the same clockwise-from-up angle convention
                // that addCentredArc uses.
                const auto d = juce::Point<float> (std::sin (ang), -std::cos (ang));
                g.drawLine ({c + d * (r * 0.82f), c + d * r}, w * 0.8f);
            }
            // The needle rests 0.55 rad to the right of vertical and reaches 95% of the radius,
            // inside the tick ring.
            const auto d = juce::Point<float> (std::sin (0.55f), -std::cos (0.55f));
            g.drawLine ({c, c + d * (r * 0.95f)}, w);
            g.fillEllipse (juce::Rectangle<float> (w * 2.6f, w * 2.6f).withCentre (c));
            break;
        }
        case Kind::chip:
        {
            // The body is inset 20% at the sides and 12% at the top and bottom, which leaves room
            // for the pins.
            const auto body = a.reduced (a.getWidth() * 0.2f, a.getHeight() * 0.12f);
            g.drawRoundedRectangle (body, w, w);
            for (int i = 0; i < 4; ++i)
            {
                // Pins sit at 20%, 40%, 60% and 80% of the body height and run to 6% short of the
                // outer edges.
                const auto y = body.getY() + body.getHeight() * (0.2f + 0.2f * (float) i);
                g.drawLine (a.getX() + a.getWidth() * 0.06f, y, body.getX(), y, w * 0.8f);
                g.drawLine (body.getRight(), y, a.getRight() - a.getWidth() * 0.06f, y, w * 0.8f);
            }
            // A small dot 2.5 stroke widths in from the body's top-left corner.
            g.fillEllipse (juce::Rectangle<float> (w * 1.8f, w * 1.8f)
                               .withCentre (body.getPosition() + juce::Point<float> (w * 2.5f, w * 2.5f)));
            break;
        }
        case Kind::fader:
        {
            for (int i = 0; i < 3; ++i)
            {
                // Three tracks at 20%, 50% and 80% of the width. Each knob sits at a different
                // height (30%, 62%, 45%), so they do not line up.
                const auto x = a.getX() + a.getWidth() * (0.2f + 0.3f * (float) i);
                // The colour switches between the faint track and the solid knob on every
                // iteration, so both calls are needed inside the loop.
                g.setColour (colour.withAlpha (0.5f));
                g.drawLine (x, a.getY(), x, a.getBottom(), w * 0.8f);
                const auto y = a.getY() + a.getHeight() * (i == 0 ? 0.3f : i == 1 ? 0.62f : 0.45f);
                g.setColour (colour);
                g.fillRoundedRectangle (
                    juce::Rectangle<float> (a.getWidth() * 0.2f, a.getHeight() * 0.12f).withCentre ({x, y}), w * 0.5f);
            }
            break;
        }
        case Kind::bulb:
        {
            // The ring radius is 24% of the width, centred 42% down, which leaves the lower part
            // of the box for the cell.
            const auto r = a.getWidth() * 0.24f;
            const auto c = juce::Point<float> (a.getCentreX(), a.getY() + a.getHeight() * 0.42f);
            g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c), w);
            g.fillEllipse (juce::Rectangle<float> (r * 0.8f, r * 0.8f).withCentre (c));
            // Rays: light falling on the cell.
            for (int k = -2; k <= 2; ++k)
            {
                // k from -2 to 2 gives five rays from -1.1 to 1.1 rad around straight up, each
                // from 1.35r to 1.8r, outside the ring.
                const auto ang = (float) k * 0.55f;
                const auto d = juce::Point<float> (std::sin (ang), -std::cos (ang));
                g.drawLine ({c + d * (r * 1.35f), c + d * (r * 1.8f)}, w * 0.8f);
            }
            // The cell is 2.2r wide and 12% of the height, centred 8% above the bottom edge.
            const auto cell = juce::Rectangle<float> (r * 2.2f, a.getHeight() * 0.12f)
                                  .withCentre ({c.x, a.getBottom() - a.getHeight() * 0.08f});
            g.drawRoundedRectangle (cell, w * 0.5f, w * 0.8f);
            break;
        }
        case Kind::tube:
        {
            // The bulb is inset 26% on each side, and its bottom 16% is trimmed off for the base
            // plate.
            const auto body = a.reduced (a.getWidth() * 0.26f, 0.0f).withTrimmedBottom (a.getHeight() * 0.16f);
            juce::Path p;
            p.startNewSubPath (body.getX(), body.getBottom());
            // The left side rises to one half-width below the top, which is where the semicircular
            // dome starts.
            p.lineTo (body.getX(), body.getY() + body.getWidth() * 0.5f);
            // Without startAsNewSubPath the arc joins the current point. It sweeps from 9 o'clock
            // (-pi/2) over the top to 3 o'clock (pi/2), closing the dome.
            p.addCentredArc (body.getCentreX(),
                             body.getY() + body.getWidth() * 0.5f,
                             body.getWidth() * 0.5f,
                             body.getWidth() * 0.5f,
                             0.0f,
                             -pi * 0.5f,
                             pi * 0.5f);
            p.lineTo (body.getRight(), body.getBottom());
            // Closing the path draws the flat bottom edge of the bulb.
            p.closeSubPath();
            g.strokePath (p, stroke (w));
            // The base plate is 1.2 times the bulb's width and 10% of the area's height, centred
            // 8% of the height below the bulb.
            const auto baseY = body.getBottom() + a.getHeight() * 0.08f;
            g.fillRoundedRectangle (juce::Rectangle<float> (body.getWidth() * 1.2f, a.getHeight() * 0.1f)
                                        .withCentre ({body.getCentreX(), baseY}),
                                    w * 0.5f);
            // Electrodes: a glowing filament.
            const auto fy = body.getY() + body.getHeight() * 0.45f;
            juce::Path f;
            // Two legs stand 30% in from each side and start one stroke width above the bulb
            // floor. They meet in a peak at the centre, 12% of the bulb height above the leg tops.
            f.startNewSubPath (body.getX() + body.getWidth() * 0.3f, body.getBottom() - w);
            f.lineTo (body.getX() + body.getWidth() * 0.3f, fy);
            f.lineTo (body.getCentreX(), fy - body.getHeight() * 0.12f);
            f.lineTo (body.getRight() - body.getWidth() * 0.3f, fy);
            f.lineTo (body.getRight() - body.getWidth() * 0.3f, body.getBottom() - w);
            g.strokePath (f, stroke (w * 0.8f));
            break;
        }
        case Kind::sine:
            // An amplitude of 0.8 and 1.5 cycles across the box.
            g.strokePath (wave (a, [] (float t) { return 0.8f * std::sin (t * 2.0f * pi * 1.5f); }), stroke (w));
            break;
        case Kind::harmonics:
            g.strokePath (
                wave (a,
                      [] (float t)
                      { return 0.6f * std::sin (t * 2.0f * pi * 1.5f) + 0.25f * std::sin (t * 2.0f * pi * 4.5f); }),
                stroke (w));
            break;
        case Kind::fuzz:
            g.strokePath (wave (a,
                                [] (float t)
                                {
                                    const auto s = std::sin (t * 2.0f * pi * 1.5f);
                                    // tanh(3s) flattens the sine toward a square shape; 0.9 * 0.85
                                    // caps it at 0.765. The 11-cycle ripple adds grit, and the
                                    // total peak stays at or below 0.885.
                                    return 0.9f * std::tanh (3.0f * s) * 0.85f +
                                           0.12f * std::sin (t * 2.0f * pi * 11.0f);
                                }),
                          stroke (w));
            break;
        case Kind::reels:
        {
            // Taking the smaller of 22% of the width and 38% of the height keeps both reels inside
            // the box for any aspect ratio.
            const auto r = juce::jmin (a.getWidth() * 0.22f, a.getHeight() * 0.38f);
            // Reel centres sit r + 1 below the top, so each ring's top is one pixel inside the
            // area.
            const auto y = a.getY() + r + 1.0f;
            for (int i = 0; i < 2; ++i)
            {
                const auto c = juce::Point<float> (a.getX() + a.getWidth() * (i == 0 ? 0.25f : 0.75f), y);
                g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c), w);
                g.fillEllipse (juce::Rectangle<float> (r * 0.55f, r * 0.55f).withCentre (c));
                for (int k = 0; k < 3; ++k)
                {
                    // Three spokes 120 degrees apart, turned 0.3 rad so that none is exactly
                    // vertical.
                    const auto ang = (float) k * 2.0f * pi / 3.0f + 0.3f;
                    g.drawLine ({c, c + juce::Point<float> (std::sin (ang), -std::cos (ang)) * (r * 0.8f)}, w * 0.6f);
                }
            }
            // The tape runs between the bottoms of the two reels, at y + r.
            g.drawLine (a.getX() + a.getWidth() * 0.25f, y + r, a.getX() + a.getWidth() * 0.75f, y + r, w);
            break;
        }
        case Kind::flame:
        {
            juce::Path p;
            const auto cx = a.getCentreX();
            // The outline goes from the top tip down the right side to the bottom centre, then up
            // the left side to a point 30% down. Two quadratics then form an inner lick back to
            // the tip, and the path is closed.
            p.startNewSubPath (cx, a.getY());
            p.cubicTo (cx + a.getWidth() * 0.45f,
                       a.getY() + a.getHeight() * 0.35f,
                       cx + a.getWidth() * 0.35f,
                       a.getBottom(),
                       cx,
                       a.getBottom());
            p.cubicTo (cx - a.getWidth() * 0.35f,
                       a.getBottom(),
                       cx - a.getWidth() * 0.4f,
                       a.getY() + a.getHeight() * 0.5f,
                       cx - a.getWidth() * 0.1f,
                       a.getY() + a.getHeight() * 0.3f);
            p.quadraticTo (cx - a.getWidth() * 0.05f,
                           a.getY() + a.getHeight() * 0.5f,
                           cx + a.getWidth() * 0.02f,
                           a.getY() + a.getHeight() * 0.55f);
            p.quadraticTo (cx + a.getWidth() * 0.1f, a.getY() + a.getHeight() * 0.25f, cx, a.getY());
            p.closeSubPath();
            g.strokePath (p, stroke (w));
            break;
        }
        case Kind::snow:
        {
            const auto c = a.getCentre();
            // 48% of the shorter side keeps all six arms inside the box.
            const auto r = juce::jmin (a.getWidth(), a.getHeight()) * 0.48f;
            for (int k = 0; k < 6; ++k)
            {
                // Six arms, 60 degrees apart, with the first pointing straight up.
                const auto ang = (float) k * pi / 3.0f;
                const auto d = juce::Point<float> (std::sin (ang), -std::cos (ang));
                // n is d turned by 90 degrees, so d + n and d - n point 45 degrees to either side
                // of the arm.
                const auto n = juce::Point<float> (d.y, -d.x);
                g.drawLine ({c, c + d * r}, w);
                const auto m = c + d * (r * 0.6f);
                // Branches start 60% of the way out. Since |d ± n| is the square root of 2, each
                // branch is about 0.31r long.
                g.drawLine ({m, m + (d + n) * (r * 0.22f)}, w * 0.8f);
                g.drawLine ({m, m + (d - n) * (r * 0.22f)}, w * 0.8f);
            }
            break;
        }
        case Kind::flat:
        {
            g.drawLine (a.getX(), a.getCentreY(), a.getRight(), a.getCentreY(), w);
            // Two fainter, half-width guide lines sit 30% of the height above and below the solid
            // centre line.
            g.setColour (colour.withAlpha (0.4f));
            g.drawLine (a.getX(),
                        a.getCentreY() - a.getHeight() * 0.3f,
                        a.getRight(),
                        a.getCentreY() - a.getHeight() * 0.3f,
                        w * 0.5f);
            g.drawLine (a.getX(),
                        a.getCentreY() + a.getHeight() * 0.3f,
                        a.getRight(),
                        a.getCentreY() + a.getHeight() * 0.3f,
                        w * 0.5f);
            break;
        }
        case Kind::pump:
            g.strokePath (wave (
                              a,
                              [] (float t)
                              {
                                  // ph is the fractional part of 3t, so there are three cycles.
                                  // Each rises from -0.8 toward 0.8 along 1 - exp(-5ph): at ph = 1
                                  // it reaches about 0.79, then drops back at the next cycle.
                                  const auto ph = std::fmod (t * 3.0f, 1.0f);
                                  return -0.8f + 1.6f * (1.0f - std::exp (-ph * 5.0f));
                              },
                              240),
                          stroke (w));
            break;
        case Kind::sparkle:
        {
            // The lambda captures g by reference and fills with whatever colour is set, which is
            // the full colour here.
            auto star = [&] (juce::Point<float> c, float r)
            {
                juce::Path p;
                for (int k = 0; k < 8; ++k)
                {
                    const auto ang = (float) k * pi / 4.0f;
                    // Eight vertices 45 degrees apart alternate between the full radius and 28% of
                    // it, which gives a four-pointed star with its first point straight up.
                    const auto rr = (k % 2 == 0) ? r : r * 0.28f;
                    const auto pt = c + juce::Point<float> (std::sin (ang), -std::cos (ang)) * rr;
                    if (k == 0)
                        p.startNewSubPath (pt);
                    else
                        p.lineTo (pt);
                }
                p.closeSubPath();
                g.fillPath (p);
            };
            // A large star left of centre and a smaller one up to the right; both radii come from
            // the height.
            star ({a.getX() + a.getWidth() * 0.4f, a.getY() + a.getHeight() * 0.55f}, a.getHeight() * 0.45f);
            star ({a.getX() + a.getWidth() * 0.8f, a.getY() + a.getHeight() * 0.25f}, a.getHeight() * 0.22f);
            break;
        }
        case Kind::bass:
            // Only three quarters of a cycle with a 0.3 rad phase shift and a 1.5x stroke, giving
            // a slow, heavy swell.
            g.strokePath (wave (a, [] (float t) { return 0.9f * std::sin (t * 2.0f * pi * 0.75f + 0.3f); }),
                          stroke (w * 1.5f));
            break;
        case Kind::surf:
        {
            juce::Path p;
            const auto b = a.getBottom();
            // Starts 20% above the bottom on the left and rises to a crest at 62% of the width
            // along the top. It then curls over the right side down to (78%, 42%) and back inward
            // to (70%, 20%). The path is left open.
            p.startNewSubPath (a.getX(), b - a.getHeight() * 0.2f);
            p.cubicTo (a.getX() + a.getWidth() * 0.3f,
                       b - a.getHeight() * 0.2f,
                       a.getX() + a.getWidth() * 0.35f,
                       a.getY(),
                       a.getX() + a.getWidth() * 0.62f,
                       a.getY());
            p.cubicTo (a.getX() + a.getWidth() * 0.85f,
                       a.getY(),
                       a.getRight(),
                       a.getY() + a.getHeight() * 0.3f,
                       a.getX() + a.getWidth() * 0.78f,
                       a.getY() + a.getHeight() * 0.42f);
            p.cubicTo (a.getX() + a.getWidth() * 0.62f,
                       a.getY() + a.getHeight() * 0.5f,
                       a.getX() + a.getWidth() * 0.6f,
                       a.getY() + a.getHeight() * 0.22f,
                       a.getX() + a.getWidth() * 0.7f,
                       a.getY() + a.getHeight() * 0.2f);
            g.strokePath (p, stroke (w));
            // The water line runs along the bottom edge.
            g.drawLine (a.getX(), b, a.getRight(), b, w * 0.8f);
            break;
        }
    }
}

void undoArrow (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour colour, bool redo)
{
    // The stroke here is heavier than in draw (11% of the width), and the centre is moved down 8%
    // so the arrow head near the top fits.
    const auto w = juce::jmax (2.0f, a.getWidth() * 0.11f);
    const auto c = a.getCentre().translated (0.0f, a.getHeight() * 0.08f);
    const auto r = a.getWidth() * 0.3f;
    juce::Path arc;
    // s = -1 mirrors every angle and the horizontal head offsets, turning the undo arrow into its
    // left-right mirror for redo.
    const auto s = redo ? -1.0f : 1.0f;
    // For undo, the arc runs clockwise from -1.6 rad, just above 9 o'clock, to 1.3 rad on the
    // right.
    arc.addCentredArc (c.x, c.y, r, r, 0.0f, s * -1.6f, s * 1.3f, true);
    g.setColour (colour);
    g.strokePath (arc, stroke (w));
    // Arrow head at the start of the arc.
    const auto tip = juce::Point<float> (c.x + r * std::sin (s * -1.6f), c.y - r * std::cos (s * -1.6f));
    juce::Path head;
    // The point lies 1.9w to the left of the tip for undo (right for redo). The base is 0.9w the
    // other way and 3.4w tall, centred on the tip.
    head.addTriangle (tip.translated (-s * w * 1.9f, 0.0f),
                      tip.translated (s * w * 0.9f, -w * 1.7f),
                      tip.translated (s * w * 0.9f, w * 1.7f));
    g.fillPath (head);
}

void chevron (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour colour, bool right)
{
    const auto w = juce::jmax (2.0f, a.getWidth() * 0.12f);
    // s places the apex on the right side of the centre when right is true, and on the left
    // otherwise.
    const auto s = right ? 1.0f : -1.0f;
    const auto c = a.getCentre();
    const auto h = a.getHeight() * 0.28f;
    juce::Path p;
    p.startNewSubPath (c.x - s * h * 0.55f, c.y - h);
    p.lineTo (c.x + s * h * 0.55f, c.y);
    p.lineTo (c.x - s * h * 0.55f, c.y + h);
    g.setColour (colour);
    // Mitered joints keep the apex sharp, unlike the curved joints of stroke().
    g.strokePath (p, juce::PathStrokeType (w, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

void hamburger (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour colour)
{
    // The stroke width comes from the height here, because the three bars are spaced vertically.
    const auto w = juce::jmax (2.0f, a.getHeight() * 0.09f);
    g.setColour (colour);
    for (int i = -1; i <= 1; ++i)
    {
        // i = -1, 0 and 1 place the bars at the centre and 20% of the height above and below it;
        // each bar is inset 22% at both ends.
        const auto y = a.getCentreY() + (float) i * a.getHeight() * 0.2f;
        juce::Path p;
        p.startNewSubPath (a.getX() + a.getWidth() * 0.22f, y);
        p.lineTo (a.getRight() - a.getWidth() * 0.22f, y);
        g.strokePath (p, stroke (w));
    }
}

void padlock (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour colour, bool open)
{
    // The body fills the bottom 55% of the area and is inset 12% of the width on each side.
    const auto body = a.withTrimmedTop (a.getHeight() * 0.45f).reduced (a.getWidth() * 0.12f, 0.0f);
    const auto w = juce::jmax (2.0f, a.getWidth() * 0.1f);
    g.setColour (colour);
    g.fillRoundedRectangle (body, w * 0.8f);
    juce::Path shackle;
    const auto r = body.getWidth() * 0.3f;
    // When open, the shackle moves right by 0.9r, so its left leg no longer lines up with its
    // closed position.
    const auto cx = body.getCentreX() + (open ? r * 0.9f : 0.0f);
    shackle.startNewSubPath (cx - r, body.getY());
    // The arc centre sits r + w/2 below the top, so the outer edge of the stroke just reaches the
    // top of the area.
    shackle.lineTo (cx - r, a.getY() + r + w * 0.5f);
    shackle.addCentredArc (cx,
                           a.getY() + r + w * 0.5f,
                           r,
                           r,
                           0.0f,
                           -juce::MathConstants<float>::halfPi,
                           juce::MathConstants<float>::halfPi);
    // Closed, the right leg returns to the body top. Open, it stops at top + 2r, about r - w/2
    // below the arc centre, so it hangs free above the body.
    shackle.lineTo (cx + r, open ? a.getY() + r * 2.0f : body.getY());
    g.strokePath (shackle, stroke (w));
    // The keyhole is a fixed translucent black dot, not a shade of the given colour.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (juce::Rectangle<float> (w * 1.3f, w * 1.3f).withCentre (body.getCentre()));
}

void magnifier (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour colour)
{
    // The floor here is 1.6 px instead of 2.
    const auto w = juce::jmax (1.6f, a.getWidth() * 0.12f);
    const auto r = a.getWidth() * 0.28f;
    // The lens is centred at 42% of the width and height, which leaves the lower-right corner for
    // the handle.
    const auto c = a.getPosition() + juce::Point<float> (a.getWidth() * 0.42f, a.getHeight() * 0.42f);
    g.setColour (colour);
    g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c), w);
    // A unit vector at 45 degrees toward the lower right (1/sqrt 2 on both axes).
    const auto d = juce::Point<float> (0.7071f, 0.7071f);
    juce::Path p;
    p.startNewSubPath (c + d * r);
    // The handle runs from the lens rim out to 2.1r and is drawn 20% thicker than the ring.
    p.lineTo (c + d * (r * 2.1f));
    g.strokePath (p, stroke (w * 1.2f));
}

void resetArrow (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour colour)
{
    const auto w = juce::jmax (2.0f, a.getWidth() * 0.1f);
    const auto c = a.getCentre();
    const auto r = a.getWidth() * 0.3f;
    juce::Path arc;
    // A clockwise arc from 0.5 rad almost all the way around to -0.3 rad, leaving a gap near the
    // top.
    arc.addCentredArc (c.x, c.y, r, r, 0.0f, 0.5f, 2.0f * pi - 0.3f, true);
    g.setColour (colour);
    g.strokePath (arc, stroke (w));
    // The head sits at the arc's start (0.5 rad), with its point reaching 1.8w to the right of the
    // tip.
    const auto tip = juce::Point<float> (c.x + r * std::sin (0.5f), c.y - r * std::cos (0.5f));
    juce::Path head;
    head.addTriangle (tip.translated (w * 1.8f, w * 0.3f),
                      tip.translated (-w * 0.6f, -w * 1.6f),
                      tip.translated (-w * 0.4f, w * 1.7f));
    g.fillPath (head);
}

void power (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour colour)
{
    const auto w = juce::jmax (2.0f, a.getWidth() * 0.1f);
    const auto c = a.getCentre();
    const auto r = a.getWidth() * 0.38f;
    juce::Path arc;
    // Leaves a gap of ±0.6 rad around 12 o'clock, which the bar passes through.
    arc.addCentredArc (c.x, c.y, r, r, 0.0f, 0.6f, 2.0f * pi - 0.6f, true);
    g.setColour (colour);
    g.strokePath (arc, stroke (w));
    juce::Path bar;
    // The bar runs from 1.15r above the centre, past the ring, down to 0.15r above the centre.
    bar.startNewSubPath (c.x, c.y - r * 1.15f);
    bar.lineTo (c.x, c.y - r * 0.15f);
    g.strokePath (bar, stroke (w));
}

void sliders (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour colour)
{
    const auto w = juce::jmax (2.0f, a.getHeight() * 0.08f);
    for (int i = 0; i < 3; ++i)
    {
        // Tracks at 22%, 50% and 78% of the height, with knobs at different positions (30%, 70%,
        // 45%) and 3.2 stroke widths across.
        const auto y = a.getY() + a.getHeight() * (0.22f + 0.28f * (float) i);
        g.setColour (colour.withAlpha (0.6f));
        g.drawLine (a.getX(), y, a.getRight(), y, w);
        const auto x = a.getX() + a.getWidth() * (i == 0 ? 0.3f : i == 1 ? 0.7f : 0.45f);
        g.setColour (colour);
        g.fillEllipse (juce::Rectangle<float> (w * 3.2f, w * 3.2f).withCentre ({x, y}));
    }
}

void meterBars (juce::Graphics& g, juce::Rectangle<float> a, juce::Colour colour, bool horizontal)
{
    // Fixed fill levels, not live values.
    const float levels[3] = {0.75f, 0.45f, 0.62f};
    for (int i = 0; i < 3; ++i)
    {
        juce::Rectangle<float> slot, bar;
        if (horizontal)
        {
            // Horizontal slots start at 8%, 40% and 72% of the height, are each 22% tall, and fill
            // from the left.
            slot = {
                a.getX(), a.getY() + a.getHeight() * (0.08f + 0.32f * (float) i), a.getWidth(), a.getHeight() * 0.22f};
            bar = slot.withWidth (slot.getWidth() * levels[i]);
        }
        else
        {
            slot = {
                a.getX() + a.getWidth() * (0.08f + 0.32f * (float) i), a.getY(), a.getWidth() * 0.22f, a.getHeight()};
            // Vertical bars fill from the bottom: trimming the top by (1 - level) leaves the lower
            // part of the slot.
            bar = slot.withTrimmedTop (slot.getHeight() * (1.0f - levels[i]));
        }
        // A faint full slot behind each bar shows the unused range. The 1.5 px corner radius does
        // not scale with size.
        g.setColour (colour.withAlpha (0.3f));
        g.fillRoundedRectangle (slot, 1.5f);
        g.setColour (colour);
        g.fillRoundedRectangle (bar, 1.5f);
    }
}
} // namespace Glyphs
