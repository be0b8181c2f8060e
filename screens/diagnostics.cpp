/*
 * Writes a text dump of the live game state into four list boxes: general state and groups, player
 * units, computer units, and zones with their sectors and lanes. Each activation clears the lists
 * and fills them again, so they are a snapshot and don't follow later changes until the window is
 * activated anew. The fill methods only read the global records, and the small helpers above them
 * cap the counts so that loops stay inside the tables.
 */
#include "screens/diagnostics.h"

#include <algorithm>
#include <string>

#include "data/battle_window_state.h"
#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/groups.h"
#include "data/ports_zones.h"
#include "data/unit_types.h"
#include "rules/contacts.h"

TFservis* Fservis = nullptr;

namespace {

// Takes a long so that byte fields are written as numbers; a byte added directly to a string would
// go in as a character.
std::string N(long v) { return std::to_string(v); }

// A kind letter that was never set is left out rather than written as a NUL.
std::string KindChar(char k) { return k == '\0' ? std::string() : std::string(1, k); }

// The Fire of a unit's type; 0 for a type id outside the table.
int TypeFire(std::uint8_t tip) { return GUnitTypes.InRange(tip) ? GUnitTypes[tip].Fire : 0; }

// The counts are bytes of the game state; the lists never read past the records.
int PlayerUnitsListed() { return std::min(GNOBROD + GNOAVION, 200); }
// The template argument is spelled out in these helpers because std::min needs both values to have
// one type.
int ComputerUnitsListed() { return std::min<int>(GComputerUnitCount, 200); }
int GroupsListed() { return std::min<int>(GGroupCount, kMaxGroups); }
// GZoneCount doesn't include the home zones, which come first in the table. With 5 counted zones
// the last one listed is kHomeZones + 5, or kMaxZones if that is smaller.
int LastZoneListed() { return std::min<int>(kHomeZones + GZoneCount, kMaxZones); }

// A unit's name, cells, ground, type and visibility, each line after `indent`.
void AddUnitPlace(plat::ListBox& lb, const TUnitRec& u, const std::string& indent) {
    lb.Add(u.IME.Str());
    lb.Add(indent + "X " + N(u.X) + "   Y " + N(u.Y));
    lb.Add(indent + "POZADINA " + N(u.POZADINA));
    lb.Add(indent + "X2 " + N(u.X2) + "   Y2 " + N(u.Y2));
    lb.Add(indent + "X3 " + N(u.X3) + "   Y3 " + N(u.Y3));
    lb.Add(indent + "NPOZADINA " + N(u.POZADINA));
    lb.Add(indent + "TIP " + N(u.TIP));
    lb.Add(indent + "VID " + N(u.VID));
}

plat::ListBox& MakeList(plat::Form& form, int left, int top, int width, int height) {
    plat::ListBox& lb = form.Make<plat::ListBox>();
    lb.SetColor(plat::clWindow);
    lb.SetBounds(left, top, width, height);
    return lb;
}

}  // namespace

TFservis::TFservis()
    : LB(MakeList(*this, 24, 144, 217, 513)),
      LB2(MakeList(*this, 248, 16, 193, 489)),
      LB3(MakeList(*this, 448, 16, 177, 481)),
      LB4(MakeList(*this, 632, 16, 161, 505)) {
    Fservis = this;
    borderStyle = plat::BorderStyle::Single;
    SetCaption("Fservis");
    SetBounds(52, 30, 695, 490);
    SetWindowState(plat::WindowState::Maximized);
    // The game state list starts lower than the others; on the 800 x 600
    // screen its bottom would lie below the window, scroll arrow and all.
    LB.SetHeight(std::min(LB.Height(), 576 - LB.Top() - 8));
    onActivate = [this] { FormActivate(); };
}

TFservis::~TFservis() {
    // Leaves the pointer alone if another window has replaced this one in the meantime.
    if (Fservis == this) Fservis = nullptr;
}

// All four lists are emptied before any is filled; without that, every return to the window would
// append a second copy.
void TFservis::FormActivate() {
    LB.Clear();
    LB2.Clear();
    LB3.Clear();
    LB4.Clear();
    FillGameState();
    FillZones();
    FillPlayerUnits();
    FillComputerUnits();
}

