// The SOUP export over real areas: unsent e-mail and news messages, queued
// by the export list the save wrote, into the binary reply files and
// REPLIES; and a packet of a few hundred messages imported and exported
// again, byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "app/exchange/packet_jobs.h"
#include "app/text/message_io.h"
#include "exchange_fixture.h"
#include "support/qwkbuilder.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "ymb3/msgrecord.h"

namespace {

// The messages of a binary SOUP file.
std::vector<std::string> SplitBinary(const std::string& bytes) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos + 4 <= bytes.size()) {
    const size_t n = static_cast<size_t>(static_cast<unsigned char>(bytes[pos])) << 24 |
                     static_cast<size_t>(static_cast<unsigned char>(bytes[pos + 1])) << 16 |
                     static_cast<size_t>(static_cast<unsigned char>(bytes[pos + 2])) << 8 |
                     static_cast<unsigned char>(bytes[pos + 3]);
    out.push_back(bytes.substr(pos + 4, n));
    pos += 4 + n;
  }
  EXPECT_EQ(pos, bytes.size());
  return out;
}

class SoupExportTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    ConfigRecord& c = *g_config;
    copy_bounded(c.soup_import_dir, in().c_str(), sizeof c.soup_import_dir);
    copy_bounded(c.soup_export_dir, out().c_str(), sizeof c.soup_export_dir);
    copy_bounded(c.soup_email_area, "EMAIL", sizeof c.soup_email_area);
    copy_bounded(c.soup_bad_area, "SOUPBAD", sizeof c.soup_bad_area);
    c.internet_margin = 76;
    email_ = &AddJam("EMAIL", {}, 0, 0, kAreaEmail | kAreaNet);
    news_ = &AddJam("COMP.LANG.C", {}, 0, 0, kAreaNews | kAreaEcho);
  }

  // Every imported message of the area becomes the user's unsent one,
  // queued for the export as a save would queue it.
  void MakeAllUnsent(Area& area) {
    OpenArea(area);
    MsgRecord* msg = NewMsgRecord();
    std::string list;
    for (int32_t i = 0; i < area.msgnos.count; ++i) {
      const uint32_t number = area.msgnos.numbers[i];
      ASSERT_EQ(ReadMessageHeader(area, *msg, number), 1);
      msg->attr.set(kAttrLoc);
      msg->attr.set(kAttrUns);
      msg->attr.clear(kAttrSnt);
      ASSERT_TRUE(SaveMessageHeader(area, kSaveChanged, *msg));
      list += std::string(area.echoid()) + " " + std::to_string(number) + "\r\n";
    }
    FreeMsgRecord(msg);
    CloseArea(area);
    write("yelvsoup.lst", list);
  }

  Area* email_ = nullptr;
  Area* news_ = nullptr;
};

TEST_F(SoupExportTest, WritesMailAndNewsRepliesAndNamesThemInReplies) {
  SaveUnsent(*email_, "Test User", "jane@example.org", "Re: Hello",
             "\001From: Test User <test@example.com>\r\001To: jane@example.org\r\001Subject: Re: Hello\r"
             "\001MSGID: 2:292/854 12345678\rReply body\r\rSecond paragraph\r");
  SaveUnsent(*news_, "Test User", "All", "Posting",
             "\001Newsgroups: comp.lang.c\r\001Subject: Posting\rNews text\r--- Yelvar\r");
  ASSERT_TRUE(exists("yelvsoup.lst"));

  EXPECT_EQ(ExportSoupReplies(), 2u);

  const std::vector<std::string> mail = SplitBinary(read("out/YELVMAIL.MSG"));
  ASSERT_EQ(mail.size(), 1u);
  // Header lines without 0x01 (the FTN control line left out), an empty
  // line, the body.
  EXPECT_EQ(mail[0],
            "From: Test User <test@example.com>\nTo: jane@example.org\nSubject: Re: Hello\n\n"
            "Reply body\n\nSecond paragraph\n");
  const std::vector<std::string> news = SplitBinary(read("out/YELVNEWS.MSG"));
  ASSERT_EQ(news.size(), 1u);
  // The tearline stays behind.
  EXPECT_EQ(news[0], "Newsgroups: comp.lang.c\nSubject: Posting\n\nNews text\n");
  EXPECT_EQ(read("out/REPLIES"), "YELVMAIL\tmail\tbn\nYELVNEWS\tnews\tBn\n");
  EXPECT_FALSE(exists("yelvsoup.lst"));
  EXPECT_FALSE(Messages(*email_)[0].is_unsent);
  EXPECT_TRUE(Messages(*email_)[0].is_sent);

  // A second run appends its reply and names no file twice.
  SaveUnsent(*email_, "Test User", "joe@example.org", "Again", "\001To: joe@example.org\rMore\r");
  EXPECT_EQ(ExportSoupReplies(), 1u);
  EXPECT_EQ(SplitBinary(read("out/YELVMAIL.MSG")).size(), 2u);
  EXPECT_EQ(read("out/REPLIES"), "YELVMAIL\tmail\tbn\nYELVNEWS\tnews\tBn\n");
}

