/*
 * Turns SVG pictures into textures in software and keeps the finished set for one ambulance at a
 * time. MakeOnePicture asks Picture for a file, and RasterizeSvg reads its tags into Shapes whose
 * outlines are already in pixels, then draws them in document order, band by band, through Fill
 * and Stroke into a float Canvas and packs the result. DrawOver lays the dirt over a copy of the
 * paint. The folder, gMade and gMaking are plain shared state without locks, so calls belong on
 * one thread, and the folder has to be set before the first picture is made.
 */
#include "scenes/ambulance_pictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/log.h"
#include "scenes/ambulance_prefab.h"

namespace scenes {
namespace {

struct P {
  float x, y;
};
using Polyline = std::vector<P>;

// Channels run from 0 to 1 and are not multiplied by alpha. With `on` false the fill or stroke is
// skipped altogether, whatever the other values are.
struct Paint {
  bool on = false;
  float r = 0, g = 0, b = 0, a = 1;
};

// --- Attributes ----------------------------------------------------------------------

using Attributes = std::map<std::string, std::string, std::less<>>;

// Reads name and quoted value pairs from the text after an element's name. For example x="5"
// fill='none'/ gives x as 5 and fill as none; the closing slash is skipped as if it were a space.
// Either quote mark works, a repeated name keeps its last value, and character entities are left
// as written.
Attributes ParseAttributes(std::string_view tag) {
  Attributes out;
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && (std::isspace(static_cast<unsigned char>(tag[i])) || tag[i] == '/')) ++i;
    const size_t nameStart = i;
    while (i < tag.size() && tag[i] != '=' && !std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    const std::string name(tag.substr(nameStart, i - nameStart));
    while (i < tag.size() && tag[i] != '"' && tag[i] != '\'') ++i;
    // No quote is left, so there is no further value to read; a trailing bare name is dropped.
    if (i >= tag.size()) break;
    const char quote = tag[i++];
    const size_t valueStart = i;
    while (i < tag.size() && tag[i] != quote) ++i;
    if (!name.empty()) out[name] = std::string(tag.substr(valueStart, i - valueStart));
    ++i;
  }
  return out;
}

// Reads the number at the front of the value, so "12px" gives 12. A missing attribute and one that
// does not start with a number both give the fallback.
float Number(const Attributes& a, std::string_view key, float fallback = 0) {
  auto it = a.find(key);
  if (it == a.end()) return fallback;
  char* end = nullptr;
  const float v = std::strtof(it->second.c_str(), &end);
  return end == it->second.c_str() ? fallback : v;
}

// Collects the numbers and passes over everything between them: "rotate(45 10 20)" gives 45, 10,
// 20, and "10-5" gives 10 and -5 because the sign starts a new number.
std::vector<float> Numbers(std::string_view text) {
  std::vector<float> out;
  std::string s(text);
  const char* p = s.c_str();
  while (*p) {
    if (std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '.' || *p == '+') {
      char* end = nullptr;
      const float v = std::strtof(p, &end);
      // A lone sign or dot is no number; stepping over it by hand keeps the loop moving.
      if (end == p) {
        ++p;
        continue;
      }
      out.push_back(v);
      p = end;
    } else {
      ++p;
    }
  }
  return out;
}

// An absent attribute takes the default, "#RRGGBB" switches the paint on, and any other value,
// "none" among them, leaves it off. "#FF8000" becomes r 1, g 128/255 (about 0.5), b 0.
Paint Colour(const Attributes& a, std::string_view key, std::string_view opacityKey, bool defaultOn) {
  Paint paint;
  auto it = a.find(key);
  if (it == a.end()) {
    paint.on = defaultOn;  // SVG fills black by default
  } else if (it->second.size() == 7 && it->second[0] == '#') {
    const unsigned v = static_cast<unsigned>(std::strtoul(it->second.c_str() + 1, nullptr, 16));
    paint.on = true;
    paint.r = ((v >> 16) & 0xFF) / 255.f;
    paint.g = ((v >> 8) & 0xFF) / 255.f;
    paint.b = (v & 0xFF) / 255.f;
  }
  // The element's own opacity is folded into each paint: fill-opacity 0.5 with opacity 0.5 gives
  // an alpha of 0.25.
  paint.a = std::clamp(Number(a, opacityKey, 1.f) * Number(a, "opacity", 1.f), 0.f, 1.f);
  return paint;
}

// --- Shapes to outlines ------------------------------------------------------------------

constexpr int kCurveSteps = 16;
constexpr float kPi = 3.14159265358979f;

void Ellipse(std::vector<Polyline>& out, float cx, float cy, float rx, float ry) {
  Polyline p;
  const int n = 64;
  for (int i = 0; i < n; ++i) {
    const float t = 2 * kPi * i / n;
    p.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
  out.push_back(std::move(p));
}

void RoundRect(std::vector<Polyline>& out, float x, float y, float w, float h, float r) {
  // A radius over half the shorter side is cut down to it, so a 40 by 20 rectangle asking for 50
  // gets 10 and becomes a pill.
  r = std::clamp(r, 0.f, std::min(w, h) / 2);
  Polyline p;
  if (r <= 0) {
    p = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  } else {
    // Centres of the corner arcs: top right, bottom right, bottom left, top left. This order must
    // match the angles below, which start at -90 degrees (up, as y runs down) and gain 90 a
    // corner; the straight sides come from joining one arc's end to the next one's start.
    const std::array<P, 4> corners = {P{x + w - r, y + r}, P{x + w - r, y + h - r}, P{x + r, y + h - r}, P{x + r, y + r}};
    for (int c = 0; c < 4; ++c)
      for (int i = 0; i <= 8; ++i) {
        const float t = (-90.f + 90.f * c + 90.f * i / 8) * kPi / 180.f;
        p.push_back({corners[c].x + r * std::cos(t), corners[c].y + r * std::sin(t)});
      }
  }
  out.push_back(std::move(p));
}

// Path data with absolute and relative M L H V Q C Z. Returns the subpaths
// and whether each was closed.
void PathOutlines(std::string_view d, std::vector<Polyline>& out, std::vector<bool>& closed) {
  size_t i = 0;
  // The command stays in force until another letter appears, so "L 1 2 3 4" draws two lines. Zero
  // means none is in force, and a number met then ends the reading.
  char cmd = 0;
  P cur{0, 0}, start{0, 0};
  Polyline poly;
  // Ends the current subpath. A single point draws nothing and is dropped. Each outline gets its
  // flag in the same step, because Stroke looks both up by the same index.
  auto flush = [&](bool close) {
    if (poly.size() > 1) {
      out.push_back(poly);
      closed.push_back(close);
    }
    poly.clear();
  };
  auto readNumber = [&](float& v) {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    if (i >= d.size()) return false;
    const char c = d[i];
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')) return false;
    // strtof needs a terminated string and a string_view has no terminator, so a short piece is
    // copied. Only the characters used are stepped over, which lets "1.5.5" read as 1.5 and then
    // 0.5.
    std::string s(d.substr(i, std::min<size_t>(32, d.size() - i)));
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return false;
    i += static_cast<size_t>(end - s.c_str());
    return true;
  };
  while (i < d.size()) {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    if (i >= d.size()) break;
    if (std::isalpha(static_cast<unsigned char>(d[i]))) cmd = d[i++];
    const bool rel = std::islower(static_cast<unsigned char>(cmd));
    // Taken once per command, before the pen moves, so the control points and the end of a
    // relative curve all count from the curve's start.
    const P base = rel ? cur : P{0, 0};
    float a = 0, b = 0, c = 0, e = 0, f = 0, g = 0;
    switch (std::toupper(static_cast<unsigned char>(cmd))) {
      case 'M':
        // Missing numbers end the reading here and in the other commands: subpaths already flushed
        // stay, the one in progress is left out.
        if (!readNumber(a) || !readNumber(b)) return;
        flush(false);
        cur = {base.x + a, base.y + b};
        start = cur;
        poly.push_back(cur);
        cmd = rel ? 'l' : 'L';  // further pairs are lines
        break;
      case 'L':
        if (!readNumber(a) || !readNumber(b)) return;
        cur = {base.x + a, base.y + b};
        poly.push_back(cur);
        break;
      case 'H':
        if (!readNumber(a)) return;
        cur.x = (rel ? cur.x : 0) + a;
        poly.push_back(cur);
        break;
      case 'V':
        if (!readNumber(a)) return;
        cur.y = (rel ? cur.y : 0) + a;
        poly.push_back(cur);
        break;
      case 'Q': {
        if (!readNumber(a) || !readNumber(b) || !readNumber(c) || !readNumber(e)) return;
        const P p0 = cur, p1{base.x + a, base.y + b}, p2{base.x + c, base.y + e};
        // Starts at 1 because the curve's first point is already in the outline, put there by the
        // command before it.
        for (int s = 1; s <= kCurveSteps; ++s) {
          const float t = static_cast<float>(s) / kCurveSteps, u = 1 - t;
          poly.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
        }
        cur = p2;
        break;
      }
      case 'C': {
        if (!readNumber(a) || !readNumber(b) || !readNumber(c) || !readNumber(e) || !readNumber(f) || !readNumber(g))
          return;
        const P p0 = cur, p1{base.x + a, base.y + b}, p2{base.x + c, base.y + e}, p3{base.x + f, base.y + g};
        for (int s = 1; s <= kCurveSteps; ++s) {
          const float t = static_cast<float>(s) / kCurveSteps, u = 1 - t;
          poly.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                          u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
        }
        cur = p3;
        break;
      }
      case 'Z':
        flush(true);
        // The pen returns to the subpath's start and leaves a point there, so a line that follows
        // without a new M has somewhere to begin. If an M comes instead, flush drops that single
        // point.
        cur = start;
        poly.push_back(cur);
        cmd = 0;
        break;
      default:
        return;  // arcs and the rest are not used by the game's pictures
    }
  }
  flush(false);
}

// --- Drawing ----------------------------------------------------------------------------------

// The picture is drawn a band of rows at a time: every shape over the band,
// then the band's pixels out. Each pixel's colour depends only on the shapes
// over it, so the picture is the same as drawn whole, with a canvas of a
// band instead of four floats a pixel of the whole picture (4 MB at 512x512).
constexpr int kBandRows = 32;

struct Canvas {
  int w;
  int top, rows;            // the band: picture rows top..top+rows-1
  std::vector<float> rgba;  // the band's pixels, straight alpha, 0..1
  std::vector<float> scratch;  // a stroke's coverage over the band, zero outside the stroke being drawn

  // Lays a colour over what the pixel holds; y is a picture row and must lie in the current band.
  // Red at alpha 0.5 over opaque white gives oa = 0.5 + 1 * 0.5 = 1, red 1 and green 0.5.
  void Blend(int x, int y, const Paint& p, float coverage) {
    const float sa = p.a * std::clamp(coverage, 0.f, 1.f);
    // Besides saving work, this keeps oa above zero for the divisions below.
    if (sa <= 0) return;
    float* d = &rgba[(static_cast<size_t>(y - top) * w + x) * 4];
    const float da = d[3];
    const float oa = sa + da * (1 - sa);
    d[0] = (p.r * sa + d[0] * da * (1 - sa)) / oa;
    d[1] = (p.g * sa + d[1] * da * (1 - sa)) / oa;
    d[2] = (p.b * sa + d[2] * da * (1 - sa)) / oa;
    d[3] = oa;
  }
};

constexpr int kSub = 4;  // sub-scanlines per pixel row

// Non-zero fill of closed outlines (pixel coordinates), with exact horizontal
// coverage and four sub-scanlines.
void Fill(Canvas& cv, const std::vector<Polyline>& outlines, const Paint& paint) {
  // The bounds start inside out, so outlines without points leave y1 below y0 and nothing is
  // drawn. Open outlines are filled as if closed, which is why this function takes no closed
  // flags.
  float minY = 1e9f, maxY = -1e9f;
  for (const auto& p : outlines)
    for (const P& q : p) minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  const int y0 = std::max(cv.top, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(cv.top + cv.rows - 1, static_cast<int>(std::ceil(maxY)));
  if (y1 < y0) return;
  std::vector<float> cover(static_cast<size_t>(cv.w));
  std::vector<std::pair<float, int>> xs;
  for (int y = y0; y <= y1; ++y) {
    std::fill(cover.begin(), cover.end(), 0.f);
    bool any = false;
    for (int s = 0; s < kSub; ++s) {
      // The samples sit in the middle of each quarter row: y + 0.125, 0.375, 0.625 and 0.875.
      const float sy = y + (s + 0.5f) / kSub;
      xs.clear();
      for (const auto& p : outlines) {
        for (size_t i = 0; i < p.size(); ++i) {
          const P a = p[i], b = p[(i + 1) % p.size()];
          // Counting one end as on the line and the other not makes a shared corner count once: at
          // sy 5 the edge from 0 to 5 is passed over and the edge from 5 to 10 is taken. Level
          // edges are passed over too, so the division below is never by zero.
          if ((a.y <= sy) == (b.y <= sy)) continue;
          const float t = (sy - a.y) / (b.y - a.y);
          xs.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
        }
      }
      std::sort(xs.begin(), xs.end());
      int winding = 0;
      for (size_t k = 0; k + 1 < xs.size(); ++k) {
        // Adds up the directions of the edges crossed so far. An inner outline running the same
        // way as the outer gives 1, 2, 1, 0 and stays filled; one running the other way gives 1,
        // 0, 1, 0 and cuts a hole.
        winding += xs[k].second;
        if (winding == 0) continue;
        // Clipping comes after the winding count, so crossings left of the picture still decide
        // what is inside it.
        const float l = std::max(0.f, xs[k].first), r = std::min(static_cast<float>(cv.w), xs[k + 1].first);
        if (r <= l) continue;
        any = true;
        // Each pixel gains the share of its width that the span covers. From 2.25 to 4.5, pixel 2
        // gains 0.75 / 4, pixel 3 gains 1 / 4 and pixel 4 gains 0.5 / 4.
        for (int x = static_cast<int>(l); x < cv.w && x < r; ++x) {
          const float overlap = std::min(r, x + 1.f) - std::max(l, static_cast<float>(x));
          if (overlap > 0) cover[static_cast<size_t>(x)] += overlap / kSub;
        }
      }
    }
    if (!any) continue;
    for (int x = 0; x < cv.w; ++x)
      if (cover[static_cast<size_t>(x)] > 0) cv.Blend(x, y, paint, cover[static_cast<size_t>(x)]);
  }
}

// A stroke: every segment as a round-capped band, merged so that joints are
// not drawn twice.
void Stroke(Canvas& cv, const std::vector<Polyline>& outlines, const std::vector<bool>& closed, float width,
            const Paint& paint) {
  const float r = width / 2;
  std::vector<float>& cover = cv.scratch;
  // resize clears only the slots it adds, so this buffer is zero here only because the last loop
  // below wipes every slot it used.
  cover.resize(static_cast<size_t>(cv.w) * cv.rows, 0.f);
  // The touched box starts inside out; if no segment reaches the band, the blending loops do not
  // run.
  int bx0 = cv.w, by0 = cv.top + cv.rows, bx1 = -1, by1 = -1;
  for (size_t o = 0; o < outlines.size(); ++o) {
    const auto& p = outlines[o];
    // Four points make four segments when closed and three when open.
    const size_t n = closed[o] ? p.size() : p.size() - 1;
    for (size_t i = 0; i < n; ++i) {
      const P a = p[i], b = p[(i + 1) % p.size()];
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
      const int x1 = std::min(cv.w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
      const int y0 = std::max(cv.top, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
      const int y1 = std::min(cv.top + cv.rows - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
      if (y1 < y0) continue;
      const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
          // The nearest point on the segment, as a fraction of its length. Holding it within 0 to
          // 1 is what rounds the caps, and a segment of no length becomes a dot instead of
          // dividing by zero.
          const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
          const float ex = px - t * dx, ey = py - t * dy;
          // The edge fades over one pixel: with r 2, a distance of 1.5 gives 1, 2 gives 0.5 and
          // 2.5 gives 0.
          const float c = std::clamp(r + 0.5f - std::sqrt(ex * ex + ey * ey), 0.f, 1.f);
          float& slot = cover[static_cast<size_t>(y - cv.top) * cv.w + x];
          // The largest coverage wins instead of the sum, and blending waits until all segments
          // are in, so a stroke with alpha 0.5 stays at 0.5 where segments meet.
          slot = std::max(slot, c);
        }
      bx0 = std::min(bx0, x0), by0 = std::min(by0, y0), bx1 = std::max(bx1, x1), by1 = std::max(by1, y1);
    }
  }
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x)
      if (float& c = cover[static_cast<size_t>(y - cv.top) * cv.w + x]; c > 0) {
        cv.Blend(x, y, paint, c);
        // Leaves the scratch buffer at zero for the next stroke, as the resize above relies on.
        c = 0;
      }
}

// Turns the outlines and then scales them to pixels. The turn has to come first: its centre is
// given in picture units, and turning after an uneven scale would change the shape. Only a
// transform that begins with "rotate(" turns anything.
void Transform(std::vector<Polyline>& outlines, const Attributes& a, float sx, float sy) {
  auto it = a.find("transform");
  if (it != a.end() && it->second.rfind("rotate(", 0) == 0) {
    const std::vector<float> v = Numbers(it->second);
    if (!v.empty()) {
      const float ang = v[0] * kPi / 180.f, c = std::cos(ang), s = std::sin(ang);
      // With fewer than three numbers the turn is about the picture's origin. As y runs down, a
      // positive angle turns clockwise on screen: 90 degrees takes (1, 0) to (0, 1).
      const float cx = v.size() >= 3 ? v[1] : 0, cy = v.size() >= 3 ? v[2] : 0;
      for (auto& p : outlines)
        for (P& q : p) {
          const float x = q.x - cx, y = q.y - cy;
          q = {cx + x * c - y * s, cy + x * s + y * c};
        }
    }
  }
  for (auto& p : outlines)
    for (P& q : p) q = {q.x * sx, q.y * sy};
}

// An element's outlines in pixels and its paints, made once and drawn over each band.
struct Shape {
  std::vector<Polyline> outlines;
  std::vector<bool> closed;
  Paint fill, stroke;
  float strokeWidth = 0;
};

// Builds the pixel outlines and paints of one element, or nothing for an element it does not draw,
// such as svg groups; their children still arrive here, since the caller walks the tags as a flat
// list. Every branch that goes on must leave one closed flag per outline.
std::optional<Shape> MakeShape(std::string_view name, const Attributes& a, float sx, float sy) {
  Shape shape;
  std::vector<Polyline>& outlines = shape.outlines;
  std::vector<bool>& closed = shape.closed;
  if (name == "rect") {
    RoundRect(outlines, Number(a, "x"), Number(a, "y"), Number(a, "width"), Number(a, "height"),
              Number(a, "rx", Number(a, "ry")));
    closed.push_back(true);
  } else if (name == "circle") {
    const float r = Number(a, "r");
    Ellipse(outlines, Number(a, "cx"), Number(a, "cy"), r, r);
    closed.push_back(true);
  } else if (name == "ellipse") {
    Ellipse(outlines, Number(a, "cx"), Number(a, "cy"), Number(a, "rx"), Number(a, "ry"));
    closed.push_back(true);
  } else if (name == "line") {
    outlines.push_back({{Number(a, "x1"), Number(a, "y1")}, {Number(a, "x2"), Number(a, "y2")}});
    closed.push_back(false);
  } else if (name == "polygon" || name == "polyline") {
    auto it = a.find("points");
    if (it == a.end()) return std::nullopt;
    const std::vector<float> v = Numbers(it->second);
    Polyline p;
    // Points come in pairs; an odd number left at the end is ignored.
    for (size_t i = 0; i + 1 < v.size(); i += 2) p.push_back({v[i], v[i + 1]});
    outlines.push_back(std::move(p));
    closed.push_back(name == "polygon");
  } else if (name == "path") {
    auto it = a.find("d");
    if (it == a.end()) return std::nullopt;
    PathOutlines(it->second, outlines, closed);
  } else {
    return std::nullopt;
  }
  Transform(outlines, a, sx, sy);
  const bool fillable = name != "line";
  shape.fill = Colour(a, "fill", "fill-opacity", fillable);
  // A line encloses nothing, so it gets no fill even when the attribute names a colour.
  shape.fill.on = shape.fill.on && fillable;
  shape.stroke = Colour(a, "stroke", "stroke-opacity", false);
  // A width has no direction, so it takes the mean of the two scales: 10 units at scales 2 and 1
  // become 15 pixels.
  shape.strokeWidth = Number(a, "stroke-width", 1.f) * (sx + sy) / 2;
  return shape;
}

// The stroke goes over the fill, so its inner half covers the fill's edge.
void DrawShape(Canvas& cv, const Shape& shape) {
  if (shape.fill.on) Fill(cv, shape.outlines, shape.fill);
  if (shape.stroke.on && shape.strokeWidth > 0) Stroke(cv, shape.outlines, shape.closed, shape.strokeWidth, shape.stroke);
}

// A file that cannot be opened gives an empty text, in which RasterizeSvg finds no svg tag, so
// Picture falls back to its plain sheet.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns a texture in every case. MakeOnePicture depends on that, because it takes a null pointer
// to mean the picture is still to be made; a file that fails is therefore logged once and not
// tried again on each call.
std::shared_ptr<const engine::Texture> Picture(const std::string& sprite, engine::Rgba8 fallback) {
  const std::string text = ReadFile(PictureFolder() + "/" + sprite);
  std::optional<engine::Texture> t = RasterizeSvg(text, kPaintPictureSide, kPaintPictureSide);
  if (!t) {
    engine::Log::Line("painting picture " + sprite + " could not be read; a plain sheet stands in");
    t = engine::Texture(kPaintPictureSide, kPaintPictureSide, fallback);
  }
  return std::make_shared<const engine::Texture>(std::move(*t));
}

#ifdef AC_SOURCE_DIR
constexpr const char* kDefaultFolder = AC_SOURCE_DIR "/assets/sprites";
#else
constexpr const char* kDefaultFolder = "assets/sprites";
#endif

// Built on first use, so the folder can be set or read even while other globals are still being
// constructed.
std::string& FolderSlot() {
  static std::string folder = kDefaultFolder;
  return folder;
}

}  // namespace

// Affects only pictures read from now on; those already made or half made are kept as they are.
void SetPictureFolder(std::string folder) { FolderSlot() = std::move(folder); }
const std::string& PictureFolder() { return FolderSlot(); }

// Gives nothing for a size of zero or less, for text without an svg tag, and for a picture whose
// own size is unknown. Elements it cannot draw are passed over, not treated as a failure.
std::optional<engine::Texture> RasterizeSvg(std::string_view svg, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const size_t open = svg.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const Attributes root = ParseAttributes(svg.substr(open + 4, close - open - 4));
  // The viewBox, when it has four numbers, overrides width and height. A box 1024 wide drawn at
  // 512 pixels gives sx 0.5.
  float vw = Number(root, "width"), vh = Number(root, "height");
  if (auto it = root.find("viewBox"); it != root.end()) {
    const std::vector<float> v = Numbers(it->second);
    if (v.size() == 4) vw = v[2], vh = v[3];
  }
  // Written as a negated test so that a value that is not a number is turned away as well.
  if (!(vw > 0) || !(vh > 0)) return std::nullopt;

  const float sx = width / vw, sy = height / vh;
  std::vector<Shape> shapes;
  size_t i = close + 1;
  while ((i = svg.find('<', i)) != std::string_view::npos) {
    const size_t end = svg.find('>', i);
    if (end == std::string_view::npos) break;
    std::string_view tag = svg.substr(i + 1, end - i - 1);
    i = end + 1;
    // Closing tags, comments and declarations draw nothing.
    if (tag.empty() || tag[0] == '/' || tag[0] == '!' || tag[0] == '?') continue;
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && !std::isspace(static_cast<unsigned char>(tag[nameEnd])) && tag[nameEnd] != '/')
      ++nameEnd;
    if (std::optional<Shape> shape = MakeShape(tag.substr(0, nameEnd), ParseAttributes(tag.substr(nameEnd)), sx, sy))
      shapes.push_back(std::move(*shape));
  }

  engine::Texture out(width, height);
  std::span<uint32_t> words = out.MutableWords();
  Canvas cv{width, 0, 0, {}, {}};
  for (cv.top = 0; cv.top < height; cv.top += kBandRows) {
    // The last band may be shorter: a height of 100 gives bands of 32, 32, 32 and 4 rows.
    cv.rows = std::min(kBandRows, height - cv.top);
    cv.rgba.assign(static_cast<size_t>(width) * cv.rows * 4, 0.f);
    for (const Shape& shape : shapes) DrawShape(cv, shape);
    const size_t first = static_cast<size_t>(cv.top) * width;
    for (size_t p = 0; p < static_cast<size_t>(width) * cv.rows; ++p) {
      const float* c = &cv.rgba[p * 4];
      auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
      // Fully transparent pixels carry no colour, so equal pictures compare equal.
      const uint8_t a = byte(c[3]);
      words[first + p] = a == 0 ? 0u : engine::Texture::Pack({byte(c[0]), byte(c[1]), byte(c[2]), a});
    }
  }
  return out;
}

// Lays `top` over `bottom` in place. Pictures of different sizes are left alone, since the pixels
// are matched by index alone.
void DrawOver(engine::Texture& bottom, const engine::Texture& top) {
  if (!bottom.SameSize(top)) return;
  std::span<const uint32_t> src = top.Words();
  std::span<uint32_t> dst = bottom.MutableWords();
  for (size_t p = 0; p < dst.size(); ++p) {
    const engine::Rgba8 s = engine::Texture::Unpack(src[p]);
    // Nothing to add here, and with both alphas at zero the division by oa below would have no
    // meaning.
    if (s.a == 0) continue;
    const engine::Rgba8 d = engine::Texture::Unpack(dst[p]);
    const float sa = s.a / 255.f, da = d.a / 255.f, oa = sa + da * (1 - sa);
    auto mix = [&](uint8_t sc, uint8_t dc) {
      // Dirt of value 141 and alpha 160 over opaque white: sa is 0.627, oa is 1, and 141 * 0.627 +
      // 255 * 0.373 rounds to 183.
      return static_cast<uint8_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa));
    };
    dst[p] = engine::Texture::Pack(
        {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<uint8_t>(std::lround(oa * 255.f))});
  }
}

