/*
 * Draws the fleet's artwork with canvas primitives: ships, aircraft and shore guns from above,
 * plain silhouettes, and 120 x 33 side views. A unit is chosen by a bare type number whose ranges
 * pick the painter: 50 to 69 gun ships, 70 to 79 carriers, 80 to 89 aircraft, 100 and up port
 * guns, the rest small ships. DrawUnit moves and turns the canvas, then the drawing code works in
 * local coordinates with the bow or nose at +x. Nothing is depth sorted, so the order of the calls
 * decides what covers what. The hull profiles also feed the silhouettes, and the aircraft
 * dimensions also feed the side views, so a change to either shows up in both places.
 */
#include "tools/sprite_units.h"

#include <algorithm>
#include <cmath>

namespace tools::spr {

namespace {

// The palettes below fill this struct by position, not by name. Inserting or moving a field shifts
// the colours after it in each of the three initialisers without a compile error, so change the
// struct and the palettes together.
struct Pal {
    Rgb outline, hull, deck, deck2, super_, superTop, turret, turretTop, barrel, funnel, funnelTop, mark, flight,
        flightLine, sub, plane, planeDark, canopy, roundelOut, roundelIn;
};

// Grey-blue ships with light markings for the player; warm dark grey with
// red-brown markings for the computer. Both keep a dark rim so they read on
// every sea texture.
const Pal kPlayerPal{0x141D2A, 0x7D8FA5, 0xA4B2C2, 0x93A2B4, 0xC2CCD7, 0xDDE4EC, 0x627388, 0x8797AB, 0x2A3442,
                     0x525D6B, 0x1E252D, 0xF0F5FA, 0x6A7583, 0xE6ECF2, 0x4E5D6E, 0x92A6BD, 0x6E8299, 0x28384C,
                     0xEEF3F8, 0x2C4C8C};
const Pal kComputerPal{0x1C1412, 0x6B5D55, 0x8F7F71, 0x807164, 0xA39488, 0xB8AB9F, 0x5B4B44, 0x766158, 0x281E1A,
                       0x4A3D37, 0x1A1412, 0xB03A22, 0x6F5E4F, 0xC9A27A, 0x4B3F3A, 0x857B5C, 0x655C43, 0x2A2418,
                       0xF2EDE4, 0xB8281A};

// The neutral mark colour equals the neutral deck colour, 0x989EA6, so a recognition stripe
// painted on a neutral deck blends into it. Marks on a tower or bridge roof still show, because
// those sit on the lighter superstructure colour.
const Pal kNeutralPal{0x161A20, 0x767C84, 0x989EA6, 0x8A9098, 0xB2B8BE, 0xC8CDD2, 0x60666E, 0x7C828A, 0x2A2E34,
                      0x50555C, 0x1C1F22, 0x989EA6, 0x6C7076, 0xD8DCE0, 0x4E545C, 0x8C949C, 0x6C747C, 0x2A3038,
                      0xE8EAEC, 0x4C5258};

// Returns a reference to one of the namespace constants, which is why painters can keep it as a
// reference member. A side that is neither Player nor Computer gets the neutral palette.
const Pal& PalOf(Side s) {
    return s == Side::Player ? kPlayerPal : s == Side::Computer ? kComputerPal : kNeutralPal;
}

// Selects a table in HullProfile. It decides the outline only; length, beam and colours are
// supplied separately by the caller.
enum class HullKind { Warship, Cruiser, Merchant, Sub, Boat, Carrier };

// Scales a unit half-profile to a hull of length L and beam B, then lets HullPts build the outline
// from it. Stations run from stern to bow and finish at half-width 0, which gives the pointed
// stem. For a cruiser with L = 62 and B = 10.5, the first station {-0.5, 0.56} becomes (-31, 2.94)
// and a fraction of 1.0 becomes 5.25, half the beam.
std::vector<Pt> HullProfile(HullKind k, double L, double B) {
    // (station along the length from -0.5 stern to 0.5 bow, half-width fraction)
    static const std::vector<Pt> warship{{-0.5, 0.50}, {-0.48, 0.74}, {-0.42, 0.92}, {-0.3, 1.0}, {0.08, 1.0},
                                         {0.22, 0.92}, {0.33, 0.74}, {0.42, 0.46}, {0.47, 0.22}, {0.5, 0.0}};
    static const std::vector<Pt> cruiser{{-0.5, 0.56}, {-0.47, 0.80}, {-0.4, 0.95}, {-0.28, 1.0}, {0.1, 1.0},
                                         {0.24, 0.9},  {0.34, 0.72}, {0.42, 0.48}, {0.47, 0.24}, {0.5, 0.0}};
    static const std::vector<Pt> merchant{{-0.5, 0.72}, {-0.46, 0.92}, {-0.38, 1.0}, {0.26, 1.0},
                                          {0.36, 0.9},  {0.44, 0.66}, {0.49, 0.32}, {0.5, 0.0}};
    // The submarine is the one table that narrows almost to a point at the stern as well (0.08).
    // The others begin at half their full width or more, giving a blunt stern.
    static const std::vector<Pt> sub{{-0.5, 0.08}, {-0.42, 0.42}, {-0.3, 0.78}, {-0.12, 1.0}, {0.16, 1.0},
                                     {0.32, 0.82}, {0.43, 0.5},   {0.49, 0.18}, {0.5, 0.0}};
    static const std::vector<Pt> boat{{-0.5, 0.82}, {-0.3, 1.0}, {0.08, 1.0}, {0.26, 0.8},
                                      {0.4, 0.48},  {0.47, 0.2}, {0.5, 0.0}};
    static const std::vector<Pt> carrier{{-0.5, 0.62}, {-0.46, 0.86}, {-0.38, 1.0}, {0.14, 1.0},
                                         {0.28, 0.86}, {0.38, 0.62}, {0.45, 0.34}, {0.5, 0.0}};
    // Starts at the warship table so the pointer is valid even for a value that matches no case.
    const std::vector<Pt>* src = &warship;
    switch (k) {
        case HullKind::Warship: src = &warship; break;
        case HullKind::Cruiser: src = &cruiser; break;
        case HullKind::Merchant: src = &merchant; break;
        case HullKind::Sub: src = &sub; break;
        case HullKind::Boat: src = &boat; break;
        case HullKind::Carrier: src = &carrier; break;
    }
    std::vector<Pt> half;
    for (const Pt& p : *src) half.push_back({p.x * L, p.y * B / 2});
    return HullPts(half);
}

// Paints ship parts from above, with midships at the origin, the bow at +x and starboard at +y.
// The order of calls matters: SetWake has to come before Hull, which draws the wake, and Hull
// before Stripe, whose width comes from the length and beam that Hull stores. Hull also paints the
// whole deck, so fittings drawn before it would be covered.
class ShipPainter {
public:
    ShipPainter(Canvas& c, const Pal& p) : c_(c), p_(p) {}
    Canvas& C() { return c_; }
    const Pal& P() const { return p_; }

