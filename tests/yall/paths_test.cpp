// Path texts and the expansion of %NAME% and "~".

#include "yall/paths.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvScope {
 public:
  // An empty optional means the variable did not exist before the test, so it is removed again
  // instead of being left set to an empty text.
  ~EnvScope() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  // A null value unsets the variable. The old value is saved on the first call for a name, so a
  // test that sets HOME twice still gets back the value from before the test.
  void set(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      // The old text is copied into a string before setenv runs, because the pointer from getenv
      // may not outlive a change to the environment.
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Far longer than a path buffer of 260 bytes, for the cases that must be cut, refused or passed
// through.
const std::string k1000(1000, 'p');

}  // namespace

// ---- path texts ----------------------------------------------------------------

TEST(PathText, AddAndStripSeparator) {
  // Both calls also turn every backslash into a slash. Stripping takes one separator at most
  // ("a//" gives "a/") and keeps a lone "/", while adding leaves an empty text empty.
  struct Row {
    const char* in;
    const char* added;
    const char* stripped;
  } rows[] = {
      {"", "", ""},
      {"/", "/", "/"},
      {"\\", "/", "/"},
      {"C:\\", "C:/", "C:"},
      {"C:\\MAIL", "C:/MAIL/", "C:/MAIL"},
      {"mail/", "mail/", "mail"},
      {"a\\b\\", "a/b/", "a/b"},
      {"a//", "a//", "a/"},
  };
  for (const Row& r : rows) {
    char buf[kPathBufSize];
    std::strcpy(buf, r.in);
    EXPECT_TRUE(add_backslash(buf));
    EXPECT_STREQ(buf, r.added) << r.in;
    // The text is copied in afresh because add_backslash has changed the buffer in place.
    std::strcpy(buf, r.in);
    EXPECT_STREQ(strip_backslash(buf), r.stripped) << r.in;
  }
  // A full buffer takes no separator, and says so.
  char full[8] = "abcdefg";
  // Seven characters and the terminator fill all 8 bytes; a separator would need a ninth.
  EXPECT_FALSE(add_backslash(full, sizeof full));
  EXPECT_STREQ(full, "abcdefg");
  char room[9] = "abc\\efg";
  EXPECT_TRUE(add_backslash(room, sizeof room));
  EXPECT_STREQ(room, "abc/efg/");
  EXPECT_FALSE(add_backslash(nullptr));
  EXPECT_EQ(strip_backslash(nullptr), nullptr);
}

// An empty or null path gives an empty text and not "/", which would name the root directory.
TEST(PathText, SetDirPathKeepsTo259) {
  char dest[kPathBufSize];
  EXPECT_STREQ(set_dir_path(dest, "C:\\QWK"), "C:/QWK/");
  EXPECT_STREQ(set_dir_path(dest, "out/"), "out/");
  EXPECT_STREQ(set_dir_path(dest, ""), "");
  EXPECT_STREQ(set_dir_path(dest, nullptr), "");

  // A destination is a fixed 260-byte field: a longer path is cut so that
  // the separator still fits.
  set_dir_path(dest, k1000.c_str());
  EXPECT_EQ(std::strlen(dest), kMaxPathLen);
  EXPECT_EQ(dest[kMaxPathLen - 1], '/');
  // The longest path that takes a separator without a cut: 258 + 1 = 259 characters, plus the
  // terminator in byte 260.
  std::string p258(258, 'q');
  set_dir_path(dest, p258.c_str());
  EXPECT_EQ(std::string(dest), p258 + "/");
  // Here the 259th character is itself a separator, so it is converted, nothing is added and
  // nothing is lost.
  std::string p259 = std::string(258, 'q') + "\\";
  set_dir_path(dest, p259.c_str());
  EXPECT_EQ(std::string(dest), std::string(258, 'q') + "/");
}

