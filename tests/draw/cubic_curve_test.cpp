#include "draw/cubic_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace kvt {
namespace {

constexpr int kCurveSpace = 20;
constexpr int kLongHeight = kCurveSpace * 9 / 4;  // a long slur's height
constexpr int kCurveReach = kCurveSpace * 9 / 4;

TEST(CubicCurveTest, PointsAndYAtX) {
  // Controls a third in from each end: x runs evenly with the parameter.
  const TCubicCurve c({0, 0}, {30, -40}, {60, -40}, {90, 0});
  EXPECT_EQ(c.PointAt(0.5), (TDcPoint{45, -30}));
  EXPECT_NEAR(c.ParameterAtX(45), 0.5, 1e-9);
  EXPECT_EQ(c.YAtX(45), -30);
  EXPECT_EQ(c.YAtX(-5), 0);
  EXPECT_EQ(c.YAtX(200), 0);
  EXPECT_EQ(c.Apex(+1), (TDcPoint{45, -30}));
  EXPECT_EQ(c.Apex(-1).y, 0);  // below, its ends are its outermost points
  EXPECT_TRUE(c.ContainsX(90));
  EXPECT_FALSE(c.ContainsX(91));
  EXPECT_EQ(c.ShiftedY(5).c1, (TDcPoint{30, -35}));
  EXPECT_EQ(c.ShiftedY(INT64_MAX).end.y, INT_MAX);
}

// Long slurs (eighty spaces, points one note head apart) over shapes of line: each is fitted
// over its points and must clear every one, rise its height over a flat chord, and keep its
// apex within reach of its outermost point.
TEST(CubicCurveTest, LongSlursClearTheirPointsAndStayClose) {
  struct Case {
    const char* name;
    int direction;
    std::vector<TDcPoint> points;  // above: y grows downwards; below: mirrored
  };
  auto line = [](int from, int to, int highAt, int high) {
    std::vector<TDcPoint> points;
    for (int i = 0; i <= 20; ++i)
      points.push_back({i * 4 * kCurveSpace, i == highAt ? high : from + (to - from) * i / 20});
    return points;
  };
  const Case cases[] = {
      {"one high note near the start", +1, line(0, 0, 1, -6 * kCurveSpace)},
      {"one high note near the end", +1, line(0, 0, 19, -6 * kCurveSpace)},
      {"one high note in the middle", +1, line(0, 0, 10, -6 * kCurveSpace)},
      {"a rising line", +1, line(0, -8 * kCurveSpace, -1, 0)},
      {"a falling line", +1, line(-8 * kCurveSpace, 0, -1, 0)},
      {"below, one low note near the start", -1, line(0, 0, 1, 6 * kCurveSpace)},
      {"a high note next to the last, the end low", +1,
       line(0, 4 * kCurveSpace, 19, -3 * kCurveSpace)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCubicCurve curve;
    curve.FitOver(c.points, kLongHeight, c.direction, kCurveReach);
    const int d = c.direction;
    int outer = c.points.front().y;
    for (const TDcPoint& p : c.points) {
      outer = d > 0 ? std::min(outer, p.y) : std::max(outer, p.y);
      // Cleared, up to the truncation of the curve's y.
      EXPECT_GE(d * (p.y - curve.YAtX(p.x)), -1) << "at x " << p.x;
    }
    EXPECT_EQ(curve.start.x, c.points.front().x);
    EXPECT_EQ(curve.end.x, c.points.back().x);
    const int beyond = d * (outer - curve.Apex(d).y);
    EXPECT_LE(beyond, 3 * kCurveSpace);
    EXPECT_GE(beyond, 0);
  }
}

TEST(CubicCurveTest, AShortSlurRisesItsHeightAtItsMiddle) {
  for (const int d : {+1, -1}) {
    SCOPED_TRACE(d);
    for (const std::vector<TDcPoint>& points :
         {std::vector<TDcPoint>{{0, 0}, {100, 0}},
          std::vector<TDcPoint>{{0, 0}, {50, 5 * d}, {100, -30}}}) {
      TCubicCurve c;
      c.FitOver(points, kCurveSpace, d, kCurveReach);
      // The ends stay at their points and the middle stands the height beyond the chord.
      EXPECT_EQ(c.start, points.front());
      EXPECT_EQ(c.end, points.back());
      const int chord = (points.front().y + points.back().y) / 2;
      EXPECT_GE(d * (chord - c.YAtX(50)), kCurveSpace - 1);
      EXPECT_LE(d * (chord - c.YAtX(50)), kCurveSpace + 1);
    }
  }
}

// A point right beside an end asks for a bulge without bound: the end on its side is raised
// instead, and the arc stays within reach.
TEST(CubicCurveTest, APointBesideAnEndRaisesThatEnd) {
  for (const int d : {+1, -1}) {
    SCOPED_TRACE(d);
    const std::vector<TDcPoint> points = {{0, 0}, {3990, -30 * d}, {4000, 10 * d}};
    TCubicCurve c;
    c.FitOver(points, 40, d, kCurveReach);
    EXPECT_EQ(c.start, points.front()) << "the far end stays";
    EXPECT_LT(d * c.end.y, 10) << "the near end is raised";
    EXPECT_GE(d * (-30 * d - c.YAtX(3990)), -1);
    EXPECT_LE(d * (-30 * d - c.Apex(d).y), kCurveReach);
  }
}

TEST(CubicCurveTest, AbsurdInputsStayInRange) {
  TCubicCurve c;
  c.FitOver(std::vector<TDcPoint>{}, 10, 1, kCurveReach);
  EXPECT_EQ(c, TCubicCurve());
  c.FitOver(std::vector<TDcPoint>{{5, 5}}, 10, 1, kCurveReach);
  EXPECT_EQ(c, TCubicCurve({5, 5}, {5, 5}, {5, 5}, {5, 5}));
  const std::vector<std::vector<TDcPoint>> extremes = {
      {{INT_MIN, INT_MAX}, {0, INT_MIN}, {INT_MAX, INT_MIN}},
      {{INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, INT_MIN}},  // right to left
      {{0, 0}, {1, INT_MIN}, {2, INT_MAX}},
  };
  for (const std::vector<TDcPoint>& points : extremes)
    for (const int d : {+1, -1}) {
      c.FitOver(points, INT_MAX, d, INT_MAX);
      c.FitOver(points, INT_MIN, d, INT_MIN);
      c.YAtX(0);
      c.Apex(d);
    }
  SUCCEED();  // no overflow (the sanitizer build checks)
}

}  // namespace
}  // namespace kvt
