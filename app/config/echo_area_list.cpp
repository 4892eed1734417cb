// The echo-area list of the readers of other programs' area lists.

#include "app/config/echo_area_list.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "app/config/map_path.h"
#include "yall/ossvc.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

namespace {

// The array is made with room for 52 and grows by 52 whenever the count
// reaches one short of a multiple of 50, so that it always stays ahead of
// the count.
template <class T>
void grow(T**& array, int32_t count) {
  // Must run before the store at index count: count 0 gives 52 slots, count 49 gives 101, count 99
  // gives 151.
  if (!array || (count + 1) % 50 == 0) array = YREALLOC(T*, array, count + 52);
}

template <class T>
void free_all(T**& array, int32_t& count) {
  for (int32_t i = 0; i < count; ++i) YFREE(array[i]);
  if (array) YFREE(array);
  // Null and zero make a second call harmless and let grow start a new array when the list is
  // filled again.
  array = nullptr;
  count = 0;
}

void store_path(char (&dest)[260], const char* path) {
  int32_t board = text_to_long(path);
  // 0 means the text is no board number, so it is handled as a path.
  if (board != 0) {
    std::snprintf(dest, sizeof dest, "%u", static_cast<unsigned>(board));
    return;
  }
  copy_bounded(dest, path, sizeof dest);
  if (dest[0] == '$' || dest[0] == '!') {
    strip_backslash(dest);
    // The mapping starts after the marker, so it sees a plain path; the room shrinks by that one
    // character.
    MapPath(dest + 1, kMapPathIn, sizeof dest - 1);
  } else {
    add_backslash(dest, sizeof dest);
    MapPath(dest, kMapPathIn, sizeof dest);
  }
}

}  // namespace

EchoAreaList& echo_area_list() {
  static EchoAreaList list;
  return list;
}

void EchoAreaList::clear() {
  free_all(areas, area_count);
  free_all(descriptions, description_count);
}

// The description is looked up once, here, so add_description must have run before; an empty desc,
// unlike null, prevents the lookup.
void EchoAreaList::add(const char* echoid, const char* path, const char* desc) {
  grow(areas, area_count);
  EchoAreaRecord* r = YCALLOC(EchoAreaRecord, 1);
  copy_bounded(r->echoid, echoid ? echoid : "", sizeof r->echoid);
  store_path(r->path, path ? path : "");
  if (desc) {
    copy_bounded(r->desc, skip_blanks(desc), sizeof r->desc);
    // Only a cut text is trimmed: a cut after 44 characters can fall behind a blank, while a text
    // of exactly 44 keeps its trailing blanks.
    if (std::strlen(skip_blanks(desc)) >= sizeof r->desc) trim_right(r->desc);
  } else if (const char* known = find_description(r->echoid)) {
    copy_bounded(r->desc, known, sizeof r->desc);
  }
  areas[area_count++] = r;
}

void EchoAreaList::add_description(const char* echoid, const char* desc) {
  grow(descriptions, description_count);
  EchoDescriptionRecord* r = YCALLOC(EchoDescriptionRecord, 1);
  copy_bounded(r->echoid, echoid ? echoid : "", sizeof r->echoid);
  copy_bounded(r->desc, desc ? desc : "", sizeof r->desc);
  descriptions[description_count++] = r;
}

const char* EchoAreaList::find_description(const char* echoid) const {
  // Among duplicates the first one recorded wins.
  for (int32_t i = 0; i < description_count; ++i)
    if (strcasecmp(descriptions[i]->echoid, echoid) == 0) return descriptions[i]->desc;
  return nullptr;
}

bool EchoAreaList::echoid_by_path(char (&echoid)[81], const char* path, char (&desc)[45]) const {
  for (int32_t i = 0; i < area_count; ++i) {
    const EchoAreaRecord& r = *areas[i];
    // Compares with the stored form, so path must be mapped and end as store_path leaves it.
    if (strcasecmp(r.path, path) != 0) continue;
    copy_bounded(echoid, r.echoid, sizeof echoid);
    if (is_blank_text(desc)) copy_bounded(desc, r.desc, sizeof desc);
    return true;
  }
  return false;
}

bool EchoAreaList::get(int32_t index, const char** echoid, const char** path, const char** desc) const {
  if (index < 0 || index >= area_count) return false;
  const EchoAreaRecord& r = *areas[index];
  // The pointers lead into the record and hold only until clear(); a null argument skips that
  // text.
  if (echoid) *echoid = r.echoid;
  if (path) *path = r.path;
  if (desc) *desc = r.desc;
  return true;
}
