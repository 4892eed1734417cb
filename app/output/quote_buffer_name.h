#pragma once
// The quote buffer: a file that a message is written into as quote text
// (the reader's quote-buffer command), for the editor to import and quote
// later. Its name is the area's own setting (joined to the home directory)
// or follows from the area's base, so that every area keeps its own:
//   Ezycom                       yrbNNNNN.qbf in the Ezycom directory
//   *.MSG (one file a message)   yelvar.qbf in the area's directory
//   Yelvbase                     yelvgNNN.qbf in the Yelvbase directory
//   Hudson                       yelvhNNN.qbf in the Hudson directory
//   any other (JAM, Squish ...)  the base path with ".qbf" appended
// with NNN the board number.

#include <string>

class Area;

// The current file name of the area's quote buffer; empty when it does not
// fit a path.
std::string QuoteBufferFileName(const Area& area);
