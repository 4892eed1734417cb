#pragma once
// What the two halves of the header form share: the area's kind and
// context, and writing a field's text from outside the form's editing.

#include <cstdint>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "yall/winput.h"

namespace header_form {

inline uint32_t area_kind(const Area& area) { return area.driver ? area.driver->type : 0; }
inline bool is_internet(const Area& area) { return (area_kind(area) & (kAreaEmail | kAreaNews)) != 0; }
inline bool is_net(const Area& area) { return (area_kind(area) & kAreaNet) != 0; }

// The context of the area; created for the mode when the area has none yet.
AreaContext& context_of(Area& area, int32_t mode = 0);

// The field's buffer changed behind the form's back: its length follows the
// text and it is redrawn (the current field with its cursor at the end).
void refresh_field(form_field* field);
// The text (cut to the buffer) into the field, redrawn.
void set_field_text(form_field* field, const char* text);

// An FTN address with a number above 65535 typed into the form: the error
// sound and this status text, and the form stays in the field.
inline constexpr const char* kAddressOutOfRange = "Address out of range: each part is 0 to 65535";
void ReportAddressOutOfRange();

}  // namespace header_form
