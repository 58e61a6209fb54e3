/*
 * Picks the reply to a question asked while the chat is offline and hands it to the host as
 * finished lines. answer_locally is the entry point. It tries a common answer first, then
 * directions or a lesson of the current professional's field, then a referral, and it changes
 * professionals only when the prompt itself requests one. The professional talked to lives in the
 * host, and each partner carries a talking flag that must be switched off before it is released
 * and on when it takes over.
 */
#include "professionals/offline_answers.h"

#include <QPointer>

#include "professionals/conversation_history.h"
#include "professionals/local_professional_knowledge.h"
#include "world/character_identities.h"

const QString offline_answers::WALKING_REPLY = QStringLiteral(
    "I'm exploring the campus paths and giving other visitors room. You can ask me about my "
    "field while we talk.");
const QString offline_answers::MOUNTAIN_DIRECTIONS = QStringLiteral(
    "Follow the central path to the mountain bridge and lookout. The trail also leads back to "
    "the museum.");
const QString offline_answers::ROOFTOP_DIRECTIONS = QStringLiteral(
    "The stairs on the museum's east side lead to the rooftop observation terrace. Use a "
    "telescope to open the galaxy explorer.");
const QString offline_answers::MUSEUM_DIRECTIONS = QStringLiteral(
    "The automatic entrance leads into the museum. The campus paths connect the grounds, "
    "mountain trail and rooftop stairs. Use the teleport map to choose a destination.");

namespace {

using knowledge = local_professional_knowledge;

// A profession without a title entry gives an empty string here, since an absent QVariant converts
// to empty text.
QString lowered_title(const QString& profession_id) {
  return character_identities::profession(profession_id)
      .value(QStringLiteral("title"))
      .toString()
      .toLower();
}

// Plain, case-sensitive substring search, so callers pass lowered text and lower-case markers. A
// marker also matches inside a longer word: "bench" is found in "benches".
bool contains_any(const QString& value, std::initializer_list<const char*> markers) {
  for (const char* m : markers)
    if (value.contains(QLatin1String(m))) return true;
  return false;
}

QString invitation(const conversation_partner& p) {
  return knowledge::introduction(p.partner_name(), p.partner_profession_id()) +
         QStringLiteral(" What would you like to learn about my field?");
}

}  // namespace

// The cast is checked at run time, so an object that does not implement conversation_partner gives
// null just as a null visitor does. Callers need only one test for both cases.
conversation_partner* offline_answers::partner_of(QObject* visitor) {
  return visitor ? dynamic_cast<conversation_partner*>(visitor) : nullptr;
}

QString offline_answers::redact_key(const QString& value) {
  return conversation_history::redact(value);
}

// The first list is enough on its own. The place names in the second count only together with an
// asking word, so "Where is the museum?" is a host question while "Who built the museum?" is not
// and can still reach the lessons.
bool offline_answers::is_local_host_question(const QString& prompt) {
  const QString q = prompt.toLower();
  if (contains_any(q, {"your profession", "your job", "your work", "your identity", "your name",
                       "who are you", "where are you going", "inside the museum",
                       "mountain and plants", "rooftop and galaxies"}))
    return true;
  return contains_any(q, {"museum", "rooftop", "lookout", "campus", "bench", "telescopes"}) &&
         contains_any(q, {"where", "how do i get", "directions"});
}

QString offline_answers::local_answer(const QString& prompt) const {
  const conversation_partner* p = partner_of(host_.current_visitor());
  if (!p) return {};
  const QString name = p->partner_name();
  const QString field = p->partner_profession_id();
  // Common answers come before the host check, so a prompt that fits both gets the common one.
  const QString common = knowledge::common_answer(prompt, name, field);
  if (!common.isEmpty()) return common;
  if (is_local_host_question(prompt)) {
    const QString q = prompt.toLower();
    // The order of these tests decides mixed prompts. "Where are you going?" must be caught before
    // the test for "your", and personal questions come before places. A place without its own
    // test, as in "Where is a bench?", ends at the museum text, which covers the grounds in
    // general.
    if (q.contains(QLatin1String("going"))) return WALKING_REPLY;
    if (contains_any(q, {"your", "who are you"})) return knowledge::introduction(name, field);
    if (q.contains(QLatin1String("mountain"))) return MOUNTAIN_DIRECTIONS;
    if (contains_any(q, {"roof", "telescope"})) return ROOFTOP_DIRECTIONS;
    return MUSEUM_DIRECTIONS;
  }
  const knowledge_lesson* lesson = knowledge::lesson_for(prompt, field);
  // A lesson can belong to another field than the one passed in. Such a lesson is not told here,
  // and the reply lists the topics of this professional instead.
  if (lesson && lesson->field == field) return lesson->answer;
  return QStringLiteral(
             "My offline lessons cover %1. Could you name the topic you want explained? I will "
             "stay with you unless you explicitly ask to speak to another specialist. For "
             "questions beyond these built-in lessons, AI mode provides open-ended conversation "
             "using your QUORVANE account.")
      .arg(knowledge::topics(field));
}

