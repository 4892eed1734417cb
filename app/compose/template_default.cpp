// The built-in template, used when no template file can be found: it is
// written to a temporary file of the template directory and read like any
// other template, so that it takes the same road as a user's file.

#include <cstring>
#include <string>

#include "app/compose/template_internal.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/yfile.h"

namespace {

const char kDefaultTemplate[] =
    "@moved* Replying to a msg in @oecho (@odesc)\n@moved\n"
    "@changed* Changed by @cname (@caddr), @cdate @ctime.\n@changed\n"
    "@forward* Forwarded from @oecho by @cname (@caddr).\n"
    "@forward* Originally by: @oname (@oaddr), @odate @otime.\n"
    "@forward* Originally to: @dname.\n"
    "@forward\n"
    "@message\n"
    "@forward\n"
    "Hello @pseudo.\n"
    "@new\n"
    "@position\n"
    "@replyReplying to a msg dated @odate @otime, from @oname to @dname.\n"
    "@reply@position\n"
    "@quoted@odate @otime, @oname wrote to @dname:\n"
    "@quoted@position\n"
    "@comment@odate @otime, @oname wrote to @dname:\n"
    "@comment@position\n"
    "@quotebuf\n"
    "@quotebuf@odate @otime, @oname wrote to @dname:\n"
    "@quotebuf\n"
    "@quote\n\n"
    "@cfname\n\n";

}  // namespace

bool WriteDefaultTemplate(const char* directory, std::string& path) {
  char pattern[kPathBufSize];
  if (!join_path(pattern, directory ? directory : "", "YLVTPLXXXXXX", sizeof pattern)) {
    path.clear();
    return false;
  }
  path = pattern;
  std::string name = pattern;
  const int fd = platform::create_unique(name, platform::kOpenWrite | platform::kOpenBinary, platform::kShareDenyNone);
  if (fd < 0) return false;
  yfile file(fd);
  const size_t length = std::strlen(kDefaultTemplate);
  bool written = file.write(kDefaultTemplate, length) == static_cast<long>(length);
  if (file.close() != 0) written = false;
  if (!written) {
    remove_file(name.c_str());
    return false;
  }
  path = name;
  return true;
}