TEST(PathText, AddPath) {
  // A setting that ends in a separator is a directory and is joined to the name. Without one it is
  // a whole file and replaces the name, unless the name is an extension such as ".jhr", which is
  // appended. A name with a path of its own wins over the setting. Texts taken whole keep their
  // backslashes; joined ones get slashes.
  struct Row {
    const char* label;
    const char* setting;
    const char* name;
    const char* result;
  } rows[] = {
      {"nulls", nullptr, nullptr, ""},
      {"empty setting", "", "yelvar.log", "yelvar.log"},
      {"directory setting", "C:\\MAIL\\", "area.dat", "C:/MAIL/area.dat"},
      {"whole file setting", "C:\\LOG\\my.log", "yelvar.log", "C:\\LOG\\my.log"},
      {"extension name", "C:\\MAIL\\base", ".jhr", "C:/MAIL/base.jhr"},
      {"name with a path", "X", "D:\\a.b", "D:\\a.b"},
      {"name with a slash", "/srv/", "sub/a.b", "sub/a.b"},
      {"setting with slash", "/srv/fido/", "USERS.BBS", "/srv/fido/USERS.BBS"},
      {"empty name", "/srv/", "", "/srv/"},
  };
  for (const Row& r : rows) EXPECT_STREQ(add_path(r.setting, r.name), r.result) << r.label;

  // The result lives in the shared buffer and may be fed back.
  const char* base = add_path("dir/", "base");
  EXPECT_STREQ(add_path(base, ".sqd"), "dir/base.sqd");
}

TEST(PathText, OverLongResultsAreRefusedNotCut) {
  std::string dir = k1000 + "/";
  EXPECT_STREQ(add_path(dir.c_str(), "area.dat"), "");
  EXPECT_STREQ(add_path(k1000.c_str(), ".jhr"), "");
  // Taken as given, no copy made: no limit applies.
  EXPECT_EQ(add_path(k1000.c_str(), "x"), k1000.c_str());

  std::string d250(250, 'd');
  d250 += '/';
  // 251 characters with the slash, plus 8, make 259, the longest result allowed; one character
  // more gives an empty text.
  EXPECT_EQ(std::strlen(path_concat(d250.c_str(), "12345678")), 259u);
  EXPECT_STREQ(path_concat(d250.c_str(), "123456789"), "");
  EXPECT_STREQ(path_concat(nullptr, nullptr), "");

  // The old content shows that a refusal empties the destination instead of leaving it alone.
  char dest[kPathBufSize] = "old";
  EXPECT_FALSE(add_path_copy(dest, dir.c_str(), "area.dat"));
  EXPECT_STREQ(dest, "");
  char small[8];
  EXPECT_FALSE(add_path_copy(small, "dir/", "name.dat", sizeof small));
  EXPECT_STREQ(small, "");
  // "d/n.dat" is 7 characters, so it fills the 8 bytes exactly with its terminator.
  EXPECT_TRUE(add_path_copy(small, "d/", "n.dat", sizeof small));
  EXPECT_STREQ(small, "d/n.dat");
  // An empty result can also be a success, so only the return value tells it from a refusal.
  EXPECT_TRUE(add_path_copy(small, "", "", sizeof small));
  EXPECT_STREQ(small, "");

  EXPECT_FALSE(join_path(dest, k1000.c_str(), "x.txt"));
  EXPECT_STREQ(dest, "");
  EXPECT_FALSE(join_path(dest, "", k1000.c_str()));
  EXPECT_STREQ(dest, "");
}

