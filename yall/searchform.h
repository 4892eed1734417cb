#pragma once
// The base of the application's search form: an input form over a window
// of its own that owns the terms of a message search (search_item of
// yall/ysearch.h). The application derives its search form from it, adds
// the fields and fills the terms; the base keeps them and lets them go
// with the form.

#include <cstdint>

#include "yall/winput.h"
#include "yall/ysearch.h"
#include "yall/ywindow.h"

class search_manager : public ywinput2 {
 public:
  // The form is bound to search_window (closed), no terms, options 1, 0, 0, 0.
  search_manager();
  // Closes the window when it is open, destroys the terms and frees their
  // array, then the form's fields.
  ~search_manager() override;

  // A new default term at the end of the array (which grows as needed).
  search_item* add_item();

  search_item* items = nullptr;      // item_count terms in use
  search_item* items_end = nullptr;  // the end of the array's room
  int32_t item_count = 0;
  ywindow search_window;
  uint8_t options[4] = {1, 0, 0, 0};
};
