#pragma once
// The score submission: the player's nick-name, contact address, the score
// tables to send and three comment lines, mailed through the desktop's mail
// client to the score-collection address.
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"

// Where the scores are collected, and the web page that shows them.
inline constexpr const char* kScoreSubmissionAddress = "scores@tallorn.example.org";
inline constexpr const char* kScoreWebSiteName = "www.tallorn.example.org";

// The mail as name=value pairs: "to", "subject", "body", "attachment0", "attachment1", ...
using TMailPairs = std::vector<std::pair<std::string, std::string>>;

// Hands one message to the mail client. When the client cannot be started the
// player gets "Error while trying to send email" and false comes back.
bool SendMailViaMapi(const TMailPairs& pairs);

class TFSUBMIT : public plat::Form {
public:
    TFSUBMIT();
    ~TFSUBMIT() override;

    plat::Label& Label1;
    plat::Edit& edNAME;
    plat::Label& Label8;
    plat::Label& Label2;
    plat::Edit& edMAIL;
    plat::Label& Label9;
    plat::Label& Label3;
    plat::CheckBox& CB1;
    plat::CheckBox& CB2;
    plat::CheckBox& CB3;
    plat::Label& Label10;
    plat::Label& Label4;
    plat::Label& Label11;
    plat::Edit& ED1;
    plat::Edit& ED2;
    plat::Edit& ED3;
    plat::Button& btSEND;
    plat::Label& Label12;
    plat::Label& Label13;
    plat::Label& Label5;
    plat::Label& Label7;
    plat::Label& Label6;
    plat::Button& btCANCEL;
    plat::Button& btBACK;
    plat::Label& Label14;

    void FormShow();
    void FormPaint();
    void btSENDClick();
    void btCANCELClick();
    void btBACKClick();
    void ClearSubmitForm();
    // The pairs SEND hands to the mail client, from the form as it stands.
    TMailPairs BuildSubmissionMail() const;
};

extern TFSUBMIT* FSUBMIT;