// Returns the first match in directory order, or null when everyone of that profession is talking.
// The result is the QObject rather than the partner, because the caller watches its lifetime with
// a QPointer and passes it to the host.
QObject* offline_answers::free_specialist(const QString& profession_id) const {
  for (QObject* walker : directory_.visitors()) {
    const conversation_partner* p = partner_of(walker);
    if (p && p->partner_profession_id() == profession_id && !p->partner_talking()) return walker;
  }
  return nullptr;
}

void offline_answers::answer_locally(const QString& prompt) {
  QObject* first = host_.current_visitor();
  conversation_partner* current = partner_of(first);
  if (!current) return;
  const QString requested = knowledge::requested_specialist(prompt);
  QString common =
      knowledge::common_answer(prompt, current->partner_name(), current->partner_profession_id());
  // A request for a specialist outranks a common answer. Without that test, a prompt that matches
  // both would be answered here and the handover would never start.
  if (requested.isEmpty() && !common.isEmpty()) {
    host_.append_local_answer(common, current->partner_name());
    return;
  }
  // Looked up once, with the first professional's field. The same lesson is compared again at the
  // end with whoever is current by then.
  const knowledge_lesson* lesson = knowledge::lesson_for(prompt, current->partner_profession_id());
  if (requested.isEmpty()) {
    if (is_local_host_question(prompt) || !lesson) {
      host_.append_local_answer(local_answer(prompt), current->partner_name());
      return;
    }
    // A lesson of another field leads to a referral only. The current professional stays, because
    // no specialist was requested.
    if (lesson->field != current->partner_profession_id()) {
      host_.append_local_answer(
          QStringLiteral("That topic is outside my built-in %1 lessons. Our %2 covers it. I'll "
                         "stay here with you; if you want to change professionals, explicitly "
                         "ask to speak to them. You can also ask me for learning materials in my "
                         "own field.")
              .arg(current->partner_occupation().toLower(), lowered_title(lesson->field)),
          current->partner_name());
      return;
    }
  }

  // Asking for the profession already present skips the handover and goes straight to the closing
  // answer.
  if (!requested.isEmpty() && requested != current->partner_profession_id()) {
    QObject* specialist_node = free_specialist(requested);
    conversation_partner* specialist = partner_of(specialist_node);
    const QString title = lowered_title(requested);
    if (!specialist) {
      host_.append_local_answer(
          QStringLiteral("That question is best answered by our %1. They are not available for a "
                         "handover right now. Please try them when they are free.")
              .arg(title),
          current->partner_name());
      return;
    }
    // Both %1 places take the title and %2 the name. This line is appended while the first
    // professional is still current, so it is spoken under the old name.
    host_.append_local_answer(
        QStringLiteral("You asked to speak with our %1. Let me bring in %2, our %1, to explain it. "
                       "I'll pass along your question so you don't need to repeat it.")
            .arg(title, specialist->partner_name()),
        current->partner_name());
    // The release below runs listeners that may delete walkers, and the raw specialist pointer
    // would not notice. The guard therefore has to be set before the release and read before the
    // pointer is used again.
    const QPointer<QObject> specialist_alive(specialist_node);
    current->set_partner_talking(false);
    host_.conversation_released(first);
    if (!specialist_alive) {  // freed by a listener of the release: nobody left to talk to
      host_.set_current_visitor(nullptr);
      return;
    }
    host_.set_current_visitor(specialist_node);
    specialist->set_partner_talking(true);
    host_.set_conversation_title(specialist->partner_name() + QStringLiteral(" · ") +
                                 specialist->partner_occupation() +
                                 QStringLiteral(" — specialist handover"));
    host_.append_local_answer(QStringLiteral("Thank you for the introduction. ") +
                                  knowledge::introduction(specialist->partner_name(),
                                                          specialist->partner_profession_id()) +
                                  QStringLiteral(" I'll answer your question here."),
                              specialist->partner_name());
    // From here on the specialist is the speaker. The common answer has to be worked out again
    // because it depends on the partner's name and field.
    current = specialist;
    common =
        knowledge::common_answer(prompt, current->partner_name(), current->partner_profession_id());
  }

  // After a handover the lesson is told only if it belongs to the specialist's field. Otherwise
  // the specialist introduces themselves and asks what the player wants to learn, so the prompt
  // always gets a closing line.
  if (!common.isEmpty())
    host_.append_local_answer(common, current->partner_name());
  else if (lesson && lesson->field == current->partner_profession_id())
    host_.append_local_answer(lesson->answer, current->partner_name());
  else
    host_.append_local_answer(invitation(*current), current->partner_name());
}

// The flag goes off before the release, so listeners already see a free professional, and the host
// is cleared last, so they can still read who is leaving. With no visitor there is no release, but
// the host is still reset.
void offline_answers::end_conversation() {
  QObject* visitor = host_.current_visitor();
  if (conversation_partner* p = partner_of(visitor)) {
    p->set_partner_talking(false);
    host_.conversation_released(visitor);
  }
  host_.set_current_visitor(nullptr);
}
