// The SOUP import over real packets: AREAS and message files in the three
// forms, built here, read into real e-mail and news areas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/config_globals.h"
#include "app/exchange/packet_jobs.h"
#include "app/scan/semaphores.h"
#include "exchange_fixture.h"
#include "support/qwkbuilder.h"
#include "yall/datetime.h"
#include "yall/paths.h"
#include "yall/strutil.h"

namespace {

// The fixture gives each test a config whose SOUP directories are the in and out folders of the
// base fixture, plus three JAM areas: one for mail, one for news and one for what has no area of
// its own. A test writes AREAS and message files with write(), runs ImportSoupPacket() and then
// looks at three things: the stored messages, the files left behind and the log.
class SoupImportTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    ConfigRecord& c = *g_config;
    copy_bounded(c.soup_import_dir, in().c_str(), sizeof c.soup_import_dir);
    copy_bounded(c.soup_export_dir, out().c_str(), sizeof c.soup_export_dir);
    copy_bounded(c.soup_email_area, "EMAIL", sizeof c.soup_email_area);
    copy_bounded(c.soup_bad_area, "SOUPBAD", sizeof c.soup_bad_area);
    // Mail is routed by the configured name EMAIL, not by the name on the AREAS line. News is
    // matched by group name without regard to case, so comp.lang.c finds COMP.LANG.C.
    email_ = &AddJam("EMAIL", {}, 0, 0, kAreaEmail | kAreaNet);
    news_ = &AddJam("COMP.LANG.C", {}, 0, 0, kAreaNews | kAreaEcho);
    bad_ = &AddJam("SOUPBAD", {}, 0, 0, kAreaNews | kAreaEcho);
  }

  // The text lines of a stored message that are not control lines.
  static std::vector<std::string> Body(const SavedMessage& m) {
    // Stored text ends its lines with '\r'. An empty line inside the text is kept, but a '\r' at
    // the very end adds no empty line, because pos then equals the size and the loop stops.
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < m.text.size()) {
      size_t end = m.text.find('\r', pos);
      if (end == std::string::npos) end = m.text.size();
      const std::string line = m.text.substr(pos, end - pos);
      // The empty test comes first so that line[0] is read only when there is a character.
      if (line.empty() || line[0] != '\001') out.push_back(line);
      pos = end + 1;
    }
    return out;
  }

  Area* email_ = nullptr;
  Area* news_ = nullptr;
  Area* bad_ = nullptr;
};

// Has a display name beside each address, a two-digit year, a zone offset and a Message-ID, so one
// message exercises all the header conversions checked below.
const std::string kMail1 =
    "From: Jane Roe <jane@example.org>\nTo: Test User <test@example.com>\nSubject: Hello\n"
    "Date: Tue, 5 Jan 99 12:34:56 +0100\nMessage-ID: <m1@example.org>\n\nBody one\n";
// The subject continues on a second line that starts with a space, and there is no To line.
const std::string kNews1 =
    "From: poster@example.net\nNewsgroups: comp.lang.c\nSubject: A folded\n subject\n\nNews body\n";
const std::string kLost = "From: a@example.net\nSubject: lost\n\nlost body\n";

