/*
 * Holds message texts as constants that any source file can include, since inline lets all of them
 * share one definition. Texts with %s are patterns for Format, which gets the values as a list;
 * changing the number or order of the placeholders means changing the callers too. Numbers also
 * use %s, because the list takes strings and callers convert first. Texts without a placeholder
 * are shown as they stand.
 */
#pragma once

// Every text the user sees, in one place.
namespace Texts {

inline constexpr const char* AppTitle = "Marovane";
// Titles more than errors: the warning about an invalid configuration folder uses it too.
inline constexpr const char* CaptionError = "Error";
inline constexpr const char* CaptionConfirm = "Confirm";

// Command line
inline constexpr const char* Usage = "marovane [/i:[drive:][\\\"folder\"]]             \r\n\r\n\r\n"
                                     "   /i:path  Path to configuration files\r\n";
// Not fatal: after this warning the run goes on with the program folder, unless a later argument
// names a folder that exists.
inline constexpr const char* InvalidConfigDir = "The path to setting files is not valid";

// Missing reference files at start-up
inline constexpr const char* MissingTypes = "Types reference file is missing.";
// LoadReferenceFile appends its question to the missing message without a separator, so these
// texts are whole sentences and leave any spacing to the appended text.
inline constexpr const char* MissingHTML = "HTML reference file is missing.";
inline constexpr const char* MissingCSS = "CSS reference file is missing.";
inline constexpr const char* MissingSSI = "SSI reference file is missing.";
inline constexpr const char* MissingASP = "ASP reference file is missing.";
inline constexpr const char* MissingWML = "WML reference file is missing.";
inline constexpr const char* MissingXML = "XML reference file is missing.";
inline constexpr const char* MissingJavaScript = "JavaScript reference file is missing.";
inline constexpr const char* MissingPHP = "PHP reference file is missing.";
inline constexpr const char* MissingCompat = "Browser compatibility reference file is missing.";

// Placeholders for windows that arrive later
inline constexpr const char* NotAvailableYet = "This part of Marovane is not available yet.";

// marovane-ref: the text form of reference files
inline constexpr const char* RefJsonDataEnds = "the data ends before this item";
// The value from the file comes first, the calculated one second; swapped arguments would still
// read well but mislead.
inline constexpr const char* RefJsonCheckValue = "the check value differs (stored %s, computed %s)";
inline constexpr const char* RefJsonUnknownCode =
    "%s is not the file code of a reference or index file";
inline constexpr const char* RefJsonTrailingBytes = "%s byte(s) follow the end of the data";
// The range is part of the text and is not filled in, so a new class number above 16 has to be
// entered here as well.
inline constexpr const char* RefJsonKindNumber =
    "%s is not the kind number of a type class (0 to 16)";
inline constexpr const char* RefJsonNegativeCount = "the count %s is negative";
inline constexpr const char* RefJsonNotJson = "not valid JSON: %s";
inline constexpr const char* RefJsonMissingKey = "this key is missing";
inline constexpr const char* RefJsonUnexpectedKey = "this key does not belong here";
inline constexpr const char* RefJsonExpectedObject = "expected an object";
inline constexpr const char* RefJsonExpectedArray = "expected an array";
inline constexpr const char* RefJsonExpectedArrayOrNull = "expected an array or null";
inline constexpr const char* RefJsonExpectedText = "expected a string";
// Lower bound first, both inclusive: 0 and 255 give "expected an integer from 0 to 255".
inline constexpr const char* RefJsonExpectedInteger = "expected an integer from %s to %s";
// An empty string fails this as much as one of two characters.
inline constexpr const char* RefJsonExpectedCharacter = "expected a string of exactly one character";
// The text brings its own "U+", so the second value is the bare digits: 0416, not U+0416.
inline constexpr const char* RefJsonOutsideCodePage =
    "character %s (U+%s) is not in the code page windows-1252";
// Has no U+ value, since malformed bytes do not yield a character code.
inline constexpr const char* RefJsonMalformedText = "character %s is not valid UTF-8";
// The limit counts bytes, not characters, and is fixed in the text: 255 bytes fit, 256 do not.
inline constexpr const char* RefJsonTooLong = "the text takes %s bytes; at most 255 fit";
// Here the limit is filled in, after the actual number of entries.
inline constexpr const char* RefJsonTooManyItems = "%s entries; at most %s fit";
// The second value is the whole list of known names, already joined into one string.
inline constexpr const char* RefJsonUnknownLayout = "unknown file kind \"%s\" (known: %s)";
inline constexpr const char* RefJsonUnknownClass = "unknown type class \"%s\"";
inline constexpr const char* RefJsonNoTypes =
    "a types file needs at least one type; the editor cannot load one without";

inline constexpr const char* RefToolDescription =
    "The lossless JSON form of Marovane's reference and index files";
inline constexpr const char* RefToolDumpHelp = "Print the JSON form of a reference or index file";
inline constexpr const char* RefToolBuildHelp =
    "Write a reference or index file from its JSON form";
inline constexpr const char* RefToolCheckHelp =
    "Verify reference and index files: file code, counts, check values, no trailing bytes";
inline constexpr const char* RefToolResaveHelp =
    "Load every reference as the editor does at start-up and save the named kinds";
inline constexpr const char* RefToolFileArg = "reference or index file";
inline constexpr const char* RefToolJsonArg = "JSON form to build from (- reads standard input)";
inline constexpr const char* RefToolOutputArg = "file to write";
inline constexpr const char* RefToolFilesArg = "files to verify";
inline constexpr const char* RefToolTypesArg =
    "types file: also report every type name used that it lacks";
inline constexpr const char* RefToolConfigArg = "folder that holds Quorble.ini";
// Naming no kind means all of them, so an empty list is not an error.
inline constexpr const char* RefToolKindsArg = "kinds to save (default: all)";
// A readable name for the input chosen with "-", which has no path to show.
inline constexpr const char* RefToolStdin = "standard input";
inline constexpr const char* RefToolCannotRead = "%s: cannot be opened or read";
// Takes a reason after the path, unlike the read message above, which takes the path alone.
inline constexpr const char* RefToolCannotWrite = "%s: cannot be written (%s)";
inline constexpr const char* RefToolCheckOk = "%s: OK (%s)";
// The type's name comes first, then the types file that lacks it.
inline constexpr const char* RefToolMissingType = "the type \"%s\" is not in %s";
// The second value says what the file turned out to be.
inline constexpr const char* RefToolNotTypesFile = "%s: not a types file but a %s file";
inline constexpr const char* RefToolResaveNotAvailable =
    "marovane-ref resave: not available yet. It needs the editor's own loading and saving "
    "of references, which this version does not have; nothing was read or written.";

} // namespace Texts
