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

// The review of the unsaved changes (File menu) and its window
inline constexpr int ReviewChanges = 7801;

// The main window's problems panel
inline constexpr int ShowProblems = 4902;
inline constexpr int ProblemsList = 4912;

// The main window's history of changes
inline constexpr int Undo = 4922;
inline constexpr int Redo = 4932;
inline constexpr int UndoHistory = 4942;

// The first topic "&Help Contents" shows, by window
inline constexpr int MainContents = 190;
inline constexpr int TypesListContents = 550;
inline constexpr int CompatContents = 549;

// Buttons every dialog shares
inline constexpr int Ok = 49;
inline constexpr int Cancel = 44;

// Tag dialog; the start- and end-tag topics are shared with the tag page
inline constexpr int TagName = 970;
inline constexpr int EndTag = 971;
inline constexpr int StartTag = 972;

// Property pane: tag, attribute and style pages
inline constexpr int TagPageName = 669;
inline constexpr int TagCompatibility = 670;
inline constexpr int Structural = 671;
inline constexpr int DontInterpret = 672;
inline constexpr int AllStructuralTags = 673;
inline constexpr int EmbracingTags = 674;
inline constexpr int EquivalentTags = 675;
inline constexpr int PageReset = 668;
inline constexpr int AttrMandatory = 979;
inline constexpr int AttrIsURL = 980;
inline constexpr int URLLoadedWithDocument = 664;
inline constexpr int URLBase = 665;
inline constexpr int URLAnchor = 666;
inline constexpr int URLNone = 667;
inline constexpr int StyleTags = 975;
inline constexpr int SubProperties = 2445;
inline constexpr int AutoDefine = 3763;

// Types list window
inline constexpr int TypesSave = 692;
inline constexpr int TypesNew = 693;
inline constexpr int TypesDelete = 694;
inline constexpr int TypesProperties = 695;

// Compatibility editor
inline constexpr int CompatOpen = 676;
inline constexpr int CompatSave = 677;
inline constexpr int CompatSaveAs = 2447;
inline constexpr int CompatAddRow = 678;
inline constexpr int CompatDeleteRow = 679;

// New type wizard
inline constexpr int WizardPrevious = 1061;
inline constexpr int WizardNext = 1062;
inline constexpr int WizardFinish = 686;
inline constexpr int TypeName = 680;
inline constexpr int TypeDescription = 681;
inline constexpr int TypeKind = 682;
inline constexpr int TextFormat = 683;
inline constexpr int SetMaxLength = 684;
inline constexpr int MaxLength = 685;
inline constexpr int ValueList = 687;
inline constexpr int LogicalValues = 688;
inline constexpr int ListValues = 689;
inline constexpr int CaseSensitive = 690;
inline constexpr int ValuesNotInList = 691;
inline constexpr int MinValue = 4632;
inline constexpr int MaxValue = 4783;
inline constexpr int IntegerOnly = 4652;
inline constexpr int Units = 4662;
inline constexpr int FileFilterChoice = 4672;
inline constexpr int FileFilters = 4682;
inline constexpr int DefaultExtension = 4692;
inline constexpr int ObjectList = 4622;
inline constexpr int ReferencePrefix = 4702;
inline constexpr int SelfReference = 4712;
inline constexpr int FunctionName = 4722;
inline constexpr int FreeParameters = 4732;
inline constexpr int FunctionParameters = 4742;
inline constexpr int ArrayValueType = 4752;
inline constexpr int AllowDuplicates = 4762;
inline constexpr int MinCount = 4792;
inline constexpr int MaxCount = 4642;
inline constexpr int GroupSize = 4802;
inline constexpr int Members = 4812;
inline constexpr int ShowAsSubproperties = 4822;
inline constexpr int DateTimeFormat = 4832;
inline constexpr int DateFormat = 4882;
inline constexpr int TimeFormat = 4852;

// Find bar of the main window
inline constexpr int Find = 7601;
inline constexpr int FindText = 7602;
inline constexpr int FindColumn = 7603;
inline constexpr int FindHideOthers = 7604;

// Copying rows of the main grid
inline constexpr int CopyRows = 7901;
// Many rows at once
inline constexpr int SetRowsType = 7902;
inline constexpr int SetRowsCompat = 7903;
inline constexpr int CopyAttributes = 7904;

// Importing the web's reference data
inline constexpr int Import = 7701;
inline constexpr int ImportSources = 7702;
inline constexpr int ImportPlan = 7703;
inline constexpr int ImportOptions = 7704;

}  // namespace HelpContext