TEST_F(SoupImportTest, EachEncodingLandsInItsAreaAndTheFilesGo) {
  write("in/AREAS",
        "0000001\tEmail\tbn\n"
        "0000002\tcomp.lang.c\tBn\n"
        "0000003\tnews.unknown\tun\n"
        "0000004\tlist\tum\n"
        "0000005\tbox\tmn\n"
        "0000006\tstrange\tzn\n"
        "too\tshort\n");
  write("in/0000001.MSG", soupfixture::Binary({kMail1}));
  write("in/0000002.MSG", soupfixture::Binary({kNews1}));
  write("in/0000003.MSG", soupfixture::Rnews({kLost}));
  write("in/0000004.MSG", soupfixture::Rnews({"From: list@example.org\nSubject: via rnews\n\nlist body\n"}));
  // Two messages in one mailbox file. A line starting with "From " opens a message, while ">From
  // the middle" must stay body text.
  write("in/0000005.MSG",
        "From jane@example.org Tue Jan  5 12:00:00 1999\nFrom: jane@example.org\nSubject: box one\n\nbox body\n"
        ">From the middle\n"
        "From joe@example.org Tue Jan  5 13:00:00 1999\nFrom: joe@example.org\nSubject: box two\n\nsecond\n");
  write("in/0000006.MSG", soupfixture::Binary({kLost}));
  for (int i = 1; i <= 6; ++i) write("in/000000" + std::to_string(i) + ".IDX", "index");
  g_config->soup_toss_log[0] = 0;
  copy_bounded(g_config->soup_toss_log, path("soup.log").c_str(), sizeof g_config->soup_toss_log);

  // Six messages are stored (4 mail, 1 news, 1 bad), yet the result is 5. That fits one for each
  // message file read, 0000001 to 0000005, with the mailbox counted once and the unknown encoding
  // not at all.
  EXPECT_EQ(ImportSoupPacket(), 5u);

  // The loop includes 0000006, so the files of an unknown encoding are removed too although
  // nothing was imported from them.
  for (int i = 1; i <= 6; ++i) {
    EXPECT_FALSE(exists("in/000000" + std::to_string(i) + ".MSG")) << i;
    EXPECT_FALSE(exists("in/000000" + std::to_string(i) + ".IDX")) << i;
  }
  EXPECT_FALSE(exists("in/AREAS"));
  // EMAIL is listed once although three files feed it, and the unknown group shows up as the bad
  // area that took its message.
  EXPECT_EQ(read("soup.log"), "EMAIL\nCOMP.LANG.C\nSOUPBAD\n");

  const std::vector<SavedMessage> mail = Messages(*email_);
  ASSERT_EQ(mail.size(), 4u);
  EXPECT_EQ(mail[0].from, "Jane Roe");
  EXPECT_EQ(mail[0].to, "Test User");
  EXPECT_EQ(mail[0].subject, "Hello");
  const ytm t = seconds_to_tm(mail[0].written);
  EXPECT_EQ(t.tm_year + 1900, 1999);
  // The clock time of the header is kept as written. Converted to UTC, 12:34:56 +0100 would give
  // hour 11.
  EXPECT_EQ(t.tm_hour, 12);
  // Each header line is kept as a control line, the Message-ID also in
  // its FTN form right after the first line.
  EXPECT_EQ(mail[0].text.find("\001From: Jane Roe <jane@example.org>\r\001MSGID: <m1@example.org> "), 0u)
      << mail[0].text;
  EXPECT_NE(mail[0].text.find("\001Subject: Hello\r"), std::string::npos);
  EXPECT_EQ(Body(mail[0]), (std::vector<std::string>{"Body one"}));
  EXPECT_EQ(mail[1].subject, "via rnews");
  EXPECT_EQ(mail[2].subject, "box one");
  // The '>' is not stripped, so the line is stored just as it came.
  EXPECT_EQ(Body(mail[2]), (std::vector<std::string>{"box body", ">From the middle"}));
  EXPECT_EQ(mail[3].subject, "box two");

  const std::vector<SavedMessage> news = Messages(*news_);
  ASSERT_EQ(news.size(), 1u);
  // The folded header is joined with a single space.
  EXPECT_EQ(news[0].subject, "A folded subject");
  // News names no receiver, so the message is addressed to "All".
  EXPECT_EQ(news[0].to, "All");
  // Without a display name, the bare address serves as the sender's name.
  EXPECT_EQ(news[0].from, "poster@example.net");

  const std::vector<SavedMessage> bad = Messages(*bad_);
  ASSERT_EQ(bad.size(), 1u);
  // The "AREA:" line heads the text (JAM keeps the control lines apart, in
  // front of it).
  EXPECT_EQ(Body(bad[0]), (std::vector<std::string>{"AREA:NEWS.UNKNOWN", "lost body"})) << bad[0].text;
  EXPECT_EQ(bad[0].subject, "lost");
}

