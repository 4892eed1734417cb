// The message maker's hooks, apart from the maker itself so that the
// screens that install them need not pull the composition in.

#include "app/compose/maker.h"

MakerHooks& maker_hooks() {
  static MakerHooks hooks;
  return hooks;
}
