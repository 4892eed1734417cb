// yfile: the status kept per call, descriptor and stream forms, the
// little-endian stream forms and the packed time stamp.

#include "yall/yfile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/tempdir.h"
#include "yall/platform/clock.h"

using namespace platform;

namespace {

// last_write_time takes a time on the file clock, so the Unix seconds are wrapped as sys_seconds
// and converted first. This overload throws on failure, so a test cannot go on with a stamp that
// was not set.
void set_mtime(const std::string& path, int64_t utc_seconds) {
  std::filesystem::last_write_time(
      path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{utc_seconds}}));
}

// File times read as UTC, so stamps do not depend on the machine's zone.
struct FakeClockScope {
  // The destructor body runs before this member is destroyed, so the clock is unhooked while the
  // object it points to still exists.
  FakeClock fake;
  FakeClockScope() { set_clock(&fake); }
  // This puts back nullptr, not a clock installed earlier, so nesting two scopes would leave the
  // outer one without its clock.
  ~FakeClockScope() { set_clock(nullptr); }
};

}  // namespace

TEST(YFile, NewObjectIsBadHandleUntilACallSucceeds) {
  yfile f;
  EXPECT_EQ(f.status, kStatusBadHandle);
  EXPECT_FALSE(f.ok());
  EXPECT_FALSE(f.isopen());
  EXPECT_EQ(f.handle, -1);
  EXPECT_EQ(f.stream, nullptr);

  char buf[4];
  // Without an open file a call reports failure twice over: by its own failing return value and by
  // the status.
  EXPECT_EQ(f.read(buf, sizeof buf), -1);
  EXPECT_EQ(f.status, kStatusBadHandle);
  EXPECT_EQ(f.close(), -1);
  EXPECT_EQ(f.status, kStatusBadHandle);
  // Stream calls without a stream fail the same way, never touching a null
  // stream.
  EXPECT_EQ(f.fgets(buf, sizeof buf), nullptr);
  // The failing value follows the C function of the same name: EOF for the character calls, 0
  // items for fwrite, -1 for ftell.
  EXPECT_EQ(f.fgetc(), EOF);
  EXPECT_EQ(f.fputs("x"), EOF);
  EXPECT_EQ(f.fwrite("x", 1, 1), 0u);
  EXPECT_EQ(f.fflush(), EOF);
  EXPECT_EQ(f.ftell(), -1);
  EXPECT_EQ(f.fclose(), EOF);
  EXPECT_EQ(f.fdopen("rb"), nullptr);
  EXPECT_EQ(f.status, kStatusBadHandle);
  // 0 is also a valid stored value, so a caller of the numeric readers has to look at the status
  // to tell a failure apart.
  EXPECT_EQ(f.read_dword(), 0u);
  EXPECT_EQ(f.status, kStatusBadHandle);
  // 0 cannot be a real stamp: days and months count from 1, so the date word is at least 0x21.
  EXPECT_EQ(f.getftime(), 0u);
  EXPECT_EQ(f.printf("%d", 1), -1);

  TempDir dir;
  f.open(dir.write("x", "1").c_str(), kOpenRead);
  EXPECT_TRUE(f.ok());
  EXPECT_TRUE(f.isopen());
}

TEST(YFile, DescriptorCalls) {
  TempDir dir;
  yfile f;
  EXPECT_EQ(f.open(dir.file("none").c_str(), kOpenRead), -1);
  EXPECT_EQ(f.status, kStatusNotFound);
  EXPECT_EQ(f.open(nullptr, kOpenRead), -1);
  EXPECT_EQ(f.status, kStatusNotFound);

  ASSERT_GE(f.open(dir.file("d.bin").c_str(), kOpenReadWrite | kOpenCreate | kOpenBinary), 0);
  // The write leaves the position at 11, equal to the length, which is why eof gives 1 until the
  // seek back to 6.
  EXPECT_EQ(f.write("hello world", 11), 11);
  EXPECT_EQ(f.tell(), 11);
  EXPECT_EQ(f.eof(), 1);
  EXPECT_EQ(f.filelength(), 11);
  EXPECT_EQ(f.lseek(6, SEEK_SET), 6);
  EXPECT_EQ(f.eof(), 0);
  char buf[16] = {};
  // Five of the eleven bytes lie behind position 6. The buffer started zeroed, so the text is
  // terminated although read adds no terminator.
  EXPECT_EQ(f.read(buf, sizeof buf), 5) << "a short count is no error";
  EXPECT_TRUE(f.ok());
  EXPECT_STREQ(buf, "world");
  // Reading at the end gives 0 and leaves the object ok, unlike fgets on a stream, which reports
  // kStatusEndOfFile.
  EXPECT_EQ(f.read(buf, sizeof buf), 0);
  EXPECT_TRUE(f.ok());
  // A system error is carried as kStatusErrnoBase plus errno; the seek that succeeds next (11 - 2
  // = 9) clears it again.
  EXPECT_EQ(f.lseek(-1, SEEK_SET), -1);
  EXPECT_EQ(f.status, kStatusErrnoBase + EINVAL);
  EXPECT_EQ(f.lseek(-2, SEEK_END), 9);
  EXPECT_TRUE(f.ok());
  EXPECT_EQ(f.chsize(5), 0);
  EXPECT_EQ(f.filelength(), 5);
  EXPECT_EQ(f.chsize(8), 0) << "growing fills with zeros";
  EXPECT_EQ(f.close(), 0);
  // The length is given because the text holds zero bytes; built from the literal alone it would
  // stop after "hello".
  EXPECT_EQ(TempDir::read(dir.file("d.bin")), std::string("hello\0\0\0", 8));
  EXPECT_EQ(f.close(), -1);
  EXPECT_EQ(f.status, kStatusBadHandle);
}