TEST_F(SoupImportTest, MailWithoutAMailAreaGoesToTheBadAreaNamingTheMailArea) {
  g_config->soup_email_area[0] = 0;
  copy_bounded(g_config->soup_email_area, "NOSUCH", sizeof g_config->soup_email_area);
  write("in/AREAS", "A\tmail\tb\n");
  write("in/A.MSG", soupfixture::Binary({kMail1}));
  EXPECT_EQ(ImportSoupPacket(), 1u);
  const std::vector<SavedMessage> bad = Messages(*bad_);
  ASSERT_EQ(bad.size(), 1u);
  // The line names the configured mail area, NOSUCH, and not "mail" from the AREAS line.
  EXPECT_EQ(Body(bad[0]).front(), "AREA:NOSUCH");
}

TEST_F(SoupImportTest, AMessageWithoutBodyIsNotSaved) {
  write("in/AREAS", "A\tmail\tb\n");
  // The first message ends after its headers, with no blank line and no body. The second shows
  // that skipping it does not stop the file.
  write("in/A.MSG", soupfixture::Binary({"From: x@example.org\nSubject: only a head\n", kMail1}));
  EXPECT_EQ(ImportSoupPacket(), 1u);
  ASSERT_EQ(Messages(*email_).size(), 1u);
  EXPECT_EQ(Messages(*email_)[0].subject, "Hello");
}

TEST_F(SoupImportTest, MissingAreasImportsAndDeletesNothing) {
  // Without AREAS nothing tells the format or the area of A.MSG, so it has to stay for a later
  // run.
  write("in/A.MSG", soupfixture::Binary({kMail1}));
  EXPECT_EQ(ImportSoupPacket(), 0u);
  EXPECT_TRUE(exists("in/A.MSG"));
}

TEST_F(SoupImportTest, AnRnewsBatchOutOfStepKeepsWhatCameBeforeAndSkipsTheRest) {
  write("in/AREAS", "N\tcomp.lang.c\tun\n");
  // The second article is well formed. If the reader searched on for the next "#! rnews" line
  // after the garbage, the area would hold two messages instead of one.
  write("in/N.MSG", soupfixture::Rnews({kNews1}) + "garbage line\n" + soupfixture::Rnews({kNews1}));
  EXPECT_EQ(ImportSoupPacket(), 1u);
  EXPECT_EQ(Messages(*news_).size(), 1u);
  EXPECT_FALSE(exists("in/N.MSG"));
  EXPECT_NE(log_.raw().find("no \"#! rnews\" line"), std::string::npos) << log_.raw();
}

TEST_F(SoupImportTest, TheSemaphoresStartTheImportAndTheExport) {
  InstallPacketJobs();
  copy_bounded(g_config->sem_soup_import, path("soupin.now").c_str(), sizeof g_config->sem_soup_import);
  copy_bounded(g_config->sem_soup_export, path("soupout.now").c_str(), sizeof g_config->sem_soup_export);
  // Empty files are enough, since their existence is the signal. The poll removes them.
  write("soupin.now", "");
  write("soupout.now", "");
  write("in/AREAS", "A\tmail\tb\n");
  write("in/A.MSG", soupfixture::Binary({kMail1}));
  // Gives the export something to send, so that the files in out are written.
  SaveUnsent(*email_, "Test User", "jane@example.org", "Out", "\001To: jane@example.org\rText\r");
  PollSemaphores();
  EXPECT_FALSE(exists("soupin.now"));
  EXPECT_FALSE(exists("soupout.now"));
  EXPECT_FALSE(exists("in/A.MSG"));
  // One message is the imported one, the other the one saved above, which stays in its area after
  // the export.
  EXPECT_EQ(Messages(*email_).size(), 2u);
  EXPECT_TRUE(exists("out/YELVMAIL.MSG"));
  EXPECT_TRUE(exists("out/REPLIES"));
}

// ---- hostile packets ------------------------------------------------------------

