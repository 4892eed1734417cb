#pragma once
// The reader's commands for the setting pick lists (0xFF48 tagline, 0xFF47
// origin, 0xFF4A user name, 0xFF49 template, 0xFF42 AKA, 0xFF4B character
// set): each runs its list on the current area and shows the message again.

void PickTaglineCmd();
void PickOriginCmd();
void PickUsernameCmd();
void PickTemplateCmd();
void PickAkaCmd();
void PickCharsetPairCmd();

// Makes the lists the pickers of the menus and of the message maker.
// Start-up calls it with the reader's other hooks.
void InstallSettingPicks();
