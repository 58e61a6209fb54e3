#pragma once
// chat_credit_display: what the chat's credit and allowance lines say for the AI client's
// current figures (a count of -1 is one the service has not reported yet).
//
//   guest access            "Free online AI: N / 5000 remaining" (or "checking credits..."),
//                           and at a balance of 0 the service's 402 message with the account
//                           panel, the paid-account controls and "Buy credits" shown
//   weekly allowance known  "Remaining: N · Weekly free: W / L · Account: A", the renewal date
//                           and the recommended package
//   otherwise               "QUORVANE credits: N" (or "not connected") and how to start
#include <QString>

class professional_ai_client;

class chat_credit_display {
 public:
  struct texts {
    bool usage_visible = false;  // the last online reply's usage line
    QString usage;
    bool paid_visible = false;  // the paid-account controls and "Buy credits"
    QString credit;
    QString allowance;
    bool open_account_panel = false;  // a guest allowance that is used up
  };

  chat_credit_display() = delete;

  static texts describe(const professional_ai_client& client);
};