TEST(PathText, JoinPath) {
  // Unlike add_path, join_path puts in a missing separator and treats the base as a directory. A
  // blank name gives an empty text but still succeeds. "../" is not resolved, and names starting
  // with "~" or "%FIDO%" stay unexpanded and without the base.
  struct Row {
    const char* label;
    const char* base;
    const char* name;
    const char* result;
  } rows[] = {
      {"blank name", "C:/MSG", "  \t", ""},
      {"empty name", "C:/MSG", "", ""},
      {"null name", "C:/MSG", nullptr, ""},
      {"trimmed base", "  C:/MSG ", "x.txt", "C:/MSG/x.txt"},
      {"base with separator", "C:\\MSG\\", "x.txt", "C:/MSG/x.txt"},
      {"relative name with a directory", "C:/MSG", "sub\\x.txt", "C:/MSG/sub/x.txt"},
      {"name up from the base", "/home/fido", "../x.txt", "/home/fido/../x.txt"},
      {"absolute name", "C:/MSG", "/etc/x.txt", "/etc/x.txt"},
      {"name with a drive", "/home/fido", "D:\\MSG\\x.txt", "D:/MSG/x.txt"},
      {"name in the user's home", "/home/fido", "~/x.txt", "~/x.txt"},
      {"name under an environment variable", "/home/fido", "%FIDO%/x.txt", "%FIDO%/x.txt"},
      {"empty base", "", "x.txt", "x.txt"},
      {"blank base", "   ", "x.txt", "x.txt"},
      {"null base", nullptr, "x.txt", "x.txt"},
  };
  for (const Row& r : rows) {
    char dest[kPathBufSize] = "old";
    EXPECT_TRUE(join_path(dest, r.base, r.name)) << r.label;
    EXPECT_STREQ(dest, r.result) << r.label;
  }
  // Completing a name in place.
  char name[kPathBufSize] = "names.fd";
  // The name is both source and destination here, so the join must not overwrite it with the base
  // before it has been read.
  EXPECT_TRUE(join_path(name, "/home/fido", name));
  EXPECT_STREQ(name, "/home/fido/names.fd");
}

TEST(PathText, DebugBasename) {
  EXPECT_STREQ(debug_basename(nullptr), "<invalid>");
  // These addresses must be recognised by their value, before anything is read through them. Where
  // pointers have 32 bits, the casts cut the two long values down to the two short ones.
  for (uintptr_t fill : {uintptr_t{0xFFFFFFFFu}, uintptr_t{0xEEEEEEEEu}, static_cast<uintptr_t>(0xFFFFFFFFFFFFFFFFull),
                         static_cast<uintptr_t>(0xEEEEEEEEEEEEEEEEull)})
    EXPECT_STREQ(debug_basename(reinterpret_cast<const char*>(fill)), "<invalid>") << fill;
  EXPECT_STREQ(debug_basename(""), "");
  EXPECT_STREQ(debug_basename("main.cpp"), "main.cpp");
  // Either kind of separator ends a directory part, and the last one of the two kinds counts.
  EXPECT_STREQ(debug_basename("C:\\src\\yall/paths.cpp"), "paths.cpp");
  EXPECT_STREQ(debug_basename("dir/"), "");
  EXPECT_EQ(debug_basename(k1000.c_str()), k1000.c_str());
}

TEST(PathText, InvalidPath) {
  EXPECT_TRUE(is_invalid_path(nullptr));
  EXPECT_TRUE(is_invalid_path(""));
  EXPECT_TRUE(is_invalid_path("::INVALID::"));
  EXPECT_TRUE(is_invalid_path("::invalid::"));
  // The whole text must match, in either case; one trailing space makes it an ordinary path.
  EXPECT_FALSE(is_invalid_path("::INVALID:: "));
  EXPECT_FALSE(is_invalid_path("x"));
}

// ---- %NAME% and "~" ------------------------------------------------------------

