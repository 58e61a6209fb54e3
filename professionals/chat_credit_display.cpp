/*
 * Turns the AI client's current figures into display text and visibility flags without touching
 * any widget. Guest access is tested first, then a known weekly allowance, and the last case
 * covers everything else. Negative figures mean "not reported", so the tests keep them apart from
 * a real 0.
 */
#include "professionals/chat_credit_display.h"

#include <algorithm>

#include "professionals/professional_ai_client.h"

chat_credit_display::texts chat_credit_display::describe(const professional_ai_client& c) {
  texts t;
  t.usage_visible = c.last_reply_received();
  // A reported use of 0 is still shown as "0 credits used"; a negative value selects the
  // unavailable text.
  t.usage = c.last_credits_used() >= 0
                ? QStringLiteral("Last online reply: %1 credits used").arg(c.last_credits_used())
                : QStringLiteral("Last reply usage unavailable. Refresh your balance.");
  const qint64 balance = c.credits_remaining();
  // Only an exact 0 counts as used up for a guest. While the balance is still -1 the paid controls
  // stay hidden, unless an access key is present.
  t.paid_visible = !c.access_key().isEmpty() || (c.guest_mode() && balance == 0);
  if (c.guest_mode()) {
    // A guest balance of 1200 gives "1200 / 5000 remaining"; -1 gives the checking line.
    t.credit = balance >= 0 ? QStringLiteral("Free online AI: %1 / %2 remaining")
                                  .arg(std::max<qint64>(0, balance))
                                  .arg(professional_ai_client::GUEST_ALLOWANCE)
                            : QStringLiteral("Free online AI: checking credits...");
    t.allowance = balance == 0
                      ? c.error_message(402)
                      : QStringLiteral("No account or API key required for your free allowance.");
    // Set in the guest case alone; elsewhere it keeps its default of false.
    t.open_account_panel = balance == 0;
  } else if (c.weekly_free_remaining() >= 0) {
    t.credit = QStringLiteral("Remaining: %1 · Weekly free: %2 / %3 · Account: %4")
                   .arg(balance)
                   .arg(c.weekly_free_remaining())
                   .arg(c.weekly_free_limit())
                   .arg(c.account_credits_remaining());
    // With no renewal date reported the line still reads as a sentence.
    const QString renewal = c.renewal_label();
    // Both strings go in with one arg() call, so a "%2" inside the renewal label would not be
    // replaced.
    t.allowance = QStringLiteral("Free credits renew: %1\n%2")
                      .arg(renewal.isEmpty() ? QStringLiteral("every week") : renewal,
                           c.offer_label());
  } else {
    t.credit = QStringLiteral("QUORVANE credits: %1")
                   .arg(balance >= 0 ? QString::number(balance) : QStringLiteral("not connected"));
    t.allowance = c.connected()
                      ? QStringLiteral("Weekly allowance requires the Quorvane server update. ") +
                            c.offer_label()
                      : QStringLiteral(
                            "Select AI for 5,000 free online credits. No account or API key "
                            "required.");
  }
  return t;
}
