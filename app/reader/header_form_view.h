#pragma once
// The header form (app/compose/header_form.h) run in the reader's header
// view (app/reader/viewer.h): its window, its area and message, its colours,
// and its paint as the repaint.

#include <cstdint>

#include "app/compose/header_form.h"

class YMsgHeaderView;

HeaderFormView HeaderFormViewOf(YMsgHeaderView& view);
bool HeaderEditForm(int32_t mode, YMsgHeaderView& view);
