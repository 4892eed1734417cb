#pragma once
// The reader's file request from the current message (see
// file_request.cpp): the requestable names found in its text are picked,
// noted in "files.bbs" in the inbound directory and requested from the
// sender. The message is loaded again from its base afterwards, so the
// changes made to hand it to the reply are not kept.

struct MsgRecord;

void FileRequest(MsgRecord& msg);
