/*
 * Turns scenario records into a flat run of bytes and back, field by field in one fixed order. The
 * encoders feed a ByteWriter and the decoders take the same fields from a ByteReader, with one
 * helper pair serving both the lone objectives and those embedded in a record. The bytes carry no
 * field tags, so position alone gives a byte its meaning and writer and reader must change
 * together. These functions work on what they are passed and leave the two globals alone.
 */
#include "data/scenario.h"

#include "platform/binary_io.h"

TScenarioRec GScenario;
plat::CheckedArray<TObjectiveRec, 1, 2> GObjectives;

namespace {

// Must write its 11 bytes in the order GetObjective reads them; the spare bytes go out too, since
// dropping one would shift whatever follows.
void PutObjective(plat::ByteWriter& w, const TObjectiveRec& o) {
    w.U8(o.Kind);
    w.U8(o.MajorLimit);
    w.U8(o.VictoryLimit);
    w.U8(o.MinorLimit);
    w.U8(o.Spare4);
    w.U8(o.UnitType);
    w.U8(o.UnitCount);
    w.U8(o.PortNo);
    w.U8(o.Counter);
    w.U8(o.Spare9);
    w.U8(o.TurnLimit);
}

TObjectiveRec GetObjective(plat::ByteReader& r) {
    TObjectiveRec o;
    o.Kind = r.U8();
    o.MajorLimit = r.U8();
    o.VictoryLimit = r.U8();
    o.MinorLimit = r.U8();
    o.Spare4 = r.U8();
    o.UnitType = r.U8();
    o.UnitCount = r.U8();
    o.PortNo = r.U8();
    o.Counter = r.U8();
    o.Spare9 = r.U8();
    o.TurnLimit = r.U8();
    return o;
}

}  // namespace

// Appends to out and keeps what is already there, so repeated calls can gather several objectives
// in one buffer.
void EncodeObjective(const TObjectiveRec& o, std::vector<std::uint8_t>& out) {
    plat::ByteWriter w;
    PutObjective(w, o);
    out.insert(out.end(), w.Bytes().begin(), w.Bytes().end());
}

// The caller must supply at least kObjectiveRecBytes bytes: no length is passed in, so a shorter
// buffer cannot be noticed here.
TObjectiveRec DecodeObjective(const std::uint8_t* bytes) {
    plat::ByteReader r(bytes, kObjectiveRecBytes, "objective");
    return GetObjective(r);
}

std::vector<std::uint8_t> EncodeScenarioRecord(const TScenarioRec& s) {
    plat::ByteWriter w;
    w.U16(s.RecordNo);
    w.U8(s.Code);
    w.U8(s.Mode);
    w.Str(s.Name);
    w.Str(s.Spare1);
    w.U8(s.PlayerNation);
    w.U8(s.EnemyNation);
    w.Str(s.Spare2);
    for (std::uint8_t c : s.CampaignMissions) w.U8(c);
    // Counting from byte 70, two words and Theatre fill bytes 70 to 74, which puts Reserved75 at
    // byte 75. The other numbered fields can be checked against their position in the same way.
    w.U16(s.Reserved70);
    w.U16(s.MapNo);
    w.U8(s.Theatre);
    w.U8(s.Reserved75);
    w.U16(s.CheckWord1);
    w.U16(s.CheckWord2);
    w.U16(s.StartPP);
    w.U16(s.PortDefence);
    w.U8(s.PortDefenceKinds);
    w.U8(s.Reserved85);
    w.U8(s.Reserved86);
    w.U8(s.PortAttackInterval);
    w.U8(s.PurchaseRestriction);
    w.U8(s.GarrisonPorts);
    PutObjective(w, s.Objective1);
    PutObjective(w, s.Objective2);
    w.Str(s.SpecialName1);
    w.Str(s.SpecialName2);
    w.U8(s.SpecialType1);
    w.U8(s.SpecialType2);
    w.U8(s.SpreadClass1);
    w.U8(s.SpreadClass2);
    // No count is stored: the size of the FixedUnits array fixes how many three-byte entries there
    // are, on both sides.
    for (const TFixedUnitRec& f : s.FixedUnits) {
        w.U8(f.Type);
        w.U8(f.X);
        w.U8(f.Y);
    }
    w.U8(s.FixedHeading);
    w.U8(s.Reserved167);
    return w.Bytes();
}

TScenarioRec DecodeScenarioRecord(const std::uint8_t* bytes, std::size_t size) {
    plat::ByteReader r(bytes, size, "scenario record");
    TScenarioRec s;
    s.RecordNo = r.U16();
    s.Code = r.U8();
    s.Mode = r.U8();
    r.Str(s.Name);
    r.Str(s.Spare1);
    s.PlayerNation = r.U8();
    s.EnemyNation = r.U8();
    r.Str(s.Spare2);
    for (std::uint8_t& c : s.CampaignMissions) c = r.U8();
    s.Reserved70 = r.U16();
    s.MapNo = r.U16();
    s.Theatre = r.U8();
    s.Reserved75 = r.U8();
    // The check words are copied like any other field and compared with nothing here.
    s.CheckWord1 = r.U16();
    s.CheckWord2 = r.U16();
    s.StartPP = r.U16();
    s.PortDefence = r.U16();
    s.PortDefenceKinds = r.U8();
    s.Reserved85 = r.U8();
    s.Reserved86 = r.U8();
    s.PortAttackInterval = r.U8();
    s.PurchaseRestriction = r.U8();
    s.GarrisonPorts = r.U8();
    s.Objective1 = GetObjective(r);
    s.Objective2 = GetObjective(r);
    r.Str(s.SpecialName1);
    r.Str(s.SpecialName2);
    s.SpecialType1 = r.U8();
    s.SpecialType2 = r.U8();
    s.SpreadClass1 = r.U8();
    s.SpreadClass2 = r.U8();
    for (TFixedUnitRec& f : s.FixedUnits) {
        f.Type = r.U8();
        f.X = r.U8();
        f.Y = r.U8();
    }
    s.FixedHeading = r.U8();
    s.Reserved167 = r.U8();
    return s;
}
