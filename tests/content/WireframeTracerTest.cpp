/*
 * Checks the tracing of a grid of solid cells into closed loops along the border between solid and
 * free. A loop has a position and points relative to it, and its last point joins up with the
 * first. Outsides run clockwise on screen and holes the other way, so that the same side of every
 * edge faces the free space. Small hand-worked grids fix the exact points, then random grids check
 * the general rules.
 */
#include "scn/WireframeTracer.h"

#include <gtest/gtest.h>

#include <random>

using namespace tools::content;
using Point = WireframeTracer::Point;

namespace {

// Flattens the rows into the row-major order that trace takes.
std::vector<bool> cells(const std::vector<std::string>& rows) {
    std::vector<bool> out;
    for (const auto& r : rows)
        for (char c : r) out.push_back(c == '#');
    return out;
}

// The width comes from the first row, so there must be at least one row and all rows must be
// equally long.
std::vector<WireframeTracer::Loop> trace(const std::vector<std::string>& rows, int cell = 1) {
    return WireframeTracer::trace(cells(rows), static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), cell, cell);
}

// Twice the signed area in screen coordinates (y down): positive for clockwise on screen.
long long area2(const WireframeTracer::Loop& loop) {
    // The shoelace sum over each point and its successor, with the modulo closing the loop. The 16
    // by 16 square gives 0 + 256 + 256 + 0 = 512, twice its area.
    long long a = 0;
    for (std::size_t i = 0; i < loop.points.size(); ++i) {
        const Point& p = loop.points[i];
        const Point& q = loop.points[(i + 1) % loop.points.size()];
        a += static_cast<long long>(p.x) * q.y - static_cast<long long>(q.x) * p.y;
    }
    return a;
}

}  // namespace

TEST(WireframeTracer, OneCellIsASquareWoundClockwiseOnScreen) {
    auto loops = trace({"...", ".#.", "..."}, 16);
    ASSERT_EQ(loops.size(), 1u);
    // The position is in scaled units: cell (1, 1) at 16 units per cell. The points start again at
    // (0, 0).
    EXPECT_EQ(loops[0].position, (Point{16, 16}));
    std::vector<Point> expected{{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    EXPECT_EQ(loops[0].points, expected);
    EXPECT_GT(area2(loops[0]), 0);
}

TEST(WireframeTracer, MergesCollinearEdgesOfAnLShape) {
    auto loops = trace({"#..", "#..", "###"});
    ASSERT_EQ(loops.size(), 1u);
    // The left side is three cells long but adds only its two ends, so the shape comes down to its
    // six corners.
    std::vector<Point> expected{{0, 0}, {1, 0}, {1, 2}, {3, 2}, {3, 3}, {0, 3}};
    EXPECT_EQ(loops[0].points, expected);
}

TEST(WireframeTracer, HolesAreSeparateLoopsWoundTheOtherWay) {
    // The hole is two cells wide and one high, starting at (1, 1). The order matters here: the
    // outside is expected first.
    auto loops = trace({"####", "#..#", "####"});
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_GT(area2(loops[0]), 0);  // the outside
    EXPECT_LT(area2(loops[1]), 0);  // the hole
    EXPECT_EQ(loops[1].position, (Point{1, 1}));
    EXPECT_EQ(loops[1].points.size(), 4u);
}

TEST(WireframeTracer, CellsTouchingOnlyAtACornerGetTheirOwnLoops) {
    // Four edges meet at the shared corner (1, 1). Each loop has to turn back along its own cell
    // there; going straight over to the other cell would join both into one loop.
    auto loops = trace({"#.", ".#"});
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].position, (Point{0, 0}));
    EXPECT_EQ(loops[1].position, (Point{1, 1}));
    for (const auto& l : loops) EXPECT_EQ(l.points.size(), 4u);
}

TEST(WireframeTracer, EveryEdgeNormalPointsOutOfTheSolidOnRandomGrids) {
    // The fixed seed yields the same grids on each run, so a round number in a failure message can
    // be reproduced.
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        const int columns = 9, rows = 7;
        std::vector<bool> solid(columns * rows);
        for (std::size_t i = 0; i < solid.size(); ++i) solid[i] = random() % 2;
        // Tells whether the cell containing a point is solid, with everything outside the grid
        // counted as free. floor matters left of and above the grid: -0.5 becomes cell -1, where a
        // plain cast would give cell 0.
        auto at = [&](double x, double y) {
            int c = static_cast<int>(std::floor(x)), r = static_cast<int>(std::floor(y));
            return c >= 0 && r >= 0 && c < columns && r < rows && solid[static_cast<std::size_t>(r * columns + c)];
        };
        long long perimeter = 0;
        for (const auto& loop : WireframeTracer::trace(solid, columns, rows, 1, 1)) {
            for (std::size_t i = 0; i < loop.points.size(); ++i) {
                Point p{loop.position.x + loop.points[i].x, loop.position.y + loop.points[i].y};
                const Point& qr = loop.points[(i + 1) % loop.points.size()];
                Point q{loop.position.x + qr.x, loop.position.y + qr.y};
                // Edges must be horizontal or vertical, because the length and the unit direction
                // below are worked out on that assumption.
                ASSERT_TRUE(p.x == q.x || p.y == q.y);
                int len = std::abs(q.x - p.x) + std::abs(q.y - p.y);
                perimeter += len;
                int dx = (q.x - p.x) / len, dy = (q.y - p.y) / len;
                // Probe every unit of the edge: free on the normal (dy, -dx), solid on the other side.
                for (int k = 0; k < len; ++k) {
                    // Takes the middle of each unit and steps half a cell to both sides. For the
                    // top edge of cell (2, 3), from (2, 3) to (3, 3), the middle is (2.5, 3): the
                    // free probe is (2.5, 2.5) and the solid one (2.5, 3.5).
                    double mx = p.x + dx * (k + 0.5), my = p.y + dy * (k + 0.5);
                    ASSERT_FALSE(at(mx + dy * 0.5, my - dx * 0.5)) << "round " << round;
                    ASSERT_TRUE(at(mx - dy * 0.5, my + dx * 0.5)) << "round " << round;
                }
            }
        }
        // Every solid-free boundary unit is covered exactly once.
        long long boundary = 0;
        // Counts one unit for each side of a solid cell that faces a free cell or the grid's rim.
        // The probes show that traced edges lie on the border; equal totals add that none of it is
        // missed or traced twice.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                if (!at(c, r)) continue;
                boundary += !at(c, r - 1) + !at(c + 1, r) + !at(c, r + 1) + !at(c - 1, r);
            }
        EXPECT_EQ(perimeter, boundary);
    }
}
