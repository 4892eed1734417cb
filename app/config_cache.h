#pragma once
// The configuration cache: the whole configuration of a run (the record
// with its lists, the nodelist flag labels, the editor settings, the group
// store, the QWK setup and the area list) kept in one binary file beside the
// main configuration file, so that a start while nothing changed reads one
// file instead of every configuration file.
//
// The file (little-endian, written field by field; the cache file name of
// the record, resolved against the home directory):
//   header        304 bytes: build date text, build time text, record size,
//                 the main file's source record (stamps and resolved path);
//   file count    u32 n;
//   source files  n x 281 bytes: the recorded configuration files;
//   record        the record image (config_cache_image.h), the POP3
//                 password zero-filled;
//   lists         the entries of the record's lists, counts from the image;
//   flag labels   the 16 nodelist and 8 user flag labels, 9 bytes each;
//   then the editor settings, the group store, the QWK setup and the area
//   list, each in its own cache form;
//   checksum      u32: the CRC-32 of every byte before it.
// The scan, exclude, include, e-mail, news and alias pattern lists are not
// stored: SaveConfigCache turns the scan patterns into the areas' scan flags
// and drops all of them, since their effect is already in the areas.
//
// A cache is used only when its checksum holds, it was written by this very
// build (date and time texts), for this main file, and no recorded file's
// modification time or size changed (the group-item file the read from the
// files wrote is one of them). The checksum is written last and tested
// first: a byte changed anywhere, or a file cut short, refuses the cache
// before any of it is read. One that is missing, stale, cut short or
// damaged (a count larger than the file, a form that does not read back,
// bytes left over behind the area list) is passed over without a word, and the
// configuration is read from its files; a cache that is refused half-way
// leaves nothing of itself behind.

#include <cstdint>

#include "app/config/config_complete.h"

// Decides between cache and configuration files and loads the configuration.
// force is the recompile level of the command line: 0 none, 1 most files
// ("-F", "-INSTALL"), 2 all of them ("-FF"). A cache from another build
// raises a level of 0 to 2 (the language, key and help files are then
// rebuilt as well). Returns 1 when the configuration was read from its files
// (and completed: default directories, resolved file names, expanded
// variables, the export-list check, the character sets compiled), 0 when it
// came from the cache. Needs the run-wide objects (SetupGlobals), the main
// file's path in main_file, the cache file's in cache_file and the home
// directory in home_dir; the area list is created when there is none. A
// cache that is used replaces the record, the companions and the area list
// (objects and all), and the recorded-file list becomes the cache's.
int LoadConfiguration(int32_t& force);

// Derives the areas' scan flags from the scan patterns, drops the pattern
// lists and writes the cache. A cache that cannot be created, or whose
// writing fails, is skipped without a word (a partly written one is
// removed). Shows "Writing Configuration " on the status line.
void SaveConfigCache();

// The steps of LoadConfiguration, for tests and for start-up's own use.
// Reads the cache at path: true when it was usable and is now loaded; false
// leaves the configuration as it was. force as for LoadConfiguration.
bool ReadConfigCache(const char* path, int32_t& force);
// Writes the cache to path; false when it could not be written.
bool WriteConfigCache(const char* path);