    // Builds the ship from the water up: wake, grown outline, hull fill, then a smaller copy of
    // the same shape as the deck. The strip of hull colour left around the deck reads as the
    // ship's side. The sub flag swaps in the submarine colours and does not affect the shape.
    void Hull(HullKind k, double L, double B, bool sub = false) {
        L_ = L;
        B_ = B;
        std::vector<Pt> h = HullProfile(k, L, B);
        // The foam goes down first so that the hull covers the inner ends of the lines and they
        // seem to spring from its sides.
        if (wake_) {
            // bow wave and a short wake, so the ship reads as under way
            Rgb foam = 0xDCE8F0;
            double bx = L / 2 - 0.5, w = B / 2;
            c_.Line(bx - 1, 0, bx - L * 0.16, -w - 1.3, 0.85, foam);
            c_.Line(bx - 1, 0, bx - L * 0.16, w + 1.3, 0.85, foam);
            double sx = -L / 2;
            // The stern wake is 14% of the length, cut back so that it ends 0.6 inside room_,
            // measured from the ship's centre. A 35 long destroyer with room 21 would like 4.9 but
            // gets 21 - 17.5 - 0.6 = 2.9. If 1.0 or less is left, the stern lines are dropped and
            // just the bow wave remains.
            double wl = std::min(L * 0.14, room_ - L / 2 - 0.6);
            if (wl > 1.0) {
                c_.Line(sx + 1.5, -w * 0.6, sx - wl, -w * 0.9 - wl * 0.25, 0.85, foam);
                c_.Line(sx + 1.5, w * 0.6, sx - wl, w * 0.9 + wl * 0.25, 0.85, foam);
                c_.Line(sx + 0.5, 0, sx - wl * 0.7, 0, 0.9, foam);
            }
        }
        c_.PolyGrown(h, 0.85, p_.outline);
        c_.Poly(h, sub ? p_.sub : p_.hull);
        std::vector<Pt> d;
        // Turns a fixed margin into scale factors: 1.3 off each end and 1.0 off each side. For L =
        // 62 and B = 10.5 the deck half-length is 29.7 and its half-width 4.25. The floor of 0.2
        // takes over at beams below 2.5, where the margin would otherwise shrink the deck to
        // nothing or turn it inside out. The shift of -0.2 below leaves slightly more hull showing
        // at the bow than at the stern.
        double sx = (L / 2 - 1.3) / (L / 2), sy = std::max(0.2, (B / 2 - 1.0) / (B / 2));
        for (const Pt& q : h) d.push_back({q.x * sx - 0.2, q.y * sy});
        c_.Poly(d, sub ? Shade(p_.sub, 1.12) : p_.deck);
    }
    // Stores settings for the next Hull call and draws nothing itself. The room is the distance
    // from the ship's centre that the stern wake may reach.
    void SetWake(bool on, double room) {
        wake_ = on;
        room_ = room;
    }
    // Estimates the deck half-width from the last Hull call without looking at the hull kind. It
    // is full between 10% and 72% of the length, tapers to zero at the bow and to 60% at the
    // stern, and never returns less than 0.5. At x = 22 on a 62 by 10.5 hull, t is 0.855, the
    // factor 0.518 and the result 4.25 * 0.518 = 2.2.
    double HalfBeamAt(double x) const {
        // approximate inner deck half-width (for markings)
        double t = std::clamp((x / L_) + 0.5, 0.0, 1.0);
        double f = t > 0.72 ? std::max(0.0, 1.0 - (t - 0.72) / 0.28) : (t < 0.1 ? 0.6 + 4 * t : 1.0);
        return std::max(0.5, (B_ / 2 - 1.0) * f);
    }
    // Paints a band across the deck, centred on x. It reads the stored hull size, so calling it
    // before Hull would size the band from the member defaults.
    void Stripe(double x, double w, Rgb col) {
        double hb = HalfBeamAt(x);
        c_.Rect(x - w / 2, -hb, x + w / 2, hb, col);
    }
    // Draws barrels first and the gunhouse over them, which hides the inner ends that start at the
    // turret's centre. The muzzle lies r + len from x; dir is 1 for guns facing the bow and -1 for
    // the stern. Barrels are spaced 0.62 r apart about the axis: three barrels with r = 2.4 sit at
    // -1.49, 0 and 1.49. The y argument moves the turret off the centreline for side mounts.
    void Turret(double x, double r, int barrels, double len, int dir, double y = 0, bool mark = false) {
        double bw = std::max(0.7, r * 0.36);
        for (int k = 0; k < barrels; ++k) {
            double off = barrels == 1 ? 0 : (k - (barrels - 1) / 2.0) * (r * 0.62);
            c_.Line(x, y + off, x + dir * (r + len), y + off, bw + 0.5, p_.outline);
            c_.Line(x, y + off, x + dir * (r + len - 0.2), y + off, bw, p_.barrel);
        }
        // Turrets are drawn as rounded boxes with a sloped face toward the barrels.
        std::vector<Pt> t;
        for (int k = 0; k < 20; ++k) {
            double a = 2 * 3.14159265358979 * k / 20;
            double cx = std::cos(a), cy = std::sin(a);
            double rx = r * (cx * dir > 0 ? 1.05 : 1.2);
            t.push_back({x + rx * cx, y + r * cy});
        }
        c_.PolyGrown(t, 0.6, p_.outline);
        c_.Poly(t, p_.turret);
        // The roof patch is shifted away from the barrels, leaving more of the darker turret
        // colour visible at the front as a sloped face.
        c_.Ellipse(x - dir * r * 0.25, y - r * 0.2, r * 0.55, r * 0.45, mark ? p_.mark : p_.turretTop);
    }
    // The outline is simply a rectangle 0.55 larger on each side, drawn underneath. Give x0 as the
    // after end and x1 as the forward end.
    void Block(double x0, double x1, double hw, Rgb col, double y = 0) {
        c_.Rect(x0 - 0.55, y - hw - 0.55, x1 + 0.55, y + hw + 0.55, p_.outline);
        c_.Rect(x0, y - hw, x1, y + hw, col);
    }
    // The lighter roof covers just the forward part, from 45% of the length to 0.4 short of the
    // front, so the bridge shows which way the ship faces. With mark set, the roof carries the
    // side's colour instead.
    void Bridge(double x0, double x1, double hw, bool mark) {
        Block(x0, x1, hw, p_.super_);
        c_.Rect(x0 + (x1 - x0) * 0.45, -hw * 0.7, x1 - 0.4, hw * 0.7, mark ? p_.mark : p_.superTop);
    }
    void Funnel(double x, double rx, double ry, double y = 0) {
        c_.Ellipse(x, y, rx + 0.6, ry + 0.6, p_.outline);
        c_.Ellipse(x, y, rx, ry, p_.funnel);
        c_.Ellipse(x + rx * 0.1, y, rx * 0.55, ry * 0.55, p_.funnelTop);
    }
    void Mast(double x, double span) {
        c_.Line(x, -span, x, span, 0.7, p_.outline);
        c_.Circle(x, 0, 0.9, p_.outline);
    }
    // The dark line is 1.6 wide and the light one 0.9 wide and 0.3 shorter at each end, which
    // leaves a rim of about 0.3 all round.
    void Tubes(double x, double len, double y) {
        c_.Line(x - len / 2, y, x + len / 2, y, 1.6, p_.outline);
        c_.Line(x - len / 2 + 0.3, y, x + len / 2 - 0.3, y, 0.9, p_.turretTop);
    }
    void AAGun(double x, double y) {
        c_.Circle(x, y, 1.0, p_.outline);
        c_.Circle(x, y, 0.55, p_.turretTop);
    }
    void Hatch(double x0, double x1, double hw) {
        c_.Rect(x0 - 0.4, -hw - 0.4, x1 + 0.4, hw + 0.4, p_.outline);
        c_.Rect(x0, -hw, x1, hw, Shade(p_.deck2, 0.78));
        c_.Line(x0, 0, x1, 0, 0.5, Shade(p_.deck2, 0.6));
    }

private:
    // Both references are borrowed, so the canvas and the palette have to outlive the painter.
    Canvas& c_;
    const Pal& p_;
    // Placeholders until Hull overwrites them. A non-zero length matters because HalfBeamAt
    // divides by it.
    double L_ = 10, B_ = 4;
    bool wake_ = false;
    double room_ = 21;
};

// A small plane parked on a flight deck (local coordinates, nose +x).
// A small plane parked on a flight deck (local coordinates, nose +x).
void ParkedPlane(Canvas& c, const Pal& p, double x, double y, double s, double angle) {
    // The position and angle apply to this plane alone; the matching Pop restores the ship's own
    // transform. Angles are in degrees, so 180 points the nose astern.
    c.Push();
    c.Translate(x, y);
    c.Rotate(angle);
    Rgb body = Shade(p.flightLine, 0.92);
    // The three dark strokes for fuselage, wing and tail are laid down before any of the light
    // ones, so no dark seam crosses the joints. The scale s applies to the shape but not to the
    // extra 0.8 or 0.9 of stroke width, which keeps the rim visible on planes drawn at 0.8.
    c.Line(-2.4 * s, 0, 2.6 * s, 0, 1.3 * s + 0.9, p.outline);
    c.Line(0.7 * s, -3.2 * s, 0.7 * s, 3.2 * s, 1.2 * s + 0.9, p.outline);
    c.Line(-2.1 * s, -1.4 * s, -2.1 * s, 1.4 * s, 0.7 * s + 0.8, p.outline);
    c.Line(-2.4 * s, 0, 2.6 * s, 0, 1.3 * s, body);
    c.Line(0.7 * s, -3.2 * s, 0.7 * s, 3.2 * s, 1.2 * s, body);
    c.Line(-2.1 * s, -1.4 * s, -2.1 * s, 1.4 * s, 0.7 * s, body);
    c.Pop();
}

// Lays the flight deck over a hull that is already painted, then adds markings, elevators, parked
// planes and the island in that order. The deck runs from x0 to x1 with half-width hw, narrowing
// to half of that over the last bowTaper units. The planes go on after the elevators because they
// can overlap: with eight planes on an 80 long hull, the fourth pair stands at x = -16, on the
// elevator centred near -14.7.
void FlightDeck(ShipPainter& sp, double x0, double x1, double hw, double bowTaper, int planes, double planeS,
                double islandX, double islandLen) {
    Canvas& c = sp.C();
    const Pal& p = sp.P();
    std::vector<Pt> deck{{x0, -hw * 0.9}, {x0 + 1.5, -hw},        {x1 - bowTaper, -hw}, {x1, -hw * 0.5},
                         {x1, hw * 0.5},  {x1 - bowTaper, hw}, {x0 + 1.5, hw},     {x0, hw * 0.9}};
    c.PolyGrown(deck, 0.85, p.outline);
    c.Poly(deck, p.flight);
    // Planking, deck-edge lines and the landing markings.
    for (double y = -hw + 2.0; y < hw - 1.0; y += 2.6) c.Line(x0 + 0.5, y, x1 - 1.5, y, 0.3, Shade(p.flight, 0.9));
    c.Line(x0 + 1, -hw + 0.7, x1 - bowTaper, -hw + 0.7, 0.45, Shade(p.flight, 1.18));
    c.Line(x0 + 1, hw - 0.7, x1 - bowTaper, hw - 0.7, 0.45, Shade(p.flight, 1.18));
    // Centreline dashes are 2.2 long on a pitch of 4.0, leaving gaps of 1.8. The loop stops short
    // of the taper so that the dashes stay clear of the bar across the bow end.
    for (double x = x0 + 3; x < x1 - bowTaper - 2; x += 4.0) c.Line(x, 0, x + 2.2, 0, 0.8, p.flightLine);
    c.Rect(x0 + 1.0, -hw + 1.2, x0 + 1.9, hw - 1.2, p.flightLine);
    c.Rect(x1 - bowTaper - 1.2, -hw * 0.6, x1 - bowTaper - 0.4, hw * 0.6, p.flightLine);
    // Elevators.
    double span = x1 - x0;
    for (double f : {0.33, 0.66}) {
        double ex = x0 + span * f;
        c.Rect(ex - 2.3, -hw * 0.45, ex + 2.3, hw * 0.45, Shade(p.flight, 0.8));
        c.Rect(ex - 2.3, -hw * 0.45, ex + 2.3, -hw * 0.45 + 0.5, Shade(p.flight, 0.6));
    }
    // Aircraft ranged aft, two abreast.
    for (int k = 0; k < planes; ++k) {
        // Integer division puts planes 0 and 1 in the first row, 2 and 3 in the next, and the
        // parity picks the side. With planeS 0.95, six planes stand in rows 4.0, 9.7 and 15.4
        // ahead of x0. An odd count would leave the last row with one plane.
        double px = x0 + 4.0 + (k / 2) * 6.0 * planeS;
        double py = (k % 2 == 0 ? -1 : 1) * hw * 0.45;
        ParkedPlane(c, p, px, py, planeS, 0);
    }
    // The island on the starboard edge, overhanging a little.
    double iy = hw - 0.3;
    // The island is centred 0.3 inside the deck edge with a half-width of 2.0, so it reaches 1.7
    // beyond the deck. Drawing it last lets it cover the edge line.
    sp.Block(islandX - islandLen / 2, islandX + islandLen / 2, 2.0, p.super_, iy);
    c.Rect(islandX + 0.2, iy - 1.3, islandX + islandLen / 2 - 0.5, iy + 1.3, p.superTop);
    sp.Funnel(islandX - islandLen * 0.22, 1.5, 1.3, iy);
    c.Line(islandX + islandLen * 0.2, iy - 2.6, islandX + islandLen * 0.2, iy + 2.6, 0.6, p.outline);
}

// Picks dimensions by type, then draws hull, flight deck and extras from them. Here hw is the
// half-width of the flight deck, not of the hull. A type in the range without a case keeps the
// defaults set at the top, so it still comes out as a complete carrier with four planes.
void DrawCarrier(ShipPainter& sp, int type) {
    double L = 76, hw = 8, ps = 1.0;
    int planes = 4;
    switch (type) {
        case 70: L = 64, hw = 6.6, planes = 4, ps = 0.85; break;   // light carrier
        case 71: L = 56, hw = 6.2, planes = 2, ps = 0.85; break;   // escort carrier
        case 72: L = 58, hw = 6.4, planes = 2, ps = 0.85; break;   // anti-sub carrier
        case 73: L = 76, hw = 8.0, planes = 6, ps = 0.95; break;   // carrier
        case 74: L = 72, hw = 7.0, planes = 6, ps = 0.9; break;    // fast carrier
        case 76: L = 80, hw = 9.0, planes = 6, ps = 1.05; break;   // heavy carrier
        case 78: L = 80, hw = 8.6, planes = 8, ps = 1.0; break;    // fleet carrier
    }
    // The hull is 10% narrower than the flight deck, which therefore overhangs it: hw = 8 gives a
    // beam of 14.4, a half-width of 7.2 under a deck of 8.
    double B = 2 * hw * 0.9;
    sp.Hull(type == 71 ? HullKind::Merchant : HullKind::Carrier, L, B);
    // The deck stops short of the hull at both ends so that bow and stern show. For L = 76 it runs
    // from -36 to 30.5 on a hull from -38 to 38. Type 71, with its merchant hull, leaves less of
    // the bow bare.
    double x0 = -L / 2 + (type == 71 ? 2.5 : 2.0), x1 = L / 2 - (type == 71 ? 4.5 : 7.5);
    FlightDeck(sp, x0, x1, hw, 3.0, planes, ps, L * 0.1, type == 71 || type == 72 ? 6.5 : 10.0);
    const Pal& p = sp.P();
    // the side's marking on the forward deck
    sp.C().Rect(x1 - 7.5, -hw * 0.55, x1 - 5.5, hw * 0.55, p.mark);
    // The racks lie almost wholly on the strip of hull left bare behind the flight deck, which
    // begins 2.0 ahead of the stern.
    if (type == 72) {
        // Depth-charge racks at the stern mark the anti-submarine carrier.
        sp.C().Rect(-L / 2 + 0.2, -2.6, -L / 2 + 2.2, -1.2, p.barrel);
        sp.C().Rect(-L / 2 + 0.2, 1.2, -L / 2 + 2.2, 2.6, p.barrel);
    }
    if (type == 76) {
        // An armoured carrier: a heavier deck edge.
        sp.C().Line(x0 + 2, -hw + 0.3, x1 - 4, -hw + 0.3, 0.8, Shade(p.flight, 0.6));
    }
}

// Each case is a complete drawing of one class: hull first, because it fills the deck, then the
// fittings at fixed stations with positive x toward the bow. Numbers of turrets and funnels agree
// with the side views in RenderSideView, so change both together. A type without a case here draws
// nothing, not even a hull.
void DrawBigGunShip(ShipPainter& sp, int type) {
    const Pal& p = sp.P();
    Canvas& c = sp.C();
    switch (type) {
        case 50: {  // light cruiser
            sp.Hull(HullKind::Cruiser, 62, 10.5);
            sp.Stripe(22, 1.6, p.mark);
            // Forward turrets are painted from the bow inward so that the second appears to fire
            // over the first. Its barrels reach 10.5 + 2.4 + 3.2 = 16.1 and so lie across the roof
            // of the turret at 16. Swapping the two calls would hide the muzzles.
            sp.Turret(16, 2.4, 3, 3.2, 1);
            sp.Turret(10.5, 2.4, 3, 3.2, 1);
            sp.Bridge(1, 6.5, 3.0, true);
            sp.Funnel(-2.5, 1.8, 1.6);
            sp.Funnel(-7.5, 1.8, 1.6);
            sp.AAGun(-5, -3.2);
            sp.AAGun(-5, 3.2);
            sp.Block(-13, -10.5, 2.0, p.super_);
            sp.Turret(-16, 2.4, 3, 3.2, -1);
            sp.Turret(-21.5, 2.4, 3, 3.2, -1);
            break;
        }
        case 51: {  // escort cruiser
            sp.Hull(HullKind::Cruiser, 56, 10);
            sp.Stripe(19, 1.6, p.mark);
            sp.Turret(13, 2.1, 2, 2.8, 1);
            sp.Turret(8, 2.1, 2, 2.8, 1);
            sp.Bridge(0, 5, 2.8, true);
            sp.Funnel(-4, 1.7, 1.5);
            for (double x : {-8.0, -11.0}) {
                sp.AAGun(x, -2.6);
                sp.AAGun(x, 2.6);
            }
            sp.Turret(-17, 2.1, 2, 2.8, -1);
            break;
        }
        case 52: {  // anti-submarine cruiser
            sp.Hull(HullKind::Cruiser, 58, 10);
            sp.Stripe(20, 1.6, p.mark);
            sp.Turret(14, 2.1, 2, 2.8, 1);
            sp.Turret(9, 2.1, 2, 2.8, 1);
            sp.Bridge(1, 6, 2.8, true);
            sp.Funnel(-3, 1.7, 1.5);
            sp.Mast(-7, 3);
            // depth-charge rails and throwers on the quarterdeck
            c.Rect(-27, -2.6, -16, -1.6, p.barrel);
            c.Rect(-27, 1.6, -16, 2.6, p.barrel);
            sp.AAGun(-12, -3);
            sp.AAGun(-12, 3);
            break;
        }
        case 53: {  // cruiser
            sp.Hull(HullKind::Cruiser, 66, 11.5);
            sp.Stripe(24, 1.7, p.mark);
            sp.Turret(18, 2.6, 3, 3.6, 1);
            sp.Turret(12, 2.6, 3, 3.6, 1);
            sp.Bridge(2, 8, 3.2, true);
            sp.Funnel(-1.5, 2.0, 1.7);
            sp.Funnel(-7, 2.0, 1.7);
            c.Line(-12, -3.5, -10, 3.5, 1.0, p.barrel);  // catapult
            sp.Turret(-18, 2.6, 3, 3.6, -1);
            break;
        }
        case 54: {  // heavy anti-submarine cruiser
            sp.Hull(HullKind::Cruiser, 66, 11.5);
            sp.Stripe(24, 1.7, p.mark);
            sp.Turret(18, 2.6, 3, 3.6, 1);
            sp.Turret(12, 2.6, 3, 3.6, 1);
            sp.Bridge(2, 8, 3.2, true);
            sp.Funnel(-2, 2.0, 1.7);
            // seaplane deck with two floatplanes aft
            c.Rect(-30, -4.3, -10, 4.3, Shade(p.deck2, 0.9));
            // The planes need the shaded deck panel beneath them, so they come after it. They face
            // astern and are staggered to either side of the centreline.
            ParkedPlane(c, p, -14, -2, 0.8, 180);
            ParkedPlane(c, p, -21, 2, 0.8, 180);
            c.Rect(-31.5, -2.8, -29.5, -1.8, p.barrel);
            c.Rect(-31.5, 1.8, -29.5, 2.8, p.barrel);
            break;
        }
        case 56: {  // heavy cruiser
            sp.Hull(HullKind::Cruiser, 70, 12);
            sp.Stripe(26, 1.8, p.mark);
            sp.Turret(20, 2.8, 3, 4, 1);
            sp.Turret(13.5, 2.8, 3, 4, 1);
            sp.Bridge(3, 9, 3.4, true);
            sp.Funnel(-1, 2.2, 1.9);
            sp.Funnel(-6.5, 2.2, 1.9);
            c.Line(-11, -4, -11, 4, 1.0, p.barrel);
            sp.Turret(-15.5, 2.8, 3, 4, -1);
            sp.Turret(-22, 2.8, 3, 4, -1);
            break;
        }
        case 58: {  // fleet cruiser: five turrets, three forward
            sp.Hull(HullKind::Cruiser, 72, 12);
            sp.Stripe(28, 1.8, p.mark);
            sp.Turret(23, 2.6, 3, 3.6, 1);
            sp.Turret(17, 2.6, 3, 3.6, 1);
            sp.Turret(11, 2.6, 3, 3.6, 1);
            sp.Bridge(1, 7, 3.4, true);
            sp.Funnel(-3, 2.4, 2.0);
            sp.AAGun(-8, -3.6);
            sp.AAGun(-8, 3.6);
            sp.Turret(-16, 2.6, 3, 3.6, -1);
            sp.Turret(-22.5, 2.6, 3, 3.6, -1);
            break;
        }
        case 60: {  // battlecruiser: long and slim, three heavy turrets
            sp.Hull(HullKind::Warship, 76, 12.5);
            sp.Stripe(29, 1.8, p.mark);
            sp.Turret(22, 3.2, 2, 5, 1);
            sp.Turret(14.5, 3.2, 2, 5, 1);
            sp.Bridge(4, 10, 3.6, true);
            sp.Funnel(0, 2.3, 2.0);
            sp.Funnel(-6, 2.3, 2.0);
            for (double x : {-3.0, -9.0}) {
                sp.AAGun(x, -4.3);
                sp.AAGun(x, 4.3);
            }
            sp.Block(-14, -11, 2.2, p.super_);
            sp.Turret(-20, 3.2, 2, 5, -1);
            break;
        }
        case 63: {  // battleship: four twin turrets
            sp.Hull(HullKind::Warship, 76, 14.5);
            sp.Stripe(29, 1.9, p.mark);
            sp.Turret(21, 3.4, 2, 5, 1);
            sp.Turret(13.5, 3.4, 2, 5, 1);
            sp.Bridge(2.5, 9, 4.0, true);
            sp.Funnel(-2, 2.8, 2.4);
            // Secondary guns use the y argument of Turret to stand 5.2 off the centreline, inside
            // the hull's half-beam of 7.25.
            for (double x : {-4.0, 3.0}) {
                sp.Turret(x, 1.4, 2, 1.6, 1, -5.2);
                sp.Turret(x, 1.4, 2, 1.6, 1, 5.2);
            }
            sp.Block(-10, -7, 2.4, p.super_);
            sp.Turret(-14.5, 3.4, 2, 5, -1);
            sp.Turret(-22, 3.4, 2, 5, -1);
            break;
        }
        case 66: {  // heavy battleship: three huge triple turrets, broad beam
            sp.Hull(HullKind::Warship, 80, 17);
            sp.Stripe(31, 2.0, p.mark);
            sp.Turret(22, 4.0, 3, 5.5, 1);
            sp.Turret(13.5, 4.0, 3, 5.5, 1);
            sp.Bridge(0.5, 8.5, 4.8, true);
            sp.Funnel(-3.5, 3.0, 2.6);
            for (double x : {-7.0, 4.0}) {
                // The sign of x sets the direction, so mounts forward of midships point to the bow
                // and those aft of it to the stern.
                sp.Turret(x, 1.8, 3, 1.8, x > 0 ? 1 : -1, -5.8);
                sp.Turret(x, 1.8, 3, 1.8, x > 0 ? 1 : -1, 5.8);
            }
            for (double x : {-1.0, -10.0}) {
                sp.AAGun(x, -6.6);
                sp.AAGun(x, 6.6);
            }
            sp.Block(-14, -10.5, 2.6, p.super_);
            sp.Turret(-20, 4.0, 3, 5.5, -1);
            break;
        }
        case 68: {  // fleet battleship: fast, three triple turrets, two funnels
            sp.Hull(HullKind::Warship, 80, 14.5);
            sp.Stripe(32, 1.9, p.mark);
            sp.Turret(23, 3.5, 3, 5.2, 1);
            sp.Turret(15, 3.5, 3, 5.2, 1);
            sp.Bridge(4, 10.5, 4.0, true);
            sp.Funnel(0.5, 2.6, 2.2);
            sp.Funnel(-6, 2.6, 2.2);
            for (double x : {-2.5, 6.0, -10.0}) {
                sp.Turret(x, 1.4, 2, 1.6, x > 0 ? 1 : -1, -5.3);
                sp.Turret(x, 1.4, 2, 1.6, x > 0 ? 1 : -1, 5.3);
            }
            sp.Block(-15, -12, 2.3, p.super_);
            sp.Turret(-21, 3.5, 3, 5.2, -1);
            break;
        }
    }
}

// Draws hulls up to 38 long, and several type numbers may share one picture. DrawUnit sends it
// whatever falls outside the other ranges, including 90 to 99. As with the gun ships, a number
// that has no case leaves the canvas untouched.
void DrawSmallShip(ShipPainter& sp, int type) {
    const Pal& p = sp.P();
    Canvas& c = sp.C();
    switch (type) {
        // These three types look identical from above; they differ only in the side view, where
        // their lengths are 86, 96 and 104.
        case 2: case 3: case 6: {  // transports: broad merchant hull, hatches, bridge aft of midships
            sp.Hull(HullKind::Merchant, 34, 10.5);
            sp.Hatch(8.5, 12.5, 3.2);
            sp.Hatch(3, 7, 3.2);
            sp.Mast(1.6, 4.0);
            sp.Bridge(-5.5, -1, 3.6, true);
            sp.Funnel(-7.5, 1.6, 1.6);
            sp.Hatch(-13, -10, 3.0);
            sp.Mast(-9, 3.5);
            break;
        }
        case 90: case 93: case 96: {  // auxiliaries: tanker with a pipe run and aft bridge
            sp.Hull(HullKind::Merchant, 34, 9.5);
            sp.Block(8.5, 11.5, 2.6, p.super_);
            // The pipe is drawn before the tank covers, which then interrupt it, and after the
            // small deckhouse, which it crosses.
            c.Line(-8, 0, 13, 0, 1.2, p.barrel);
            for (double x : {-3.0, 2.0, 7.0}) {
                c.Rect(x - 1.6, -3.2, x + 1.6, 3.2, Shade(p.deck2, 0.85));
                c.Circle(x, 0, 1.1, p.turretTop);
            }
            sp.Bridge(-13, -8.5, 3.4, true);
            sp.Funnel(-14.2, 1.3, 1.4);
            break;
        }
        case 10: {  // light submarine
            // The last argument selects the submarine colours. Submarines carry the side's colour
            // on the tower roof and have no stripe across the deck.
            sp.Hull(HullKind::Sub, 26, 5.2, true);
            sp.Block(-1, 3, 1.3, p.super_);
            c.Rect(0.5, -0.6, 2.5, 0.6, p.mark);
            c.Line(6, 0, 9, 0, 0.8, p.barrel);
            break;
        }
        case 13: case 16: {  // submarine
            sp.Hull(HullKind::Sub, 32, 6.0, true);
            sp.Block(-1.5, 3.5, 1.6, p.super_);
            c.Rect(0.5, -0.7, 3, 0.7, p.mark);
            sp.Turret(6.5, 1.1, 1, 2.0, 1);
            c.Line(-8, 0, -4, 0, 0.9, p.barrel);
            break;
        }
        case 18: {  // fleet submarine: long, with a deck gun fore and aft of the tower
            sp.Hull(HullKind::Sub, 37, 6.8, true);
            sp.Block(-2, 4, 1.8, p.super_);
            c.Rect(0.5, -0.8, 3.5, 0.8, p.mark);
            sp.Turret(8.5, 1.2, 1, 2.2, 1);
            sp.Turret(-6.5, 1.1, 1, 2.0, -1);
            break;
        }
        case 20: case 30: {  // corvette / frigate: one gun forward, tall bridge, one funnel
            sp.Hull(HullKind::Warship, 27, 7.2);
            sp.Stripe(9.5, 1.3, p.mark);
            sp.Turret(6.5, 1.6, 1, 2.6, 1);
            sp.Bridge(0, 3.8, 2.2, false);
            sp.Funnel(-2.5, 1.4, 1.3);
            sp.Mast(-5, 2.6);
            c.Rect(-13, -1.8, -10.5, -0.9, p.barrel);  // depth-charge racks
            c.Rect(-13, 0.9, -10.5, 1.8, p.barrel);
            break;
        }
        case 23: case 26: {  // patrol / torpedo boat
            sp.Hull(HullKind::Boat, 21, 6.0);
            sp.Stripe(5.5, 1.2, p.mark);
            sp.Block(-1.5, 2.5, 1.7, p.super_);
            c.Rect(0.8, -1.3, 2.3, 1.3, p.canopy);
            sp.Tubes(-3.5, 6.5, -2.0);
            sp.Tubes(-3.5, 6.5, 2.0);
            sp.AAGun(-8, 0);
            sp.AAGun(5.5, 0);
            break;
        }
        case 40: case 43: case 46: {  // destroyers
            sp.Hull(HullKind::Warship, 35, 6.8);
            sp.Stripe(12, 1.3, p.mark);
            sp.Turret(10, 1.7, 1, 2.8, 1);
            sp.Turret(6.2, 1.7, 1, 2.8, 1);
            sp.Bridge(1.2, 4.2, 2.2, false);
            sp.Funnel(-1.3, 1.3, 1.2);
            sp.Funnel(-4.6, 1.3, 1.2);
            sp.Tubes(-8, 4, 0);
            sp.Turret(-11.6, 1.7, 1, 2.8, -1);
            break;
        }
        case 48: {  // fleet destroyer: twin turrets, one big raked funnel
            sp.Hull(HullKind::Warship, 38, 7.4);
            sp.Stripe(13.5, 1.4, p.mark);
            sp.Turret(11.5, 1.9, 2, 3.0, 1);
            sp.Turret(7, 1.9, 2, 3.0, 1);
            sp.Bridge(1.5, 4.8, 2.5, false);
            sp.Funnel(-2, 1.8, 1.5);
            sp.Tubes(-6.5, 4.5, -1.0);
            sp.Tubes(-6.5, 4.5, 1.0);
            sp.Turret(-11.5, 1.9, 2, 3.0, -1);
            break;
        }
    }
}

// ---- aircraft -------------------------------------------------------------

struct PlaneSpec {
    // Plane dimensions in canvas units, filled by position in PlaneOf. wingX is the leading edge
    // at the wing root measured from the middle of the fuselage, chord is the depth of the wing at
    // the root, and sweep is how far the leading edge at the tip lies behind the one at the root.
    double len, fuseW, span, chord, wingX, sweep, tailSpan, tailChord;
    int engines;     // 0 single nose engine, 2 or 4 on the wings
    bool twinBoom;   // long-range fighter
    bool flyingBoat; // floats under the wing tips
};

// Shared by the top view and the side view, so both follow the same proportions. A type with no
// entry falls back to the fighter's numbers.
PlaneSpec PlaneOf(int type) {
    switch (type) {
        case 80: return {19, 3.0, 23, 5.0, 3.0, 1.0, 8, 3.0, 0, false, false};    // fighter
        case 81: return {20, 2.8, 29, 4.6, 3.2, 0.6, 10, 2.6, 2, true, false};    // long-range fighter
        case 82: case 83: return {21, 3.2, 27, 5.6, 2.8, 0.8, 9.5, 3.2, 0, false, false};  // naval
        case 84: return {26, 3.8, 37, 5.2, 2.5, 0.3, 11, 3.4, 2, false, true};    // flying boat
        case 86: return {26, 3.6, 31, 6.0, 3.4, 0.8, 11, 3.6, 2, false, false};   // bomber
        case 87: return {30, 4.0, 36, 6.4, 3.6, 1.2, 12.5, 4.0, 4, false, false}; // heavy bomber
        case 88: return {34, 4.2, 40, 6.2, 4.5, 1.6, 13, 4.2, 4, false, false};   // strategic bomber
    }
    return {19, 3.0, 23, 5.0, 3.0, 1.0, 8, 3.0, 0, false, false};
}

// Derives the shapes from the PlaneSpec, lays down outlines and engine shadows, then fills, and
// finishes with propellers, canopy and roundels. The nose is at +x and the origin halfway along
// the length. The caller sets position and heading on the canvas.
void DrawPlane(Canvas& c, int type, const Pal& p) {
    PlaneSpec s = PlaneOf(type);
    const double nose = s.len * 0.5, tail = -s.len * 0.5;
    // Builds a symmetric tapered wing whose root leading edge is at x, and serves for the
    // tailplane too. The tip chord is 62% of the root chord. For the fighter, the root runs from x
    // = 3 back to -2, and the tips, at y = 11.5 either side, from 2 back to -1.1.
    auto wing = [&](double x, double span, double chord, double sweep, double root) {
        return std::vector<Pt>{{x, -root},
                               {x - sweep, -span / 2},
                               {x - sweep - chord * 0.62, -span / 2},
                               {x - chord, -root},
                               {x - chord, root},
                               {x - sweep - chord * 0.62, span / 2},
                               {x - sweep, span / 2},
                               {x, root}};
    };
    std::vector<Pt> w = wing(s.wingX, s.span, s.chord, s.sweep, s.fuseW / 2);
    // Places the leading edge so that the trailing edge ends 0.6 ahead of the tail tip. For the
    // fighter, -9.5 + 3 + 0.6 = -5.9, with the trailing edge at -8.9.
    double tailX = tail + s.tailChord + 0.6;
    std::vector<Pt> t = wing(tailX, s.tailSpan, s.tailChord, 0.6, s.fuseW / 3);
    std::vector<Pt> fuse =
        HullPts({{tail, 0.5}, {tail + s.len * 0.2, s.fuseW * 0.32}, {tail + s.len * 0.55, s.fuseW * 0.5},
                 {nose - s.len * 0.16, s.fuseW * 0.5}, {nose - s.len * 0.05, s.fuseW * 0.38}, {nose, 0.0}});
    std::vector<std::vector<Pt>> booms;
    if (s.twinBoom) {
        // two slim booms from the engines to a narrow tailplane, a short pod between
        for (double y : {-3.6, 3.6}) {
            booms.push_back(HullPts({{tail + 1.4, 0.55}, {s.wingX - 2, 0.7}, {s.wingX + 4.5, 0.9}, {s.wingX + 6.0, 0.0}}));
            // Each boom is built around the fuselage axis and then moved sideways. The offset of
            // 3.6 has to match the engine positions chosen for twin-boom planes further down, or
            // the engines would come off the booms.
            for (Pt& q : booms.back()) q.y += y;
        }
        fuse = HullPts({{s.wingX - 5, 0.8}, {s.wingX - 3, s.fuseW * 0.5}, {nose - 3, s.fuseW * 0.5}, {nose, 0.0}});
        t = std::vector<Pt>{{tail + 2.4, -4.2}, {tail + 2.4, 4.2}, {tail + 1.0, 4.2}, {tail + 1.0, -4.2}};
    }
    // outlines first, then fills, so the parts merge into one silhouette
    for (auto& poly : {w, t, fuse}) c.PolyGrown(poly, 0.8, p.outline);
    for (auto& b : booms) c.PolyGrown(b, 0.8, p.outline);
    // Stays empty for a single-engined plane, so the engine loops do nothing and the propeller is
    // drawn at the nose instead. The twin-boom test comes last because such a plane also has two
    // engines and needs the boom positions to win.
    std::vector<double> engineY;
    if (s.engines == 2) engineY = {-s.span * 0.2, s.span * 0.2};
    if (s.engines == 4) engineY = {-s.span * 0.33, -s.span * 0.17, s.span * 0.17, s.span * 0.33};
    if (s.twinBoom) engineY = {-3.6, 3.6};
    for (double y : engineY) c.Ellipse(s.wingX + 0.6, y, 2.4, 1.3, p.outline);
    c.Poly(w, p.plane);
    c.Poly(t, p.plane);
    for (auto& b : booms) c.Poly(b, p.plane);
    c.Poly(fuse, Shade(p.plane, 1.06));
    // Panel shading on the trailing half of the wing.
    std::vector<Pt> rear = wing(s.wingX - s.chord * 0.55, s.span - 1.2, s.chord * 0.42, s.sweep, s.fuseW / 2);
    c.Poly(rear, p.planeDark, 0.55);
    for (double y : engineY) {
        c.Ellipse(s.wingX + 0.4, y, 2.0, 0.95, p.planeDark);
        c.Line(s.wingX + 2.6, y - 1.7, s.wingX + 2.6, y + 1.7, 0.5, p.outline);
    }
    if (s.engines == 0) c.Line(nose + 0.3, -2.4, nose + 0.3, 2.4, 0.55, p.outline);
    if (s.flyingBoat)
        for (double y : {-s.span * 0.44, s.span * 0.44}) c.Ellipse(s.wingX - s.chord * 0.5, y, 1.6, 0.7, p.outline);
    // canopy and markings
    double cx = s.engines >= 2 && !s.twinBoom ? nose - s.len * 0.12 : s.wingX - 0.5;
    // The canopy sits just behind the wing's leading edge on single-engined and twin-boom planes,
    // and near the nose on the others. The lower limit of 1.4 matters for the fighter, where 19 *
    // 0.07 gives just 1.33.
    c.Ellipse(cx, 0, std::max(1.4, s.len * 0.07), s.fuseW * 0.28, p.canopy);
    for (double y : {-s.span * 0.36, s.span * 0.36}) {
        // Starts at mid-chord and moves back by 0.7 of the sweep, because 0.36 of the span is 72%
        // of the way out to the tip. That keeps the roundel near the middle of a swept wing.
        double rx = s.wingX - s.chord * 0.5 - s.sweep * 0.7;
        c.Circle(rx, y, 1.45, p.roundelOut);
        c.Circle(rx, y, 0.8, p.roundelIn);
    }
    c.Rect(tail + 0.8, -0.6, tail + 2.2, 0.6, p.roundelIn);
}

}  // namespace

// Draws one unit centred on (cx, cy). The heading counts steps of 45 degrees, with 0 pointing
// along +x. Push and Pop bracket the transform, so the caller's canvas state comes back unchanged.
void DrawUnit(Canvas& c, int type, int heading, Side side, double cx, double cy) {
    const Pal& p = PalOf(side);
    c.Push();
    c.Translate(cx, cy);
    c.Rotate(heading * 45.0);
    ShipPainter sp(c, p);
    // Has to be set before the ship is drawn, since Hull paints the wake. Neutral ships get none
    // and so look stopped. The limit of 42 goes to types 50 to 79, whose hulls are up to 80 long,
    // and 21 to the smaller ones; an 80 long hull has 42 - 40 - 0.6 = 1.4 left for its stern wake.
    sp.SetWake(side != Side::Neutral && !(type >= 100), type >= 50 && type <= 79 ? 42.0 : 21.0);
    // The port gun is called with angle 0 at the origin because the canvas is already moved and
    // turned. Its pit therefore turns with the heading here, while a direct call to DrawPortGun
    // turns just the gun.
    if (type >= 80 && type <= 89)
        DrawPlane(c, type, p);
    else if (type >= 70 && type <= 79)
        DrawCarrier(sp, type);
    else if (type >= 50 && type <= 69)
        DrawBigGunShip(sp, type);
    else if (type >= 100)
        DrawPortGun(c, type, 0, side, 0, 0);
    else
        DrawSmallShip(sp, type);
    c.Pop();
}

// Draws the fixed emplacement first, then rotates the canvas and draws the gun on top, so angleDeg
// moves the barrels and shield and leaves the pit where it is. The side's palette affects only the
// barrel colour.
void DrawPortGun(Canvas& c, int type, double angleDeg, Side side, double cx, double cy) {
    const Pal& p = PalOf(side);
    // Three sizes: 106 is the largest and has twin barrels, 103 is the middle one, and any other
    // type gets the smallest pit. SidePortGun uses the same steps, so a new size needs adding in
    // both.
    double r = type == 106 ? 14 : type == 103 ? 12 : 10;
    int barrels = type == 106 ? 2 : 1;
    double len = type == 106 ? 15 : type == 103 ? 13 : 10;
    c.Push();
    c.Translate(cx, cy);
    // Octagonal concrete pit ringed with sandbags.
    std::vector<Pt> oct;
    for (int k = 0; k < 8; ++k) {
        // The half step puts corners at 22.5, 67.5 degrees and so on, so the pit has flat sides
        // facing along the axes.
        double a = (k + 0.5) * 3.14159265358979 / 4;
        oct.push_back({r * std::cos(a), r * std::sin(a)});
    }
    c.PolyGrown(oct, 0.9, 0x1E1A16);
    c.Poly(oct, 0x8E8A80);
    // Sixteen bags at 22.5 degree steps in two alternating shades, so that neighbours can be told
    // apart where they overlap.
    for (int k = 0; k < 16; ++k) {
        double a = k * 3.14159265358979 / 8;
        c.Ellipse((r - 1.6) * std::cos(a), (r - 1.6) * std::sin(a), 1.7, 1.7, k % 2 ? 0xA89C7E : 0x968A6C);
    }
    c.Circle(0, 0, r - 3.4, 0x6E6A62);
    // From here on the drawing turns with the gun; anything added for the emplacement itself
    // belongs above this call.
    c.Rotate(angleDeg);
    double sh = r * 0.42;
    for (int k = 0; k < barrels; ++k) {
        double off = barrels == 1 ? 0 : (k - 0.5) * 2.4;
        c.Line(0, off, len, off, 2.2, 0x161412);
        c.Line(0, off, len - 0.3, off, 1.3, p.barrel == 0 ? 0x303030 : Shade(p.turret, 0.7));
    }
    // Drawn after the barrels, which start at the centre of the pit, so the shield hides their
    // inner ends.
    std::vector<Pt> shield{{sh, -sh}, {sh + 2, -sh * 0.6}, {sh + 2, sh * 0.6}, {sh, sh}, {-sh, sh}, {-sh, -sh}};
    c.PolyGrown(shield, 0.7, 0x161412);
    c.Poly(shield, 0x5E6256);
    c.Circle(-sh * 0.2, 0, sh * 0.45, 0x767A6C);
    c.Pop();
}

// Draws a ship shape in a single dark colour, so overlapping parts merge into one figure. The
// dimensions are 30 or 34 units long before s scales them about (cx, cy). A kind outside 0 to 4
// draws nothing.
void DrawSilhouette(Canvas& c, int kind, double cx, double cy, double s) {
    Rgb col = 0x10161E;
    c.Push();
    c.Translate(cx, cy);
    c.Scale(s, s);
    switch (kind) {
        case 0: c.Poly(HullProfile(HullKind::Merchant, 30, 10), col); break;
        case 1:
            c.Poly(HullProfile(HullKind::Sub, 30, 5.5), col);
            c.Rect(-1.5, -1.8, 3.5, 1.8, col);
            break;
        case 2: c.Poly(HullProfile(HullKind::Warship, 30, 6.5), col); break;
        case 3: c.Poly(HullProfile(HullKind::Cruiser, 34, 10), col); break;
        case 4: {
            c.Poly(HullProfile(HullKind::Carrier, 34, 9), col);
            // This rectangle is wider than the hull, 6.5 against 4.5 either side, which gives the
            // carrier its slab outline.
            c.Rect(-16, -6.5, 13, 6.5, col);
            break;
        }
    }
    c.Pop();
}

// ---- side views -----------------------------------------------------------

namespace {

// One set of colours serves each ship that SidePainter draws, because the side view is chosen by
// type alone and knows nothing of who owns the unit.
struct SidePal {
    Rgb hull = 0x4A5462, boot = 0x6A2E28, super_ = 0x7A8594, dark = 0x2A303A, deck = 0x8C96A4, light = 0xB6C0CC;
};

// Draws a ship in profile with the bow to the right, in frame coordinates where y grows downward.
// Hull turns the waterline into deck_, and the other parts stand on that height, so Hull has to
// come first. FlightDeck raises deck_, which means parts drawn before it stand on the hull and
// parts drawn after it on the flight deck.
class SidePainter {
public:
    SidePainter(Canvas& c, double wl) : c_(c), wl_(wl) {}
    // Hull from x0 (stern) to x1 (bow) with freeboard h, sheer rising to the bow.
    void Hull(double x0, double x1, double h, double bowRise, double rake = 4, bool merchant = false) {
        // The stem leans forward from the keel, and the deck is level for the first 2.2 * rake
        // behind it before sloping down to its normal height at 55% of the length. With waterline
        // 27, h = 7, bowRise 2.5 and rake 7, the bow tops out at 17.5, the main deck lies at 20,
        // and the raised part is 15.4 long. The merchant flag lifts the stern a little.
        std::vector<Pt> hull{{x0 + 2, wl_ + 2.2}, {x1 - rake * 0.4, wl_ + 2.2}, {x1, wl_ - h - bowRise},
                             {x1 - rake * 2.2, wl_ - h - bowRise}, {x0 + (x1 - x0) * 0.55, wl_ - h},
                             {x0 + (merchant ? 0.5 : 1.5), wl_ - h - (merchant ? 0.8 : 0.2)},
                             {x0, wl_ - h * 0.5}};
        c_.PolyGrown(hull, 0.5, p_.dark);
        c_.Poly(hull, p_.hull);
        c_.Rect(x0 + 1.6, wl_, x1 - rake * 0.4, wl_ + 2.2, p_.boot);
        c_.Line(x0 + 1.6, wl_ - h + 0.6, x1 - rake * 2.2, wl_ - h - bowRise + 0.6, 0.5, p_.deck);
        // Stores the height of the main deck without the rise at the bow, so a turret near the bow
        // stands at the same level as one amidships.
        deck_ = wl_ - h;
    }
    // A deckhouse rising top units above the current deck. A colour of 0 means the default
    // superstructure colour, so pure black cannot be asked for.
    void Block(double x0, double x1, double top, Rgb col = 0) {
        c_.Rect(x0 - 0.4, deck_ - top - 0.4, x1 + 0.4, deck_ + 0.3, p_.dark);
        c_.Rect(x0, deck_ - top, x1, deck_ + 0.3, col ? col : p_.super_);
        // a row of windows
        for (double x = x0 + 1; x < x1 - 0.8; x += 2.0) c_.Rect(x, deck_ - top + 1.0, x + 0.9, deck_ - top + 1.8, p_.dark);
    }
    // The rake moves the upper edge toward the stern, so a positive value leans the funnel back.
    void Funnel(double x, double w, double h, double rake = 1.5) {
        std::vector<Pt> f{{x - w / 2, deck_}, {x + w / 2, deck_}, {x + w / 2 - rake, deck_ - h}, {x - w / 2 - rake, deck_ - h}};
        c_.PolyGrown(f, 0.4, p_.dark);
        c_.Poly(f, p_.super_);
        c_.Line(x - w / 2 - rake, deck_ - h + 0.7, x + w / 2 - rake, deck_ - h + 0.7, 1.2, p_.dark);
    }
    // The lift raises the gunhouse above the deck so that it can fire over the one in front, and a
    // narrow pedestal then fills the gap down to the deck. The barrel slopes up slightly toward
    // the muzzle.
    void Turret(double x, double w, double h, double len, int dir, double lift = 0) {
        double base = deck_ - lift;
        c_.Line(x, base - h * 0.55, x + dir * (w / 2 + len), base - h * 0.7, 0.9, p_.dark);
        std::vector<Pt> t{{x - w / 2, base}, {x + w / 2, base}, {x + w / 2 - dir * 1.2, base - h}, {x - w / 2 + dir * 0.6, base - h}};
        // Guns facing aft need the mirrored shape: 1.2 of slope on the barrel side and 0.6 at the
        // back. Putting dir = -1 into the formula above would push both roof corners outward and
        // make the roof wider than the base.
        if (dir < 0) t = {{x - w / 2, base}, {x + w / 2, base}, {x + w / 2 - 0.6, base - h}, {x - w / 2 + 1.2, base - h}};
        c_.PolyGrown(t, 0.4, p_.dark);
        c_.Poly(t, p_.super_);
        if (lift > 0) c_.Rect(x - w * 0.3, base, x + w * 0.3, deck_, p_.super_);
    }
    void Mast(double x, double h, double yard = 3) {
        c_.Line(x, deck_, x, deck_ - h, 0.8, p_.dark);
        c_.Line(x - yard / 2, deck_ - h * 0.78, x + yard / 2, deck_ - h * 0.78, 0.6, p_.dark);
    }
    // Stacks a narrower storey on a Block of half the height; the two dark bands on it stand for
    // the roof edge and the bridge windows.
    void Tower(double x0, double x1, double h) {  // stepped bridge tower
        Block(x0, x1, h * 0.5);
        c_.Rect(x0 + 1.0, deck_ - h, x1 - 1.2, deck_ - h * 0.5, p_.super_);
        c_.Rect(x0 + 1.0, deck_ - h, x1 - 1.2, deck_ - h + 0.8, p_.dark);
        c_.Rect(x0 + 1.6, deck_ - h * 0.8, x1 - 1.8, deck_ - h * 0.8 + 0.9, p_.dark);
    }
    // Builds the hangar and flight deck h above the present deck and then moves deck_ up to the
    // new surface. After a Hull with waterline 27 and freeboard 5, deck_ is 22, and a call with h
    // = 5 leaves it at 22 - 5 - 1.4 = 15.6.
    void FlightDeck(double x0, double x1, double h) {
        c_.Rect(x0 - 0.4, deck_ - h - 1.8, x1 + 0.4, deck_ - h + 0.4, p_.dark);
        c_.Rect(x0, deck_ - h - 1.4, x1, deck_ - h, p_.deck);
        // hangar sides with openings
        c_.Rect(x0 + 3, deck_ - h, x1 - 6, deck_, p_.hull);
        for (double x = x0 + 5; x < x1 - 8; x += 5) c_.Rect(x, deck_ - h + 1.2, x + 2.4, deck_ - 1.0, p_.dark);
        deck_ = deck_ - h - 1.4;
    }
    double Deck() const { return deck_; }
    void SetDeck(double d) { deck_ = d; }
    Canvas& C() { return c_; }
    const SidePal& P() const { return p_; }

private:
    Canvas& c_;
    double wl_;
    // Stays at 0, the top of the frame, until Hull sets it.
    double deck_ = 0;
    SidePal p_;
};

// Fills the frame one row at a time: rows 0 to 24 are sky, growing paler toward the horizon, and
// rows 25 to 32 are sea, growing darker toward the viewer. It covers the whole frame and so has to
// run before anything else is drawn.
void SideBackground(Canvas& c) {
    for (int y = 0; y < 33; ++y) {
        Rgb col = y < 25 ? Mix(0x9DB6D2, 0xDCE6EE, y / 24.0) : Mix(0x3D6690, 0x24446C, (y - 25) / 8.0);
        c.Rect(0, y, 120, y + 1, col);
    }
    // a few wave crests and a faint cloud
    for (int k = 0; k < 14; ++k) {
        double x = Hash01(unsigned(k), 7) * 120, y = 26.5 + Hash01(unsigned(k), 9) * 5.5;
        c.Line(x, y, x + 3 + Hash01(unsigned(k), 11) * 4, y, 0.6, 0x8AAACB, 0.8);
    }
    c.Ellipse(92, 7, 12, 2.4, 0xEEF2F6, 0.7);
    c.Ellipse(100, 5.5, 7, 2.0, 0xF4F7FA, 0.7);
}

void SidePlane(Canvas& c, int type) {
    PlaneSpec s = PlaneOf(type);
    // length in the frame grows with the real size of the class
    double L = std::clamp(s.len * 2.9, 50.0, 100.0), h = std::clamp(s.fuseW * 1.1, 3.2, 4.8);
    // Centres the plane on the 120 wide frame with the nose to the right. The fighter's length of
    // 19 becomes 55.1, from x = 32.45 to 87.55, and the strategic bomber's 34 becomes 98.6, so the
    // classes keep their relative sizes inside the limits of 50 and 100.
    double x0 = 60 - L / 2, x1 = 60 + L / 2, y = 14;
    Rgb body = 0x66768A, belly = 0x8A98A8, dark = 0x20262E, glass = 0xA8C4D8;
    // The flying boat gets a deeper body than the clamp above allows. Its wing is also carried
    // above the fuselage on struts, at y = 13 - 5.5 * 1.3 = 5.85.
    if (s.flyingBoat) {
        y = 13;
        h = 5.5;
    }
    std::vector<Pt> f{{x0, y - h * 0.35},           {x0 + L * 0.3, y - h * 0.55}, {x1 - L * 0.3, y - h * 0.75},
                      {x1 - L * 0.08, y - h * 0.65}, {x1, y - h * 0.15},          {x1, y + h * 0.3},
                      {x1 - L * 0.1, y + h * 0.75},  {x0 + L * 0.4, y + h * 0.6},  {x0 + L * 0.1, y + h * 0.05},
                      {x0, y - h * 0.1}};
    std::vector<Pt> fin{{x0 + 0.5, y - h * 0.3}, {x0 + 1.5, y - h * 2.1}, {x0 + 5.5, y - h * 2.1}, {x0 + L * 0.16, y - h * 0.5}};
    c.PolyGrown(fin, 0.55, dark);
    c.PolyGrown(f, 0.55, dark);
    c.Poly(fin, body);
    c.Poly(f, body);
    c.Poly({{x0 + L * 0.12, y + h * 0.1}, {x1 - L * 0.1, y + h * 0.3}, {x1 - L * 0.12, y + h * 0.7}, {x0 + L * 0.4, y + h * 0.55}}, belly);
    // tailplane and the wing seen from the side
    c.Ellipse(x0 + 3.5, y - h * 0.25, 4.0, 0.8, dark);
    double wx = x0 + L * (s.engines >= 2 ? 0.6 : 0.58), chord = std::max(7.0, s.chord * 1.8);
    double wy = s.flyingBoat ? y - h * 1.3 : y + h * 0.05;
    if (s.flyingBoat) {
        c.Line(wx - 2, wy, wx - 3, y - h * 0.6, 0.8, dark);
        c.Line(wx + 2, wy, wx + 3, y - h * 0.6, 0.8, dark);
    }
    c.Ellipse(wx, wy, chord / 2 + 0.5, 1.4, dark);
    c.Ellipse(wx, wy, chord / 2, 0.9, Shade(body, 0.85));
    // Just the engines on one wing are visible from the side: one for a twin, two for a
    // four-engined plane. The second is set 1.5 back and 0.6 higher to suggest distance along the
    // wing.
    int nacelles = s.engines == 0 ? 0 : s.engines == 2 ? 1 : 2;
    if (s.twinBoom) nacelles = 1;
    for (int e = 0; e < nacelles; ++e) {
        double ex = wx + chord * 0.1 - e * 1.5, ey = wy + (s.flyingBoat ? -0.2 : 1.3) - e * 0.6;
        c.Ellipse(ex, ey, chord * 0.45 + 0.4, 1.6, dark);
        c.Ellipse(ex, ey, chord * 0.45, 1.1, body);
        c.Line(ex + chord * 0.45 + 0.8, ey - 2.6, ex + chord * 0.45 + 0.8, ey + 2.6, 0.5, 0x3A424C);
    }
    if (s.engines == 0) c.Line(x1 + 0.8, y - h * 1.1, x1 + 0.8, y + h * 1.1, 0.6, 0x3A424C);
    // canopy
    double cx = s.engines == 0 || s.twinBoom ? x0 + L * 0.56 : x1 - L * 0.16;
    c.Poly({{cx - 4, y - h * 0.68}, {cx + 3, y - h * 0.74}, {cx + 4.5, y - h * 0.6}, {cx - 4, y - h * 0.55}}, dark);
    c.Poly({{cx - 3.6, y - h * 0.66 - 1.2}, {cx + 2.6, y - h * 0.72 - 1.4}, {cx + 4, y - h * 0.62}, {cx - 3.6, y - h * 0.57}}, glass);
    if (s.flyingBoat) {
        c.Ellipse(wx - 2, wy + 4.5, 2.5, 0.8, dark);
        c.Line(wx - 2, wy, wx - 2, wy + 4, 0.5, dark);
    }
    if (type == 82 || type == 83) {  // a torpedo slung under the fuselage
        c.Ellipse(x0 + L * 0.62, y + h * 0.85 + 0.8, L * 0.1, 0.7, dark);
    }
    if (type >= 86 && type <= 88) {  // bomb-bay line and gun positions
        c.Line(x0 + L * 0.4, y + h * 0.58, x0 + L * 0.62, y + h * 0.62, 0.5, dark);
        c.Circle(x0 + L * 0.45, y - h * 0.55, 1.1, glass);
    }
    // a faint shadow on the sea below
    c.Ellipse(60, 28.5, L * 0.3, 0.8, 0x1E3A5E, 0.6);
}

// Shows the gun on a rocky shore, with the same three size steps as DrawPortGun but one barrel in
// each case. The largest has its muzzle at x = 60 + 44 = 104 and y = 17 - 8 - 7 = 2, so a longer
// or steeper barrel would soon leave the 120 x 33 frame.
void SidePortGun(Canvas& c, int type) {
    Rgb rock = 0x6E665A, conc = 0x9A968C, dark = 0x25231F;
    c.Poly({{0, 33}, {0, 18}, {20, 16}, {44, 19}, {70, 17}, {100, 20}, {120, 18}, {120, 33}}, rock);
    c.Poly({{0, 33}, {0, 24}, {30, 22}, {64, 25}, {120, 23}, {120, 33}}, Shade(rock, 0.8));
    double w = type == 106 ? 40 : type == 103 ? 32 : 24, h = type == 106 ? 8 : 6.5;
    c.Rect(60 - w / 2 - 0.5, 17 - h - 0.5, 60 + w / 2 + 0.5, 18.5, dark);
    c.Rect(60 - w / 2, 17 - h, 60 + w / 2, 18, conc);
    double len = type == 106 ? 44 : type == 103 ? 36 : 26;
    c.Line(60, 17 - h - 1.5, 60 + len, 17 - h - 7, type == 106 ? 2.6 : 2.0, dark);
    std::vector<Pt> sh{{52, 17 - h}, {68, 17 - h}, {66, 17 - h - 5}, {55, 17 - h - 5.5}};
    c.PolyGrown(sh, 0.5, dark);
    c.Poly(sh, 0x707466);
}

}  // namespace

// Paints the background and then one unit over it. Aircraft and port guns have their own painters
// and return early; the remaining types go through the switch. A number with no case ends in the
// default, so the result always shows a vessel, unlike DrawUnit, which can leave the canvas empty.
Img RenderSideView(int type) {
    Canvas c(120, 33, 4);
    SideBackground(c);
    if (type >= 80 && type <= 89) {
        SidePlane(c, type);
        return c.Resolve();
    }
    if (type >= 100) {
        SidePortGun(c, type);
        return c.Resolve();
    }
    const double wl = 27;
    SidePainter s(c, wl);
    // Takes the turret positions from each end of the ship inward and raises each one 1.6 above
    // the one before. Three forward turrets at x1 - 16, x1 - 25 and x1 - 34 get lifts of 0, 1.6
    // and 3.2. With a height of 4, the second turret's muzzle is 1.6 + 2.8 = 4.4 above the deck,
    // just over the first one's roof. Reversing a list would put the highest turret at the end of
    // the ship. Call it after Hull, which sets the deck height.
    auto cruiserGuns = [&](std::vector<double> fwd, std::vector<double> aft, double w, double h, double len) {
        double lift = 0;
        for (double x : fwd) {
            s.Turret(x, w, h, len, 1, lift);
            lift += 1.6;
        }
        lift = 0;
        for (double x : aft) {
            s.Turret(x, w, h, len, -1, lift);
            lift += 1.6;
        }
    };
    switch (type) {
        case 2: case 3: case 6: case 90: case 93: case 96: {
            // Length shows the class within each family: 86, 96 or 104 for the transports and the
            // same three for the auxiliaries.
            double len = type == 6 || type == 96 ? 104 : type == 3 || type == 93 ? 96 : 86;
            double x0 = 60 - len / 2, x1 = 60 + len / 2;
            s.Hull(x0, x1, 7, 1.5, 3, true);
            if (type >= 90) {
                c.Line(x0 + 22, s.Deck() - 1.5, x1 - 10, s.Deck() - 1.5, 0.8, s.P().dark);
                for (double x = x0 + 24; x < x1 - 12; x += 8) c.Line(x, s.Deck(), x, s.Deck() - 1.5, 0.6, s.P().dark);
                s.Block(x1 - 14, x1 - 6, 3.5);
                s.Tower(x0 + 4, x0 + 16, 9);
                s.Funnel(x0 + 10, 4, 12, 1);
            } else {
                s.Tower(x0 + len * 0.38, x0 + len * 0.52, 9);
                s.Funnel(x0 + len * 0.45, 4.5, 13, 1);
                for (double f : {0.18, 0.68, 0.84}) s.Mast(x0 + len * f, 15, 5);
                c.Rect(x0 + len * 0.6, s.Deck() - 2, x0 + len * 0.76, s.Deck(), s.P().super_);
            }
            break;
        }
        case 10: case 13: case 16: case 18: {
            double len = type == 10 ? 80 : type == 18 ? 106 : 94;
            double x0 = 60 - len / 2, x1 = 60 + len / 2;
            // Submarines are drawn straight from the waterline without calling SidePainter's Hull.
            // The painter's deck height is therefore still 0 in this case, and a part that uses it
            // would land at the top of the frame.
            std::vector<Pt> hull{{x0, wl}, {x0 + 6, wl - 3}, {x1 - 10, wl - 3.4}, {x1, wl - 1.2}, {x1 - 2, wl + 2}, {x0 + 4, wl + 2}};
            c.PolyGrown(hull, 0.5, 0x22272E);
            c.Poly(hull, 0x3E4650);
            double tx = x0 + len * 0.48;
            std::vector<Pt> tower{{tx - 6, wl - 3}, {tx + 7, wl - 3}, {tx + 5, wl - 10}, {tx - 3, wl - 10.5}};
            c.PolyGrown(tower, 0.5, 0x22272E);
            c.Poly(tower, 0x4C5560);
            c.Line(tx + 1, wl - 10, tx + 1, wl - 15, 0.7, 0x22272E);
            c.Line(tx + 3, wl - 10, tx + 3, wl - 13, 0.7, 0x22272E);
            c.Line(tx + 12, wl - 4.5, tx + 17, wl - 5.5, 1.0, 0x22272E);
            c.Rect(tx + 11, wl - 5, tx + 13.5, wl - 3.2, 0x4C5560);
            // The fleet submarine has a second gun aft of the tower, as it does from above.
            if (type == 18) {
                c.Line(tx - 14, wl - 4.5, tx - 19, wl - 5.5, 1.0, 0x22272E);
                c.Rect(tx - 15, wl - 5, tx - 12.5, wl - 3.2, 0x4C5560);
            }
            break;
        }
        case 20: case 30: {
            double len = type == 30 ? 84 : 76, x0 = 60 - len / 2, x1 = 60 + len / 2;
            s.Hull(x0, x1, 5.5, 2.5, 5);
            s.Turret(x1 - 16, 5, 3.2, 6, 1);
            s.Tower(x0 + len * 0.5, x0 + len * 0.64, 10);
            s.Funnel(x0 + len * 0.4, 5, 9);
            s.Mast(x0 + len * 0.56, 18);
            c.Rect(x0 + 4, s.Deck() - 2, x0 + 9, s.Deck(), s.P().dark);
            break;
        }
        case 23: case 26: {
            double len = 70, x0 = 60 - len / 2, x1 = 60 + len / 2;
            s.Hull(x0, x1, 4, 1.8, 6);
            s.Block(x0 + 26, x0 + 40, 4.5);
            c.Rect(x0 + 34, s.Deck() - 4.5, x0 + 40, s.Deck() - 2.8, 0x9FB8CC);
            s.Mast(x0 + 32, 11, 2);
            c.Rect(x0 + 8, s.Deck() - 2.2, x0 + 22, s.Deck() - 0.6, s.P().dark);
            c.Rect(x1 - 14, s.Deck() - 2.0, x1 - 11, s.Deck(), s.P().dark);
            break;
        }
        case 40: case 43: case 46: case 48: {
            // The four destroyer types grow from 88 to 104. The first three share one picture from
            // above, so length is what tells them apart here.
            double len = type == 48 ? 104 : type == 46 ? 100 : type == 43 ? 94 : 88;
            double x0 = 60 - len / 2, x1 = 60 + len / 2;
            s.Hull(x0, x1, 5, 2.5, 5);
            if (type == 48) {
                cruiserGuns({x1 - 15, x1 - 24}, {x0 + 9}, 6, 3.6, 6);
                s.Tower(x0 + len * 0.56, x0 + len * 0.7, 11);
                s.Funnel(x0 + len * 0.44, 7, 10, 2);
            } else {
                cruiserGuns({x1 - 15, x1 - 23}, {x0 + 8, x0 + 16}, 4.5, 3.2, 5);
                s.Tower(x0 + len * 0.58, x0 + len * 0.7, 10);
                s.Funnel(x0 + len * 0.5, 4, 9);
                s.Funnel(x0 + len * 0.41, 4, 9);
            }
            s.Mast(x0 + len * 0.64, 18);
            c.Rect(x0 + len * 0.26, s.Deck() - 2.2, x0 + len * 0.36, s.Deck(), s.P().dark);
            break;
        }
        case 50: case 51: case 52: case 53: case 54: case 56: case 58: {
            double len = type == 58 ? 112 : type == 56 ? 110 : type == 53 || type == 54 ? 106 : 100;
            double x0 = 60 - len / 2, x1 = 60 + len / 2;
            s.Hull(x0, x1, 6, 2.5, 6);
            // The turret lists that follow repeat the arrangement in DrawBigGunShip: three forward
            // and two aft for type 58, for example, and none aft for 52 and 54.
            double tw = type == 56 || type == 58 ? 7 : 6;
            if (type == 58)
                cruiserGuns({x1 - 16, x1 - 25, x1 - 34}, {x0 + 10, x0 + 19}, tw, 4, 7);
            else if (type == 56)
                cruiserGuns({x1 - 16, x1 - 25}, {x0 + 11, x0 + 20}, tw, 4, 7);
            else if (type == 51 || type == 52)
                cruiserGuns({x1 - 16, x1 - 24}, type == 51 ? std::vector<double>{x0 + 11} : std::vector<double>{}, tw, 3.6, 6);
            else if (type == 54)
                cruiserGuns({x1 - 16, x1 - 25}, {}, tw, 4, 7);
            else
                cruiserGuns({x1 - 16, x1 - 25}, type == 50 ? std::vector<double>{x0 + 11, x0 + 20} : std::vector<double>{x0 + 12}, tw, 4, 7);
            double tx = type == 58 ? x0 + len * 0.56 : x0 + len * 0.6;
            s.Tower(tx, tx + 13, 14);
            if (type == 58) {
                s.Funnel(tx - 8, 8, 11, 3);
            } else {
                s.Funnel(tx - 6, 5.5, 11, 2);
                // Types 50, 53 and 56 have a second funnel, matching their top views. Type 58 has
                // a single large one, drawn in the branch above.
                if (type != 51 && type != 52 && type != 54) s.Funnel(tx - 14, 5.5, 11, 2);
            }
            s.Mast(tx + 4, 22, 5);
            s.Mast(x0 + len * 0.3, 16, 3);
            // Fills the after deck that these two types leave free by having no turrets there.
            if (type == 54 || type == 52) c.Rect(x0 + 4, s.Deck() - 3, x0 + 22, s.Deck(), s.P().light);
            break;
        }
        case 60: case 63: case 66: case 68: {
            double len = type == 66 || type == 68 ? 116 : 112, x0 = 60 - len / 2, x1 = 60 + len / 2;
            s.Hull(x0, x1, 7, 2.5, 7);
            double tw = type == 66 ? 10 : 8.5, th = type == 66 ? 5 : 4.4, gl = type == 66 ? 9 : 8;
            if (type == 63)
                cruiserGuns({x1 - 18, x1 - 29}, {x0 + 12, x0 + 23}, tw, th, gl);
            else
                cruiserGuns({x1 - 18, x1 - 30}, {x0 + 13}, tw, th, gl);
            double tx = x0 + len * 0.55;
            s.Tower(tx, tx + 15, type == 66 ? 19 : 17);
            s.Funnel(tx - 8, 8, 12, 2);
            if (type == 60 || type == 68) s.Funnel(tx - 19, 7, 11, 2);
            s.Mast(tx + 5, 24, 6);
            // Ends the after deckhouse just behind the last funnel. A single funnel reaches back
            // to tx - 12 at its foot, so the block stops at tx - 13; a second one reaches tx -
            // 22.5, so it stops at tx - 24. Moving a funnel means changing these offsets too.
            s.Block(x0 + 24, tx - (type == 60 || type == 68 ? 24 : 13), 3.5);
            break;
        }
        case 70: case 71: case 72: case 73: case 74: case 76: case 78: {
            double len = type == 76 || type == 78 ? 116 : type == 73 ? 112 : type == 74 ? 106 : type == 70 ? 100 : 92;
            double x0 = 60 - len / 2, x1 = 60 + len / 2;
            s.Hull(x0, x1, 5, 1.5, 4, type == 71 || type == 72);
            // Has to come between Hull and the island. It lifts the deck height from 22 to 15.6,
            // and the tower, funnel, mast and parked aircraft below all stand on that new level.
            s.FlightDeck(x0 - 1, x1 + 1, 5);
            double ix = x0 + len * 0.58;
            s.Tower(ix, ix + 10, 12);
            s.Funnel(ix + 2, 4.5, 9, 1);
            s.Mast(ix + 7, 17, 3);
            // parked aircraft on deck
            for (int k = 0; k < (type == 76 || type == 78 ? 5 : 3); ++k) {
                double px = x0 + 6 + k * 8;
                c.Rect(px, s.Deck() - 1.6, px + 5, s.Deck(), s.P().dark);
            }
            break;
        }
        default: {  // a generic escort vessel
            double x0 = 14, x1 = 106;
            s.Hull(x0, x1, 6, 2, 5);
            s.Tower(60, 72, 11);
            s.Funnel(52, 5, 10);
            s.Mast(66, 18);
            break;
        }
    }
    return c.Resolve();
}

}  // namespace tools::spr
