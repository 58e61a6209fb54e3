// The release check's pure rules as tables: version parsing and comparison, trusted download
// addresses, choosing the release, platform names and the catalogue request.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QUrlQuery>

#include "app/maker_site.h"
#include "app/update_service.h"

namespace {

// Has no slash at the end; the rows below add their own, and several of them depend on what
// follows the host name directly.
const QString ORIGIN = QStringLiteral("https://maker.example");

// Text that doesn't parse gives an invalid QVariant and no error, so a row has to be well-formed
// JSON to test what its name says.
QVariant json(const char* text) { return QJsonDocument::fromJson(text).toVariant(); }

}  // namespace

// An empty list is the answer for text that isn't a version, which keeps it apart from 0.0.0, a
// real version with three zero parts.
TEST(release_rules, version_parts) {
  struct row {
    const char* text;
    QList<int> parts;
  };
  // A version has three or four parts of ASCII digits, with at most one small "v" in front and
  // nothing after. A part may have nine digits: 123456789 is read and 1234567890 is not, although
  // both would fit an int. Leading zeros are dropped, so 01.02.03 equals 1.2.3.
  const QList<row> rows = {
      {"1.2.3", {1, 2, 3}},
      {"v1.4.1", {1, 4, 1}},
      {"1.4.0.1", {1, 4, 0, 1}},
      {"0.0.0", {0, 0, 0}},
      {"123456789.0.1", {123456789, 0, 1}},
      {"01.02.03", {1, 2, 3}},
      {"1.2", {}},
      {"1.2.3.4.5", {}},
      {"1.2.x", {}},
      {"1..3", {}},
      {"1234567890.0.0", {}},
      {"1.2.3-beta", {}},
      {"1.2.3 ", {}},
      {"vv1.2.3", {}},
      {"V1.2.3", {}},
      {"+1.2.3", {}},
      {"-1.2.3", {}},
      {"1.2.3.", {}},
      {"", {}},
      {"١.٢.٣", {}},  // digits of another script are not ASCII digits
  };
  for (const row& r : rows) EXPECT_EQ(update_service::version_parts(r.text), r.parts) << r.text;
}

TEST(release_rules, is_newer) {
  struct row {
    const char* latest;
    const char* current;
    bool newer;
  };
  // Parts are compared as numbers, and a missing fourth part counts as zero. So 1.10.0 is newer
  // than 1.9.0 because 10 > 9, where comparing text would say the opposite, and 1.4.0 equals
  // 1.4.0.0. If either side can't be read, the answer is false.
  for (const row& r : {row{"1.4.1", "1.4.0", true}, row{"v1.4.1", "1.4.0", true},
                       row{"1.4.0.1", "1.4.0", true}, row{"1.4.0.0", "1.4.0", false},
                       row{"1.4.0", "1.4.0.0", false}, row{"1.2.3", "1.2.3", false},
                       row{"1.9.9", "2.0.0", false}, row{"2.0.0", "1.9.9", true},
                       row{"1.10.0", "1.9.0", true}, row{"1.0.0", "0.0.0", true},
                       row{"1.0", "0.0.0", false}, row{"1.0.0", "garbage", false},
                       row{"1.0.0", "", false}})
    EXPECT_EQ(update_service::is_newer(r.latest, r.current), r.newer) << r.latest << " vs " << r.current;
}

TEST(release_rules, trusted_download_addresses) {
  struct row {
    QString url;
    bool trusted;
  };
  // An address must begin with the origin and then a slash. That slash is what refuses the rows
  // that go on with ".evil.example" or "@evil.example", which a bare prefix test would let
  // through. Spaces, tabs, line breaks and backslashes are refused, while an accented letter is
  // accepted. The longest address allowed has 2048 characters: 21 for the origin, 1 for the slash
  // and 2026 letters.
  const QList<row> rows = {
      {ORIGIN + "/downloads/vantorel-1.4.1.zip", true},
      {ORIGIN + "/", true},
      {ORIGIN + "/" + QString(2048 - ORIGIN.size() - 1, 'a'), true},
      {ORIGIN + "/" + QString(2048 - ORIGIN.size(), 'a'), false},  // 2049 characters
      {ORIGIN, false},
      {ORIGIN + ".evil.example/x", false},
      {ORIGIN + "@evil.example/x", false},
      {"https://evil.example/downloads/x.zip", false},
      {"http://maker.example/downloads/x.zip", false},
      {ORIGIN + "/with space.zip", false},
      {ORIGIN + "/tab\there", false},
      {ORIGIN + "/line\nbreak", false},
      {ORIGIN + "/back\\slash", false},
      {ORIGIN + QString::fromUtf8("/caf\xc3\xa9.zip"), true},
      {"", false},
  };
  for (const row& r : rows) EXPECT_EQ(update_service::trusted_url(r.url, ORIGIN), r.trusted) << r.url.toStdString();
  EXPECT_FALSE(update_service::trusted_url(ORIGIN + "/x", ""));
}

