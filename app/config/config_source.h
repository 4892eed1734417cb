#pragma once
// The record of the files the configuration was read from, with the state
// each had when it was read. The configuration cache keeps the list; a
// file whose modification time (to the nanosecond the file system keeps)
// or size has changed since makes the cache and the compiled forms stale.
// The packed DOS stamp alone would miss an edit made within two seconds of
// the read.

#include <cstdint>

#include "app/core/config_list.h"

struct ConfigSourceRecord {
  uint32_t time;         // last-write stamp: time word low, date word high; 0 when not examined
  int64_t modified_ns;   // last-write time in nanoseconds since 1970; 0 when not examined or no file
  int64_t size;          // the file's length; 0 when not examined or no file
  char path[260];
  uint8_t spare;         // always 0
};

// Takes the file's current stamp (time, modification time, size) into the
// record; a file that is not there gives zeros.
void StampConfigSource(ConfigSourceRecord& record, const char* path);
// The stamp of a record that was never examined.
void ClearConfigSourceStamp(ConfigSourceRecord& record);

// The files recorded in this run, in the order they were read.
ConfigList<ConfigSourceRecord>& config_sources();

// Appends a record of path with the file's current stamp.
void RememberConfigSource(const char* path, uint8_t spare);
// The same, unless options hold "/NOCHK" or "-NOCHK" (any case).
void RememberConfigSourceOpt(const char* path, const char* options);
// True when the file's modification time or size now differs from the
// recorded one (a file that vanished reads as zeros).
bool ConfigSourceChanged(const ConfigSourceRecord& record);
// Frees the list.
void ReleaseConfigSources();
