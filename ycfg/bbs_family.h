#pragma once
// What the readers of the Hudson-base bulletin-board programs (QuickBBS,
// SuperBBS, RemoteAccess) share: their records hold no echo ids, so the
// words of their AREAFILE lines are AREAS.BBS-style lists as well as the
// program's directory; the meaning of their type and kind bytes; and the
// Hudson base directory they hand to an empty HUDSONPATH.

#include <cstdint>

#include "ycfg/framework.h"

// The program's directory and the lists of an AREAFILE line. The directory
// starts as the first set variable of variables (with a separator), else
// the area directory as it stands. Each plain word in order: a directory,
// while the program directory is still empty, becomes it, and is passed
// over otherwise; any other word is an AREAS.BBS-style list read into the
// echo-area list, whose origin line sets origin.
void ReadBbsFamilyWords(AreaFileReader& context, const ReaderArguments& args, const char* const* variables,
                        char (&dir)[260], char (&origin)[kForeignOriginSize]);

// The type byte: 0 local, 1 net, anything else echo, with the context's
// default attributes of that kind.
void SetBbsAreaType(const AreaFileReader& context, AreaDefinition& def, unsigned type);

// The kind byte of QuickBBS and SuperBBS: 0 and 2 public, 1 private, 3
// read-only; other values keep the defaults.
void ApplyQuickBbsKind(AreaDefinition& def, unsigned kind);
// The kind byte of RemoteAccess: 0 and 1 private, 2 public, 3 read-only.
void ApplyRemoteAccessKind(AreaDefinition& def, unsigned kind);

// The length-prefixed Hudson base directory of width characters at offset
// of block, into an empty HUDSONPATH (mapped, with its separator).
void FillHudsonPath(const AreaFileReader& context, const ForeignBytes& block, size_t offset, size_t width);
