/*
 * Builds the constant text tables of the offline chat during static initialisation and composes
 * the game overview on request. One builder in the unnamed namespace fills each table locally and
 * returns it, and the definitions near the end store the results in the class's static members.
 * The two maps are looked up by profession id, so their insertion order carries no meaning, while
 * the two lists are ordered by priority and moving an entry can change which answer a question
 * gets. The service domain comes from ai_service_settings: the help table keeps the value read
 * when it is built, and the overview asks for it on each call.
 */
#include "professionals/local_professional_knowledge.h"

#include "professionals/ai_service_settings.h"

// The texts of the offline chat, written for a curious 14-year-old: short, accurate and friendly,
// each within the size its slot allows. Every lesson is general education; the health and
// safety lines say so where a reader might need it.

namespace {

// Turns a literal into a QString by decoding it as UTF-8 up to the terminating zero. The compiler
// joins adjacent literals into one string before the call, without adding anything between them,
// so each piece must carry its own trailing blank or line break; dropping one would fuse two words
// of the answer.
QString text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Builds the map from profession id to learning path. The ten ids are the same ten that
// make_role_definitions uses, so a profession added to one map belongs in the other as well. A
// reader that looks up an id missing here with value() gets an empty string and no error, so a
// misspelt id fails silently.
QMap<QString, QString> make_learning_plans() {
  // insert() replaces the value of a key that is already present, so a duplicated id would
  // silently discard the earlier text. QMap keeps its keys sorted: iteration starts at
  // "architect", whatever the order of the inserts below.
  QMap<QString, QString> plans;
  // The one plan laid out as numbered steps; the others are single paragraphs. Its line breaks are
  // part of the text, so whatever displays a plan has to keep them. The journal title and the
  // studios named here also appear in the journal entry of make_app_help, and a renamed studio has
  // to be changed in both places.
  plans.insert(QStringLiteral("scientist"),
               text("Here is a beginner path for learning science. I can explain each step "
                    "offline.\n"
                    "\n"
                    "1. Scientific method: ask a testable question and make a prediction. "
                    "Practice: time a paper helicopter's fall three times.\n"
                    "2. Physics: forces, motion and energy. Practice: roll a ball down ramps of "
                    "different heights.\n"
                    "3. Chemistry: atoms, molecules and reactions. Practice: sort kitchen changes "
                    "into physical and chemical ones.\n"
                    "4. Biology: cells and living systems. Practice: observe one plant every day "
                    "for a week.\n"
                    "\n"
                    "In this game, try the gravity, orbit and molecule studios. Change one setting "
                    "at a time and record your explanation in the Science Knowledge Journal. Which "
                    "step would you like to start with?"));
  // The topics offered at the end should lead somewhere when the player replies with one. Here
  // "flowers" reaches lesson 13 through its prefix "flower" and scores 10. Check the lesson keys
  // before promising a new topic in a plan.
  plans.insert(QStringLiteral("botanist"),
               text("Start with a beginner plant biology text, labelled diagrams of roots, stems "
                    "and leaves, and an observation notebook. Learn the plant parts first, then "
                    "photosynthesis, reproduction and plant health. For practice, sketch one plant "
                    "over several days and note how it changes. Offline I can explain plant parts, "
                    "photosynthesis, flowers, fruits and seeds. Which topic would you like to "
                    "start with?"));
  // The offered topics are split over two lessons: "planets" and "orbits" match lesson 12, "stars"
  // and "galaxies" match lesson 11. The warning about looking at the Sun belongs with the advice
  // to practise with telescopes and should stay if the text is shortened.
  plans.insert(QStringLiteral("astronomer"),
               text("Begin with a solar-system diagram, a beginner astronomy text and a sky "
                    "notebook. Learn Earth's rotation, orbits and the Moon's phases before stars "
                    "and galaxies. Practise in the orbit studio and at the rooftop telescopes. "
                    "Never look at the Sun through a telescope or binoculars without specialist "
                    "equipment and adult supervision. Offline I can explain planets, orbits, stars "
                    "and galaxies. Where would you like to start?"));
  // "rocks" and "minerals" lead to lesson 9, "earthquakes" and "volcanoes" to lesson 10. The three
  // rock groups are named in the same order as in lesson 9, so plan and lesson read as one course.
  plans.insert(QStringLiteral("geologist"),
               text("Use a beginner Earth science text, a rock-cycle diagram and photographs of "
                    "identified rocks. First learn the three rock groups, igneous, sedimentary and "
                    "metamorphic, then weathering, erosion and plate tectonics. For practice, "
                    "describe a rock's colour, grain size and texture before you name it. Offline "
                    "I can explain rocks, minerals, earthquakes and volcanoes. Which topic shall "
                    "we start with?"));
  // Names the gear and circuit studios, which the journal entry of make_app_help lists too. A
  // reply of "gears", "circuits", "machines" or "robots" is matched by a prefix of lesson 15.
  plans.insert(QStringLiteral("engineer"),
               text("Start with basic maths, forces and energy, worked examples and simple design "
                    "sketches. Study gears and DC circuits first. In the gear and circuit studios, "
                    "predict what will happen, change one setting and compare the result with your "
                    "prediction. Keep a design notebook of each idea and test. Offline I can "
                    "explain gears, circuits, machines, robots and the design process. Which topic "
                    "would you like to begin with?"));
  // This id owns six of the 21 lessons (1 to 5 and 18), which is why the plan asks for an area
  // instead of a first topic. "websites", "hardware", "networks" and "coding" lead to lessons 1,
  // 2, 4 and 18.
  plans.insert(QStringLiteral("software_developer"),
               text("Pick one small goal, such as a web page or a tiny game. Use beginner "
                    "programming lessons, an HTML/CSS reference and practice exercises. Learn "
                    "variables, conditions and loops, then build a simple page or program. To "
                    "understand computers, study hardware diagrams and simple network examples. "
                    "Offline I can explain websites, coding, hardware, networks and online safety. "
                    "Which area would you like to start with?"));
  // The sentence limiting this to general education has counterparts in the doctor's role
  // definition and in lessons 6 and 14. Keep all four in agreement, because a player may see just
  // one of them.
  plans.insert(QStringLiteral("doctor"),
               text("Begin with a beginner anatomy and physiology text, labelled organ diagrams "
                    "and review questions. Learn cells and tissues first, then the heart, "
                    "circulation and lungs. Practise in the heart studio by following blood "
                    "through each chamber. Offline I can explain how body systems work together. "
                    "This is general education, not training to diagnose or treat anyone. Which "
                    "body system would you like to learn about first?"));
  plans.insert(QStringLiteral("architect"),
               text("Start with a beginner building-design guide, example floor plans and a "
                    "sketchbook. Learn scale first, then circulation (how people move through a "
                    "space), daylight and accessibility. For practice, sketch a room you know and "
                    "write its dimensions on the drawing. Offline I can explain layouts and design "
                    "ideas. Real buildings need engineering coordination and professional review. "
                    "Which topic would you like to start with?"));
  // Unlike the other plans, this one asks for a subject and a level, since the teacher's field is
  // studying itself and not one body of knowledge.
  plans.insert(QStringLiteral("teacher"),
               text("Use a short lesson outline, worked examples and practice questions. Set one "
                    "clear learning goal, connect it to what you already know, and explain each "
                    "idea in your own words. Check yourself with questions before looking at "
                    "answers, then review over several short sessions. Offline I can help you plan "
                    "how to study a topic. Which subject do you want to learn, and what is your "
                    "level?"));
  // The four topics offered, ecosystems, pollution, conservation and climate, are all covered by
  // keys of lesson 21, the single lesson of this profession.
  plans.insert(QStringLiteral("environmental_specialist"),
               text("Start with a beginner ecology text, food-web diagrams and an observation "
                    "notebook. Learn how ecosystems work, then the water and nutrient cycles, then "
                    "pollution and conservation. For practice, visit one outdoor spot each week "
                    "and keep what you measured separate from what you infer. Offline I can "
                    "explain ecosystems, pollution, conservation and climate. Where would you like "
                    "to begin?"));
  return plans;
}

// Builds the map from profession id to a short definition of the profession. Each text is made of
// whole sentences that name the profession, so it can stand alone as an answer without the
// question being repeated.
QMap<QString, QString> make_role_definitions() {
  QMap<QString, QString> roles;
  // Speaks in the first person about what the offline explanations cannot do, so it suits an
  // answer given by the character and not a neutral glossary.
  roles.insert(QStringLiteral("doctor"),
               text("A doctor studies how the human body works and helps people prevent, diagnose "
                    "and treat illness. My offline explanations are educational and cannot "
                    "diagnose or treat anyone."));
  roles.insert(QStringLiteral("engineer"),
               text("An engineer uses science and maths to design, build and test useful things, "
                    "such as machines, electric circuits, bridges and robots."));
  roles.insert(QStringLiteral("scientist"),
               text("A scientist asks questions about the natural world and answers them with "
                    "careful observations, experiments and evidence."));
  // Defines the word botany as well as the profession. No lesson has a key that matches "botany",
  // so this text is where the word is explained.
  roles.insert(QStringLiteral("botanist"),
               text("A botanist studies plants: how they grow, make food through photosynthesis, "
                    "reproduce and stay healthy. Botany is the study of plants, from tiny mosses "
                    "to giant trees."));
  // Covers IT work as well as programming because the lessons filed under this id range from
  // hardware, networks and office software to coding. Narrowing the text to programmers would no
  // longer fit what the character can teach.
  roles.insert(QStringLiteral("software_developer"),
               text("An IT specialist keeps computers, networks and software working safely. "
                    "Software developers design, write and test programs. The field covers "
                    "computers, networks, websites, programming and defensive cybersecurity."));
  roles.insert(QStringLiteral("astronomer"),
               text("An astronomer studies planets, stars, galaxies and the universe, using "
                    "telescopes, measurements and physics to explain what we see."));
  roles.insert(QStringLiteral("geologist"),
               text("A geologist studies rocks, minerals and landforms to understand how the Earth "
                    "formed and how it keeps changing."));
  roles.insert(QStringLiteral("architect"),
               text("An architect designs buildings and spaces that are safe, useful and pleasant, "
                    "working with engineers, builders and the people who will use them."));
  roles.insert(QStringLiteral("teacher"),
               text("A teacher helps people learn by planning lessons, explaining ideas and giving "
                    "feedback."));
  roles.insert(QStringLiteral("environmental_specialist"),
               text("An environmental specialist studies how air, water, soil and living things "
                    "interact, and works to reduce pollution and protect nature."));
  return roles;
}

// Builds the game-help list. Matching stops at the first entry that fits, so narrow or urgent
// subjects come before broad ones: "do i need credits offline" contains keys of the second and
// third entries and gets the offline answer. Each entry is filled by position as keys, answer,
// navigation, so the fields of knowledge_help_entry cannot be reordered without changing the
// entries here.
QList<knowledge_help_entry> make_app_help() {
  // Runs while the static tables are being initialised, normally before main(). bare_domain() must
  // therefore work without an application object and without statics that another source file
  // initialises dynamically, since the order between source files is not fixed.
  const QString domain = ai_service_settings::bare_domain();
  QList<knowledge_help_entry> help;
  // The labels History, Delete and New conversation are quoted from the chat window and recur in
  // the saving entry below, and the chatting entry repeats the first two. Rename them together.
  help.append({{"conversation history", "chat history", "delete conversation", "delete history",
                "previous conversations"},
               text("History in the chat lists the conversations saved on this device. Select one "
                    "to reopen it, or use its Delete button to remove that local history. New "
                    "conversation starts a separate chat and keeps the older ones. Your history "
                    "stays on this device and survives restarts of the game."),
               false});
  // "built in" also catches "built-in", because the hyphen becomes a blank before matching. The
  // promise to hand over just on an explicit request describes requested_specialist, so a change
  // to that rule has to be reflected here.
  help.append({{"offline", "no internet", "without internet", "built in", "why can t you answer"},
               text("Offline mode needs no internet, account or credits. Every professional can "
                    "explain their role and the game's basic features, and subject answers come "
                    "from built-in lessons. I only hand you over to a specialist when you "
                    "explicitly ask. I am a scripted guide, so I cannot understand every question "
                    "or remember context the way AI mode can."),
               false});
  // The domain is joined between two converted pieces, so the first must end in a blank and the
  // last starts with the full stop. The free allowance is also stated in game_overview, and both
  // texts have to change together.
  help.append(
      {{"ai mode", "ai account", "credits", "get key", "account key", "connect account",
        "connect my account"},
       text("Select AI to start with 5,000 free online credits: you need internet, but no "
            "account or key. When the free allowance is used up, get a personal QUORVANE "
            "account key and buy credits at ") +
           domain +
           text(". The account panel shows your balance, and offline mode always stays free. "
                "Never share your account key in a chat message."),
       false});
  // Keys are compared as whole phrases with no allowance for other wordings, which is why "how to
  // chat" and "how do i chat" are both listed. A further wording needs its own key.
  help.append({{"how to chat", "how do i chat", "how to talk", "how do i talk",
                "talk to characters", "talk to people"},
               text("Walk up to a professional and press T on desktop, or tap a nearby character "
                    "on mobile. Type your question and press Enter or Send. Esc or Goodbye closes "
                    "the chat. History keeps your conversations on this device across restarts, "
                    "and each one has its own Delete button."),
               false});
  // Stands before the place entries, so "can i teleport to the museum" gets the travel answer
  // although "museum" is a key further down. "map" matches as a whole word and is not found inside
  // "roadmap".
  help.append({{"map", "teleport", "fast travel", "get around"},
               text("Open Map, or press M on desktop, and choose a teleport destination. The "
                    "campus paths connect the museum, the mountain trail and the rooftop stairs."),
               false});
  // The key bindings are plain text with no link to the input code. M is also named in the map
  // entry, Esc in the chatting entry, and T there and in game_overview, so a changed binding means
  // searching all of these texts.
  help.append({{"controls", "how to move", "how do i move", "how to walk", "how do i walk",
                "change camera"},
               text("On mobile, use the on-screen movement controls. On desktop, WASD or the arrow "
                    "keys walk, V changes the camera view, M opens the teleport map, and Esc "
                    "releases the cursor or returns from a studio. Use objects through their "
                    "interaction prompt."),
               false});
  // "autosave" needs its own key: whole-word matching does not find "save my" or "saving" inside
  // it.
  help.append({{"save my", "save the game", "saving", "autosave", "is progress saved"},
               text("Autosave keeps your world position and player settings on this device. The "
                    "studios have manual saves for their setups. Your chat history is saved on the "
                    "device too: History reopens past chats, Delete removes one, and New "
                    "conversation starts a fresh chat while keeping the earlier ones."),
               false});
  // The plural "experiments" is deliberate in effect: "what is an experiment" does not match this
  // entry and can reach lesson 16 through its prefix "experiment". Adding the singular here would
  // take such science questions away from the lesson.
  help.append({{"journal", "experiments", "studios"},
               text("The museum holds activities and experiment studios: gears, gravity, orbits, "
                    "the heart, molecules, solar power and DC circuits. Open Invent > Journal, or "
                    "Settings > Science Knowledge Journal, to review the experiments and notes you "
                    "have recorded."),
               false});
  // First of the navigation entries. "telescope" is also a key of lesson 11, and the flag leaves
  // questions about how the instrument works to that lesson, while questions about finding one in
  // the game are answered here.
  help.append({{"rooftop", "telescope", "galaxy explorer"},
               text("The stairs on the museum's east side lead to the rooftop observation terrace. "
                    "Interact with a telescope there to open the galaxy explorer."),
               true});
  // The flag matters for geology too: "mountain formation" contains this key, but its subject
  // answer is lesson 9, which scores 10 for "formation".
  help.append({{"mountain", "lookout"},
               text("Follow the central path toward the mountain bridge and lookout, or choose a "
                    "destination on the teleport map. The trail also leads back to the museum."),
               true});
  // Kept last because its two words turn up in questions about almost any other place. A game
  // question such as "is there a telescope in the museum" is caught by the rooftop entry first.
  help.append({{"museum", "campus"},
               text("The automatic entrance leads into the museum. The campus paths connect the "
                    "grounds, the mountain trail and the rooftop stairs, and Map chooses a "
                    "teleport destination."),
               true});
  return help;
}

// Builds the lessons. Each matching key adds the weight once, however often the word occurs, and
// overlapping keys add up: "chemistry" matches both "chemistry" and "chemist" in lesson 8 and
// scores 20, while "chemist" scores 10. All weights are multiples of ten, so the single point for
// the preferred field settles ties but cannot outweigh a key. For "plant energy", lessons 13 and
// 17 both score 10 and 13 wins as the earlier; with "scientist" preferred, 17 wins by 11 to 10.
QList<knowledge_lesson> make_lessons() {
  // Position decides ties. Lesson 20 has the general keys "learn" and "study" and comes after the
  // subject lessons, so "learn about plants" gives 10 to both 13 and 20 and lesson 13 answers.
  // "robotics" likewise ties between 7 and 15 and goes to 7. Lessons 1 and 3 weigh 20, so one key
  // of theirs beats one key elsewhere: "password on my computer" scores 20 in lesson 3 and 10 in
  // lesson 2.
  QList<knowledge_lesson> lessons;
  // 1
  lessons.append(
      {"software_developer",
       {"website", "html", "css", "javascript", "web development", "web design", "web hosting",
        "web page"},
       20,
       text("A website has three layers: HTML gives it structure, CSS controls how it "
            "looks, and JavaScript adds behaviour. Start from its purpose and a list of "
            "pages, then build a small version first. Test every link and form, check "
            "accessibility and try it on a phone. A domain is the site's address, hosting "
            "serves its files, and HTTPS encrypts the traffic.")});
  // 2
  lessons.append(
      {"software_developer",
       {"computer", "hardware", "computer engineering", "computer engineer", "repair a computer",
        "cpu", "ram", "motherboard", "ssd", "pc repair"},
       10,
       text("A computer's main parts are the CPU, which runs instructions, RAM, which "
            "holds working data, and storage such as an SSD, which keeps files when the "
            "power is off. To repair a computer, first identify the device, operating "
            "system, symptoms and any recent changes. Check power, cables and built-in "
            "diagnostics before replacing parts, and back up your data first. Power down "
            "and unplug before touching internal parts. Power supplies need trained repair.")});
  // 3
  lessons.append(
      {"software_developer",
       {"cybersecurity", "phishing", "malware", "ransomware", "firewall", "password", "two factor",
        "security update"},
       20,
       text("Good cybersecurity starts with a unique password for every account, kept in a "
            "password manager, plus multifactor authentication. Install security updates "
            "and keep backups you have tested. Treat unexpected messages and links with "
            "care and verify them another way. If something seems wrong, describe the "
            "affected system to a trusted adult or IT helper. Never share passwords, "
            "recovery codes or private API keys in chat.")});
  // 4
  lessons.append(
      {"software_developer",
       {"network", "wifi", "wi fi", "router", "ethernet", "internet connection", "dns",
        "ip address"},
       10,
       text("A router connects your devices to each other and to the internet, by Wi-Fi or "
            "an Ethernet cable. DNS turns names such as web addresses into the IP "
            "addresses computers use. When the connection fails, check whether one device "
            "or all of them are affected, confirm that Wi-Fi is on and connected, and "
            "compare with a wired device. Identify the router and operating system before "
            "changing settings.")});
  // 5
  lessons.append(
      {"software_developer",
       {"spreadsheet", "excel", "word processing", "powerpoint", "office software",
        "microsoft office", "libreoffice", "email", "document formatting"},
       10,
       text("Office software covers documents, spreadsheets, presentations, e-mail and "
            "files. In a spreadsheet, cells hold values, formulas calculate, and "
            "references such as B2 point to other cells. Keep data types consistent, use "
            "clear headings, make backups and check each formula on a small example first. "
            "Which application are you using, so I can be more specific?")});
  // 6
  lessons.append(
      {"doctor",
       {"neurolog", "psychiatr", "surgery", "surgeon", "brain", "mental health"},
       10,
       text("Neurology studies the brain and nerves, psychiatry focuses on mental health, "
            "and surgery treats problems through operations. These are medical specialties "
            "that doctors train in for many years. This is educational, not a diagnosis or "
            "treatment plan. Which specialty or body system would you like me to explain?")});
  // 7
  lessons.append(
      {"engineer",
       {"mechanical", "electrical engineering", "civil engineering", "robotics"},
       10,
       text("Mechanical engineers design machines and moving parts, electrical engineers "
            "work with circuits and power, and civil engineers build roads, bridges and "
            "buildings. Robotics combines mechanisms, electronics, sensing and software. "
            "Every design is tested against practical constraints such as cost, safety and "
            "materials.")});
  // 8
  lessons.append(
      {"scientist",
       {"biology", "chemistry", "biolog", "chemist"},
       10,
       text("Biology studies living things, chemistry studies substances and how they "
            "react, and physics studies matter, energy and forces. The fields overlap: a "
            "living cell runs on chemistry, and chemistry follows physics. All three learn "
            "through careful observations and controlled experiments.")});
  // 9
  lessons.append(
      {"geologist",
       {"rock", "geology", "geolog", "formation", "sediment", "igneous", "metamorph", "mineral"},
       10,
       text("Igneous rocks form when molten rock cools and hardens. Sedimentary rocks form "
            "when layers of sediment are pressed and cemented together. Metamorphic rocks "
            "form when heat and pressure change existing rock. The rock cycle links all "
            "three: any rock can be worn down, melted or changed into another type.\n"
            "\n"
            "A geological formation is a mappable body of rock with shared features, not a "
            "fourth rock group. Each formation is made of rocks from the three groups.")});
  // 10
  lessons.append(
      {"geologist",
       {"earthquake", "volcano", "tectonic", "erosion"},
       10,
       text("Earth's outer shell is split into tectonic plates that move slowly. Where "
            "plates meet, they cause earthquakes, volcanoes and mountains. Weathering "
            "breaks rock apart, erosion carries the pieces away, and deposition drops them "
            "in new places.")});
  // 11
  lessons.append({"astronomer",
                  {"star", "galaxy", "galaxies", "astronom", "telescope", "universe"},
                  10,
                  text("Stars are huge balls of hot gas that shine because nuclear fusion in their "
                       "cores turns hydrogen into helium. A galaxy is a vast system of stars, gas, "
                       "dust and dark matter held together by gravity. Our Sun is one star in the "
                       "Milky Way. Telescopes collect light and other radiation to study them.")});
  // 12
  lessons.append(
      {"astronomer",
       {"planet", "orbit", "moon", "solar system", "space"},
       10,
       text("Our solar system has eight planets orbiting the Sun, held in their orbits by "
            "gravity. Earth's rotation gives day and night. Its tilted axis, as it orbits, "
            "gives the seasons. The Moon's phases come from how much of its sunlit half we "
            "can see from Earth during its monthly orbit.")});
  // 13
  lessons.append(
      {"botanist",
       {"plant", "photosynthesis", "leaf", "leaves", "tree", "fruit", "flower", "seed"},
       10,
       text("In photosynthesis, plants use light energy to turn carbon dioxide and water "
            "into sugars, releasing oxygen. Roots take up water and minerals, stems carry "
            "water and food and hold the plant up, and leaves capture light. Flowers make "
            "seeds after pollination, and fruits protect those seeds and help spread them "
            "so new plants can grow.")});
  // 14
  lessons.append(
      {"doctor",
       {"heart", "blood", "lung", "body", "organ", "anatomy", "health", "medicine", "medical"},
       10,
       text("Your organs work together: the heart pumps blood, the lungs add oxygen to it "
            "and remove carbon dioxide, and blood carries oxygen and nutrients to every "
            "cell. I can share general facts only. The offline guide cannot diagnose or "
            "advise treatment, so a qualified clinician should assess any personal health "
            "concern; tell a trusted adult too.")});
  // 15
  lessons.append(
      {"engineer",
       {"engineer", "gear", "circuit", "electric", "robot", "machine", "motor", "bridge"},
       10,
       text("Engineers follow a design process: define the problem and its constraints, "
            "sketch a design, build and test it, then improve it. Gears trade speed for "
            "turning force, circuits guide electric current to do useful work, and robots "
            "combine both. Every design is checked against loads, materials, safety and "
            "how people will use it.")});
  // 16
  lessons.append(
      {"scientist",
       {"scientific", "experiment", "hypothesis", "evidence", "variable", "science", "scientist"},
       10,
       text("Science starts with a testable question and answers it with evidence. In a "
            "fair experiment you change one variable, measure another and keep the others "
            "controlled. Repeat trials to see how much results vary, and report your "
            "uncertainty. One experiment rarely settles everything, so other people repeat "
            "and check the work.")});
  // 17
  lessons.append(
      {"scientist",
       {"atom", "molecule", "chemical", "matter", "gravity", "force", "energy", "physics"},
       10,
       text("All matter is made of atoms, which join into molecules. Forces such as "
            "gravity push or pull objects and change their motion, and energy is "
            "transferred when work is done or heat flows. Scientists describe these with "
            "mathematical models, which work well as long as their assumptions hold.")});
  // 18
  lessons.append(
      {"software_developer",
       {"program", "coding", "software", "application", "algorithm", "debug", "game development",
        "artificial intelligence"},
       10,
       text("Programming means writing an algorithm, a clear list of steps, in a language "
            "a computer understands. Variables store values, conditions make decisions and "
            "loops repeat steps. When something goes wrong, debug by changing one thing at "
            "a time. Test your program with realistic inputs, including unusual ones.")});
  // 19
  lessons.append(
      {"architect",
       {"architect", "building", "floor plan", "design a house", "architecture", "accessibility"},
       10,
       text("Architects plan spaces around people's needs, the site and the building's "
            "purpose. They think about layout, circulation (how people move through), "
            "daylight and accessibility for everyone. They coordinate with engineers on "
            "structure, and every real building must meet building regulations and pass "
            "professional review.")});
  // 20
  lessons.append(
      {"teacher",
       {"teacher", "learn", "study", "lesson", "education", "teach"},
       10,
       text("A good way to learn anything: start with one clear question, link it to what "
            "you already know, and explain the idea in your own words. Test yourself "
            "instead of only rereading, practise over several short sessions, and ask for "
            "feedback. For the scientific details of a topic, our subject specialists can "
            "help you further.")});
  // 21
  lessons.append({"environmental_specialist",
                  {"ecosystem", "environment", "pollution", "conservation", "climate",
                   "biodiversity", "recycl"},
                  10,
                  text("An environment is the air, water, soil and living things of a place, all "
                       "interacting. Pollution harms these links, while conservation protects "
                       "habitats and species. Climate is the long-term pattern of weather, not one "
                       "day's weather. Environmental specialists compare evidence over time and "
                       "measure whether changes really improve things.")});
  // Key order inside a lesson is visible to players, because topics() lists the first three:
  // "botanist" gives "plant, photosynthesis, leaf". Put readable, typical words first when adding
  // keys. Irregular plurals need their own key, as with "galaxy" and "galaxies", since the first
  // is not a prefix of the second.
  return lessons;
}

}  // namespace