TEST(ExpandEnv, Rounds) {
  EnvScope env;
  // A set HOME adds one to every count, so the counts below hold only while it is unset.
  env.set("HOME", nullptr);
  env.set("TEMP", nullptr);
  env.set("YLV_A", "va");
  env.set("YLV_B", "%YLV_A%");
  env.set("YLV_SELF", "%YLV_SELF%");
  env.set("YLV_GROW", "x%YLV_GROW%");
  env.set("YLV_LOOP1", "%YLV_LOOP2%");
  env.set("YLV_LOOP2", "%YLV_LOOP1%");
  // The two lengths lie on either side of the limit for a name: 41 characters are still a
  // reference, 42 are plain text.
  const std::string n41(41, 'N'), n42(42, 'M');
  env.set(n41, "41");
  env.set(n42, "42");
  const std::string ref41 = "%" + n41 + "%", ref42 = "%" + n42 + "%";
  // The count goes up once for each name replaced in a round, however often it occurs, and an
  // unset or empty name counts too. "%YLV_B%" becomes "%YLV_A%" and then "va", which makes 2.
  // References that do not come to an end give -1 and leave the text as it was.
  struct Row {
    const char* label;
    std::string in;
    std::string out;
    int count;
  } rows[] = {
      {"empty", "", "", 0},
      {"no reference", "plain/path", "plain/path", 0},
      {"lone percent", "50%", "50%", 0},
      {"unset variable", "%TEMP%\\x", "\\x", 1},
      {"every occurrence in one round", "%YLV_A%/%YLV_A%", "va/va", 1},
      {"two names", "%YLV_A%%TEMP%", "va", 2},
      {"empty name", "a%%b", "ab", 1},
      {"value expanded in a later round", "%YLV_B%", "va", 2},
      {"41-character name", ref41, "41", 1},
      {"42-character name is no reference", ref42, ref42, 0},
      {"a long span's closing percent opens the next", ref42 + "YLV_A%", "%" + n42 + "va", 1},
      {"1000-character name", "%" + k1000 + "%", "%" + k1000 + "%", 0},
      {"self reference", "%YLV_SELF%", "%YLV_SELF%", -1},
      {"growing self reference", "a%YLV_GROW%", "a%YLV_GROW%", -1},
      {"reference loop", "%YLV_LOOP1%", "%YLV_LOOP1%", -1},
      {"tilde without HOME", "~/x", "~/x", 0},
  };
  for (const Row& r : rows) {
    // Large enough for the row of 1002 characters, which a path buffer could not hold.
    char buf[2048];
    std::strcpy(buf, r.in.c_str());
    EXPECT_EQ(expand_env(buf, sizeof buf), r.count) << r.label;
    EXPECT_EQ(std::string(buf), r.out) << r.label;
  }
  EXPECT_EQ(expand_env(nullptr, 10), 0);
}

TEST(ExpandEnv, HomeOnlyAtTheStart) {
  EnvScope env;
  env.set("HOME", "/home/sysop");
  env.set("TEMP", nullptr);
  // "~" is replaced only as the first character and only when a separator or the end follows.
  // Separators are not converted here. "~/%TEMP%~" counts 1 for HOME and 1 for TEMP, and its last
  // "~" stays.
  struct Row {
    const char* in;
    const char* out;
    int count;
  } rows[] = {
      {"", "", 1},  // HOME counts even without a "~"
      {"~", "/home/sysop", 1},
      {"~/mail", "/home/sysop/mail", 1},
      {"~\\mail", "/home/sysop\\mail", 1},
      {"mail/~/x", "mail/~/x", 1},
      {"~user/x", "~user/x", 1},
      {"a~b", "a~b", 1},
      {"%TEMP%\\x", "\\x", 2},
      {"~/%TEMP%~", "/home/sysop/~", 2},
  };
  for (const Row& r : rows) {
    char buf[kPathBufSize];
    std::strcpy(buf, r.in);
    EXPECT_EQ(expand_env(buf, sizeof buf), r.count) << r.in;
    EXPECT_STREQ(buf, r.out) << r.in;
  }
}

TEST(ExpandEnv, ResultMustFitTheBuffer) {
  EnvScope env;
  env.set("HOME", k1000.c_str());
  env.set("YLV_BIG", k1000.c_str());
  env.set("YLV_TEN", "0123456789");

  char buf[kPathBufSize] = "%YLV_BIG%/x";
  EXPECT_EQ(expand_env(buf, sizeof buf), -1);
  EXPECT_STREQ(buf, "%YLV_BIG%/x") << "left as it was";
  std::strcpy(buf, "~/x");
  EXPECT_EQ(expand_env(buf, sizeof buf), -1);
  EXPECT_STREQ(buf, "~/x");

  // With HOME still set, the next call would fail on it or count 2 instead of 1.
  env.set("HOME", nullptr);
  char exact[11] = "%YLV_TEN%";
  EXPECT_EQ(expand_env(exact, sizeof exact), 1);
  EXPECT_STREQ(exact, "0123456789");
  // The text fits as it stands, but its expansion has 11 characters and needs 12 bytes with the
  // terminator.
  char short_by_one[11] = "%YLV_TEN%x";
  EXPECT_EQ(expand_env(short_by_one, sizeof short_by_one), -1);
  EXPECT_STREQ(short_by_one, "%YLV_TEN%x");
}
