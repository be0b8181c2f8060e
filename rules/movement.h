#pragma once
// The one move routine of the game and the route search behind it.
#include <array>
#include <cstdint>

struct TRouteStep {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t heading = 0;
};
// [0] the start cell with the heading of the first step, [1..n] the cells to
// enter; entries after n have x = 0.
constexpr int kMaxRouteSteps = 10;
using TRoute = std::array<TRouteStep, kMaxRouteSteps + 1>;

struct TReachableCell {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t ring = 0;
};

enum class ExpandKind { Orthogonal, Diagonal };

// The caller sets X2, Y2 first (the unit's own cell for a stand).
void MoveUnit(std::uint16_t id);
void LimitDestinationToRange(std::uint16_t id);
TReachableCell FindNearestReachableCell(std::uint16_t id, int x, int y);
// Whether unit `id` may end its move on (x, y): computer ships keep a cell apart.
bool PassesSpacingRule(std::uint16_t id, int x, int y);
TRoute FindRoute(int x, int y, int tx, int ty, int moves);
// One expansion of node `node` of the search FindRoute is running.
void ExpandRouteNode(int node, ExpandKind kind);
void StepUnit(std::uint16_t id, int x, int y, int nx, int ny, std::uint8_t heading, bool stern);
bool IsCellInView(int x, int y);
int ClampMapX(int v);
int ClampMapY(int v);

// The heading of a one-cell step (dx, dy).
int HeadingOf(int dx, int dy);