void TFservis::FillGameState() {
    LB.Add("TIP IGRE: " + N(GGameMode));
    LB.Add(N(GScenarioRecNo) + "BROJ SCENARIJA KOJI SE IGRA");
    LB.Add(N(GCampaign.RecordNo) + " BROJ KAMPANJE KOJA SE IGRAD");
    LB.Add(N(GCampaign.Code) + " IDX KAPMANJE NPR 201");
    LB.Add(N(GCampaign.MissionNo) + " TRENUTNI BROJ SCENARIJA U KAMPANJI");
    LB.Add(N(GScenarioCode) + " IDX SCEN NPR 101");
    LB.Add("OBJ60201 " + N(GUnits[ComputerUnitBase + 1].X));
    LB.Add(" ");
    LB.Add("GVREME " + N(GVREME));
    LB.Add("GMARKobj " + N(GMARKobj));
    LB.Add("G MOD IGRE " + N(GInputMode));
    LB.Add("G MOD GRUPNI " + N(GGroupMode));
    LB.Add("PARE JA " + N(GPlayerPP));
    LB.Add("PARE PC " + N(GComputerPP));
    LB.Add("BrBROD " + N(GNOBROD));
    LB.Add("BrAVION " + N(GNOAVION));
    LB.Add("Br PC BROD " + N(GComputerUnitCount));
    LB.Add("NO ZONA " + N(GZoneCount));
    LB.Add("TIP IGRE " + N(GGameMode));
    LB.Add("BB MAPE " + N(GMapNumber));
    LB.Add("BR SCEN " + N(GScenarioRecNo));

    // Groups are listed twice: first a short index of number and zone, then the full records.
    for (int g = 1; g <= GroupsListed(); ++g) {
        const TGroupRec& grp = GGroups[g];
        LB.Add(" ");
        LB.Add("GRUPA BR " + N(grp.Number));
        LB.Add("  ZONA GRUPE " + N(grp.Zone));
    }
    for (int g = 1; g <= GroupsListed(); ++g) {
        const TGroupRec& grp = GGroups[g];
        LB.Add("GRUPA BR " + N(grp.Number));
        LB.Add("SEKTOR GRUPE " + N(grp.Sector));
        LB.Add("  ZONA GRUPE " + N(grp.Zone));
        LB.Add("TIP SEKTORA GRUPE " + KindChar(grp.SectorKind));
        LB.Add("T" + N(grp.T));
        LB.Add("T U ZONI " + N(grp.TurnsInZone));
        LB.Add("BrBRODOVA U GR " + N(grp.ShipCount));
        // All four member slots are written whatever ShipCount says, so leftover entries can be
        // seen as well.
        for (int k = 1; k <= 4; ++k) LB.Add("  BRODOVI " + N(grp.BRODOVI[k]));
    }
    for (int k = 0; k < 3; ++k) LB.Add(" ");
}

// Starts after the home zones, which are left out. A first pass pairs each zone with its port, a
// second writes its sectors and lanes.
void TFservis::FillZones() {
    for (int z = kHomeZones + 1; z <= LastZoneListed(); ++z) {
        LB4.Add("ZONA BR:" + N(z));
        LB4.Add("LUKA ZONE :" + N(GZones[z].Port));
    }
    for (int z = kHomeZones + 1; z <= LastZoneListed(); ++z) {
        const TZoneRec& zone = GZones[z];
        LB4.Add("------------- ");
        LB4.Add("ZONA " + N(z));
        // The stored count is capped at the array's upper bound, so a damaged count can't index
        // past the last sector.
        const int sectors = std::min<int>(zone.SectorCount, static_cast<int>(zone.Sectors.kHigh));
        for (int s = 1; s <= sectors; ++s) {
            const TSectorRec& sec = zone.Sectors[s];
            LB4.Add(" ");
            LB4.Add("SEKTOR/TIP " + N(s) + KindChar(sec.Kind));
            LB4.Add("   VELICINA" + N(sec.VELICINA));
            for (int j = 1; j <= 3; ++j) {
                const TLaneRec& lane = sec.SINA[j];
                // A lane of kind 'H' is measured along X, any other kind along Y. Both end cells
                // count, hence the + 1: from 10 to 14 is 5 cells. If the end lies before the
                // start, the result is zero or negative and is shown as it is.
                const long length = sec.Kind == 'H' ? static_cast<long>(lane.EKS1X) - lane.EKS0X + 1
                                                    : static_cast<long>(lane.EKS1Y) - lane.EKS0Y + 1;
                LB4.Add("    SINA " + N(j));
                LB4.Add("    FU   " + N(lane.FU));
                LB4.Add("    EKS0X " + N(lane.EKS0X) + " EKS0Y " + N(lane.EKS0Y));
                LB4.Add("    EKS1X " + N(lane.EKS1X) + " EKS1Y " + N(lane.EKS1Y));
                LB4.Add("     L RASPONA " + N(length));
                LB4.Add("     TIP SH " + N(lane.Grade));
            }
        }
    }
}

