/*
 * Gives the editor and the command-line tool marovane-ref their user-visible wording as
 * compile-time constants that need no set-up and share no mutable state. Many texts are templates
 * for Format, which puts its values into the "%s" marks strictly from left to right, so rewording
 * that swaps two marks also means swapping the values at the callers. Longer messages are built in
 * stages: a noun or fragment is filled first, and the result then becomes a value of the next
 * template. The arrays carry meaning by position, so the order and number of their entries must
 * stay in step with the enums or sibling arrays they follow. Within a text, "\r" breaks the line
 * and "&" marks the access key of a menu item or label.
 */
#pragma once

// Every text the user sees, in one place.
namespace Texts {

// Also passed to QApplication::setApplicationName at start, and Qt derives its per-application
// standard paths from that name. A change here therefore reaches further than the captions.
inline constexpr const char* AppTitle = "Marovane";
inline constexpr const char* CaptionError = "Error";
inline constexpr const char* CaptionConfirm = "Confirm";

// Command line
inline constexpr const char* Usage = "marovane [/i:[drive:][\\\"folder\"]]             \r\n\r\n\r\n"
                                     "   /i:path  Path to configuration files\r\n";
// A complete sentence without "%s", so the refused path itself is not shown; a caller that wants
// to show it needs a template instead.
inline constexpr const char* InvalidConfigDir = "The path to setting files is not valid";
// The first start of an installed program
inline constexpr const char* SamplesNotCopied = "The sample references could not be copied to %s.";

// Missing reference files at start-up
inline constexpr const char* MissingTypes = "Types reference file is missing.";
// The ten missing-file texts cover the ten values of TRefFile, but not in its order: WML stands
// before XML here and after it in the enum. A table indexed by TRefFile has to pick them by name.
// XHTML has no text because that kind shares the file of ttHTML.
inline constexpr const char* MissingHTML = "HTML reference file is missing.";
inline constexpr const char* MissingCSS = "CSS reference file is missing.";
inline constexpr const char* MissingSSI = "SSI reference file is missing.";
inline constexpr const char* MissingASP = "ASP reference file is missing.";
inline constexpr const char* MissingWML = "WML reference file is missing.";
inline constexpr const char* MissingXML = "XML reference file is missing.";
inline constexpr const char* MissingJavaScript = "JavaScript reference file is missing.";
inline constexpr const char* MissingPHP = "PHP reference file is missing.";
inline constexpr const char* MissingCompat = "Browser compatibility reference file is missing.";

// Loading the references
inline constexpr const char* TryToFind = "\rDo you want to try to find the proper file?";
// Takes the file's name. TryToFind starts with a line break, so it can be put straight after this
// sentence to turn the report into a question.
inline constexpr const char* WrongOrDamagedFile = "Reference file %s is wrong or damaged.";
// The parts between the bars alternate: a description to show, then the pattern that selects
// files. The pattern repeated in parentheses is only part of the description, so a change of
// pattern has to be made in both places. A missing or extra bar would shift every later pair and
// turn descriptions into patterns.
inline constexpr const char* OpenFilter =
    "HTML references (html*.ref)|html*.ref|CSS references (css*.ref)|css*.ref|"
    "ASP referebces (asp*.ref)|asp*.ref|SSI references (ssi*.ref)|ssi*.ref|"
    "XML references (xml*.ref)|xml*.ref|WML references (wml*.ref)|wml*.ref|"
    "All reference files (*.ref)|*.ref|All files (*.*)|*.*";
// The same two pairs that end OpenFilter, without those for single kinds; keep the wording of both
// alike.
inline constexpr const char* SaveFilter = "All reference files (*.ref)|*.ref|All files (*.*)|*.*";

// Compatibility codes as the grids show them: value = stored code - 1, -1 = none
inline constexpr const char* CompatDescriptions[] = {
    "HTML Standard",      "Microsoft Internet Explorer",
    "Netscape Navigator", "W3C HTML 4.01 Specification",
    "Obsolete",           "W3C XHTML 1.0",
    "WAPForum WML 1.0"};
// Shown for a stored code of 0, which gives 0 - 1 = -1 and so no position in CompatDescriptions.
// Stored codes 1 to 7 give positions 0 to 6: code 1 is "HTML Standard" and code 7 is "WAPForum WML
// 1.0". A value has to be tested for -1 before it is used as an index.
inline constexpr const char* CompatNone = "N/A";

// Main window: menus, tool bar and columns
inline constexpr const char* MenuBarCaption = "Menu";
inline constexpr const char* ToolBarCaption = "Standard";
// The letter after "&" is the key that picks the item from the keyboard, F in this case. An
// ampersand that should itself be seen in a menu must be written twice.
inline constexpr const char* MenuFile = "&File";
inline constexpr const char* MenuOpen = "&Open...";
inline constexpr const char* MenuRevert = "&Revert";
inline constexpr const char* MenuSave = "&Save";
inline constexpr const char* MenuSaveAs = "Save &As";
inline constexpr const char* MenuSaveAll = "&Save All";
inline constexpr const char* MenuExit = "E&xit";
inline constexpr const char* MenuEdit = "&Edit";
inline constexpr const char* MenuAdd = "&Add";
inline constexpr const char* MenuAddHTMLTag = "&HTML Tag";
inline constexpr const char* MenuAddCSSRule = "&CSS Rule";
inline constexpr const char* MenuAddSSICommand = "&SSI Command";
inline constexpr const char* MenuAddXMLElement = "&XML Element";
inline constexpr const char* MenuAddWMLTag = "&WML Tag";
inline constexpr const char* MenuAddScript = "Script";
inline constexpr const char* MenuAddAttribute = "&Add Attribute";
inline constexpr const char* MenuDelete = "&Delete";
inline constexpr const char* MenuCopy = "&Copy";
// The three dots tell the user that a dialog asks for more before anything changes. Commands that
// act at once, such as "&Delete" or "&Copy", go without them.
inline constexpr const char* MenuSetType = "Set &Type...";
inline constexpr const char* MenuSetCompat = "Set &Compatibility...";
inline constexpr const char* MenuCopyAttributes = "&Copy Attributes From...";
inline constexpr const char* MenuCompatibility = "Advanced &Compatibility";
inline constexpr const char* MenuTypes = "&Types";
inline constexpr const char* MenuNewType = "&New Type...";
inline constexpr const char* MenuEditType = "&Edit Type";
inline constexpr const char* MenuShowTypes = "&Show Types";
inline constexpr const char* MenuOptions = "&Options";
inline constexpr const char* MenuShowProperties = "Show &Properties";
inline constexpr const char* MenuColoredSections = "&Colored Sections";
inline constexpr const char* MenuHelp = "&Help";
inline constexpr const char* MenuHelpContents = "&Help Contents";
inline constexpr const char* MenuWhatsThis = "&What's this?";
inline constexpr const char* MenuAbout = "&About...";
// The kinds as the Open, Save and Save As submenus name them, in menu order.
inline constexpr const char* MenuKinds[] = {"&HTML", "&CSS", "&ASP",       "&SSI",
                                            "&XML",  "&WML", "JavaScript", "PHP"};
// These five headings name the columns of the main grid; the compatibility editor adds
// ColumnProperty and ColumnSubproperty further down.
inline constexpr const char* ColumnSection = "Section";
inline constexpr const char* ColumnTag = "Tag";
inline constexpr const char* ColumnAttribute = "Attribute";
inline constexpr const char* ColumnType = "Type";
inline constexpr const char* ColumnCompatibility = "Compatibility";
inline constexpr const char* PropertiesTag = "Properties";

// The main window's problems panel
inline constexpr const char* MenuShowProblems = "Show P&roblems";
inline constexpr const char* ProblemsCaption = "Problems";
// The panel's columns run kind, file, place, explanation, while ProblemsLine prints file, place,
// kind, explanation. The same four values therefore need a different order for each of the two
// outputs.
inline constexpr const char* ProblemsColumnKind = "Kind";
inline constexpr const char* ProblemsColumnFile = "File";
inline constexpr const char* ProblemsColumnPlace = "Place";
inline constexpr const char* ProblemsColumnText = "Explanation";

// The main window's history of changes
inline constexpr const char* MenuUndo = "&Undo";
// The plain forms "&Undo" and "&Redo" have no "%s" and suit a moment when there is no step to
// name. The templates after them would show a bare "%s" then, because Format leaves a mark without
// a value as it is.
inline constexpr const char* MenuRedo = "&Redo";
// Filled with the finished name of a step, so two calls of Format follow one another. StepAdd with
// "tag" and "B" gives: Add tag "B". That result, put in here, gives: &Undo Add tag "B".
inline constexpr const char* MenuUndoStep = "&Undo %s";
inline constexpr const char* MenuRedoStep = "&Redo %s";
inline constexpr const char* MenuShowUndoHistory = "Undo &History";
inline constexpr const char* UndoHistoryCaption = "Undo history";
// Names the state before the first step, which has no step name of its own. The angle brackets
// keep it apart from the names of real steps.
inline constexpr const char* UndoHistoryStart = "<start>";
// The names of the steps: what, and of which entry or attribute.
inline constexpr const char* StepAdd = "Add %s \"%s\"";
// Takes the same two values as StepAdd, StepRename and StepChange: first one of the StepNoun
// words, then the name of the entry. Code that picks among these templates can thus pass the same
// values to each.
inline constexpr const char* StepDelete = "Delete %s \"%s\"";
inline constexpr const char* StepRename = "Rename %s \"%s\"";
inline constexpr const char* StepChange = "Change %s \"%s\"";
// The value is a number of rows. Format accepts only string views, so the count has to be turned
// into text first: "3" gives "Set type of 3 rows". The plural is fixed in the text.
inline constexpr const char* StepSetRowsType = "Set type of %s rows";
inline constexpr const char* StepSetRowsCompat = "Set compatibility of %s rows";
inline constexpr const char* StepDeleteRows = "Delete %s rows";
// The source comes first and the target second. CopyAttributesDone keeps this order but puts the
// count before them.
inline constexpr const char* StepCopyAttributes = "Copy attributes from \"%s\" to \"%s\"";
inline constexpr const char* StepDescribe = "Describe %s \"%s\"";
inline constexpr const char* StepDefineMultipleTags = "Define multiple tags";
inline constexpr const char* StepAutoDefine = "Auto define";
inline constexpr const char* StepImport = "Import";
// The StepNoun words are written in lower case because they stand inside the step names, after the
// verb. A capital here would show up in the middle of the undo menu's text.
inline constexpr const char* StepNounAttribute = "attribute";
inline constexpr const char* StepNounStyle = "style property";
inline constexpr const char* StepNounTag = "tag";
inline constexpr const char* StepNounRule = "rule";
inline constexpr const char* StepNounCommand = "command";
inline constexpr const char* StepNounElement = "element";
inline constexpr const char* StepNounOperator = "operator";
inline constexpr const char* StepNounOperand = "operand";
inline constexpr const char* StepNounCompat = "compatibility";
inline constexpr const char* StepNounType = "type";

// Placeholders for windows that arrive later
inline constexpr const char* NotAvailableYet = "This part of Marovane is not available yet.";

// Loading window and about box
inline constexpr const char* LoadingDatabase = "Loading Database...";
inline constexpr const char* AboutCaption = "About Marovane";
inline constexpr const char* AboutProduct = "Marovane for Windows";
// MAROVANE_VERSION comes from the project's version in the build ("5.00").
inline constexpr const char* AboutVersion = "Version " MAROVANE_VERSION " - ";  // the date follows
// For a build whose date is not known. The macro must expand to a quoted literal, since the
// compiler joins neighbouring literals: "Version " and "5.00" become "Version 5.00". An unquoted
// number would not compile.
inline constexpr const char* AboutVersionUndated = "Version " MAROVANE_VERSION;
inline constexpr const char* AboutDescription =
    "Editor of the tag, style, script and value-type references";
inline constexpr const char* AboutCredit =
    "Written for everyone who keeps the references up to date";
inline constexpr const char* AboutOk = "Ok";
// Value types: message formats for a value a type refuses (%v the value, %d the type)
inline constexpr const char* InvalidValueFormat = "\"%v\" is not a valid %d value.";
// "%v" and "%d" are not marks that Format knows, as it fills only "%s". These message formats need
// a replacement step of their own, and because the marks are named, their order in the sentence is
// free. For the value "a;;b" and the type "Names" the text reads: "a;;b" is not valid list of
// Names.
inline constexpr const char* InvalidListFormat = "\"%v\" is not valid list of %d.";
inline constexpr const char* InvalidIdentifierFormat = "\"%v\" is not valid identifier.";
// Has no "%d", as the message concerns the identifier alone and not the type that refused it.
inline constexpr const char* DuplicateIdentifierFormat = "Duplicate identifier \"%v\".";
// System value lists: the preset file filters
inline constexpr const char* FilterAllOfTypePrefix = "All ";
// Goes behind FilterAllOfTypePrefix and a word between them: "All ", "Audio" and " files" make
// "All Audio files". The blanks at the inner ends belong to the texts; without them the words
// would run together.
inline constexpr const char* FilterAllOfTypeSuffix = " files";
// The same description and pattern end the open, save, compatibility and import filters, so a new
// wording has to be carried over to those.
inline constexpr const char* FilterAllFiles = "All files (*.*)|*.*";
// Grid row set
inline constexpr const char* FieldMustHaveValue = "Field '%s' must have a value";
// Grouped grid and its editors
inline constexpr const char* GroupCaptionSeparator = ": ";
// Reference files hold their texts in a single-byte code page, so a character the user can type on
// screen may have no byte to be stored as. The value is the offending character.
inline constexpr const char* CharNotInCodePage =
    "The text holds a character (%s) that a reference file cannot store.";
// The value is the limit, given as text, and not the length of what was typed.
inline constexpr const char* TextTooLong = "The text is longer than %s characters.";
inline constexpr const char* NotAnInteger = "\"%s\" is not a valid integer value.";
inline constexpr const char* NotInPickList = "\"%s\" is not in the list.";

// Reference model
inline constexpr const char* CompatKeyTooLong =
    "The compatibility key \"%s\" is longer than 255 characters and cannot be saved.";

// Building value types: definitions refused because the types file could not hold them
inline constexpr const char* TypeRefersToItself = "Type \"%s\" cannot refer to itself.";
// Four marks for only two names, as Format cannot use a value twice. For the types A and B the
// values are A, B, B, A, which read: Type "A" cannot refer to type "B", because "B" already refers
// to "A".
inline constexpr const char* TypeRefersBack =
    "Type \"%s\" cannot refer to type \"%s\", because \"%s\" already refers to \"%s\".";
// Built-in types are refused as parts because the types file could not hold a definition that
// contains one.
inline constexpr const char* TypeNotStorable =
    "Type \"%s\" is built in and cannot be part of another type.";

// marovane-ref: the text form of reference files
inline constexpr const char* RefJsonDataEnds = "the data ends before this item";
// The first value is what the file says and the second what was worked out from its data. Swapped,
// the message would send the reader after the wrong number.
inline constexpr const char* RefJsonCheckValue = "the check value differs (stored %s, computed %s)";
inline constexpr const char* RefJsonUnknownCode =
    "%s is not the file code of a reference or index file";
// A file is accepted only if its data ends exactly with its last item. Left-over bytes are
// reported because the JSON form has no place for them and would lose them without a word.
inline constexpr const char* RefJsonTrailingBytes = "%s byte(s) follow the end of the data";
// The range is part of the sentence and not a value, so it must be changed by hand when type
// classes are added. As it stands it covers seventeen numbers, 0 and 16 included.
inline constexpr const char* RefJsonKindNumber =
    "%s is not the kind number of a type class (0 to 16)";
// Counts are read as signed numbers, so damaged data can yield one below zero. It has to be
// refused before it is used as the length of a loop or a list.
inline constexpr const char* RefJsonNegativeCount = "the count %s is negative";
inline constexpr const char* RefJsonTooLarge = "the file is larger than 4 GB";
// The value is the reason the JSON reader gives, which is not one of the texts of this table.
inline constexpr const char* RefJsonNotJson = "not valid JSON: %s";
inline constexpr const char* RefJsonMissingKey = "this key is missing";
// The counterpart of the missing key: a key nobody asked for is an error as well, so that a
// misspelt key is reported and not silently dropped from the file that is built.
inline constexpr const char* RefJsonUnexpectedKey = "this key does not belong here";
inline constexpr const char* RefJsonExpectedObject = "expected an object";
inline constexpr const char* RefJsonExpectedArray = "expected an array";
inline constexpr const char* RefJsonExpectedArrayOrNull = "expected an array or null";
inline constexpr const char* RefJsonExpectedText = "expected a string";
// Both bounds are included and are passed as text, the lower one first: "0" and "255" give
// "expected an integer from 0 to 255".
inline constexpr const char* RefJsonExpectedInteger = "expected an integer from %s to %s";
inline constexpr const char* RefJsonExpectedCharacter =
    "expected a string of exactly one character";
// "U+" is already in the text, so the second value is only the hexadecimal digits. For a Cyrillic
// letter such as U+0416, which windows-1252 lacks, that value is "0416".
inline constexpr const char* RefJsonOutsideCodePage =
    "character %s (U+%s) is not in the code page windows-1252";
inline constexpr const char* RefJsonMalformedText = "character %s is not valid UTF-8";
// Counts bytes, as the length of a short string is kept in one byte and so ends at 255. In
// windows-1252 each character takes one byte, so the limit in characters is the same; counted in
// UTF-8 an accented letter would take two.
inline constexpr const char* RefJsonTooLong = "the text takes %s bytes; at most 255 fit";
// The first value is the number found and the second the limit of the list in question, which
// differs from list to list and is therefore not written into the text.
inline constexpr const char* RefJsonTooManyItems = "%s entries; at most %s fit";
// The second value is the list of the known kinds, so the user can correct the JSON without
// looking them up.
inline constexpr const char* RefJsonUnknownLayout = "unknown file kind \"%s\" (known: %s)";
inline constexpr const char* RefJsonUnknownClass = "unknown type class \"%s\"";
// The same rule as in TypesFileWouldBeEmpty, seen from the tool: a types file without a type
// cannot be loaded, so none may be built.
inline constexpr const char* RefJsonNoTypes =
    "a types file needs at least one type; the editor cannot load one without";
// Says both that the save was refused and why. The refusal has to come before the file on disk is
// touched, or the message would be untrue and the old types lost.
inline constexpr const char* TypesFileWouldBeEmpty =
    "The types file was not saved: it would hold no type, and a types file "
    "without a type cannot be loaded again.";

inline constexpr const char* RefToolDescription =
    "The lossless JSON form of Marovane's reference and index files";
inline constexpr const char* RefToolDumpHelp = "Print the JSON form of a reference or index file";
inline constexpr const char* RefToolBuildHelp =
    "Write a reference or index file from its JSON form";
// Without --problems each file is judged by itself. With it the whole set is loaded as well, as
// some problems show only between files, such as a type name that the types file lacks.
inline constexpr const char* RefToolCheckHelp =
    "Verify reference and index files: file code, counts, check values, no trailing bytes; "
    "with --problems, also the whole set as the editor loads it";
inline constexpr const char* RefToolResaveHelp =
    "Load every reference as the editor does at start-up and save the named kinds";
inline constexpr const char* RefToolFileArg = "reference or index file";
// The exit status 1 for files that differ is announced to the user here, so scripts may rely on
// it. The order of the arguments gives the direction: what only B has counts as added.
inline constexpr const char* RefToolDiffHelp =
    "List what differs from file A to file B, read in their JSON form (exit 1 when they differ)";
inline constexpr const char* RefToolDiffBeforeArg = "the file before";
inline constexpr const char* RefToolDiffAfterArg = "the file after";
// A single "-" stands for standard input and not for a file of that name.
inline constexpr const char* RefToolJsonArg = "JSON form to build from (- reads standard input)";
inline constexpr const char* RefToolOutputArg = "file to write";
inline constexpr const char* RefToolFilesArg = "files to verify";
inline constexpr const char* RefToolTypesArg =
    "types file: also report every type name used that it lacks";
// The folder is wanted here and not the path of the settings file in it.
inline constexpr const char* RefToolConfigArg = "folder that holds Quorble.ini";
// Without an argument the eight kinds of the Save menu are saved. "types" and "compat" are left
// out of that default and must be named to be written.
inline constexpr const char* RefToolKindsArg =
    "kinds to save: html, css, asp, ssi, xml, wml, javascript, php (without any: these eight), "
    "types, compat";
inline constexpr const char* RefToolUnknownCommand =
    "marovane-ref: unknown command \"%s\" (commands: dump, build, check, resave; see --help)";
// Takes the place of a file name in messages when the JSON came through "-". Put into
// RefToolCannotRead it gives "standard input: cannot be opened or read".
inline constexpr const char* RefToolStdin = "standard input";
inline constexpr const char* RefToolCannotRead = "%s: cannot be opened or read";
inline constexpr const char* RefToolCannotWrite = "%s: cannot be written (%s)";
inline constexpr const char* RefToolCheckOk = "%s: OK (%s)";
// The type name comes first and the types file that was searched second.
inline constexpr const char* RefToolMissingType = "the type \"%s\" is not in %s";
// The second value is the kind the file turned out to be, so that a mixed-up argument is easy to
// spot.
inline constexpr const char* RefToolNotTypesFile = "%s: not a types file but a %s file";

// Markup reference files (tags, CSS, SSI): a text too long for a short string
// refuses the save. The item texts fill the first %s of MarkupTextTooLong, the
// kind's name its second.
inline constexpr const char* MarkupTextTooLong =
    "%s is longer than 255 characters, so the %s reference cannot be saved.";
// The MarkupItem texts open the sentence of MarkupTextTooLong, hence their capital letter and
// missing full stop. With "TABLE" this one gives: The name of the tag "TABLE". Together with the
// kind "HTML" the whole reads: The name of the tag "TABLE" is longer than 255 characters, so the
// HTML reference cannot be saved.
inline constexpr const char* MarkupItemTag = "The name of the tag \"%s\"";
// Names run from the inside out: the attribute first, then the tag that owns it. The texts for
// descriptors and parameters keep the same order.
inline constexpr const char* MarkupItemAttribute =
    "The name of the attribute \"%s\" of the tag \"%s\"";
// Three values, again from the inside out: type name, attribute, tag. It is the type's name that
// is too long here, not the attribute's.
inline constexpr const char* MarkupItemAttributeType =
    "The type name \"%s\" of the attribute \"%s\" of the tag \"%s\"";
inline constexpr const char* MarkupItemRule = "The name \"%s\" in a rule of the tag \"%s\"";
inline constexpr const char* MarkupItemStyle = "The name of the style property \"%s\"";
inline constexpr const char* MarkupItemStyleType =
    "The type name \"%s\" of the style property \"%s\"";
// The style property comes last although it is the owner, as in the other texts; the first value
// is one of the tags in its list.
inline constexpr const char* MarkupItemStyleTag =
    "The name of the tag \"%s\" that takes the style property \"%s\"";
inline constexpr const char* MarkupItemSubStyle =
    "The name of the sub-property \"%s\" of the style property \"%s\"";
inline constexpr const char* MarkupItemCSSRule = "The name of the CSS rule \"%s\"";
inline constexpr const char* MarkupItemDescriptor =
    "The name of the descriptor \"%s\" of the CSS rule \"%s\"";
inline constexpr const char* MarkupItemDescriptorType =
    "The type name \"%s\" of the descriptor \"%s\" of the CSS rule \"%s\"";
inline constexpr const char* MarkupItemCommand = "The name of the SSI command \"%s\"";
inline constexpr const char* MarkupItemParameter =
    "The name of the parameter \"%s\" of the SSI command \"%s\"";
inline constexpr const char* MarkupItemParameterType =
    "The type name \"%s\" of the parameter \"%s\" of the SSI command \"%s\"";
// A long name is shown by its beginning and this mark.
inline constexpr const char* MarkupShortenedName = "...";

// Script reference files, saving and reloading a reference, loading all references
inline constexpr const char* ErrorWritingFile = "Error writing file %s.";
// Kept apart from ErrorWritingFile because a failure to move within the file is not a failure to
// write data, though the save is incomplete in both cases.
inline constexpr const char* ErrorSeekingFile = "Error seeking in file %s.";
inline constexpr const char* TypesModifiedSaveFirst =
    "Types reference was modified.\rAre you  want to save changes?";
// References store the names of types, not their definitions. A reference saved ahead of the types
// could name a type that the types file on disk does not have yet, so the types must go first.
inline constexpr const char* MustSaveTypesFirst =
    "Reference cannot be saved. You must save types reference before";
inline constexpr const char* ReferenceWrongOrDamaged = "Reference file is wrong or damaged.";
// 65535 is the largest number that two bytes hold, so an operator with 65536 operands is refused.
// "Nothing was written" is a promise shared by the texts that follow: the whole reference has to
// be checked before the first byte goes out.
inline constexpr const char* OperatorTooManyOperands =
    "The operator \"%s\" has %s operands; at most 65535 can be saved. Nothing was written.";
// The first value is one of the Field words below, the second the operator's name. FieldTemplate
// and "Mid" give: The template of the operator "Mid" is longer than 255 characters and cannot be
// saved.
inline constexpr const char* OperatorTextTooLong =
    "The %s of the operator \"%s\" is longer than 255 characters and cannot be saved. "
    "Nothing was written.";
// Needs three values: the field, then the operand, then the operator it belongs to.
inline constexpr const char* OperandTextTooLong =
    "The %s of the operand \"%s\" of the operator \"%s\" is longer than 255 characters and "
    "cannot be saved. Nothing was written.";
inline constexpr const char* DirectiveTextTooLong =
    "The %s of the ASP directive \"%s\" is longer than 255 characters and cannot be saved. "
    "Nothing was written.";
// Differs from its neighbours: the second value is the overlong text itself and not the name of an
// owner.
inline constexpr const char* ObjectIndexTextTooLong =
    "The %s \"%s\" is longer than 255 characters and cannot be written to the object index. "
    "Nothing was written.";
inline constexpr const char* TypeTextTooLong =
    "The %s of the type \"%s\" is longer than 255 characters and cannot be saved. "
    "Nothing was written.";
// The Field words stand in the middle of the sentences above, after "The", so they are in lower
// case and carry no article of their own.
inline constexpr const char* FieldName = "name";
inline constexpr const char* FieldDescription = "description";
inline constexpr const char* FieldTemplate = "template";
inline constexpr const char* FieldTypeName = "type name";
inline constexpr const char* FieldPrefix = "prefix";
inline constexpr const char* FieldSuffix = "suffix";
inline constexpr const char* FieldTagName = "tag name";
inline constexpr const char* FieldAttributeName = "attribute name";
inline constexpr const char* FieldValue = "value";
inline constexpr const char* FieldUnit = "unit";
inline constexpr const char* FieldFilter = "filter";
inline constexpr const char* FieldDefaultExtension = "default extension";
inline constexpr const char* FieldListName = "list name";
inline constexpr const char* FieldFunctionName = "function name";
inline constexpr const char* FieldParameterName = "parameter name";
inline constexpr const char* FieldParameterType = "parameter type name";
inline constexpr const char* FieldMemberName = "member name";
inline constexpr const char* FieldMemberType = "member type name";
inline constexpr const char* FieldDefaultType = "default type name";
inline constexpr const char* FieldElementType = "element type name";
inline constexpr const char* FieldFormat = "format";
inline constexpr const char* FieldDateFormat = "date format";
inline constexpr const char* FieldTimeFormat = "time format";

// Main window: file commands
inline constexpr const char* CannotOpenReference = "Reference file %s can't be opened.";
// For a failure after the file was opened; CannotOpenReference covers a file that could not be
// opened at all.
inline constexpr const char* ErrorReadingFile = "Error reading file %s.";
// Takes the display name of the kind, as KindNames returns it. The "\r" puts the question on a
// line of its own under the statement.
inline constexpr const char* KindModifiedSave =
    "%s reference was modified.\rDo you want to save changes?";
// A reference may not take the file of another, which a save of either would overwrite.
inline constexpr const char* FileOfAnotherReference =
    "Reference file %s is already the file of the %s reference.\rChoose another file.";
inline constexpr const char* DiscardAllChanges = "Are you sure you want to discard all changes?";
inline constexpr const char* TypesModifiedClose =
    "Types reference was modified.\rDo you want to save changes?";
// One question for several kinds at once. The value is their names joined by ListSeparator, for
// example "HTML, CSS".
inline constexpr const char* ReferencesNotSaved =
    "References were not saved: %s.\rDo you want to save changes?";
// The status bar after a save: what it wrote, and what a failure left unsaved.
inline constexpr const char* SavedFiles = "Saved %s";
// Three texts cover the outcomes of a save: SavedFiles when all went well, this one when nothing
// could be written, and SavedFilesNotAll for a mixture. Each takes finished lists, so an empty
// list should lead to another text and not to "Saved ; not saved: CSS".
inline constexpr const char* NotSavedFiles = "Not saved: %s";
inline constexpr const char* SavedFilesNotAll = "Saved %s; not saved: %s";
inline constexpr const char* ListSeparator = ", ";
// The differences between a reference and its file ("Review Changes",
// "marovane-ref diff"): "tag A, attribute href: retyped: URL -> Text".
inline constexpr const char* DiffLine = "%s: %s";
// The first stage of a difference line. "tag" and "A" give "tag A"; DiffWhatMember adds
// "attribute" and "href" to make "tag A, attribute href"; DiffRetyped with "URL" and "Text" gives
// "retyped: URL -> Text". DiffLine then joins the two halves with a colon.
inline constexpr const char* DiffWhat = "%s %s";
inline constexpr const char* DiffWhatMember = "%s, %s %s";
// The Diff nouns name either an entry, for DiffWhat, or a member of one, for DiffWhatMember. Those
// from "attribute" to "operand" are the members.
inline constexpr const char* DiffTag = "tag";
inline constexpr const char* DiffProperty = "style property";
inline constexpr const char* DiffRule = "rule";
inline constexpr const char* DiffCommand = "command";
inline constexpr const char* DiffDirective = "directive";
inline constexpr const char* DiffOperator = "operator";
inline constexpr const char* DiffEntry = "compatibility";
inline constexpr const char* DiffType = "type";
inline constexpr const char* DiffAttribute = "attribute";
inline constexpr const char* DiffDescriptor = "descriptor";
inline constexpr const char* DiffParameter = "parameter";
inline constexpr const char* DiffOperand = "operand";
inline constexpr const char* DiffAdded = "added";
inline constexpr const char* DiffAddedAs = "added as %s";
inline constexpr const char* DiffRemoved = "removed";
// Takes only the new name, because the first half of the line already tells which entry is meant.
inline constexpr const char* DiffRenamed = "renamed to %s";
inline constexpr const char* DiffRetyped = "retyped: %s -> %s";
// Three values: what changed, the value before and the value after. DiffRetyped likewise puts the
// old value left of the arrow.
inline constexpr const char* DiffValue = "%s: %s -> %s";
// For a part whose old and new contents would be too long or too complex to print on one line;
// only its name is given.
inline constexpr const char* DiffChanged = "%s changed";
// Can stand on either side of an arrow where there is no value, so that the line reads "none ->
// Text" and does not begin with a bare arrow.
inline constexpr const char* DiffNone = "none";
// "Review Changes...": a file whose differences cannot be listed.
inline constexpr const char* ReviewCannotWrite = "The reference cannot be written: %s";
inline constexpr const char* ReviewCannotRead = "The file %s cannot be read.";
// Used when a reason is known, which is the second value; ReviewCannotRead is the form without
// one.
inline constexpr const char* ReviewDamaged = "The file %s cannot be read: %s";
inline constexpr const char* MenuReviewChanges = "&Review Changes...";
inline constexpr const char* ReviewCaption = "Review Changes";
// Both values are phrases made beforehand, so that number and noun agree: ReviewDifferences with
// "3" and ReviewFileOne give "3 differences in 1 file with unsaved changes".
inline constexpr const char* ReviewSummary =
    "%s in %s with unsaved changes, against their files on disk. "
    "Double-click a difference, or press Enter on it, to go to it.";
inline constexpr const char* ReviewDifferences = "%s differences";
// The singular has the number written in and takes no value. Zero belongs to the plural form, "0
// differences".
inline constexpr const char* ReviewDifferenceOne = "1 difference";
inline constexpr const char* ReviewFiles = "%s files";
inline constexpr const char* ReviewFileOne = "1 file";
inline constexpr const char* ReviewNothingUnsaved = "Nothing is unsaved.";
inline constexpr const char* ReviewColumnItem = "Item";
inline constexpr const char* ReviewColumnChange = "Change";
inline constexpr const char* ReviewFileRow = "%s: %s (%s)";
// Being marked as changed and differing from the file are two things: a value changed and then set
// back by hand can leave a kind marked with nothing to list.
inline constexpr const char* ReviewNoDifferences = "No differences from the file on disk.";
inline constexpr const char* ReviewClose = "Close";
// After the caption of a section whose kind has unsaved changes.
inline constexpr const char* ModifiedMark = " *";
inline constexpr const char* OpenReferenceTitle = "Open reference";
inline constexpr const char* SaveReferenceTitle = "Save reference as";

// Main window: adding, renaming and deleting entries
inline constexpr const char* EnterTypeBefore = "Enter type before.";
inline constexpr const char* TypeDoesNotExist = "Type \"%s\" does not exist.";
inline constexpr const char* DuplicateName = "Duplicate name \"%s\".";
// The model keeps the style properties under a leading "!".
inline constexpr const char* NameBeginsWithStyleMark = "The name \"%s\" may not begin with \"!\".";
// The noun from the list below comes first, then the name: NounHTMLTag and "B" ask about HTML tag
// "B".
inline constexpr const char* DeleteQuestion = "Are you sure you want to delete %s \"%s\"?";
// Asks once for the whole selection. DeleteRowsWithTags begins with a line break so that it can be
// added when the selection holds a tag, whose attributes go with it even if their rows are not
// selected.
inline constexpr const char* DeleteRowsQuestion =
    "Are you sure you want to delete the %s selected rows?";
inline constexpr const char* DeleteRowsWithTags =
    "\rA selected tag is deleted with all its attributes.";
// Many rows at once: the dialogs, the rows left alone and what was done.
inline constexpr const char* SetTypeCaption = "Set Type";
inline constexpr const char* SetTypePrompt = "&Type of the %s selected rows:";
inline constexpr const char* SetCompatCaption = "Set Compatibility";
inline constexpr const char* SetCompatPrompt = "&Compatibility of the %s selected rows:";
inline constexpr const char* CopyAttributesCaption = "Copy Attributes From";
// Attributes the target already has are not replaced, and the prompt says so. The value is the
// target; the source is what the user is about to pick.
inline constexpr const char* CopyAttributesPrompt =
    "Copy to \"%s\" the attributes it lacks of this &entry:";
// Kind, entry and attribute, as in "HTML A.href"; BulkEntryName is the form for a row without an
// attribute. The finished name then fills the reasons below, for example "HTML A: no attribute".
inline constexpr const char* BulkRowName = "%s %s.%s";
inline constexpr const char* BulkEntryName = "%s %s";
inline constexpr const char* BulkNoAttribute = "%s: no attribute";
// Reasons like this one concern single rows: the rest of the selection is still changed, and the
// refused rows are listed afterwards through BulkRefused.
inline constexpr const char* BulkFixedType = "%s: the type is fixed";
inline constexpr const char* BulkNoCompat = "%s: this kind has no compatibility codes";
inline constexpr const char* BulkNotStored = "%s: not stored";
inline constexpr const char* BulkTagKept = "%s: cannot be deleted as a whole";
inline constexpr const char* BulkAttributeUntyped = "%s: has no type";
inline constexpr const char* BulkRefusedCaption = "Left As They Were";
// The value is the finished list of refusals, one to a line. The "\r" in front of it starts the
// first of them below the heading.
inline constexpr const char* BulkRefused = "These were left as they were:\r%s";
// Keeps a long list of refusals within a message box. The value is the number left out and not the
// total: with 12 refusals of which 10 are shown it is "2".
inline constexpr const char* BulkRefusedMore = "and %s more";
inline constexpr const char* BulkChanged = "Changed %s rows";
inline constexpr const char* BulkDeleted = "Deleted %s rows";
inline constexpr const char* CopyAttributesDone = "Copied %s attributes from \"%s\" to \"%s\"";
inline constexpr const char* NounHTMLTag = "HTML tag";
inline constexpr const char* NounCSSRule = "CSS rule";
inline constexpr const char* NounXMLElement = "XML element";
inline constexpr const char* NounWMLTag = "WML tag";
inline constexpr const char* NounSSICommand = "SSI command";
inline constexpr const char* NounHTMLAttribute = "HTML attribute";
inline constexpr const char* NounCSSDescriptor = "CSS descriptor";
inline constexpr const char* NounXMLAttribute = "XML attribute";
inline constexpr const char* NounWMLAttribute = "WML attribute";
inline constexpr const char* NounSSITag = "SSI tag";
inline constexpr const char* NounASPDirective = "ASP directive";

// Main window: the reference grid
inline constexpr const char* CaptionDirectives = "Directives";
// Ends in a colon and a blank because the name of the entry is added directly behind it, giving
// "Rule: @media". The three captions that follow work the same way.
inline constexpr const char* CaptionRule = "Rule: ";
inline constexpr const char* CaptionElement = "Element: ";
inline constexpr const char* CaptionCommand = "Command: ";
inline constexpr const char* CaptionOperator = "Operator: ";
// Main window: the style, operator and operand pages of the property pane
inline constexpr const char* StylePageHeader = "Properties of style for: %s";
inline constexpr const char* StylePageTags = "Tags:";
inline constexpr const char* StylePageSubStyles = "Properties of style";
inline constexpr const char* StylePageAutoDefine = "&Auto define";
inline constexpr const char* ConfirmChanges = "Do you want to confirm the changes?";
inline constexpr const char* OperatorPageHeader = "Properties of Operator";
inline constexpr const char* OperatorPageName = "Name:";
inline constexpr const char* OperatorPageDescription = "Description:";
inline constexpr const char* OperatorPageTemplate = "Template:";
inline constexpr const char* OperatorPageFolder = "Folder:";
// The old name comes first and the new one second, as in RenameTagQuestion.
inline constexpr const char* RenameOperatorQuestion =
    "Are you sure you want to rename operator \"%s\" to \"%s\"?";
inline constexpr const char* EmptyOperatorName = "An operator cannot be without a name.";
inline constexpr const char* OperandPageHeader = "Properties of Operand";
inline constexpr const char* OperandPageOptional = "Operand is optional";
inline constexpr const char* OperandPagePrefix = "Prefix:";
inline constexpr const char* OperandPageSuffix = "Suffix:";
inline constexpr const char* OperandPageDescription = "Description:";
// Main window: the property pane, its tag and attribute pages
inline constexpr const char* PaneReset = "Reset";
inline constexpr const char* TagPaneHeader = "Properties of <%s>:";
inline constexpr const char* TagPaneName = "Name:";
inline constexpr const char* TagPaneEmptyTag = "empty tag";
inline constexpr const char* TagPaneCompatibility = "Compatibility:";
inline constexpr const char* TagPaneStructural =
    "Tags opened within the tag must be closed winthin the tag";
inline constexpr const char* TagPaneDontInterpret = "Don't interpret text within the tag";
inline constexpr const char* TagPaneAllStructural = "All structural tags:";
inline constexpr const char* TagPaneEmbracing = "Embracing tags:";
inline constexpr const char* TagPaneEquivalent = "Equivalent tags:";
// The arrows are the whole caption of the two buttons. They point along the way a tag moves
// between the lists, so they depend on which side the lists stand.
inline constexpr const char* TagPaneAdd = ">";
inline constexpr const char* TagPaneRemove = "<";
inline constexpr const char* RenameTagQuestion =
    "Are you sure you want to rename HTML tag \"%s\" to \"%s\"?";
// Tag and attribute stand inside one pair of brackets: "A" and "href" give "Properties of <A
// href>:".
inline constexpr const char* AttrPaneHeader = "Properties of <%s %s>:";
inline constexpr const char* AttrPaneMandatory = "Attribute is mandatory";
inline constexpr const char* AttrPaneURL = "Attribute is URL";
// This text and the next three are the choices that say what part a URL attribute plays; "None" is
// for a URL with no special part.
inline constexpr const char* AttrPaneLoaded = "Loaded with document";
inline constexpr const char* AttrPaneURLBase = "URL base attribute";
inline constexpr const char* AttrPaneAnchor = "Anchor attribute";
inline constexpr const char* AttrPaneNone = "None";
inline constexpr const char* AttrPaneMultipleTags = "Define multiple tags";

// Compatibility editor
inline constexpr const char* CompatEditorCaption = "Compatibility Editor";
inline constexpr const char* CompatOpenTitle = "Open compatibility reference";
inline constexpr const char* CompatSaveTitle = "Save compatibility reference";
// Follows the same alternation of description and pattern as OpenFilter, but selects only the
// compatibility files by the start of their names.
inline constexpr const char* CompatFilter =
    "Comaptibility reference files (compat*.ref)|compat*.ref|All files (*.*)|*.*";
inline constexpr const char* CompatMenuSaveAs = "Save &as...";
inline constexpr const char* CompatMenuAddRow = "&Add row";
inline constexpr const char* CompatMenuDeleteRow = "&Delete row";
inline constexpr const char* CompatDeleteQuestion = "Do you really want to delete data?";
inline constexpr const char* CompatModifiedSave =
    "Compatibility reference was modified.\rDo you want to save changes?";
inline constexpr const char* ColumnProperty = "Property";
inline constexpr const char* ColumnSubproperty = "Subproperty";
// marovane-ref resave
inline constexpr const char* ResaveUnknownKind =
    "marovane-ref resave: unknown kind \"%s\" (kinds: html, css, asp, ssi, xml, wml, javascript, "
    "php, types, compat)";
inline constexpr const char* ResaveNotAFolder = "%s: not a folder";
// Resaving needs the settings file to know which reference files belong to the set, so it stops
// here and does not fall back to defaults.
inline constexpr const char* ResaveNoSettings =
    "%s: cannot be opened; resave only works from an existing settings file";
inline constexpr const char* ResaveSaved = "%s: saved (%s)";
// The second value is the kind found in the file and the third the kind expected there.
inline constexpr const char* ResaveWrongLayout = "%s: holds a %s file where a %s file belongs";
// Fits only a stop before the first file is written. Once one has been saved, ResaveStopped has to
// be used, which sends the user to the lines of ResaveSaved to see what was changed.
inline constexpr const char* ResaveNothingWritten = "marovane-ref resave: nothing was written";
inline constexpr const char* ResaveStopped =
    "marovane-ref resave: stopped; only the files reported as saved were written";

// Small dialogs: the tag dialog, the operator dialog and the one-line input
inline constexpr const char* DialogOk = "Ok";
inline constexpr const char* DialogCancel = "Cancel";
inline constexpr const char* AddTagCaption = "Add HTML tag";
inline constexpr const char* TagNameLabel = "Tag name:";
inline constexpr const char* StartTagLabel = "Start tag:";
inline constexpr const char* EndTagLabel = "End tag:";
// The three states a start or end tag can have; the dialog offers them for both under
// StartTagLabel and EndTagLabel.
inline constexpr const char* TagRequired = "required";
inline constexpr const char* TagOptional = "optional";
inline constexpr const char* TagForbidden = "forbidden";
inline constexpr const char* AddOperatorCaption = "Add new operator";
inline constexpr const char* OperatorNameLabel = "&Name:";
inline constexpr const char* OperatorReferenceLabel = "&Reference:";
inline constexpr const char* OperatorDescriptionLabel = "&Description:";
inline constexpr const char* OperatorTemplateLabel = "&Template:";
inline constexpr const char* OperatorFolderLabel = "&Folder:";
// The one-line input as the "&Add" commands use it: caption and prompt
inline constexpr const char* NewOperatorName = "Operator";
inline constexpr const char* AddCSSRuleCaption = "Add CSS rule";
inline constexpr const char* AddCSSRulePrompt = "Enter new CSS rule:";
inline constexpr const char* AddSSICommandCaption = "Add SSI command";
inline constexpr const char* AddSSICommandPrompt = "Enter new SSI command:";
inline constexpr const char* AddXMLElementCaption = "Add XML element";
inline constexpr const char* AddXMLElementPrompt = "Enter new XML element:";
inline constexpr const char* AddWMLTagCaption = "Add WML tag";
inline constexpr const char* AddWMLTagPrompt = "Enter new WML tag:";

// Type windows: the definition grids (file filters, parameters and members)
inline constexpr const char* ColumnFilterDescription = "Description";
inline constexpr const char* ColumnFilter = "Filter";
inline constexpr const char* ColumnParameter = "Parameter";
inline constexpr const char* ColumnMember = "Member";
inline constexpr const char* ColumnParamType = "Type";
// Has no "%s", unlike DuplicateName, so the grid has to show by other means which row is meant.
inline constexpr const char* DuplicateParamName = "Duplicate name.";

// Help
inline constexpr const char* HelpCaption = "Marovane Help";
inline constexpr const char* HelpContentsButton = "&Contents";
inline constexpr const char* HelpBackButton = "&Back";
inline constexpr const char* HelpClose = "Close";
// The value is the folder that was searched, which tells a wrong installation path from a missing
// one.
inline constexpr const char* HelpMissing =
    "The help of Marovane is not installed: the folder %s holds no help topics.";

// Types list window
inline constexpr const char* TypesListCaption = "Types list";
inline constexpr const char* TypesColumnName = "Type name";
inline constexpr const char* TypesColumnDescription = "Description";
// The groups, in the order the window shows them
inline constexpr const char* TypesGroupCaptions[] = {
    "Text types",        "List types",   "Numeric types",
    "URL types",         "Object types", "Object reference types",
    "Function types",    "Array types",  "Union types",
    "Combination types", "Record types", "Date and time types"};
inline constexpr const char* TypesItemCount = "%s item(s)";
inline constexpr const char* DuplicateTypeName = "Duplicate type name \"%s\".";
// The value is the name the type keeps, since the refused one is empty and could not be shown. The
// rename has to leave the old name in place for the message to hold.
inline constexpr const char* EmptyTypeName =
    "A type cannot be without a name; the type keeps the name \"%s\".";
// The types file leaves out a type whose name begins with a blank or a
// control character.
inline constexpr const char* BlankTypeName =
    "A type name cannot begin with a blank or a control character; the type keeps the name "
    "\"%s\".";
inline constexpr const char* DeleteTypeQuestion =
    "Are you sure you want to delete the type \"%s\"?";

// New type wizard
inline constexpr const char* WizardCaption = "New type wizard";
// Joins the wizard's caption and the caption of the current page, as in "New type wizard -
// General".
inline constexpr const char* WizardCaptionSeparator = " - ";
// The first two pages, "General" and "Type definition", are common to all types. The twelve after
// them belong to one kind each and stand in the order of WizardKinds.
inline constexpr const char* WizardPageGeneral = "General";
inline constexpr const char* WizardPageKind = "Type definition";
inline constexpr const char* WizardPageText = "Text";
inline constexpr const char* WizardPageList = "List";
inline constexpr const char* WizardPageNumeric = "Numeric";
inline constexpr const char* WizardPageURL = "URL";
inline constexpr const char* WizardPageObject = "Object";
inline constexpr const char* WizardPageObjectRef = "Object reference";
inline constexpr const char* WizardPageFunction = "Function";
inline constexpr const char* WizardPageArray = "Array";
inline constexpr const char* WizardPageUnion = "Union";
inline constexpr const char* WizardPageCombination = "Combination";
inline constexpr const char* WizardPageRecord = "Record";
inline constexpr const char* WizardPageDateTime = "Date and Time";
inline constexpr const char* WizardPrevious = "< &Previous";
inline constexpr const char* WizardNext = "&Next >";
inline constexpr const char* WizardFinish = "&Finish";
// Needed because the kind decides which definition page comes next, and without a choice there is
// no page to go to.
inline constexpr const char* WizardNoKind = "The kind of the type is not chosen.";
// Only such names are offered wherever a type is picked.
inline constexpr const char* WizardNameNotLetter =
    "The type name \"%s\" does not begin with a letter (A to Z or a to z).";
inline constexpr const char* WizardTypeName = "Enter a type name:";
inline constexpr const char* WizardTypeDescription = "Enter a short description of the type:";
inline constexpr const char* WizardSelectKind = "Select kind of type:";
inline constexpr const char* WizardExamplePrefix = "Example: ";
// Position is the link between this array, WizardKindExplanations and WizardKindExamples: all
// three have twelve entries in the same order, as has TypesGroupCaptions. Position 2, for
// instance, is "Numeric", explained as an integer or real number, with "12.8; 15px; 80%" as its
// example. A new kind has to be inserted at the same place in each.
inline constexpr const char* WizardKinds[] = {"Text",
                                              "List of values",
                                              "Numeric",
                                              "URL",
                                              "Object identifier",
                                              "Object reference",
                                              "Function",
                                              "Array of values of one type",
                                              "Union",
                                              "Combination",
                                              "Record",
                                              "Date and time"};
// The last entry is written as two literals without a comma between them, which the compiler
// joins. A comma forgotten between two real entries would join those in the same way, without an
// error, and shift all explanations after them.
inline constexpr const char* WizardKindExplanations[] = {
    "The value of this type is any text.",
    "The value of this type is selected from provided list of values.",
    "The value of this type is an integer or a real number which can be combined with unity.",
    "The value of this type is a Universal Resource Locator (URL) or a local file.",
    "The value of this type is an identifier unique through the whole document.",
    "The value of this type is a reference to an object defined somewhere in document.",
    "The value of this type is a function with one or more parameters.",
    "The value of this type is a list of values which all belongs to the same type.",
    "The value of this type can belong to any type from defined set of types.",
    "The value of this type is a combination of values which can be of different types.",
    "The value of this type is an ordered combination of values which can be of different types.",
    "The value of this type can represent date and/or time. The time can be qualified by time "
    "zone."};
// The examples are shown after WizardExamplePrefix. Combination and record share one example on
// purpose of position: the entry must be there twice, or the date and time example would move to
// the record.
inline constexpr const char* WizardKindExamples[] = {
    "\"Enter your name\"",
    "\"left\" from the list \"left; right; center\"",
    "12.8; 15px; 80%",
    "http://www.example.com/docs/index.html",
    "bookmark1",
    "#bookmark1",
    "rgb(64, 50%, 240)",
    "Verdana, Arial, Helv",
    "red or rgb(64, 50%, 240) or #3399CC",
    "red inset 3px",
    "red inset 3px",
    "1966-04-12T08:00:00+05:00"};
inline constexpr const char* WizardSelectTextFormat = "Select a text format:";
// The five formats match WizardTextFormatExplanations by position.
inline constexpr const char* WizardTextFormats[] = {"Caption", "Non-formatted text", "HTML text",
                                                    "CSS stylesheet", "Script"};
inline constexpr const char* WizardTextFormatExplanations[] = {
    "Select \"Caption\" format to specify short, single-line text.",
    "Select \"Non-formatted text\" to specify free text.",
    "Select \"HTML text\" to specify text that conforms to the HTML standard.",
    "Select \"CSS stylesheet\" to specify text which is inline CSS stylesheet.",
    "Select \"Script\" to specify text which is inline JavaScript or VBScript."};
inline constexpr const char* WizardSetMaxLength = "Set maximal length";
inline constexpr const char* WizardSelectList = "Select a list of values";
// Position 0 is the list the user types in; the ten after it are ready-made lists, for which no
// values have to be entered.
inline constexpr const char* WizardLists[] = {
    "User-defined", "Colors",  "Fonts",      "Languages",        "Content types", "Character sets",
    "ODBC sources", "Locales", "Code pages", "ActiveX controls", "Time zones"};
// The first part of a line is the value and the part after "=" is what the user sees. The line
// "0=No border" stores "0" and shows "No border". A value can therefore not hold "=" itself, which
// is the reason for ImportRefusedEquals.
inline constexpr const char* WizardValues =
    "Enter a list of values (one value on each line).\rUse form value=explanation to use list "
    "of explanations instead of values.";
inline constexpr const char* WizardLogical = "Logical values";
inline constexpr const char* WizardCaseSensitive = "Case sensitive";
inline constexpr const char* WizardAllowNotInList = "Allow values not in list";
inline constexpr const char* WizardSetMinValue = "Set minimal value";
inline constexpr const char* WizardSetMaxValue = "Set maximal value";
inline constexpr const char* WizardIntegerOnly = "Integer values only";
inline constexpr const char* WizardUnits = "Enter a list of allowed unities (one per line):";
inline constexpr const char* WizardSelectFilter = "Select a file filter";
// As with the lists, position 0 is the one the user defines; the other five are preset filters.
inline constexpr const char* WizardFilters[] = {"User-defined filter", "Audio files",
                                                "Video files",         "Image files",
                                                "Text files",          "Application files"};
inline constexpr const char* WizardFileFilters = "Enter file filters:";
inline constexpr const char* WizardDefaultExtension = "Default extension:";
inline constexpr const char* WizardObjectList = "Enter a name of list which object belongs to:";
inline constexpr const char* WizardRefList =
    "Enter a name of a list which reference object belongs to:";
inline constexpr const char* WizardPrefix = "Enter a prefix to reference:";
inline constexpr const char* WizardSelfReference = "Self-reference";
// Worked out for the example in the text: the prefix "#" and the object name "bookmark" give
// "#bookmark". With an empty prefix the reference is the name alone.
inline constexpr const char* WizardRefExplanation =
    "The real reference is formed by a prefix (if any) and a name of referenced "
    "object.\r\rExample: #bookmark";
inline constexpr const char* WizardFunctionName = "Enter a function name:";
inline constexpr const char* WizardFreeParameters = "Free parameters";
inline constexpr const char* WizardParameters = "Enter a list of function parameters:";
inline constexpr const char* WizardElementType = "Select a type of values in array:";
inline constexpr const char* WizardAllowDuplicates = "Allow duplicates";
inline constexpr const char* WizardSeparator = "Separator character:";
inline constexpr const char* WizardSetMinCount = "Set minimal number of values";
inline constexpr const char* WizardSetMaxCount = "Set maximal number of values";
inline constexpr const char* WizardGroupSize = "Group size:";
inline constexpr const char* WizardMembersOfUnion = "Members of union:";
inline constexpr const char* WizardMembersOfCombination = "Members of combination:";
inline constexpr const char* WizardMembersOfRecord = "Members of record:";
inline constexpr const char* WizardShowAsSubproperties = "Show as subproperties";
inline constexpr const char* WizardFormat = "Format:";
// The three letters are placeholders for whole parts, whose own layout comes from the date and
// time formats. The format "d t" thus puts the date, a blank and the time in a row and leaves out
// the zone.
inline constexpr const char* WizardFormatExplanation =
    "In the format below symbol 'd' means date, 't' means time, 'z' means time zone, any other "
    "characters are separators.";
inline constexpr const char* WizardDateFormat = "Date format:";
inline constexpr const char* WizardTimeFormat = "Time format:";
// A format to be used and not a label, so it must not be translated or reworded. In Windows
// formats "HH" is the hour from 00 to 23 and "mm" the minutes, so five past eight in the morning
// reads 08:05:00; "MM" would mean the month.
inline constexpr const char* WizardTimeFormatValue = "HH:mm:ss";
inline constexpr const char* WizardFormatsNote =
    "Formats below are standard Windows date and time formats.";
// Type editor
inline constexpr const char* EditorCaption = "Properties";
inline constexpr const char* EditorDependentTypes = "Dependent types";
// Shown because changing a type also affects the types built on it, which name it as element,
// parameter or member.
inline constexpr const char* EditorDependentLabel =
    "Types in the list are dependent on the edited type:";
inline constexpr const char* EditorTypeName = "Type name:";
inline constexpr const char* EditorDescription = "Description:";

// Problems of a reference set (the problems panel and marovane-ref check --problems)
inline constexpr const char* ProblemKindNoType = "No type";
// These kinds are the short headings of problems, and the templates below give the full
// explanation of one case.
inline constexpr const char* ProblemKindUnusedType = "Unused type";
inline constexpr const char* ProblemKindOrphanCompat = "Orphan compatibility key";
inline constexpr const char* ProblemKindCaseDuplicate = "Names differ only in case";
inline constexpr const char* ProblemKindMissingRuleTag = "Rule names a missing tag";
// Covers two causes, an empty type name and a name that the types file does not hold, since in
// both the entry ends up without a usable type.
inline constexpr const char* ProblemNoType =
    "%s has no type: its type is empty or not in the types file";
inline constexpr const char* ProblemUnusedType =
    "No attribute, style property or other type uses the type %s";
// A compatibility key is checked from its owner inwards. This text is for an owner that does not
// exist at all; the next is for an existing owner that lacks the attribute, with the owner as its
// third value.
inline constexpr const char* ProblemCompatNoTag =
    "The key %s names %s, which is neither an HTML tag nor a CSS entry";
inline constexpr const char* ProblemCompatNoAttribute =
    "The key %s names the attribute %s, which %s does not have";
// For a key that is tied to no single tag: it is an orphan only if not one HTML tag or CSS entry
// has the attribute.
inline constexpr const char* ProblemCompatNoGeneralAttribute =
    "The key %s names the attribute %s, which no HTML tag or CSS entry has";
inline constexpr const char* ProblemCompatNoStyle =
    "The key %s names the style property %s, which does not exist";
inline constexpr const char* ProblemEntryTwice = "The %s entry %s is there more than once";
// Two spellings such as "Href" and "href" are both given so that the user can find each of them.
// ProblemEntryTwice needs just one name, as the spellings are identical.
inline constexpr const char* ProblemEntriesCase = "The %s entries %s and %s differ only in case";
inline constexpr const char* ProblemAttributeTwice = "%s has the attribute %s more than once";
inline constexpr const char* ProblemAttributesCase =
    "The attributes %s and %s of %s differ only in case";
inline constexpr const char* ProblemTypeTwice = "The type %s is there more than once";
inline constexpr const char* ProblemTypesCase = "The types %s and %s differ only in case";
// Four values: the rule, its owner, the missing tag and the kind. "embracing", "TD", "TRR" and
// "HTML" give: The embracing rule of TD names TRR, which is not among the HTML tags.
inline constexpr const char* ProblemRuleMissingTag =
    "The %s rule of %s names %s, which is not among the %s tags";
// The two words fill the first value of ProblemRuleMissingTag and are in lower case because they
// stand after "The".
inline constexpr const char* ProblemRuleEmbracing = "embracing";
inline constexpr const char* ProblemRuleEquivalent = "equivalent";
// marovane-ref check --problems: file, place, kind of problem, what is wrong
inline constexpr const char* ProblemsLine = "%s: %s: %s: %s";
inline constexpr const char* ProblemsNoSettings =
    "%s: cannot be opened; check --problems --config needs an existing settings file";
inline constexpr const char* RefToolProblemsHelp =
    "also load every reference as the editor does and report the problems of the whole set";
inline constexpr const char* RefToolCheckNothing =
    "marovane-ref check: name the files to verify, or --problems";

// Find bar of the main window, the compatibility editor and the types list
inline constexpr const char* MenuFind = "&Find...";
inline constexpr const char* MenuFindNext = "Find &Next";
inline constexpr const char* MenuFindPrevious = "Find Pre&vious";
inline constexpr const char* FindLabel = "Fi&nd:";
inline constexpr const char* FindColumnLabel = "&Look in:";
// In the order of TFindColumn.
inline constexpr const char* FindColumns[] = {"Any column", "Name", "Type", "Compatibility"};
inline constexpr const char* FindHideOthers = "Hide other &rows";
// A leading "/" switches to a regular expression and is not part of what is sought: "/^on" finds
// texts that begin with "on". To look for a slash at the start of plain text, the expression "//"
// does it.
inline constexpr const char* FindFieldTip =
    "Text to find in the rows, in any case; start with \"/\" for a regular expression. "
    "Enter or F3 goes to the next row found, Shift+F3 to the previous one, Esc closes the bar.";
// The value is the reason the expression was refused. Half-typed expressions such as "/(" lead
// here as well, so it is a notice and not a failure.
inline constexpr const char* FindBadExpression = "Not a valid regular expression: %s";
inline constexpr const char* FindNoRegex = "Regular expressions cannot be used here.";
// The rows found come first and all rows second, as in "5 of 120 rows".
inline constexpr const char* FindCount = "%s of %s rows";
inline constexpr const char* TypesFindCount = "%s of %s types";
// The status bar's count while every row is shown.
inline constexpr const char* RowCount = "%s rows";
// Only for exactly one row; zero takes the plural, "0 rows".
inline constexpr const char* RowCountOne = "1 row";

// Import from the web's reference catalogues, and export to them
inline constexpr const char* ImportCannotRead = "%s: cannot be opened or read";
inline constexpr const char* ImportNotJson = "%s: not JSON (%s)";
// A source is told by what its JSON holds and not by its file name, so valid JSON of another sort
// ends here, while broken JSON ends in ImportNotJson.
inline constexpr const char* ImportUnknownSource =
    "%s: neither custom data of HTML or CSS nor browser compatibility data";
// A folder counts as a source if it has either data.json or an html or css folder; only when all
// of these are absent is it refused.
inline constexpr const char* ImportNoCompatFolder =
    "%s: a folder without browser compatibility data (no data.json, no html or css folder)";
inline constexpr const char* ImportTypeDescription = "Values of %s";
inline constexpr const char* ImportRefusedCodePage = "holds %s, which the code page lacks";
// These reasons are predicates without a subject. They follow the name in ImportLineRefused, or
// the quoted value in ImportRefusedValue, so they begin in lower case and have no full stop.
inline constexpr const char* ImportRefusedTooLong = "is longer than %s characters";
// Each exclusion protects a mark the program uses itself: "!" begins the style properties in the
// model, and a dot separates entry and attribute, as in "A.href". A name holding one of them could
// be taken for something else.
inline constexpr const char* ImportRefusedName = "cannot be a name in the references (it is empty, "
                                                 "begins with \"!\", or holds \".\" or a blank)";
inline constexpr const char* ImportRefusedEquals = "holds \"=\", which a list value cannot";
// Wraps another reason when a value is at fault and not the name. ImportRefusedEquals and the
// value "a=b" give: its value "a=b" holds "=", which a list value cannot. ImportLineRefused then
// puts the entry's name in front.
inline constexpr const char* ImportRefusedValue = "its value \"%s\" %s";
inline constexpr const char* ImportRefusedTypeName = "no name is left for its type";
// In the order of TImportGroup.
inline constexpr const char* ImportGroups[] = {
    "HTML tags", "HTML attributes",     "Global attributes", "CSS properties",
    "Types",     "Compatibility codes", "Retyped entries",   "Refused"};
// Singular forms, one for each of the eight groups and in the order of ImportGroups, as is
// ImportCountsMany. A new group needs an entry at the same position in all three.
inline constexpr const char* ImportCountsOne[] = {
    "%s tag",  "%s attribute",          "%s global attribute", "%s property",
    "%s type", "%s compatibility code", "%s retyped",          "%s refused"};
// One piece for each group that has something to report: 2 tags and 1 type give "2 tags" from here
// and "1 type" from ImportCountsOne. "retyped" and "refused" read the same in both arrays, but
// must stay in both to keep the positions equal.
inline constexpr const char* ImportCountsMany[] = {
    "%s tags",  "%s attributes",          "%s global attributes", "%s properties",
    "%s types", "%s compatibility codes", "%s retyped",           "%s refused"};
inline constexpr const char* ImportNothing = "Nothing to import";
// The ImportLine templates follow the order of the groups. This one is only a "%s", so that a tag
// can be handled like the other lines.
inline constexpr const char* ImportLineTag = "%s";
inline constexpr const char* ImportLineAttribute = "%s.%s: %s";
// A global attribute gets one line with the number of tags that receive it, and not a line for
// each tag, which would bury the rest of the plan.
inline constexpr const char* ImportLineGlobal = "%s: %s, on %s tags";
inline constexpr const char* ImportLineProperty = "%s: %s";
inline constexpr const char* ImportLineType = "%s: %s";
// The new code comes before the old one, the reverse of the "old -> new" order in the difference
// texts.
inline constexpr const char* ImportLineCompat = "%s: %s (was %s)";
inline constexpr const char* ImportLineRetyped = "%s: %s (was %s)";
inline constexpr const char* ImportLineRefused = "%s: %s";
inline constexpr const char* ImportSaved = "%s: saved";
// Planning alone leaves the references as they are; the changes are made and saved only with
// --apply.
inline constexpr const char* ImportDryRun = "Nothing was changed; --apply applies the plan.";
inline constexpr const char* ImportNoSettings =
    "%s: cannot be opened; import --config needs an existing settings file";
inline constexpr const char* ImportStopped = "marovane-ref import: nothing was written";
inline constexpr const char* RefToolImportHelp =
    "Plan the changes that importing the web's reference data brings (and make them with --apply)";
inline constexpr const char* RefToolImportSources =
    "custom-data files of HTML or CSS, or browser compatibility data (its folder or data.json)";
inline constexpr const char* RefToolApplyHelp = "apply the plan and save the changed references";
inline constexpr const char* RefToolRetypeHelp =
    "give existing attributes and properties the type the source gives them";
// By default a code already stored for a key wins over the source. This option turns that round,
// so existing codes can be lost.
inline constexpr const char* RefToolOverwriteCompatHelp =
    "write compatibility codes also where the key has a code of its own";
// Only tags that lack an attribute get it, so a second import of the same source finds nothing
// more to add.
inline constexpr const char* RefToolGlobalsHelp =
    "add the global attributes to every tag that lacks them";
inline constexpr const char* RefToolJsonHelp = "print the plan as JSON";
inline constexpr const char* RefToolExportHelp =
    "Write html-data.json and css-data.json in the custom-data format from the references";
inline constexpr const char* RefToolVscodeArg = "folder to write the custom-data files into";
inline constexpr const char* MenuImport = "&Import...";
inline constexpr const char* ImportOpenTitle = "Import";
inline constexpr const char* ImportFilter =
    "Custom data and browser compatibility data (*.json)|*.json|All files (*.*)|*.*";
inline constexpr const char* ImportCaption = "Import";
inline constexpr const char* ImportSourcesLabel = "&Sources:";
inline constexpr const char* ImportAddSource = "A&dd Source...";
inline constexpr const char* ImportPlanLabel = "&Changes:";
// Two headings for the two columns of the plan, in the order in which they are shown.
inline constexpr const char* ImportColumns[] = {"Change", "Description"};
// The three options change what is planned and not merely how it is applied, so the list of
// changes has to be planned anew when one is switched.
inline constexpr const char* ImportGlobalsOption = "&Global attributes on every tag";
inline constexpr const char* ImportRetypeOption = "&Retype existing entries";
inline constexpr const char* ImportOverwriteOption = "&Overwrite compatibility codes";
inline constexpr const char* ImportApply = "&Apply";
inline constexpr const char* ImportReading = "Reading %s...";
// The value is the joined list of counts, for example "2 tags, 1 type", for what is to be applied.
inline constexpr const char* ImportChecked = "To apply: %s";
inline constexpr const char* ExportWritten = "%s: written";
inline constexpr const char* ExportNotAFolder = "%s: not a folder";

}  // namespace Texts
