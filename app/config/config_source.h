#pragma once
// The record of the files the configuration was read from, with the time
// each had when it was read. The configuration cache keeps the list; a
// file whose time has changed since makes the cache and the compiled forms
// stale.

#include <cstdint>

#include "app/core/config_list.h"

struct ConfigSourceRecord {
  uint32_t time;    // last-write stamp: time word low, date word high; 0 when not examined
  char path[260];
  uint8_t spare;    // always 0
};

// The files recorded in this run, in the order they were read.
ConfigList<ConfigSourceRecord>& config_sources();

// Appends a record of path with the file's current time.
void RememberConfigSource(const char* path, uint8_t spare);
// The same, unless options hold "/NOCHK" or "-NOCHK" (any case).
void RememberConfigSourceOpt(const char* path, const char* options);
// True when the file's time now differs from the recorded one (a file that
// vanished reads as time 0).
bool ConfigSourceChanged(const ConfigSourceRecord& record);
// Frees the list.
void ReleaseConfigSources();
