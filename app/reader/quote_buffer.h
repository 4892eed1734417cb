#pragma once
// The reader's quote-buffer command: the current message turned into quote
// text by the area's template (its "@quotebuf" lines), re-flowed at the
// quote-buffer margin and written into the area's quote-buffer file
// (app/output/quote_buffer_name.h), which the editor can import later. The
// file is appended to or overwritten as the quote-buffer mode says: ASK
// (the question when the file exists), APPEND or OVERWRITE.

struct MsgRecord;

// Reader command 0xFF79 on the current area and message; the message
// itself stays as it was read (the quote text is built in a record of its
// own).
void WriteQuoteBuffer(MsgRecord& message);
void WriteQuoteBufferCmd();
