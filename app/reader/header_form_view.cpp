// The header form and the attribute line in the reader's header view.

#include "app/reader/header_form_view.h"

#include "app/reader/viewer.h"

namespace {

void paint_view(void* view) { static_cast<YMsgHeaderView*>(view)->paint(); }

}  // namespace

HeaderFormView HeaderFormViewOf(YMsgHeaderView& view) {
  HeaderFormView v;
  v.window = &view.window;
  v.area = view.area;
  v.msg = view.msg;
  v.window_attr = view.window_attr;
  v.title_attr = view.title_attr;
  v.to_attr = view.to_attr;
  v.paint = paint_view;
  v.paint_context = &view;
  return v;
}

bool HeaderEditForm(int32_t mode, YMsgHeaderView& view) {
  HeaderFormView v = HeaderFormViewOf(view);
  return HeaderEditForm(mode, v);
}