TEST(release_rules, select_release_keeps_the_newest_usable_entry) {
  // Every entry above 1.2.5 is unusable for one reason: another platform or title, an address off
  // the origin, a version that doesn't parse or isn't a string, a platform in the wrong case, or
  // an address that is a number. That leaves 1.2.0, 1.2.5 and v1.2.5.
  const char* catalogue = R"({"releases": [
    {"title": "Vantorel", "platform": "Linux", "version": "1.2.0", "download_url": "https://maker.example/a"},
    {"title": "Vantorel", "platform": "Windows", "version": "9.0.0", "download_url": "https://maker.example/w"},
    {"title": "Other", "platform": "Linux", "version": "9.0.0", "download_url": "https://maker.example/o"},
    {"title": "Vantorel", "platform": "Linux", "version": "1.3.0", "download_url": "https://evil.example/b"},
    {"title": "Vantorel", "platform": "Linux", "version": "1.3.0-beta", "download_url": "https://maker.example/c"},
    {"title": "Vantorel", "platform": "Linux", "version": 2, "download_url": "https://maker.example/d"},
    {"title": "Vantorel", "platform": "Linux", "version": "1.2.5", "download_url": "https://maker.example/e"},
    {"title": "Vantorel", "platform": "Linux", "version": "v1.2.5", "download_url": "https://maker.example/f"},
    {"title": "Vantorel", "platform": "linux", "version": "5.0.0", "download_url": "https://maker.example/g"},
    "not an object",
    {"title": "Vantorel", "platform": "Linux", "version": "1.2.6", "download_url": 7}
  ]})";
  // Going down the list, 1.2.0 is taken first, /e with 1.2.5 replaces it, and /f with v1.2.5 is
  // equal and not newer, so /e stays. The version comes back as listed, without an added "v".
  const QVariantMap r = update_service::select_release(json(catalogue), "Vantorel", "Linux", ORIGIN);
  EXPECT_EQ(r.value("version").toString(), "1.2.5");
  EXPECT_EQ(r.value("download_url").toString(), "https://maker.example/e") << "the first of equal versions";

  struct row {
    const char* name;
    const char* data;
  };
  // A malformed catalogue and a good one without a usable entry both give an empty map here. The
  // service tells the two apart itself: its tests expect "offline" for the first and "unpublished"
  // for the second.
  for (const row& r2 : {row{"no releases", R"({"other": []})"}, row{"releases not a list", R"({"releases": {}})"},
                        row{"empty list", R"({"releases": []})"}, row{"a list", R"([1, 2])"},
                        row{"only other platforms",
                            R"({"releases": [{"title": "Vantorel", "platform": "Android", "version": "1.0.0",
                                "download_url": "https://maker.example/x"}]})"}})
    EXPECT_TRUE(update_service::select_release(json(r2.data), "Vantorel", "Linux", ORIGIN).isEmpty()) << r2.name;
}

TEST(release_rules, platform_names_and_shown_versions) {
  // The BSDs are offered the Linux release, and a name without a rule passes through unchanged.
  // Matching is by exact case, so "linux" stays as it is, and select_release would not match it
  // with "Linux".
  for (const auto& [os, name] : std::initializer_list<std::pair<const char*, const char*>>{
           {"Windows", "Windows"}, {"Android", "Android"}, {"macOS", "macOS"}, {"iOS", "iOS"},
           {"Linux", "Linux"}, {"FreeBSD", "Linux"}, {"NetBSD", "Linux"}, {"OpenBSD", "Linux"},
           {"Haiku", "Haiku"}, {"linux", "linux"}})
    EXPECT_EQ(update_service::platform_name_for(os), name) << os;
#ifdef Q_OS_LINUX
  // The answer depends on the system the test is built for, so it is fixed only where that is
  // known.
  EXPECT_EQ(update_service::platform_name(), "Linux");
#endif
  // The "v" is added only when missing; otherwise a catalogue that lists "v1.4.1" would be shown
  // as "vv1.4.1".
  EXPECT_EQ(update_service::shown_version("1.4.1"), "v1.4.1");
  EXPECT_EQ(update_service::shown_version("v1.4.1"), "v1.4.1");
}

TEST(release_rules, the_catalogue_request_and_the_maker_origin) {
  // The title holds an ampersand and the version a plus sign and a space. An ampersand sent as it
  // is would end the title and begin another parameter.
  const QString url = update_service::request_url(ORIGIN, "Vantorel & Co", "Linux", "1.0.0+a b");
  EXPECT_TRUE(url.startsWith("https://maker.example/apps/latest.json?title=")) << url.toStdString();
  const QUrlQuery q(QUrl(url).query());
  // FullyDecoded returns the plain text with no percent-encoding left, which is what the
  // comparison needs.
  EXPECT_EQ(q.queryItemValue("title", QUrl::FullyDecoded), "Vantorel & Co");
  EXPECT_EQ(q.queryItemValue("platform"), "Linux");
  EXPECT_EQ(q.queryItemValue("current_version", QUrl::FullyDecoded), "1.0.0+a b");
  EXPECT_FALSE(url.contains(' '));
  EXPECT_EQ(update_service::website_url(ORIGIN), "https://maker.example/#apps-games");
  // Compared as a whole list, so the order and the exact spelling of the headers count as well.
  EXPECT_EQ(update_service::REQUEST_HEADERS,
            QStringList({"Accept: application/json", "Cache-Control: no-cache"}));
  // The built-in origin is an https origin without a path.
  EXPECT_TRUE(maker_site::origin().startsWith("https://"));
  // With no path in the origin, addresses can be made by simply appending one that starts with a
  // slash, as the next line shows.
  EXPECT_EQ(QUrl(maker_site::origin()).path(), "");
  EXPECT_EQ(maker_site::url("/x"), maker_site::origin() + "/x");
}