// These four definitions are initialised in the order written and do not depend on one another.
// Code in another source file that reads them from its own static initialiser may run earlier and
// find them empty, so read them only once main() has started.
const QMap<QString, QString> local_professional_knowledge::LEARNING_PLANS = make_learning_plans();
const QMap<QString, QString> local_professional_knowledge::ROLE_DEFINITIONS =
    make_role_definitions();
// The domain is fixed inside the stored answer from here on; a later change of the setting would
// not reach this table.
const QList<knowledge_help_entry> local_professional_knowledge::APP_HELP = make_app_help();
// The list is const and is never resized after this, so the address of a lesson stays valid until
// static objects are destroyed at exit. A pointer to an entry can be kept, but must not be deleted
// by its holder.
const QList<knowledge_lesson> local_professional_knowledge::LESSONS = make_lessons();

// Builds the text anew on each call instead of storing it, so it follows the domain that
// bare_domain() returns at that moment. It condenses the chat, map, offline and AI entries of
// make_app_help and has to be kept in step with them by hand.
QString local_professional_knowledge::game_overview() {
  const QString domain = ai_service_settings::bare_domain();
  return text(
             "Vantorel is an exploration and learning game. Explore the campus, the science "
             "museum, the mountain lookout and the rooftop telescopes. To chat, approach a "
             "professional and press T on desktop, or tap a nearby character on mobile. The "
             "teleport map helps you travel quickly. Offline mode gives you lessons, "
             "introductions and directions without an account or credits. AI mode gives you "
             "5,000 free online credits without an API key. After the free allowance, "
             "connect a personal QUORVANE key and buy more credits at ") +
         domain + text(".");
}