TEST_F(SoupExportTest, AQuotedPrintableLineIsCutIntoSoftBrokenPieces) {
  // Lines reach the writer whole up to the internet margin; the escapes of
  // the text ("=3D") are decoded on reading and stand as "=" where the
  // LATIN1QP table (none here) would write them out again.
  g_config->internet_margin = 200;
  struct Case {
    std::string line;
    std::string written;
  };
  const Case cases[] = {
      {std::string(100, 'q'), std::string(75, 'q') + "=\n" + std::string(25, 'q') + "\n"},
      // An escape is never cut: the piece ends before it.
      {std::string(73, 'b') + "=3D" + std::string(24, 'b'), std::string(73, 'b') + "=\n=" + std::string(24, 'b') + "\n"},
      {std::string(74, 'c') + "=3D" + std::string(23, 'c'), std::string(74, 'c') + "=\n=" + std::string(23, 'c') + "\n"},
      {std::string(76, 'd'), std::string(76, 'd') + "\n"},
  };
  for (const Case& c : cases)
    SaveUnsent(*email_, "Test User", "jane@example.org", "QP", "\001CHRS: LATIN1QP 2\r" + c.line + "\r");
  ASSERT_EQ(ExportSoupReplies(), 4u);
  const std::vector<std::string> mail = SplitBinary(read("out/YELVMAIL.MSG"));
  ASSERT_EQ(mail.size(), 4u);
  for (size_t i = 0; i < mail.size(); ++i) {
    SCOPED_TRACE(i);
    // No header line (the CHRS control line stays behind): the empty line, the body.
    EXPECT_EQ(mail[i], "\n" + cases[i].written);
  }
}

TEST_F(SoupExportTest, AReplyFileThatCannotBeOpenedLeavesTheMessageUnsent) {
  SaveUnsent(*email_, "Test User", "jane@example.org", "Stuck", "\001To: jane@example.org\rText\r");
  // A directory where the reply file would be.
  make_dir(path("out/YELVMAIL.MSG").c_str());
  EXPECT_EQ(ExportSoupReplies(), 0u);
  EXPECT_TRUE(Messages(*email_)[0].is_unsent);
  EXPECT_FALSE(exists("out/REPLIES"));
}

// A news article as a newsreader would post it.
std::string Article(int i, std::mt19937& rng) {
  std::string m = "From: Poster " + std::to_string(i) + " <poster" + std::to_string(i) + "@example.net>\n";
  m += "Newsgroups: comp.lang.c\n";
  m += "Subject: Article number " + std::to_string(i) + (i % 3 ? "" : " (was: an older one)") + "\n";
  m += "Date: Mon, 28 Dec 2026 10:" + std::to_string(10 + i % 50) + ":00 +0000\n";
  m += "Message-ID: <art" + std::to_string(i) + "@example.net>\n";
  if (i > 1) m += "References: <art" + std::to_string(i - 1) + "@example.net>\n";
  m += "Organization: Example Org\nMIME-Version: 1.0\nContent-Type: text/plain; charset=us-ascii\n";
  m += "X-Test-Header: value with = signs and \"quotes\" " + std::to_string(rng() % 1000) + "\n";
  m += "\n";
  const int lines = 1 + static_cast<int>(rng() % 12);
  for (int l = 0; l < lines; ++l) {
    const int kind = static_cast<int>(rng() % 5);
    if (kind == 0) {
      m += "\n";
    } else if (kind == 1) {
      m += "> quoted line " + std::to_string(l) + " from the article before\n";
    } else {
      std::string line;
      const size_t width = 10 + rng() % 66;
      while (line.size() < width) line += "word" + std::to_string(rng() % 100) + " ";
      line.resize(width);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      m += line + "\n";
    }
  }
  m += "Last line of " + std::to_string(i) + "\n";
  return m;
}

TEST_F(SoupExportTest, APacketImportedAndExportedAgainKeepsItsHeadersAndTextByteForByte) {
  std::mt19937 rng(20261228);
  std::vector<std::string> articles;
  for (int i = 1; i <= 300; ++i) articles.push_back(Article(i, rng));
  write("in/AREAS", "N\tcomp.lang.c\tBn\n");
  write("in/N.MSG", soupfixture::Binary(articles));
  ASSERT_EQ(ImportSoupPacket(), 1u);
  ASSERT_EQ(Messages(*news_).size(), articles.size());

  MakeAllUnsent(*news_);
  ASSERT_EQ(ExportSoupReplies(), articles.size());
  const std::vector<std::string> back = SplitBinary(read("out/YELVNEWS.MSG"));
  ASSERT_EQ(back.size(), articles.size());
  for (size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i], articles[i]) << "article " << i + 1;
}

}  // namespace
