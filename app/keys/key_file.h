#pragma once
// The key file (YELVKEYS, "yelvkeys.cfg" by default, in the configuration
// directory): one binding or macro per line, a key word first and a command
// word after it.
//
//   F1        READERREPLY             bind F1 in the reader
//   $3B00     READERREPLY             the same key by its code
//   q         READERQUOTEREPLY        a plain character (lower-cased)
//   F2        READERKEYMACRO "abc" ENTER   a reader macro: a, b, c, Enter
//   STARTUP   MACRO "x"               replayed once at start-up
//
// A key word is a key name, "$" and up to four hexadecimal digits, or one
// character; a command word is a command name of some key set, or a macro
// pseudo-command followed by the macro's items (quoted texts, whose
// characters are typed as written, and key or command names). A macro of
// the MACRO pseudo-command works in every screen; one of a key set's macro
// command works in that set's screen and takes the place of the key's
// binding there. Empty lines and lines starting with ";" are comments.
//
// A bad line is reported ("Invalid key", "Invalid key command", with the
// file name, the word and the line number), counted as a configuration
// error and skipped; nothing in the file stops the program.
//
// The bindings and macros are kept in the configuration record and travel
// with the configuration cache (app/keys/key_cache.h), so the file is read
// again only when its time changed since it was read or a recompile is
// forced.

// Builds the key-binding table at start-up: reads the key file when force
// is not 0 or the file's time differs from the one recorded when it was
// last read, else keeps the bindings and macros restored from the cache;
// with none at all, takes the built-in ones. Then sorts the table into its
// key-set slices and installs the macros of key set none. Returns 1 when
// the file was read or had to be (the cache is then to be written again),
// 0 when the bindings came from the cache unchanged.
int ReadKeyFile(int force);

// Adds the built-in bindings (app/keys/default_keys.h) through the key
// file's line reader.
void LoadDefaultKeys();
