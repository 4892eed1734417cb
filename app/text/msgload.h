#pragma once
// Plugging the message text engine into message loading. Loading and
// saving themselves (ReadMessageHeader, ReadMessage, SaveMessageHeader)
// are in message_io.h; until the engine is installed they split a text
// into plain lines and leave header fields as the driver gave them.
//
// InstallTextEngine, called once at start-up before the first message is
// read, makes
//  - ReadMessage build its lines with the parser (ParseMessageText,
//    parser.h) at the width it is given, values stored (getvalue 1);
//  - ReadMessageHeader decode header names and subjects at the record's
//    translation level (InstallHeaderFieldDecoder, kludges.h);
//  - a Message-ID header give the MSGID text of its FTN form
//    (MessageIdToKludge, msgid.h), for the echo id of the area whose
//    message is being parsed ("" outside a parse).
// Installing again changes nothing.

void InstallTextEngine();
