// The words, bytes and directory that the Hudson-base BBS readers share.

#include "ycfg/bbs_family.h"

#include "yall/paths.h"
#include "ycfg/areasbbs.h"
#include "ymb3/msgbase.h"

void ReadBbsFamilyWords(AreaFileReader& context, const ReaderArguments& args, const char* const* variables,
                        char (&dir)[260], char (&origin)[kForeignOriginSize]) {
  ProgramDirectory(dir, nullptr, variables, context.area_path);
  origin[0] = '\0';
  for (char* word : args.words) {
    if (ReaderArguments::is_option(word)) continue;
    // A directory word once the directory is known would be a list that
    // cannot be read; it is passed over rather than opened (a directory
    // opens as a stream here, and would become a configuration source).
    if (is_dir(word)) {
      if (!dir[0]) set_dir_path(dir, word);
      continue;
    }
    ReadAreasBbsFile(context, word, origin, args.options.c_str());
  }
}

void SetBbsAreaType(const AreaFileReader& context, AreaDefinition& def, unsigned type) {
  SetForeignKind(context, def, type == 0 ? kAreaLocal : type == 1 ? kAreaNet : kAreaEcho);
}

void ApplyQuickBbsKind(AreaDefinition& def, unsigned kind) {
  switch (kind) {
    case 0: case 2: def.attributes.clear(kAttrPvt); break;
    case 1: def.attributes.set(kAttrPvt); break;
    case 3: def.attributes.set(kAttrRo); break;
    default: break;
  }
}

void ApplyRemoteAccessKind(AreaDefinition& def, unsigned kind) {
  switch (kind) {
    case 0: case 1: def.attributes.set(kAttrPvt); break;
    case 2: def.attributes.clear(kAttrPvt); break;
    case 3: def.attributes.set(kAttrRo); break;
    default: break;
  }
}

void FillHudsonPath(const AreaFileReader& context, const ForeignBytes& block, size_t offset, size_t width) {
  char path[kPathBufSize];
  context.fill_directory(context.hudson_path, block.ptext(offset, width, path));
}