namespace {

// The pictures of the ambulance asked for last, and those of the one being
// made a picture at a time. One ambulance at a time: the workshop paints only
// the chosen one, and each ambulance's pictures take 4 MB.
struct Made {
  // -1 matches no ambulance, so the first request always builds.
  int index = -1;
  AmbulancePictures pictures;
};
// The null pointers record progress: the first one still empty is the next picture to make.
struct Making {
  int index = -1;
  std::shared_ptr<const engine::Texture> paint, dirt, sticker;
};
Made gMade;
Making gMaking;

// Makes one more picture of ambulance `index`; true once all of them are made.
bool MakeOnePicture(int index) {
  // Each call does one step: paint, dirt, sticker, then a fourth call that composes the dirty
  // picture and returns true. Later calls for the same ambulance return true at once.
  if (gMade.index == index) return true;
  Making& m = gMaking;
  if (m.index != index) {
    // Another ambulance's pictures are let go here; whoever still shows them keeps its own.
    m = {.index = index};
    gMade = {};
  }
  const AmbulanceArt& art = AmbulanceArtAt(index);
  if (!m.paint) {
    m.paint = Picture(art.body, {255, 255, 255, 255});
    return false;
  }
  if (!m.dirt) {
    m.dirt = Picture(art.dirt, {141, 110, 99, 160});
    return false;
  }
  if (!m.sticker) {
    m.sticker = Picture(art.stickers, {255, 213, 79, 255});
    return false;
  }
  AmbulancePictures pictures;
  pictures.paint = m.paint;
  // Works on a copy, because the clean paint is shared and must stay clean.
  auto dirty = std::make_shared<engine::Texture>(*m.paint);
  DrawOver(*dirty, *m.dirt);
  pictures.dirty = std::move(dirty);
  pictures.sticker = m.sticker;
  pictures.transparent = std::make_shared<const engine::Texture>(kPaintPictureSide, kPaintPictureSide);
  gMade = {index, std::move(pictures)};
  // Lets go of the separate dirt picture, which is no longer needed once it has been laid over the
  // paint.
  m = {};
  return true;
}

}  // namespace

// An index out of range counts as 0. The loop finishes whatever was made ahead, so after two early
// steps only two are left. The result is a copy of shared pointers, so it stays usable when
// another ambulance's pictures replace gMade.
AmbulancePictures AmbulancePicturesAt(int index) {
  if (index < 0 || index >= kAmbulanceCount) index = 0;
  while (!MakeOnePicture(index)) {
  }
  return gMade.pictures;
}

// Meant to be called again until it returns true, one step a call, so the work is spread out. If
// the chosen ambulance changes in between, the pictures made so far are dropped and the count
// starts over.
bool MakeAmbulancePicturesAhead() { return MakeOnePicture(ChosenAmbulance()); }

}  // namespace scenes
