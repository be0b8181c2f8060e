#pragma once
// The scripted player of the whole-battle tests. Each selected unit is sent,
// by the sea distance, towards a goal: the convoy to its escort port, the
// escorts alongside the convoy, warships of a conquest into the enemy's major
// ports, defenders to the enemies near their major ports, every other fighting
// unit to the nearest enemy it may attack (the one the objective counts
// first), and when none is left to the enemy's ports and zones. Transports
// and auxiliaries outside an escort keep out of harm's way. In the
// fire-target wait it clicks the contact it most wants gone.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "data/game_state.h"
#include "data/map_model.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/move_range.h"
#include "rules/rule_helpers.h"
#include "rules/sensors.h"

namespace whole_battle {

struct Cell {
    int x = 0;
    int y = 0;
};

inline int Chebyshev(int ax, int ay, int bx, int by) { return std::max(std::abs(ax - bx), std::abs(ay - by)); }

// Lower is wanted more: a unit the objective counts, then the least armour left.
inline int TargetRank(const TUnitRec& c) {
    const TObjectiveRec& o = GObjectives[1];
    const bool wanted = (o.Kind == okEliminateType && c.TIP == o.UnitType) ||
                        (o.Kind == okDestroyTransporters && IsTransportType(c.TIP));
    return (wanted ? 0 : 1000) + c.oklop;
}

// The piece (bow or stern) of the best contact of AODSTREL that `shooter` may
// attack; 0 when it may attack none.
inline std::uint16_t ChooseFireTarget(std::uint16_t shooter) {
    const int n = std::min<int>(AODSTREL[0], kMaxContacts);
    std::uint16_t best = 0;
    int bestRank = 0;
    for (int k = 1; k <= n; ++k) {
        const std::uint16_t c = AODSTREL[k];
        if (!IsUnitId(c) || GUnits[c].Alive != 1 || GUnits[c].VID != 1) continue;
        for (const std::uint16_t piece : {c, static_cast<std::uint16_t>(c + 100)}) {
            if (piece != c && (!IsTwoCellType(GUnits[c].TIP) || c > ComputerUnitBase + 100)) continue;
            if (!CanAttack(shooter, piece)) continue;
            const int rank = TargetRank(GUnits[c]);
            if (best == 0 || rank < bestRank) {
                best = piece;
                bestRank = rank;
            }
            break;
        }
    }
    return best;
}

class ScriptedPlayer {
public:
    // A new battle: where the sea is and the places worth searching.
    void Begin() {
        w_ = GMapSizeX;
        h_ = GMapSizeY;
        // A frame of land around the map spares the spread its edge tests.
        stride_ = w_ + 2;
        sea_.assign(static_cast<std::size_t>(stride_ * (h_ + 2)), 0);
        for (int x = 1; x <= w_; ++x) {
            for (int y = 1; y <= h_; ++y) {
                DecodeMapCell(x, y);
                sea_[Index(x, y)] = GCellInfo.Land == 0 ? 1 : 0;
            }
        }
        fields_.clear();
        searchPoints_.clear();
        for (int p = 1; p <= PortCount() && p <= kMaxPorts; ++p)
            if (GPorts[p].Owner == 2) searchPoints_.push_back({GPorts[p].X, GPorts[p].Y});
        for (int z = 1; z <= kHomeZones + GZoneCount && z <= kMaxZones; ++z) {
            const TZoneRec& zone = GZones[z];
            if (zone.X == 0 || zone.Y == 0) continue;
            if (z <= kHomeZones && zone.Nation != GComputerNation) continue;
            const int half = z <= kHomeZones ? 3 : zone.Size / 2;
            searchPoints_.push_back({std::min(zone.X + half, w_), std::min(zone.Y + half, h_)});
        }
        searched_.assign(searchPoints_.size(), false);
    }

