#pragma once

// Every text the user sees, in one place.
namespace Texts {

inline constexpr const char* AppTitle = "Marovane";
inline constexpr const char* CaptionError = "Error";
inline constexpr const char* CaptionConfirm = "Confirm";

// Command line
inline constexpr const char* Usage =
    "marovane [/i:[drive:][\\\"folder\"]]             \r\n\r\n\r\n"
    "   /i:path  Path to configuration files\r\n";
inline constexpr const char* InvalidConfigDir = "The path to setting files is not valid";

// Missing reference files at start-up
inline constexpr const char* MissingTypes = "Types reference file is missing.";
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

// Value types: message formats for a value a type refuses (%v the value, %d the type)
inline constexpr const char* InvalidValueFormat = "\"%v\" is not a valid %d value.";
inline constexpr const char* InvalidListFormat = "\"%v\" is not valid list of %d.";
inline constexpr const char* InvalidIdentifierFormat = "\"%v\" is not valid identifier.";
inline constexpr const char* DuplicateIdentifierFormat = "Duplicate identifier \"%v\".";

// Reference model
inline constexpr const char* CompatKeyTooLong =
    "The compatibility key \"%s\" is longer than 255 characters and cannot be saved.";

// Building value types: definitions refused because the types file could not hold them
inline constexpr const char* TypeRefersToItself = "Type \"%s\" cannot refer to itself.";
inline constexpr const char* TypeRefersBack =
    "Type \"%s\" cannot refer to type \"%s\", because \"%s\" already refers to \"%s\".";
inline constexpr const char* TypeNotStorable =
    "Type \"%s\" is built in and cannot be part of another type.";

}  // namespace Texts
