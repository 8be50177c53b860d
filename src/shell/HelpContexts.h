#pragma once

// The help topics of the windows' commands and controls, by name. The numbers
// are those of the help files and must not change.
namespace HelpContext {

inline constexpr int None = 0;

// Main window commands
inline constexpr int OpenReference = 653;
inline constexpr int Revert = 4562;
inline constexpr int SaveReference = 654;
inline constexpr int SaveReferenceAs = 4572;
inline constexpr int SaveAll = 655;
inline constexpr int Exit = 4582;
inline constexpr int AddAttribute = 656;
inline constexpr int Delete = 657;
inline constexpr int Compatibility = 702;
inline constexpr int NewType = 660;
inline constexpr int EditType = 659;
inline constexpr int ShowTypes = 661;
inline constexpr int ShowProperties = 658;
inline constexpr int ColoredSections = 4552;
inline constexpr int HelpContents = 6;
inline constexpr int WhatsThis = 10;
inline constexpr int About = 2446;

// Compatibility editor: its commands and the topic of its Help Contents
inline constexpr int CompatOpen = 676;
inline constexpr int CompatSave = 677;
inline constexpr int CompatSaveAs = 2447;
inline constexpr int CompatAddRow = 678;
inline constexpr int CompatDeleteRow = 679;
inline constexpr int CompatEditorTopic = 549;

}  // namespace HelpContext