void TFservis::FillPlayerUnits() {
    LB2.Add(" GNOBROD " + N(GNOBROD));
    LB2.Add(" GNOAVION " + N(GNOAVION));
    // The contact and spotted slots are written to their full length, used or not.
    for (int i = 1; i <= kMaxContacts; ++i) LB2.Add("AODSTREL " + N(AODSTREL[i]));
    for (int i = 1; i <= kSpottedSlots; ++i) LB2.Add("AGONIC " + N(AGONIC[i]));
    // Ships and planes share one run of ids starting at PlayerUnitBase + 1, so the loop covers the
    // sum of both counts, up to 200.
    for (int i = 1; i <= PlayerUnitsListed(); ++i) {
        const int id = PlayerUnitBase + i;
        const TUnitRec& u = GUnits[id];
        LB2.Add(" ");
        LB2.Add("       OBJ " + N(id));
        LB2.Add(" ZONA " + N(u.ZONA));
        LB2.Add(" TIP " + N(u.TIP));
        LB2.Add(" IME " + u.IME.Str());
        LB2.Add("X " + N(u.X));
        LB2.Add("Y " + N(u.Y));
        LB2.Add("POZADINA " + N(u.POZADINA));
        LB2.Add("ISPOD " + N(u.ISPOD));
        LB2.Add("X2 " + N(u.X2));
        LB2.Add("Y2 " + N(u.Y2));
        LB2.Add("  X3 " + N(u.X3));
        LB2.Add("  Y3 " + N(u.Y3));
        LB2.Add("TIP " + N(u.TIP));
        LB2.Add("VID " + N(u.VID));
        LB2.Add("PALJBA " + N(u.PALJBA));
        // The unit's own PALJBA stands just above the Fire of its type, so the two can be
        // compared. TypeFire gives 0 for a type outside the table, which keeps a bad record from
        // stopping the dump.
        LB2.Add("FIRE PO DEF. " + N(TypeFire(u.TIP)));
        LB2.Add("BMP " + N(u.BMP));
        LB2.Add("oklop " + N(u.oklop));
    }
}

// Makes two passes over the computer's units, a short one for position, group, zone and state and
// then one with the fuller record.
void TFservis::FillComputerUnits() {
    for (int i = 1; i <= ComputerUnitsListed(); ++i) {
        const int id = ComputerUnitBase + i;
        const TUnitRec& u = GUnits[id];
        LB3.Add("BROD " + N(id));
        LB3.Add("   X " + N(u.X) + "  Y " + N(u.Y));
        LB3.Add("    GRUPA " + N(u.GRUPA));
        LB3.Add("    ZONA " + N(u.ZONA));
        LB3.Add("    STANJE " + N(u.STANJE));
    }
    for (int i = 1; i <= ComputerUnitsListed(); ++i) {
        const int id = ComputerUnitBase + i;
        const TUnitRec& u = GUnits[id];
        LB3.Add("BROD " + N(id));
        AddUnitPlace(LB3, u, "  ");
        LB3.Add("  PALJBA " + N(u.PALJBA));
        LB3.Add("  FIRE PO DEF. " + N(TypeFire(u.TIP)));
        // For types 50 to 76, both included, the VID of the record 100 places higher is shown too:
        // unit ComputerUnitBase + 5 reads ComputerUnitBase + 105. The InRange test comes before
        // that read and skips it where no such record exists.
        if (u.TIP >= 50 && u.TIP <= 76 && GUnits.InRange(id + 100)) LB3.Add("  VID2 " + N(GUnits[id + 100].VID));
        LB3.Add("  GRUPA " + N(u.GRUPA));
        LB3.Add("  SEKTOR " + N(u.SEKTOR));
        LB3.Add("  SINA " + N(u.SINA));
        LB3.Add("  ZONA " + N(u.ZONA));
        LB3.Add("  STANJE " + N(u.STANJE));
        LB3.Add(" ");
    }
    // These nine fixed slots on the player's side are listed whatever the unit counts are, at the
    // end of the computer's list.
    for (int id = PlayerUnitBase + 91; id <= PlayerUnitBase + 99; ++id) {
        const TUnitRec& u = GUnits[id];
        LB3.Add("BROD " + N(id));
        AddUnitPlace(LB3, u, "");
    }
}

// Does nothing until a TFservis has been built; the lists are filled by the window's activation,
// not here.
void ShowDiagnosticsWindow() {
    if (Fservis) Fservis->Show();
}
