// The header view: the six rows above the message body.

#include "app/reader/viewer.h"
#include "ymb3/msgrecord.h"

YMsgHeaderView::YMsgHeaderView() = default;

YMsgHeaderView::~YMsgHeaderView() { close_view(); }

void YMsgHeaderView::open_view() {
  if (window.is_open()) return;
  window.r1 = top;
  window.c1 = left;
  window.r2 = top + height - 1;
  window.c2 = left + width - 1;
  window.box = box;
  window.border_attr = rule_attr;
  window.window_attr = window_attr;
  opened = window.open() == kWinOk;
}

void YMsgHeaderView::close_view() {
  if (window.is_open()) window.close();
  opened = 0;
}

void YMsgHeaderView::attach(Area* a, MsgRecord* m) {
  area = a;
  msg = m;
}

void YMsgHeaderView::paint() {
  if (!window.is_open() || !msg) return;
  window.clear();
}
