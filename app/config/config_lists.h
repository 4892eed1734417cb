#pragma once
// The rule of the name lists of the configuration (robot names, archive
// extensions): a value's words, separated by ", \t", are appended in order,
// each cut to the entry's size, until a word is met that the list already
// holds (case ignored); that word ends the line.

#include <strings.h>

#include "app/config/config_entries.h"
#include "app/core/config_list.h"
#include "yall/strutil.h"

template <size_t N>
void AppendNewWords(ConfigList<ConfigText<N>>& list, char* value) {
  text_tokenizer words;
  for (char* w = words.first(value); w; w = words.next()) {
    char word[N];
    copy_bounded(word, w, N);
    for (const ConfigText<N>& e : list)
      if (strcasecmp(e.text, word) == 0) return;
    copy_bounded(list.append().text, word, N);
  }
}