TEST(YFile, PositionedTransfers) {
  TempDir dir;
  yfile f;
  char buf[16] = {};
  EXPECT_EQ(f.read_at(0, buf, 4), -1) << "nothing open";
  EXPECT_FALSE(f.write_at(0, "x", 1));

  ASSERT_GE(f.open(dir.file("p.bin").c_str(), kOpenReadWrite | kOpenCreate | kOpenBinary), 0);
  // A negative offset is refused even with a file open.
  EXPECT_EQ(f.read_at(-1, buf, 4), -1);
  EXPECT_FALSE(f.write_at(-1, "x", 1));
  EXPECT_TRUE(f.write_at(0, "hello", 5));
  // "hello" fills 0 to 4, the gap 5 to 7 and "end" 8 to 10, so the file is 11 bytes long and a
  // read from 6 gets 5 of them.
  EXPECT_TRUE(f.write_at(8, "end", 3)) << "past the end: the gap fills with zeros";
  EXPECT_TRUE(f.write_at(2, "", 0));
  EXPECT_EQ(f.read_at(1, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "ello");
  EXPECT_EQ(f.read_at(6, buf, sizeof buf), 5) << "short at the end of the file";
  EXPECT_EQ(std::string(buf, 5), std::string("\0\0end", 5));
  EXPECT_EQ(f.read_at(40, buf, sizeof buf), 0);
  EXPECT_TRUE(f.ok());
}

TEST(YFile, CaseInsensitiveOpen) {
  TempDir dir;
  dir.write("users.bbs", "user record");
  // An integer second argument opens a descriptor and a mode string opens a stream; both forms
  // have to find the name in other case.
  yfile h(dir.file("USERS.BBS").c_str(), kOpenRead);
  EXPECT_TRUE(h.ok());
  yfile s(dir.file("Users.Bbs").c_str(), "rb");
  ASSERT_TRUE(s.ok());
  char buf[32];
  EXPECT_STREQ(s.fgets(buf, sizeof buf), "user record");
}

TEST(YFile, ShareAndLockConflictsGiveStatus5) {
  TempDir dir;
  const std::string f = dir.write("msg.dat", std::string(16, 0));
  yfile reader(f.c_str(), kOpenRead, kShareDenyWrite);
  ASSERT_TRUE(reader.ok());
  // The writer itself denies nothing; it is the reader's deny-write share that refuses the open
  // for writing.
  yfile writer(f.c_str(), kOpenReadWrite, kShareDenyNone);
  EXPECT_EQ(writer.status, kStatusLocked);
  EXPECT_FALSE(writer.isopen());
  reader.close();

  yfile a(f.c_str(), kOpenReadWrite), b(f.c_str(), kOpenReadWrite);
  ASSERT_TRUE(a.ok() && b.ok());
  // The arguments are offset and length: a holds bytes 0 to 3, so byte 2 conflicts, while 4 to 7
  // merely adjoins and can be locked by b.
  EXPECT_EQ(a.lock(0, 4), 0);
  EXPECT_EQ(b.lock(2, 1), -1);
  EXPECT_EQ(b.status, kStatusLocked);
  EXPECT_EQ(b.lock(4, 4), 0);
  EXPECT_TRUE(b.ok());
  EXPECT_EQ(a.unlock(0, 4), 0);
  EXPECT_EQ(b.lock(0, 4), 0);
}

TEST(YFile, ClosingReleasesTheShareLock) {
  TempDir dir;
  const std::string f = dir.write("x", "");
  {
    yfile held(f.c_str(), kOpenRead, kShareDenyAll);
    ASSERT_TRUE(held.ok());
    // Opening another file with the same object lets go of the first.
    held.open(dir.write("y", "").c_str(), kOpenRead, kShareDenyAll);
    // held is still alive but now has the second file open, so this exclusive open succeeds only
    // if reopening gave up the first share lock.
    yfile other(f.c_str(), kOpenRead, kShareDenyAll);
    EXPECT_TRUE(other.ok());
    yfile moved(std::move(other));
    EXPECT_TRUE(moved.isopen());
    // The moved-from object is read on purpose: it must be left closed, so that its destructor
    // does not close the descriptor moved now owns.
    EXPECT_FALSE(other.isopen());
    EXPECT_EQ(other.status, kStatusBadHandle);
  }
  // The destructors closed both.
  yfile again(f.c_str(), kOpenRead, kShareDenyAll);
  EXPECT_TRUE(again.ok());
}

TEST(YFile, StreamModes) {
  TempDir dir;
  const std::string f = dir.file("s.txt");
  yfile w;
  ASSERT_NE(w.fopen(f.c_str(), "wt"), nullptr);
  EXPECT_EQ(w.handle, fileno(w.stream));
  EXPECT_GE(w.fputs("one\n"), 0);
  w.printf("%s %d\n", "two", 2);
  EXPECT_EQ(w.fputc('3'), '3');
  EXPECT_EQ(w.fwrite("\n", 1, 1), 1u);
  // "one\n" is 4 bytes, "two 2\n" 6, the digit and its newline 2, giving 12.
  EXPECT_EQ(w.ftell(), 12);
  EXPECT_EQ(w.fclose(), 0);
  EXPECT_EQ(w.handle, -1);

  yfile a(f.c_str(), "ab");
  a.fputs("four\n");
  // close also serves an object opened as a stream: the buffered text must be in the file when it
  // is read back next.
  a.close();
  EXPECT_EQ(TempDir::read(f), "one\ntwo 2\n3\nfour\n");

  yfile r(f.c_str(), "rt");
  ASSERT_TRUE(r.ok());
  // Room for five characters and the terminator, so the six characters of "two 2\n" come back in
  // two pieces, the second being just the newline.
  char line[6];
  EXPECT_STREQ(r.fgets(line, sizeof line), "one\n");
  EXPECT_STREQ(r.fgets(line, sizeof line), "two 2");
  EXPECT_STREQ(r.fgets(line, sizeof line), "\n");
  EXPECT_EQ(r.fgetc(), '3');
  EXPECT_EQ(r.fseek(-5, SEEK_END), 0);
  EXPECT_STREQ(r.fgets(line, sizeof line), "four\n");
  EXPECT_EQ(r.fgets(line, sizeof line), nullptr);
  EXPECT_EQ(r.status, kStatusEndOfFile) << "the end of the file fails fgets";
  EXPECT_EQ(r.fgetc(), EOF);
  EXPECT_TRUE(r.ok()) << "fgetc at the end is no error";
  EXPECT_EQ(r.fseek(0, 99), -1);
  EXPECT_EQ(r.status, kStatusErrnoBase + EINVAL);
  // The stream is read-only, so nothing can be printed; the status still shows the failed fseek
  // before it.
  r.printf("ignored");
  EXPECT_EQ(r.status, kStatusErrnoBase + EINVAL) << "printf leaves the status";

  yfile bad(f.c_str(), "q");
  EXPECT_EQ(bad.status, kStatusErrnoBase + EINVAL);
  yfile missing(dir.file("none").c_str(), "r");
  EXPECT_EQ(missing.status, kStatusNotFound);
  // "r+b" opens for update without truncating, so three bytes are replaced in place and the
  // newline after them survives.
  yfile update(f.c_str(), "r+b");
  ASSERT_TRUE(update.ok());
  EXPECT_EQ(update.fwrite("ONE", 1, 3), 3u);
  update.fclose();
  EXPECT_EQ(TempDir::read(f).substr(0, 4), "ONE\n");
}

TEST(YFile, StreamOnDescriptorAndAdoption) {
  TempDir dir;
  const std::string f = dir.write("a.bin", "abc");
  yfile h;
  ASSERT_NE(h.open_stream(f.c_str(), kOpenRead, "rb"), nullptr);
  EXPECT_EQ(h.handle, fileno(h.stream));
  char buf[64];
  // setvbuf has to come before the first read or write on the stream. The stream then works in
  // buf, which must outlive it; s is declared later and so destroyed first.
  EXPECT_EQ(h.setvbuf(buf, _IOFBF, sizeof buf), 0);
  EXPECT_EQ(h.fgetc(), 'a');

  // Adopting a stream takes its descriptor too; set_handle lets the stream go.
  yfile s;
  s.set_stream(h.stream);
  EXPECT_EQ(s.handle, h.handle);
  EXPECT_TRUE(s.ok());
  // h gives up the stream without closing it, or the next read through s would fail. That read
  // gives 'b' because 'a' was already taken through h.
  h.set_handle(-1);
  EXPECT_FALSE(h.isopen());
  EXPECT_TRUE(h.ok());
  EXPECT_EQ(s.fgetc(), 'b');

  // A write on a read-only stream sets the stream's error.
  EXPECT_EQ(s.fwrite("x", 1, 1), 0u);
  EXPECT_EQ(s.status, kStatusBadHandle);
}

TEST(YFile, LittleEndianForms) {
  TempDir dir;
  const std::string f = dir.file("le.bin");
  yfile w(f.c_str(), "wb");
  ASSERT_TRUE(w.write_char(-2));
  ASSERT_TRUE(w.write_byte(0xAB));
  ASSERT_TRUE(w.write_short(-2));
  ASSERT_TRUE(w.write_word(0x1234));
  ASSERT_TRUE(w.write_long(-2));
  ASSERT_TRUE(w.write_dword(0xDEADBEEF));
  // A text takes its length plus one terminator byte: 4 bytes here, 5 for the padded "ab" and 1
  // for the null text of length 0.
  ASSERT_TRUE(w.write_text("abc", 3));
  ASSERT_TRUE(w.write_text("ab", 4));  // shorter than its length: zeros fill
  ASSERT_TRUE(w.write_text(nullptr, 0));
  ASSERT_TRUE(w.write_byte(7));
  w.close();
  // The literal is split after \xDE because a hex escape runs on over hex digits and would swallow
  // "abc". The numbers take 14 bytes, the texts 10 and the last byte 1, in all 25.
  EXPECT_EQ(TempDir::read(f), std::string("\xFE\xAB\xFE\xFF\x34\x12\xFE\xFF\xFF\xFF\xEF\xBE\xAD\xDE"
                                          "abc\0ab\0\0\0\0\x07",
                                          25));

  yfile r(f.c_str(), "rb");
  EXPECT_EQ(r.read_char(), -2);
  EXPECT_EQ(r.read_byte(), 0xAB);
  EXPECT_EQ(r.read_short(), -2);
  EXPECT_EQ(r.read_word(), 0x1234);
  EXPECT_EQ(r.read_long(), -2);
  EXPECT_EQ(r.read_dword(), 0xDEADBEEFu);
  char text[8];
  // Filling with 'z' shows that read_text writes the terminator itself; it needs room for the
  // length plus one.
  std::memset(text, 'z', sizeof text);
  EXPECT_TRUE(r.read_text(text, 3));
  EXPECT_STREQ(text, "abc");
  EXPECT_TRUE(r.read_text(text, 4));
  EXPECT_STREQ(text, "ab");
  EXPECT_TRUE(r.read_text(text, 0));
  EXPECT_STREQ(text, "");
  EXPECT_TRUE(r.ok());
  // Only one byte is left: a truncated value reads as 0 and fails.
  EXPECT_EQ(r.read_dword(), 0u);
  EXPECT_EQ(r.status, kStatusEndOfFile);
  std::memset(text, 'z', sizeof text);
  EXPECT_FALSE(r.read_text(text, 5));
  EXPECT_EQ(text[5], 0) << "left terminated";
  EXPECT_EQ(r.status, kStatusEndOfFile);
}

TEST(YFile, GetFtimeGivesDateWordLow) {
  FakeClockScope clock;
  TempDir dir;
  const std::string f = dir.write("t", "");
  // The file stays open while its time is changed from outside, so getftime has to ask for the
  // time at every call.
  yfile file(f.c_str(), "r+b");
  set_mtime(f, 1710510330);  // 2024-03-15 13:45:30
  // date: day 15, month 3, year 44; time: 30/2, 45 minutes, 13 hours
  EXPECT_EQ(file.getftime(), 0x6DAF586Fu);
  EXPECT_TRUE(file.ok());
  set_mtime(f, 0);  // before 1980: held at 1980-01-01 00:00
  // Year 0, month 1 shifted left by 5 and day 1 give 0x21 in the low word; midnight leaves the
  // high word 0.
  EXPECT_EQ(file.getftime(), 0x00000021u);
  EXPECT_EQ(yfile::stamp_date(int64_t{1} << 40), 0xFF9F) << "past 2107: 2107-12-31";
  // 23 hours, 59 minutes and 29 two-second units: 0xB800 + 0x760 + 0x1D = 0xBF7D, or 23:59:58.
  EXPECT_EQ(yfile::stamp_time(int64_t{1} << 40), 0xBF7D);

  // A held stream is flushed first, so its write counts.
  file.fputc('x');
  // The result is dropped because the flush is what counts here: the file is read back by name
  // while the stream is still open.
  file.getftime();
  EXPECT_EQ(TempDir::read(f), "x");
}
