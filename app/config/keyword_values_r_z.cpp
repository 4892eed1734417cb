// Value forms of the handlers from the robot names to the zone gate.

#include "app/config/keyword_values_r_z.h"

#include <cstring>

#include "yall/strutil.h"

char* CfgCharsetName(char* text, bool underscore_blank) {
  if (std::strlen(text) > kCharsetNameMax) text[kCharsetNameMax] = '\0';
  strupr_cp437(text);
  if (underscore_blank) replace_char(text, '_', ' ');
  return text;
}
