/*
 * Holds the single campaign record and clears it field by field, so a new field needs its own line
 * here.
 */
#include "data/campaign_record.h"

TCampaignRec GCampaign;

void ClearCampaignRecord() {
    GCampaign.RecordNo = 0;
    GCampaign.Code = 0;
    GCampaign.Name.Clear();
    GCampaign.CarriedPP = 0;
    GCampaign.Score = 0;
    GCampaign.MissionNo = 0;
    GCampaign.Spare = 0;
    GCampaign.Finished = 0;
    GCampaign.Missions.Fill(TCampaignMission{});
}