    // Sets the unit's destination: a cell it reaches this turn, or its own
    // cell for a stand.
    void Order(std::uint16_t id) {
        TUnitRec& u = GUnits[id];
        u.X2 = u.X;
        u.Y2 = u.Y;
        if (u.Speed == 0 || !Inside(u.X, u.Y)) return;
        if (fields_.size() > 200) fields_.clear();
        // The sea is the same both ways: the steps from the unit are the steps to its cell.
        fromUnit_ = IsAircraftType(u.TIP) ? nullptr : &Field({u.X, u.Y});
        Cell goal;
        if (!PickGoal(id, goal)) return;
        const Cell to = BestReachableCell(id, goal);
        u.X2 = static_cast<std::uint8_t>(to.x);
        u.Y2 = static_cast<std::uint8_t>(to.y);
        NoteSearched(to.x, to.y);
    }

private:
    int w_ = 0;
    int h_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> sea_;
    std::map<int, std::vector<std::int16_t>> fields_;
    const std::vector<std::int16_t>* fromUnit_ = nullptr;
    std::vector<Cell> searchPoints_;
    std::vector<bool> searched_;

    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x + y * stride_); }
    bool Inside(int x, int y) const { return x >= 1 && y >= 1 && x <= w_ && y <= h_; }

    // A place counts as searched once a unit has been sent within sensor reach
    // of it; when all are, the round starts again.
    void NoteSearched(int x, int y) {
        bool all = true;
        for (std::size_t i = 0; i < searchPoints_.size(); ++i) {
            if (Chebyshev(x, y, searchPoints_[i].x, searchPoints_[i].y) <= 3) searched_[i] = true;
            all = all && searched_[i];
        }
        if (all) searched_.assign(searched_.size(), false);
    }

    // The steps over the sea between `from` (which may be land: a ship only
    // comes next to it) and every cell; -1 where no sea route leads. Units on
    // the way do not count: they move.
    std::vector<std::int16_t> Spread(Cell from) const {
        std::vector<std::int16_t> field(sea_.size(), -1);
        std::vector<int> queue(sea_.size());
        std::int16_t* d = field.data();
        const std::uint8_t* sea = sea_.data();
        int* q = queue.data();
        const int step[8] = {-stride_ - 1, -stride_, -stride_ + 1, -1, 1, stride_ - 1, stride_, stride_ + 1};
        int tail = 0;
        q[tail++] = static_cast<int>(Index(from.x, from.y));
        d[q[0]] = 0;
        for (int head = 0; head < tail; ++head) {
            const int c = q[head];
            const auto next = static_cast<std::int16_t>(d[c] + 1);
            for (const int k : step) {
                const int n = c + k;
                if (!sea[n] || d[n] >= 0) continue;
                d[n] = next;
                q[tail++] = n;
            }
        }
        return field;
    }

    const std::vector<std::int16_t>& Field(Cell goal) {
        const int key = goal.x * 128 + goal.y;
        auto it = fields_.find(key);
        if (it != fields_.end()) return it->second;
        return fields_.emplace(key, Spread(goal)).first->second;
    }

    // The steps from the unit being ordered to `goal` (by air for an
    // aircraft); -1 when no sea route leads there.
    int StepsTo(const TUnitRec& u, Cell goal) const {
        if (IsAircraftType(u.TIP)) return Chebyshev(u.X, u.Y, goal.x, goal.y);
        if (!Inside(goal.x, goal.y)) return -1;
        const std::vector<std::int16_t>& from = *fromUnit_;
        const int here = from[Index(goal.x, goal.y)];
        if (here >= 0) return here;
        int best = -1;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (!Inside(goal.x + dx, goal.y + dy)) continue;
                const int d = from[Index(goal.x + dx, goal.y + dy)];
                if (d >= 0 && (best < 0 || d + 1 < best)) best = d + 1;
            }
        }
        return best;
    }

    // The nearest of `cells` the unit can get to; false when it reaches none
    // (or stands on the only one).
    bool Nearest(const TUnitRec& u, const std::vector<Cell>& cells, Cell& goal) const {
        int best = -1;
        for (const Cell& c : cells) {
            const int d = StepsTo(u, c);
            if (d <= 0 || (best >= 0 && d >= best)) continue;
            best = d;
            goal = c;
        }
        return best >= 0;
    }

    bool Search(const TUnitRec& u, Cell& goal) const {
        std::vector<Cell> open;
        for (std::size_t i = 0; i < searchPoints_.size(); ++i)
            if (!searched_[i]) open.push_back(searchPoints_[i]);
        return Nearest(u, open, goal) || Nearest(u, searchPoints_, goal);
    }

    // The enemies this unit may attack, seen or not (the player has read the
    // briefing and follows the reports); with `wanted` only those the
    // objective counts.
    static std::vector<Cell> Enemies(const TUnitRec& u, bool wanted) {
        std::vector<Cell> out;
        for (int k = 1; k <= GComputerUnitCount && k <= 100; ++k) {
            const TUnitRec& c = GUnits[ComputerUnitBase + k];
            if (c.Alive != 1 || c.X == 0 || !ClassRulesAllow(u.TIP, c.TIP)) continue;
            if (wanted && TargetRank(c) >= 1000) continue;
            out.push_back({c.X, c.Y});
        }
        return out;
    }

    // Of `enemies`, those within `reach` cells of one of `around`.
    static std::vector<Cell> Near(const std::vector<Cell>& enemies, const std::vector<Cell>& around, int reach) {
        std::vector<Cell> out;
        for (const Cell& e : enemies) {
            for (const Cell& a : around) {
                if (Chebyshev(e.x, e.y, a.x, a.y) > reach) continue;
                out.push_back(e);
                break;
            }
        }
        return out;
    }

    static std::vector<Cell> MajorPortsOf(int owner) {
        std::vector<Cell> out;
        for (int p = 1; p <= PortCount() && p <= kMaxPorts; ++p)
            if (GPorts[p].Owner == owner && GPorts[p].Class == 1) out.push_back({GPorts[p].X, GPorts[p].Y});
        return out;
    }

    bool Hunt(const TUnitRec& u, Cell& goal) const {
        return Nearest(u, Enemies(u, true), goal) || Nearest(u, Enemies(u, false), goal) || Search(u, goal);
    }

    bool PickGoal(std::uint16_t id, Cell& goal) {
        const TUnitRec& u = GUnits[id];
        const TObjectiveRec& o = GObjectives[1];
        const bool escort = o.Kind == okEscort && o.PortNo >= 1 && o.PortNo <= PortCount();
        const Cell target = escort ? Cell{GPorts[o.PortNo].X, GPorts[o.PortNo].Y} : Cell{};
        if (escort && u.TIP == o.UnitType) {
            goal = target;
            return true;
        }
        if (TypeOf(u.TIP).Fire == 0) return false;
        if (IsAircraftType(u.TIP)) return Hunt(u, goal);
        const bool takesPorts = !IsTransportType(u.TIP) && !IsSubmarineType(u.TIP) && !IsAuxiliaryType(u.TIP);
        if (o.Kind == okConquerPorts && takesPorts && Nearest(u, MajorPortsOf(2), goal)) return true;
        if (escort) {
            // Beside the convoy ship nearest its port, or at the enemies that close in.
            std::vector<Cell> convoy;
            Cell lead;
            int leadSteps = -1;
            for (int k = 1; k <= GNOBROD && k <= 100; ++k) {
                const TUnitRec& c = GUnits[PlayerUnitBase + k];
                if (c.Alive != 1 || c.X == 0 || c.TIP != o.UnitType) continue;
                convoy.push_back({c.X, c.Y});
                const int d = Field(target)[Index(c.X, c.Y)];
                if (d >= 0 && (leadSteps < 0 || d < leadSteps)) {
                    lead = {c.X, c.Y};
                    leadSteps = d;
                }
            }
            if (Nearest(u, Near(Enemies(u, false), convoy, 6), goal)) return true;
            if (leadSteps >= 0 && StepsTo(u, lead) > 0) {
                goal = lead;
                return true;
            }
        }
        if (o.Kind == okDefendPorts) {
            const std::vector<Cell> ports = MajorPortsOf(1);
            if (Nearest(u, Near(Enemies(u, false), ports, 10), goal) || Nearest(u, ports, goal)) return true;
        }
        return Hunt(u, goal);
    }

    // Of the cells the unit reaches this turn, the one nearest the goal (the
    // shortest move among equals); its own cell when none is nearer.
    Cell BestReachableCell(std::uint16_t id, Cell goal) {
        const TUnitRec& u = GUnits[id];
        const bool air = IsAircraftType(u.TIP);
        const std::vector<std::int16_t>* field = air ? nullptr : &Field(goal);
        auto distance = [&](int x, int y) -> int {
            return air ? Chebyshev(x, y, goal.x, goal.y) : (*field)[Index(x, y)];
        };
        ComputeMoveRange(id, MoveRangeMode::Compute);
        const int s = MoveCells(u);
        Cell best{u.X, u.Y};
        int bestDistance = distance(u.X, u.Y);
        int bestSteps = 0;
        for (int dy = -s; dy <= s; ++dy) {
            for (int dx = -s; dx <= s; ++dx) {
                if (!TReachGrid::InRange(dx, dy) || GReachGrid(dx, dy) != 1) continue;
                const int x = u.X + dx, y = u.Y + dy;
                if (!Inside(x, y)) continue;
                const int d = distance(x, y);
                const int steps = std::max(std::abs(dx), std::abs(dy));
                if (d < 0) continue;
                if (bestDistance < 0 || d < bestDistance || (d == bestDistance && steps < bestSteps)) {
                    best = {x, y};
                    bestDistance = d;
                    bestSteps = steps;
                }
            }
        }
        return best;
    }
};

}  // namespace whole_battle
