#pragma once
// The toss scenario that every driver's crashmail test runs: one packet
// from the uplink with two echo messages in TEST.ONE (the second a reply),
// one in TEST.TWO with CP437 text, and a private netmail from point 7, and
// what a driver must read back of each.

#include <string>
#include <utility>
#include <vector>

#include "support/pktwriter.h"

namespace crashmail_scenario {

// The echo areas' tags and the directory names of the areas and the netmail
// under the tree's root, in the order of the messages.
extern const char* const kAreaTags[2];

// The directories under the tree's root and the number of messages tossed
// into each (what the area list counts after a scan).
extern const std::pair<const char*, int> kTossedCounts[3];

pktfixture::PacketHeader Header();
// The four messages; netmail_msgid is the netmail's MSGID text.
std::vector<pktfixture::PacketMessage> Messages(const std::string& netmail_msgid);
// The directory (under the tree's root) a message is tossed into: "one",
// "two" or "netmail".
std::string AreaDir(const pktfixture::PacketMessage& m);
// What the stored text starts with, exactly: each control line as "\001"
// and the line and "\r", then the body.
std::string Head(const pktfixture::PacketMessage& m);
// The SEEN-BY and PATH lines as sent (the tosser adds itself to them), none
// for netmail.
std::vector<std::string> Trailing(const pktfixture::PacketMessage& m);
// Expects the stored text of the tossed message m: its head exactly, then
// its SEEN-BY and PATH lines, each starting as sent.
void ExpectStoredText(const std::string& text, const pktfixture::PacketMessage& m);

}  // namespace crashmail_scenario
