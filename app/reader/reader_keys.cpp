// The reader's key read and its command read, which scrolls the body view
// itself and hands every other command to the loop.

#include "app/config/key_binding.h"
#include "app/ui/key_lookup.h"
#include "app/keys/command_ids.h"
#include "app/reader/reader_loop.h"
#include "app/reader/viewer.h"
#include "app/ui/status_line.h"

KeyCode ReaderGetKey() { return ReadCommandKey(kKeySetReader, cmd::READERQUIT, true); }

KeyCode ReaderGetCommand(int& twit_level) {
  YMsgBodyView& body = ReaderBodyView();
  KeyCode previous = 0;
  for (;;) {
    const KeyCode command = ReaderGetKey();
    const bool text_hidden = twit_level > 1;
    switch (command) {
      case cmd::READERPAGEORNEXT:
        if (text_hidden || !body.page_down_if_more()) return command;
        break;
      case cmd::READERTEXTEND:
        // The twit notice covers the text: it is drawn whole first.
        if (text_hidden) body.paint();
        body.go_bottom();
        twit_level = 0;
        break;
      case cmd::READERTEXTSTART:
        if (text_hidden) body.paint();
        body.go_top(previous == command);
        twit_level = 0;
        break;
      case cmd::READERSCROLLDOWN:
        if (!text_hidden) body.line_down();
        break;
      case cmd::READERSCROLLUP:
        if (!text_hidden) body.line_up();
        break;
      case cmd::READERPAGEDOWN:
        if (!text_hidden) body.page_down();
        break;
      case cmd::READERPAGEUP:
        if (!text_hidden) body.page_up();
        break;
      default:
        return command;
    }
    previous = command;
    DrawStatusLine();
  }
}