TEST_F(SoupImportTest, APrefixThatNamesAPathIsRefusedAndItsFilesLeftAlone) {
  // Files outside the import directory that the prefixes would name.
  write("outside.MSG", soupfixture::Binary({kMail1}));
  // This file and outside.MSG lie one level above in, exactly where "../outside" leads. An import
  // that followed the prefix would both read and delete them.
  write("outside.IDX", "index");
  make_dir(path("in/sub").c_str());
  write("in/sub/x.MSG", soupfixture::Binary({kMail1}));
  const std::string absolute = path("outside");
  // Four ways to leave the plain file name: a parent directory, an absolute path, a subdirectory
  // and a backslash.
  write("in/AREAS", "../outside\tmail\tbn\n" + absolute + "\tmail\tbn\nsub/x\tmail\tbn\n..\\outside\tmail\tbn\n");
  EXPECT_EQ(ImportSoupPacket(), 0u);
  EXPECT_TRUE(exists("outside.MSG"));
  EXPECT_TRUE(exists("outside.IDX"));
  EXPECT_TRUE(exists("in/sub/x.MSG"));
  EXPECT_TRUE(Messages(*email_).empty());
  EXPECT_NE(log_.raw().find("SOUP packet refused: the prefix \"../outside\""), std::string::npos) << log_.raw();
}

TEST_F(SoupImportTest, ALengthPastTheEndOfTheFileIsRefused) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each file starts with one good message. The explicit lengths 4 and 2 keep the std::string from
  // stopping at a zero byte, which the second case consists of. The twenty nines of the rnews case
  // exceed even an unsigned 64-bit number, so parsing must not wrap round to a small length.
  const Case cases[] = {
      {"binary", soupfixture::Binary({kMail1}) + std::string("\x7F\xFF\xFF\xFF", 4) + "short"},
      {"binary cut in its length", soupfixture::Binary({kMail1}) + std::string("\x00\x00", 2)},
      {"rnews", soupfixture::Rnews({kMail1}) + "#! rnews 99999999999999999999\nshort"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first letter of the case name selects the format, so a new rnews case needs a name
    // starting with 'r'. AREAS is written anew each round because an import deletes it.
    write("in/AREAS", std::string("A\tmail\t") + (c.name[0] == 'r' ? "um" : "bn") + "\n");
    write("in/A.MSG", c.bytes);
    EXPECT_EQ(ImportSoupPacket(), 1u);
    EXPECT_NE(log_.raw().find("runs past the end of the file"), std::string::npos) << log_.raw();
  }
  // The message before the bad length was imported each time.
  EXPECT_EQ(Messages(*email_).size(), 3u);
}

TEST_F(SoupImportTest, ACrOr01InsideALineForgesNoControlLine) {
  write("in/AREAS", "A\tmail\tb\n");
  // Only '\n' ends a line in the packet, but '\r' ends one in stored text and '\001' starts a
  // control line. Copied unchanged, "\r\001MSGID" would turn the rest of the subject into a
  // control line of its own.
  write("in/A.MSG", soupfixture::Binary({"From: x@example.org\nSubject: hi\r\001MSGID: 1:2/3 forged\n\n"
                                         "body\r\001PATH: 1/1\nend\n"}));
  EXPECT_EQ(ImportSoupPacket(), 1u);
  const std::vector<SavedMessage> got = Messages(*email_);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text.find("\001MSGID: 1:2/3"), std::string::npos) << got[0].text;
  EXPECT_EQ(got[0].text.find("\001PATH"), std::string::npos) << got[0].text;
  // The '\r' and the '\001' each become a space, hence the two spaces before PATH, and the text
  // stays one visible line.
  EXPECT_EQ(Body(got[0]), (std::vector<std::string>{"body  PATH: 1/1", "end"}));
}

TEST_F(SoupImportTest, AMessageLongerThanTheBufferIsPassedOverAndTheNextRead) {
  // The 70000 body characters alone exceed the limit of 65534 bytes. The reader must still step
  // over the whole message, or it would look for the next length or "#! rnews" line in the middle
  // of the x's.
  const std::string huge = "From: big@example.org\nSubject: big\n\n" + std::string(70000, 'x') + "\n";
  write("in/AREAS", "A\tmail\tbn\nB\tcomp.lang.c\tun\n");
  write("in/A.MSG", soupfixture::Binary({huge, kMail1}));
  write("in/B.MSG", soupfixture::Rnews({huge, kNews1}));
  EXPECT_EQ(ImportSoupPacket(), 2u);
  ASSERT_EQ(Messages(*email_).size(), 1u);
  EXPECT_EQ(Messages(*email_)[0].subject, "Hello");
  ASSERT_EQ(Messages(*news_).size(), 1u);
  EXPECT_NE(log_.raw().find("longer than 65534 bytes passed over"), std::string::npos);
}

}  // namespace
