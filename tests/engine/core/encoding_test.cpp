/*
 * Checks SHA-256 against published digests, then hex and URI coding in both directions. Malformed
 * input to a decoder must give an empty result and set ok to false.
 */
#include "engine/core/encoding.h"
#include "engine/core/digest.h"

#include <gtest/gtest.h>

TEST(digest, sha256_known_vectors) {
  EXPECT_EQ(digest::sha256_hex(QByteArray()),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(digest::sha256_hex(QString("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(digest::sha256(QByteArray("abc")).size(), 32);
}

TEST(encoding, hex_round_trip_and_strict_decode) {
  // The explicit length is needed because the leading zero byte would end a C string.
  const QByteArray bytes("\x00\x01\x7f\x80\xff", 5);
  EXPECT_EQ(encoding::hex_encode(bytes), "00017f80ff");
  bool ok = false;
  EXPECT_EQ(encoding::hex_decode("00017F80ff", &ok), bytes);
  EXPECT_TRUE(ok);
  // An odd digit count, letters outside hex and a leading space are all refused.
  for (const char* bad : {"abc", "zz", "0g", " 00"}) {
    EXPECT_TRUE(encoding::hex_decode(bad, &ok).isEmpty()) << bad;
    EXPECT_FALSE(ok) << bad;
  }
}

TEST(encoding, uri_encodes_all_but_unreserved) {
  struct uri_case {
    QString text;
    QString encoded;
  };
  const uri_case cases[] = {
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b+c", "a%20b%2Bc"},
      {"/?#[]@!$&'()*,;=%", "%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2C%3B%3D%25"},
      {QString::fromUtf8("é😀"), "%C3%A9%F0%9F%98%80"},
      {"", ""},
  };
  for (const uri_case& c : cases) {
    EXPECT_EQ(encoding::uri_encode(c.text), c.encoded) << c.text.toStdString();
    bool ok = false;
    EXPECT_EQ(encoding::uri_decode(c.encoded, &ok), c.text);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  // A plus sign stays a plus and is not read as a space.
  EXPECT_EQ(encoding::uri_decode("a+b%2b", &ok), "a+b+");
  // "%C3" is a well-formed escape, but its byte only begins a UTF-8 sequence.
  for (const char* bad : {"%", "%4", "%zz", "%C3"}) {
    EXPECT_TRUE(encoding::uri_decode(bad, &ok).isEmpty()) << bad;
    EXPECT_FALSE(ok) << bad;
  }
}
